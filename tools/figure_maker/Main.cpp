// Paints the figure that stands beside the height ruler to show the scale of a tree: a white
// person on transparent ground, tinted by the viewport when drawn. The viewport places the picture
// by these proportions, so they are fixed: twice as tall as wide, the soles 3.3 % above the bottom
// edge, and the body 94.5 % of the picture's height.

#include "core/KivFiles.h"
#include "tools/targa_writer/TargaWriter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace
{

constexpr int c_iWidth = 128;
constexpr int c_iHeight = 256;
constexpr double c_dFootShare = 0.033;
constexpr double c_dBodyShare = 0.945;

/// Places the figure's own measures, given in body heights from the crown down and from the
/// middle line outwards, on the picture.
class CBody
{
public:
    CBody()
        : m_dBody(c_dBodyShare * c_iHeight),
          m_dCrown(c_iHeight * (1.0 - c_dFootShare) - c_dBodyShare * c_iHeight)
    {
    }

    QPointF At(double across, double down) const
    {
        return {c_iWidth * 0.5 + across * m_dBody, m_dCrown + down * m_dBody};
    }
    double Length(double share) const { return share * m_dBody; }

    /// A limb as a stroke with round ends that stay within `from` to `to`.
    void Limb(QPainter& painter, QPointF from, QPointF to, double thickness) const
    {
        const double width = Length(thickness);
        const QLineF line(from, to);
        const QPointF inset = (line.unitVector().p2() - line.p1()) * (width * 0.5);
        painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from + inset, to - inset);
    }

private:
    double m_dBody;
    double m_dCrown;
};

QImage Paint()
{
    QImage image(c_iWidth, c_iHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const CBody body;

    // Head and neck
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF headCentre = body.At(0.0, 0.064);
    painter.drawEllipse(headCentre, body.Length(0.046), body.Length(0.064));
    painter.drawRect(QRectF(body.At(-0.022, 0.11), body.At(0.022, 0.17)));

    // Trunk, from the shoulders to the hips
    QPainterPath trunk;
    trunk.moveTo(body.At(-0.105, 0.175));
    trunk.quadTo(body.At(0.0, 0.15), body.At(0.105, 0.175));
    trunk.lineTo(body.At(0.085, 0.40));
    trunk.lineTo(body.At(0.095, 0.53));
    trunk.lineTo(body.At(-0.095, 0.53));
    trunk.lineTo(body.At(-0.085, 0.40));
    trunk.closeSubpath();
    painter.drawPath(trunk);

    // Arms hang a little away from the sides; legs stand slightly apart.
    for (const double side : {-1.0, 1.0})
    {
        body.Limb(painter, body.At(side * 0.1, 0.175), body.At(side * 0.135, 0.36), 0.05);
        body.Limb(painter, body.At(side * 0.135, 0.35), body.At(side * 0.14, 0.52), 0.042);
        body.Limb(painter, body.At(side * 0.05, 0.5), body.At(side * 0.055, 0.76), 0.075);
        body.Limb(painter, body.At(side * 0.055, 0.74), body.At(side * 0.06, 1.0), 0.06);
    }
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: figure_maker FILE\n", stderr);
        return 1;
    }
    if (!WriteWholeFile(argv[1], EncodeTarga(Paint())))
    {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
