// Paints the sprite of a stroke's control points: a white disc that takes the tint it is drawn
// with, inside a dark rim that sets it off from bark and sky alike.

#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    constexpr int side = 64;
    constexpr double rimWidth = 6.0;
    constexpr double radius = (side - rimWidth) / 2.0 - 1.0;

    QImage sprite(side, side, QImage::Format_ARGB32);
    sprite.fill(Qt::transparent);

    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), rimWidth));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
    painter.end();

    if (argc != 2 || !sprite.save(QString::fromUtf8(argv[1]), "PNG"))
    {
        std::fputs("usage: control_point_maker WRITABLE.png\n", stderr);
        return 1;
    }
    return 0;
}
