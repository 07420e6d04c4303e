// Paints the pictures that stand for the kinds of generator into a folder.

#include "core/KivFiles.h"
#include "tools/targa_writer/TargaWriter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace
{
// The painters below use fixed pixel coordinates within a 128-pixel square, so a change here crops
// or pads the pictures instead of scaling them.
constexpr int c_iSize = 128;

const QColor c_cWood(186, 136, 84);
const QColor c_cFrond(72, 184, 150);
const QColor c_cLeaf(132, 200, 70);
const QColor c_cGuide(110, 170, 240);
const QColor c_cProxy(200, 140, 230);

void PaintLine(QPainter& painter, const QLineF& line, const QColor& color, qreal width)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
}

// Turns the pen off, so shapes keep their exact size; a painter that wants an outline must set its
// pen after this call.
void Fill(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
}

// Draws a pointed leaf as two quadratic curves, out along one side of the midrib and back along
// the other. `width` is a share of the midrib's length, not pixels, so long and short blades keep
// their proportions.
void PaintBlade(QPainter& painter, const QLineF& midrib, const QColor& color, qreal width)
{
    // The midrib turned by a right angle, at full length before scaling. The lowest right frond
    // blade runs by (54, -24), so `across` is (24, 54) * 0.22, about (5.3, 11.9); the curve itself
    // reaches about half of that.
    const QPointF across = QPointF(-midrib.dy(), midrib.dx()) * width;
    QPainterPath outline(midrib.p1());
    outline.quadTo(midrib.pointAt(0.4) + across, midrib.p2());
    outline.quadTo(midrib.pointAt(0.4) - across, midrib.p1());
    Fill(painter, color);
    painter.drawPath(outline);
    PaintLine(painter, {midrib.p1(), midrib.pointAt(0.8)}, color.darker(150), width * 5.0);
}

void PaintBranch(QPainter& painter)
{
    PaintLine(painter, {64, 116, 64, 70}, c_cWood, 16);
    PaintLine(painter, {64, 72, 36, 24}, c_cWood, 10);
    PaintLine(painter, {64, 72, 96, 30}, c_cWood, 10);
}

void PaintFrond(QPainter& painter)
{
    for (int row = 0; row < 6; ++row)
    {
        const qreal y = 108 - 15 * row;
        for (const qreal side : {-1.0, 1.0})
        {
            PaintBlade(painter, {64, y, 64 + side * (54 - 7 * row), y - 24}, c_cFrond, 0.22);
        }
    }
}

void PaintLeafPair(QPainter& painter)
{
    PaintBlade(painter, {60, 116, 8, 72}, c_cLeaf, 0.5);
    PaintBlade(painter, {68, 116, 120, 72}, c_cLeaf, 0.5);
}

void PaintLeaf(QPainter& painter)
{
    PaintBlade(painter, {24, 112, 108, 14}, c_cLeaf, 0.55);
}

void PaintSpine(QPainter& painter)
{
    const QPolygonF points({{44, 114}, {70, 82}, {56, 48}, {84, 16}});
    painter.setPen(QPen(c_cGuide, 4));
    painter.drawPolyline(points);
    Fill(painter, c_cGuide);
    for (const QPointF& point : points)
    {
        painter.drawEllipse(point, 8, 8);
    }
}

/// The root's picture. The editor writes the node total beside its box, to the left of the crown
/// (portrait) or under the trunk (landscape), so both keep a line's height away from the edges.
void PaintTree(QPainter& painter)
{
    // The round cap adds 7 pixels, so the trunk ends at y 107 and leaves 21 beneath it; the
    // leftmost ellipse begins at x 44 - 23 = 21, which leaves the same room beside the crown.
    PaintLine(painter, {64, 100, 64, 70}, c_cWood, 14);
    Fill(painter, c_cLeaf.darker(120));
    for (const QPointF center :
         {QPointF(44, 62), QPointF(84, 62), QPointF(64, 38), QPointF(64, 58)})
    {
        painter.drawEllipse(center, 23, 24);
    }
}

