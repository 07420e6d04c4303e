// Paints the wind wizard's pictures of the seven kinds of plant, one 64 x 64 silhouette each.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace
{

// The paintings below use fixed pixel positions for this size, so a new value would change the
// canvas but not the drawings on it.
constexpr int c_iSize = 64;

const QColor c_cBark(110, 78, 50);
const QColor c_cLeaf(86, 160, 70);
const QColor c_cNeedle(40, 110, 70);
const QColor c_cBlossom(236, 150, 180);
const QColor c_cGrass(130, 180, 70);

using Painting = std::function<void(QPainter&)>;

// Leaves its pen set on the painter, so code that draws a shape afterwards must choose its own pen
// first.
void Stem(QPainter& painter, QPointF from, QPointF to, qreal width, const QColor& colour = c_cBark)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

// Sets both pen and brush and does not restore them. The outline is the fill colour darkened, so
// neighbouring blobs of the same colour stay distinct.
void Blob(QPainter& painter, QPointF centre, qreal radiusX, qreal radiusY, const QColor& colour)
{
    painter.setPen(QPen(colour.darker(130), 1.0));
    painter.setBrush(colour);
    painter.drawEllipse(centre, radiusX, radiusY);
}

/// A leaf or a frond blade from `base`, pointing along `degrees` (0 is up, clockwise positive).
void Blade(QPainter& painter, QPointF base, qreal length, qreal width, qreal degrees,
           const QColor& colour)
{
    // Saving and restoring keeps the move, the turn, the pen and the brush from reaching the
    // caller. The move comes before the turn, so the blade swings around its base, and calls
    // inside an already turned painter add to that turn.
    painter.save();
    painter.translate(base);
    painter.rotate(degrees);
    QPainterPath blade;
    blade.moveTo(0.0, 0.0);
    // A quadratic curve reaches half the offset of its control point, so the two sides together
    // make the blade as wide as the given width: 5 gives 2.5 on each side.
    blade.quadTo(width, -length * 0.5, 0.0, -length);
    blade.quadTo(-width, -length * 0.5, 0.0, 0.0);
    painter.setPen(QPen(colour.darker(130), 0.8));
    painter.setBrush(colour);
    painter.drawPath(blade);
    painter.restore();
}

void ShadeTree(QPainter& painter)
{
    Stem(painter, {32, 60}, {32, 34}, 6);
    Stem(painter, {32, 40}, {22, 30}, 3);
    Stem(painter, {32, 38}, {43, 29}, 3);
    // The crown is painted over the upper ends of the trunk and branches, and the lighter blobs
    // over the crown.
    Blob(painter, {32, 24}, 26, 18, c_cLeaf);
    Blob(painter, {20, 30}, 12, 9, c_cLeaf.lighter(110));
    Blob(painter, {44, 29}, 12, 9, c_cLeaf.lighter(105));
}

void TallPine(QPainter& painter)
{
    Stem(painter, {32, 62}, {32, 4}, 3);
    // Has to follow Stem, whose thick brown pen would otherwise outline the tiers.
    painter.setPen(QPen(c_cNeedle.darker(130), 1.0));
    painter.setBrush(c_cNeedle);
    for (int tier = 0; tier < 5; ++tier)
    {
        // Tiers start 10 pixels apart but are 14 tall, so each covers the lowest 4 of the one
        // above. The last spans 44 to 58 and leaves the trunk visible down to 62.
        const qreal top = 4.0 + tier * 10.0;
        const qreal half = 6.0 + tier * 3.5;
        painter.drawPolygon(QPolygonF({{32, top}, {32 + half, top + 14}, {32 - half, top + 14}}));
    }
}

void Ornamental(QPainter& painter)
{
    Stem(painter, {32, 60}, {32, 38}, 4);
    Blob(painter, {32, 26}, 18, 16, c_cLeaf);
    for (const QPointF spot : {QPointF(24, 20), QPointF(38, 16), QPointF(30, 30), QPointF(42, 28),
                               QPointF(22, 32), QPointF(34, 22)})
    {
        Blob(painter, spot, 3, 3, c_cBlossom);
    }
}

void Palm(QPainter& painter)
{
    QPainterPath trunk;
    trunk.moveTo(30, 62);
    trunk.quadTo(24, 36, 34, 16);
    painter.setPen(QPen(c_cBark, 4, Qt::SolidLine, Qt::RoundCap));
    // Only the curve should be drawn; a brush would fill the area between the trunk's line and its
    // chord.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trunk);
    // The fronds start where the trunk's curve ends. Angles beyond 90 either way point below the
    // horizontal, so the outermost fronds droop.
    for (const qreal degrees : {-110.0, -70.0, -30.0, 20.0, 60.0, 100.0})
    {
        Blade(painter, {34, 16}, 24, 5, degrees, c_cLeaf);
    }
}

void Bush(QPainter& painter)
{
    Blob(painter, {22, 44}, 14, 12, c_cLeaf.darker(105));
    Blob(painter, {42, 44}, 14, 12, c_cLeaf);
    Blob(painter, {32, 34}, 16, 14, c_cLeaf.lighter(110));
    Stem(painter, {32, 62}, {32, 54}, 3);
}

void Grass(QPainter& painter)
{
    for (int blade = 0; blade < 9; ++blade)
    {
        // Nine blades fan from -40 to 40 degrees while their feet move from x = 26 to 38. The
        // lengths cycle through 34, 42 and 50, which keeps the top edge uneven.
        const qreal degrees = -40.0 + blade * 10.0;
        Blade(painter, {26.0 + blade * 1.5, 62}, 34.0 + (blade % 3) * 8.0, 2.5, degrees, c_cGrass);
    }
}

void Fern(QPainter& painter)
{
    for (const qreal degrees : {-60.0, -30.0, 0.0, 30.0, 60.0})
    {
        painter.save();
        // Each frond is drawn upright from the origin in its own turned frame, so the leaflets
        // need no angle arithmetic. The restore at the end brings the next frond back to the
        // untouched frame.
        painter.translate(32, 60);
        painter.rotate(degrees);
        Stem(painter, {0, 0}, {0, -44}, 1.5, c_cNeedle);
        for (int leaflet = 1; leaflet < 9; ++leaflet)
        {
            const qreal along = -leaflet * 5.0;
            // Leaflets shrink from 8.2 at the foot to 2.6 near the tip.
            const qreal length = 9.0 - leaflet * 0.8;
            Blade(painter, {0, along}, length, 1.6, 70.0, c_cLeaf);
            Blade(painter, {0, along}, length, 1.6, -70.0, c_cLeaf);
        }
        painter.restore();
    }
}

// Gives the painting a fresh transparent canvas and default painter settings, so pictures cannot
// affect each other. A failed save is reported here, and the caller only gets false.
bool Paint(const QString& path, const Painting& painting)
{
    QImage image(c_iSize, c_iSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painting(painter);
    // Painting has to be finished before the image is written.
    painter.end();
    if (!image.save(path))
    {
        std::fprintf(stderr, "Could not write %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: wind_wizard_picture_maker FOLDER\n");
        // Wrong usage returns 2, while a folder or picture that cannot be written returns 1.
        return 2;
    }
    // Created after the argument check, so the usage message does not depend on a working display
    // platform.
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
    {
        std::fprintf(stderr, "Could not make %s\n", argv[1]);
        return 1;
    }

    const struct
    {
        const char* m_szFile;
        Painting m_fnPaint;
    } pictures[] = {
        {"shade_tree.png", ShadeTree},
        {"tall_pine.png", TallPine},
        {"ornamental.png", Ornamental},
        {"palm.png", Palm},
        {"bush.png", Bush},
        {"grass.png", Grass},
        {"fern.png", Fern},
    };
    bool ok = true;
    for (const auto& picture : pictures)
    {
        // The &= evaluates Paint even when ok is already false, so one failed picture does not
        // stop the others; && would skip them.
        ok &= Paint(folder + "/" + picture.m_szFile, picture.m_fnPaint);
    }
    return ok ? 0 : 1;
}