void PaintZone(QPainter& painter)
{
    painter.setPen(QPen(c_cGuide, 6));
    painter.setBrush(c_cGuide.darker(220));
    painter.drawEllipse(QPointF(64, 78), 54, 28);
}

void PaintRock(QPainter& painter)
{
    Fill(painter, QColor(150, 150, 155));
    painter.drawPolygon(QPolygonF({{30, 82}, {42, 38}, {72, 22}, {98, 52}, {96, 86}, {62, 94}}));
    Fill(painter, QColor(205, 205, 210));
    painter.drawPolygon(QPolygonF({{42, 38}, {72, 22}, {98, 52}, {64, 62}}));
}

void PaintProxy(QPainter& painter)
{
    painter.setPen(QPen(c_cProxy, 5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(22, 12, 84, 104);
    Fill(painter, c_cProxy);
    painter.drawPolygon(QPolygonF({{64, 26}, {92, 100}, {36, 100}}));
}

/// A smooth trunk that forks, as one surface.
void PaintSubdivision(QPainter& painter)
{
    Fill(painter, c_cWood);
    QPainterPath trunk;
    trunk.moveTo(44, 118);
    trunk.cubicTo(52, 86, 54, 70, 40, 30);
    trunk.cubicTo(44, 26, 52, 26, 56, 32);
    trunk.cubicTo(62, 52, 66, 60, 70, 60);
    trunk.cubicTo(80, 48, 88, 30, 92, 18);
    trunk.cubicTo(98, 20, 102, 24, 100, 30);
    trunk.cubicTo(92, 56, 80, 80, 82, 118);
    trunk.closeSubpath();
    painter.drawPath(trunk);
}

/// The control cage around a surface: a lattice of quads.
void PaintCage(QPainter& painter)
{
    painter.setPen(QPen(c_cGuide, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(20, 14, 88, 100);
    for (const int x : {49, 78})
    {
        painter.drawLine(x, 14, x, 114);
    }
    for (const int y : {47, 80})
    {
        painter.drawLine(20, y, 108, y);
    }
}

struct SIcon
{
    const char* m_pName;
    // Run in this order on one painter, so later layers cover earlier ones and inherit the pen and
    // brush left behind; a layer has to set what it uses.
    std::vector<void (*)(QPainter&)> m_vLayers;
};

const SIcon c_aIcons[] = {
    {"tree", {PaintTree}},
    {"spine", {PaintSpine}},
    {"branch", {PaintBranch}},
    {"frond", {PaintFrond}},
    {"frond_leaf", {PaintFrond, PaintLeafPair}},
    {"branch-frond", {PaintFrond, PaintBranch}},
    {"branch-frond-leaf", {PaintFrond, PaintLeafPair, PaintBranch}},
    {"leaf", {PaintLeaf}},
    {"zone", {PaintZone}},
    {"zone_mesh", {PaintZone, PaintRock}},
    {"proxy", {PaintProxy}},
    {"subdiv", {PaintSubdivision}},
    {"cage", {PaintCage, PaintSubdivision}},
};

QImage Paint(const SIcon& icon)
{
    QImage image(c_iSize, c_iSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before the layers are blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto paintLayer : icon.m_vLayers)
    {
        paintLayer(painter);
    }
    // The return value is made before local objects are destroyed, so the painter has to let go of
    // the image here.
    painter.end();
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: generator_icon_maker FOLDER\n", stderr);
        return 1;
    }

    for (const SIcon& icon : c_aIcons)
    {
        // With the folder `out`, `frond_leaf` becomes out/generator_frond_leaf.tga. The first
        // failed write ends the run, and the files before it stay.
        const std::string path = std::string(argv[1]) + "/generator_" + icon.m_pName + ".tga";
        if (!WriteWholeFile(path, EncodeTarga(Paint(icon))))
        {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
