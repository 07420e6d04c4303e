// Paints the generation editor's pictures: ground, box shadow, rings, link dot, drop marker,
// badges, collapse marker, row icons, ribbon, menu and force icons, and the two hand cursors.

#include <QBitmap>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{

using Painting = std::function<void(QPainter&, qreal size)>;

// Base colours of the pictures. Painters derive shades from them with lighter and darker, so a
// change here moves a disc's highlighted fill and its rim together.
const QColor c_cInk(40, 44, 52);
const QColor c_cSky(120, 190, 255);
const QColor c_cAmber(255, 186, 60);
const QColor c_cRose(236, 90, 110);
const QColor c_cMint(90, 210, 150);
const QColor c_cViolet(170, 120, 235);

// Last step for each picture, PNG and BMP alike: the suffix of the path picks the format. Missing
// folders are made first; if that does not work, the save below fails and is reported here.
bool Save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path))
    {
        std::fprintf(stderr, "Could not write %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
}

// Frame around each painter: clears a canvas, lets the painter draw, then saves. The painter runs
// before this returns, so the callers' lambdas may capture loop variables by reference.
bool Paint(const QString& path, int width, int height, const Painting& painting)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new QImage are undefined, so what the painter leaves untouched must be made
    // transparent first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painters get the shorter side as their measure. For a 128 by 64 picture that is 64, which
    // does not tell the width, so painters of oblong pictures use their own numbers.
    painting(painter, std::min(width, height));
    // Ends painting before the image is read for saving.
    painter.end();
    return Save(image, path);
}

// The edge is centred on the outline, so the disc reaches radius plus half of edgeWidth. It leaves
// its own pen and brush set on the painter; callers that go on drawing must set theirs afterwards.
void Disc(QPainter& painter, QPointF centre, qreal radius, const QColor& fill,
          const QColor& edge = Qt::transparent, qreal edgeWidth = 0.0)
{
    // Qt draws a pen of width 0 as a line one pixel wide, so a disc without an edge needs NoPen.
    painter.setPen(edgeWidth > 0.0 ? QPen(edge, edgeWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
}

// The stroke lies half inside and half outside the radius, and the cleared brush keeps the middle
// transparent. Like Disc, it leaves its pen and brush behind.
void Ring(QPainter& painter, QPointF centre, qreal radius, const QColor& color, qreal width)
{
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

/// A soft round blot, darkest in the middle.
void Blot(QPainter& painter, qreal size, int alpha)
{
    // The gradient ends where the ellipse does, so the blot fades out without a visible rim. With
    // size 128 and alpha 150 it is 150 in the centre, 75 at 44.8 pixels from it and 0 at 64.
    QRadialGradient gradient(size / 2, size / 2, size / 2);
    gradient.setColorAt(0.0, QColor(0, 0, 0, alpha));
    gradient.setColorAt(0.7, QColor(0, 0, 0, alpha / 2));
    gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(0, 0, size, size));
}

/// A badge: a coloured disc with a white rim and a sign drawn on it.
void Badge(QPainter& painter, qreal size, const QColor& color,
           const std::function<void(QPainter&, QPointF, qreal)>& sign)
{
    const QPointF centre(size / 2, size / 2);
    // Half of the rim lies outside the disc, so the badge reaches 0.45 of the side from the centre
    // and keeps clear of the border.
    Disc(painter, centre, size * 0.42, color, Qt::white, size * 0.06);
    // Set after Disc, which leaves its own pen and brush. The sign can draw white lines at once,
    // but has to set a brush itself if it wants a filled shape.
    painter.setPen(QPen(Qt::white, size * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The sign gets the centre and its half extent, about 14 pixels in a badge of 64.
    sign(painter, centre, size * 0.22);
}

/// The disc of a row icon, as a fraction of its side. The editor writes the row's count from a
/// point 0.35 sides right of and above the centre, so the disc and its rim stay inside 0.42.
constexpr qreal c_fRowDisc = 0.38;

/// An arrow burst for forces: three bent strokes around a centre.
void ForceSign(QPainter& painter, qreal size, const QColor& color, bool highlighted)
{
    const QPointF centre(size / 2, size / 2);
    // Highlighting swaps the colours: a pale disc with coloured strokes becomes a coloured disc
    // with white strokes. The rim, at 0.38 plus half of 0.05, ends at 0.405 of the side and so
    // inside the 0.42 that the count needs. MeshSign and CollisionSign use the same disc.
    Disc(painter, centre, size * c_fRowDisc,
         highlighted ? color.lighter(130) : QColor(250, 250, 250, 235), color.darker(130),
         size * 0.05);
    painter.setPen(QPen(highlighted ? Qt::white : color, size * 0.08, Qt::SolidLine, Qt::RoundCap));
    for (int index = 0; index < 3; ++index)
    {
        // The strokes start 120 degrees apart; the added 0.4 radians tilt the whole burst.
        const qreal angle = index * 2.0 * M_PI / 3.0 + 0.4;
        const QPointF inner = centre + QPointF(std::cos(angle), std::sin(angle)) * size * 0.1;
        // The outer end lies 0.5 radians further round than the inner one. The control point of
        // the curve stays close to the starting angle, so each stroke leaves the centre nearly
        // straight and bends towards its end.
        const QPointF outer =
            centre + QPointF(std::cos(angle + 0.5), std::sin(angle + 0.5)) * size * 0.28;
        QPainterPath path(inner);
        path.quadTo(centre + QPointF(std::cos(angle + 0.1), std::sin(angle + 0.1)) * size * 0.26,
                    outer);
        painter.drawPath(path);
    }
}

/// A mesh force: a small wire cube.
void MeshSign(QPainter& painter, qreal size, const QColor& color, bool highlighted)
{
    const QPointF centre(size / 2, size / 2);
    Disc(painter, centre, size * c_fRowDisc,
         highlighted ? color.lighter(130) : QColor(250, 250, 250, 235), color.darker(130),
         size * 0.05);
    painter.setPen(QPen(highlighted ? Qt::white : color, size * 0.06, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Half the side of a cube face: 15.36 pixels in an icon of 96, for a face of 30.72.
    const qreal s = size * 0.16;
    const QPointF shift(s * 0.6, -s * 0.6);
    // The front face is moved back by half the shift and the rear face, a full shift further,
    // lands as far on the other side. The two together are thus centred on the disc.
    const QRectF front(centre.x() - s - shift.x() / 2, centre.y() - s - shift.y() / 2, 2 * s,
                       2 * s);
    painter.drawRect(front);
    painter.drawRect(front.translated(shift));
    for (const QPointF& corner :
         {front.topLeft(), front.topRight(), front.bottomLeft(), front.bottomRight()})
    {
        // Joins each front corner to the same corner of the rear face.
        painter.drawLine(corner, corner + shift);
    }
}

/// A collision object: a capsule outline.
void CollisionSign(QPainter& painter, qreal size, const QColor& color, bool highlighted)
{
    const QPointF centre(size / 2, size / 2);
    Disc(painter, centre, size * c_fRowDisc,
         highlighted ? color.lighter(130) : QColor(250, 250, 250, 235), color.darker(130),
         size * 0.05);
    painter.setPen(QPen(highlighted ? Qt::white : color, size * 0.07));
    painter.setBrush(Qt::NoBrush);
    // The corner radius 0.11 is half the width 0.22, which rounds both ends into half circles.
    painter.drawRoundedRect(QRectF(size * 0.39, size * 0.25, size * 0.22, size * 0.5), size * 0.11,
                            size * 0.11);
}

/// The two layers of the marker under a collapsed box, 2:1: a fan of stacked cards.
void GroupTop(QPainter& painter, qreal width, qreal height, const QColor& color)
{
    // Upper layer, saved as a picture of its own. Its card spans 0.15 to 0.55 of the height and so
    // overlaps the first card of GroupBottom, which starts at 0.45, when both pictures are laid
    // over each other.
    painter.setPen(QPen(Qt::white, height * 0.08));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(width * 0.3, height * 0.15, width * 0.4, height * 0.4),
                            height * 0.1, height * 0.1);
}

void GroupBottom(QPainter& painter, qreal width, qreal height, const QColor& color)
{
    painter.setPen(QPen(Qt::white, height * 0.08));
    // A darker shade of the same colour sets these cards off from the card of GroupTop.
    painter.setBrush(color.darker(120));
    for (int index = 0; index < 2; ++index)
    {
        // The second card is narrower and lower and covers part of the first: 0.56 of the width
        // from 0.45 to 0.75 of the height, then 0.40 of the width from 0.60 to 0.90.
        const qreal inset = 0.22 + 0.08 * index;
        painter.drawRoundedRect(QRectF(width * inset, height * (0.45 + 0.15 * index),
                                       width * (1 - 2 * inset), height * 0.3),
                                height * 0.1, height * 0.1);
    }
}

/// A 1-bit hand, pointing or grabbing, with its mask; the finger tip is the hot spot (5, 0).
bool HandCursor(const QString& folder, const QString& name, bool grabbing)
{
    // The hand is first painted as an ordinary picture. Its alpha then decides, pixel by pixel,
    // what goes into the two 1-bit images.
    QImage shape(32, 32, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath hand;
    if (grabbing)
    {
        hand.addRoundedRect(QRectF(2, 6, 16, 14), 5, 5);
        hand.addRoundedRect(QRectF(4, 3, 12, 6), 3, 3);
    }
    else
    {
        // The finger starts at y 0 and spans x 3 to 8, which puts the hot spot on its tip. Moving
        // this rectangle means moving the hot spot as well.
        hand.addRoundedRect(QRectF(3, 0, 5, 14), 2.5, 2.5);
        hand.addRoundedRect(QRectF(3, 9, 15, 13), 5, 5);
    }
    // Finger and palm overlap between y 9 and 14. A path is filled by the odd-even rule, which
    // would leave that overlap empty; simplified merges the rectangles into one outline.
    painter.drawPath(hand.simplified());
    painter.end();

    // In the picture, black is the outline and white the inside; the mask covers both.
    QImage picture(32, 32, QImage::Format_Mono);
    QImage mask(32, 32, QImage::Format_Mono);
    // Index 0 everywhere means outside. Both images need this, because the loop below skips the
    // pixels outside the hand.
    picture.fill(0);
    mask.fill(0);
    // Pixel values are indices into this table: 0 is white, 1 is black. White in the picture
    // therefore stands for the inside of the hand and for the surroundings alike, and the mask
    // alone tells them apart.
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    // The range is tested before the pixel is read, as the edge test asks for neighbours at -1 and
    // 32. Those count as outside, so a hand that touches the border still gets its outline: (5, 0)
    // is an edge because (5, -1) lies outside.
    const auto inside = [&](int x, int y)
    { return x >= 0 && y >= 0 && x < 32 && y < 32 && qAlpha(shape.pixel(x, y)) > 127; };
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            if (!inside(x, y))
            {
                continue;
            }
            mask.setPixel(x, y, 1);
            // A pixel of the hand is outline if one of its four direct neighbours lies outside.
            // Diagonal neighbours do not count, which keeps the line thin at corners.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            picture.setPixel(x, y, edge ? 1 : 0);
        }
    }
    // Writes a pair such as hand_point.bmp and hand_point_mask.bmp. If the picture fails, the mask
    // is not tried.
    return Save(picture, folder + name + ".bmp") && Save(mask, folder + name + "_mask.bmp");
}

// Takes the side of the picture, not a width: a 32 pixel icon gets a line of 3.2 pixels. The round
// caps add half of that beyond each end.
QPen Stroke(const QColor& color, qreal size)
{
    return QPen(color, size * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

/// An arrow head at `tip`, pointing along `direction` (a unit vector).
void ArrowHead(QPainter& painter, QPointF tip, QPointF direction, qreal length, const QColor& color)
{
    // The direction turned by a quarter. With a unit vector the head is as long as asked and 1.2
    // times as wide at its base; a longer vector would enlarge it.
    const QPointF across(-direction.y(), direction.x());
    const QPointF back = tip - direction * length;
    // Replaces the caller's pen and brush, so the force painters draw their strokes before they
    // call this.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(
        QPolygonF({tip, back + across * length * 0.6, back - across * length * 0.6}));
}

void DirectionForce(QPainter& painter, qreal size)
{
    painter.setPen(Stroke(c_cSky, size));
    // The shaft stops at 0.62, just past the base of the head at 0.9 - 0.32 = 0.58. The head
    // covers its round cap, and the point stays sharp.
    painter.drawLine(QPointF(size * 0.15, size * 0.5), QPointF(size * 0.62, size * 0.5));
    ArrowHead(painter, {size * 0.9, size * 0.5}, {1, 0}, size * 0.32, c_cSky);
}

void MagnetForce(QPainter& painter, qreal size)
{
    painter.setPen(QPen(c_cRose, size * 0.2, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // Lower half of the circle: from 180 degrees counter-clockwise through the bottom to 360.
    painter.drawArc(QRectF(size * 0.22, size * 0.3, size * 0.56, size * 0.56), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(size * 0.32, size * 0.58), QPointF(size * 0.32, size * 0.22));
    painter.drawLine(QPointF(size * 0.68, size * 0.58), QPointF(size * 0.68, size * 0.22));
    // The white poles are painted over the upper ends of the legs, so they must come last. Flat
    // caps keep the border between the colours straight.
    painter.setPen(QPen(Qt::white, size * 0.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(size * 0.32, size * 0.3), QPointF(size * 0.32, size * 0.2));
    painter.drawLine(QPointF(size * 0.68, size * 0.3), QPointF(size * 0.68, size * 0.2));
}

void GnarlForce(QPainter& painter, qreal size)
{
    painter.setPen(Stroke(c_cAmber.darker(130), size));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({{size * 0.5, size * 0.92},
                                    {size * 0.3, size * 0.72},
                                    {size * 0.66, size * 0.5},
                                    {size * 0.34, size * 0.3},
                                    {size * 0.56, size * 0.08}}));
}

void TwistForce(QPainter& painter, qreal size)
{
    QPainterPath spiral;
    for (int step = 0; step <= 60; ++step)
    {
        // Runs from 0 to 1 along the spiral and sets both radius and angle. Over 60 steps and 2.6
        // turns each step covers 15.6 degrees, small enough for straight pieces to look round.
        const qreal turn = step / 60.0;
        const qreal angle = turn * 2.6 * 2.0 * M_PI;
        const QPointF point(size * (0.5 + 0.4 * turn * std::cos(angle)),
                            size * (0.5 + 0.4 * turn * std::sin(angle)));
        if (step == 0)
        {
            // The first point, the centre, has to open the path; a lineTo there would add a line
            // from the corner (0, 0).
            spiral.moveTo(point);
        }
        else
        {
            spiral.lineTo(point);
        }
    }
    painter.setPen(Stroke(c_cViolet, size));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(spiral);
}

void CurlForce(QPainter& painter, qreal size)
{
    QPainterPath curl(QPointF(size * 0.1, size * 0.8));
    curl.cubicTo(size * 0.6, size * 0.8, size * 0.9, size * 0.45, size * 0.65, size * 0.25);
    // Goes on from the end of the first curve at (0.65, 0.25). Its first control point continues
    // nearly in the direction the first curve arrives in, so the joint shows no kink.
    curl.cubicTo(size * 0.45, size * 0.1, size * 0.3, size * 0.35, size * 0.45, size * 0.48);
    painter.setPen(Stroke(c_cMint.darker(120), size));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curl);
}

void PlanarForce(QPainter& painter, qreal size)
{
    painter.setPen(QPen(c_cInk, size * 0.05));
    painter.setBrush(c_cSky.lighter(120));
    painter.drawPolygon(QPolygonF({{size * 0.05, size * 0.78},
                                   {size * 0.3, size * 0.56},
                                   {size * 0.95, size * 0.56},
                                   {size * 0.7, size * 0.78}}));
    painter.setPen(Stroke(c_cInk, size));
    painter.drawLine(QPointF(size * 0.5, size * 0.12), QPointF(size * 0.5, size * 0.4));
    // The tip at 0.62 lies within the plate, which spans 0.56 to 0.78 of the height. The arrow is
    // painted after the plate and so appears to strike its surface.
    ArrowHead(painter, {size * 0.5, size * 0.62}, {0, 1}, size * 0.24, c_cInk);
}

void ReturnForce(QPainter& painter, qreal size)
{
    painter.setPen(Stroke(c_cRose, size));
    painter.setBrush(Qt::NoBrush);
    // Starts at the bottom and runs counter-clockwise over the right side and the top to the left,
    // leaving the lower left quarter open.
    painter.drawArc(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6), -90 * 16, 270 * 16);
    // The head sits at the start of the arc, (0.5, 0.8), and points left into the open quarter.
    ArrowHead(painter, {size * 0.5, size * 0.8}, {-1, 0}, size * 0.26, c_cRose);
}

void SeasonLightForce(QPainter& painter, qreal size)
{
    const QPointF centre(size / 2, size / 2);
    painter.setPen(Stroke(c_cAmber, size));
    for (int ray = 0; ray < 8; ++ray)
    {
        const qreal angle = ray * M_PI / 4.0;
        const QPointF along(std::cos(angle), std::sin(angle));
        // Rays run from 0.3 to 0.45 of the side. Their round caps add 0.05, which still leaves a
        // gap to the disc of radius 0.2.
        painter.drawLine(centre + along * size * 0.3, centre + along * size * 0.45);
    }
    // Comes after the rays, because Disc takes away the pen they are drawn with.
    Disc(painter, centre, size * 0.2, c_cAmber);
}

/// The force types' menu pictures; file names follow the type names, mesh forces have their own.
struct SForceIcon
{
    // Middle part of the file name: "season-light" becomes force-season-light.png.
    const char* m_szName;
    // Plain function pointers are enough, since these painters capture nothing; they convert to
    // Painting when passed to Paint.
    void (*m_fPaint)(QPainter&, qreal);
};

// PaintRibbonIcons loops over this table, so a new row is enough to get a further icon. The order
// decides nothing but the order of writing.
const SForceIcon c_aForceIcons[] = {
    {"direction", DirectionForce}, {"magnet", MagnetForce},
    {"gnarl", GnarlForce},         {"twist", TwistForce},
    {"curl", CurlForce},           {"planar", PlanarForce},
    {"return", ReturnForce},       {"season-light", SeasonLightForce},
};

/// The pictures that the generation editor draws its scene with.
bool PaintEditorPictures(const QString& folder)
{
    // The &= evaluates its right side even when ok is already false. One picture that cannot be
    // written does not keep the others from being made, and the result still tells of the failure.
    bool ok = true;
    ok &= Paint(folder + "generation_ground.png", 256, 64,
                [](QPainter& painter, qreal)
                {
                    // Transparent at the top and opaque at the bottom, measured over the height of
                    // the canvas and not of the ellipse. At the top of the mound, y 36, the alpha
                    // is already about 150.
                    QLinearGradient soil(0, 0, 0, 64);
                    soil.setColorAt(0.0, QColor(255, 255, 255, 0));
                    soil.setColorAt(0.75, QColor(255, 255, 255, 200));
                    soil.setColorAt(1.0, QColor(255, 255, 255, 255));
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(soil);
                    // The centre of the ellipse lies on the bottom border, y 64, so the canvas
                    // cuts off its lower half and a flat mound remains.
                    painter.drawEllipse(QRectF(8, 36, 240, 56));
                    painter.setPen(QPen(QColor(255, 255, 255, 230), 3));
                    for (int blade = 0; blade < 15; ++blade)
                    {
                        // Feet stand 12.5 apart, from x 40 to 215. Lean and height repeat after 3
                        // and 4 blades, so the row looks irregular without random numbers. Blade 5
                        // stands at 102.5, leans 4 to the right and ends at y 43.
                        const qreal x = 40 + blade * 12.5;
                        painter.drawLine(QPointF(x, 60),
                                         QPointF(x + (blade % 3 - 1) * 4, 46 - blade % 4 * 3));
                    }
                    // Dark beds for the white counts of the row, at 25.6 pixels a unit: right
                    // of and above the forces and mesh forces icons, and in landscape of the
                    // mesh forces icon, which then stands on the left.
                    painter.setPen(Qt::NoPen);
                    // Painted after the blades, as the beds have to cover them to keep the counts
                    // readable.
                    painter.setBrush(c_cInk);
                    painter.drawRoundedRect(QRectF(85, 44, 32, 14), 5, 5);
                    painter.drawRoundedRect(QRectF(186, 44, 31, 12), 5, 5);
                });
    ok &= Paint(folder + "generator_shadow.png", 128, 128,
                [](QPainter& painter, qreal size) { Blot(painter, size, 150); });
    ok &= Paint(folder + "generator_ring.png", 128, 128,
                [](QPainter& painter, qreal size) {
                    // With half its stroke the ring reaches 0.485 of the side, just inside the
                    // border.
                    Ring(painter, {size / 2, size / 2}, size * 0.46, Qt::white, size * 0.05);
                });
    ok &= Paint(folder + "generator_crosshair.png", 128, 128,
                [](QPainter& painter, qreal size)
                {
                    const QPointF centre(size / 2, size / 2);
                    Ring(painter, centre, size * 0.44, Qt::white, size * 0.04);
                    painter.setPen(QPen(Qt::white, size * 0.05, Qt::SolidLine, Qt::RoundCap));
                    for (int side = 0; side < 4; ++side)
                    {
                        const qreal angle = side * M_PI / 2;
                        const QPointF direction(std::cos(angle), std::sin(angle));
                        // The four ticks cross the ring at 0.44 and run to the middle of each side
                        // of the canvas, where the border cuts off their caps.
                        painter.drawLine(centre + direction * size * 0.32,
                                         centre + direction * size * 0.5);
                    }
                });
    ok &= Paint(folder + "generator_link.png", 64, 64,
                [](QPainter& painter, qreal size) {
                    Disc(painter, {size / 2, size / 2}, size * 0.36, Qt::white, QColor(0, 0, 0, 90),
                         size * 0.08);
                });
    ok &= Paint(
        folder + "generator_drop.png", 128, 128,
        [](QPainter& painter, qreal size)
        {
            painter.setPen(QPen(c_cAmber, size * 0.05, Qt::DashLine));
            // The red, green and blue of c_cAmber at a low alpha, written out; change both
            // together.
            painter.setBrush(QColor(255, 186, 60, 60));
            painter.drawRoundedRect(QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84),
                                    size * 0.15, size * 0.15);
            painter.setPen(QPen(Qt::white, size * 0.08, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(size * 0.5, size * 0.3), QPointF(size * 0.5, size * 0.7));
            painter.drawLine(QPointF(size * 0.3, size * 0.5), QPointF(size * 0.7, size * 0.5));
        });
    ok &= Paint(folder + "generator_hidden.png", 128, 128,
                [](QPainter& painter, qreal size)
                {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor(60, 60, 70, 140));
                    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.12, size * 0.12);
                    painter.setPen(QPen(Qt::white, size * 0.07, Qt::SolidLine, Qt::RoundCap));
                    painter.setBrush(Qt::NoBrush);
                    QPainterPath eye;
                    eye.moveTo(size * 0.2, size * 0.5);
                    // A quadratic curve gets halfway to its control point, so the lids reach 0.375
                    // and 0.625 of the height, not 0.25 and 0.75.
                    eye.quadTo(size * 0.5, size * 0.25, size * 0.8, size * 0.5);
                    eye.quadTo(size * 0.5, size * 0.75, size * 0.2, size * 0.5);
                    painter.drawPath(eye);
                    painter.drawLine(QPointF(size * 0.22, size * 0.78),
                                     QPointF(size * 0.78, size * 0.22));
                });
    ok &= Paint(folder + "arrow.png", 64, 64,
                [](QPainter& painter, qreal size)
                {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor(208, 212, 217));
                    painter.drawPolygon(QPolygonF({QPointF(size * 0.15, size * 0.2),
                                                   QPointF(size * 0.85, size * 0.2),
                                                   QPointF(size * 0.5, size * 0.85)}));
                });
    ok &= Paint(folder + "object_selected.png", 128, 128,
                [](QPainter& painter, qreal size)
                {
                    QRadialGradient glow(size / 2, size / 2, size / 2);
                    glow.setColorAt(0.0, QColor(255, 255, 120, 230));
                    // The same yellow as in the centre, so the glow changes in alpha alone.
                    glow.setColorAt(1.0, QColor(255, 255, 120, 0));
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(glow);
                    painter.drawEllipse(QRectF(0, 0, size, size));
                });
    return ok;
}

/// Badges, each its own colour and sign, and the icons of groups and forces.
bool PaintBadges(const QString& folder)
{
    // Collects the results as PaintEditorPictures does: a failure is remembered and the remaining
    // pictures are still made.
    bool ok = true;
    ok &= Paint(folder + "ForceIndicator.png", 64, 64,
                [](QPainter& painter, qreal size)
                {
                    Badge(painter, size, c_cRose,
                          [](QPainter& p, QPointF c, qreal r)
                          {
                              // Uses the white pen that Badge has set. The shaft and both barbs
                              // meet at the right end, r from the centre.
                              p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
                              p.drawLine(c + QPointF(r * 0.4, -r * 0.6), c + QPointF(r, 0));
                              p.drawLine(c + QPointF(r * 0.4, r * 0.6), c + QPointF(r, 0));
                          });
                });
    ok &= Paint(folder + "NodeIndicator.png", 64, 64,
                [](QPainter& painter, qreal size)
                {
                    Badge(painter, size, c_cSky,
                          [](QPainter& p, QPointF c, qreal r)
                          {
                              // Badge clears the brush before it calls the sign, so the dot needs
                              // one of its own.
                              p.setBrush(Qt::white);
                              p.drawEllipse(c, r * 0.45, r * 0.45);
                          });
                });
    ok &= Paint(
        folder + "generator_hand-drawn.png", 128, 128,
        [](QPainter& painter, qreal size)
        {
            // Box-sized: a pencil stroke in the lower right corner.
            painter.setPen(QPen(c_cInk, size * 0.07, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(size * 0.62, size * 0.9), QPointF(size * 0.92, size * 0.6));
            painter.setPen(QPen(c_cAmber, size * 0.05, Qt::SolidLine, Qt::RoundCap));
            // Shorter and thinner than the dark stroke beneath it, which stays visible around it
            // as an outline.
            painter.drawLine(QPointF(size * 0.64, size * 0.88), QPointF(size * 0.9, size * 0.62));
        });
    ok &= Paint(folder + "generator_target.png", 128, 128,
                [](QPainter& painter, qreal size)
                {
                    // The marker sits in the lower right corner and reaches 0.78 + 0.16 = 0.94 of
                    // the side. The rest of the canvas stays transparent.
                    const QPointF centre(size * 0.78, size * 0.78);
                    Ring(painter, centre, size * 0.14, c_cRose, size * 0.04);
                    Disc(painter, centre, size * 0.05, c_cRose);
                });
    ok &= Paint(folder + "generator_not_hand_drawn_source.png", 64, 64,
                [](QPainter& painter, qreal size)
                {
                    Badge(painter, size, QColor(120, 120, 130),
                          [](QPainter& p, QPointF c, qreal r)
                          {
                              p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
                              p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
                          });
                });

    // Each pass writes a whole set, so the selected pictures differ from the plain ones in colour
    // and name alone: generator_group_top.png and generator_group_top_selected.png.
    for (const bool selected : {false, true})
    {
        const QString suffix = selected ? "_selected.png" : ".png";
        const QColor color = selected ? QColor(110, 240, 255) : QColor(225, 230, 235);
        ok &= Paint(folder + "generator_group_top" + suffix, 128, 64,
                    [&](QPainter& painter, qreal) { GroupTop(painter, 128, 64, color); });
        ok &= Paint(folder + "generator_group_bottom" + suffix, 128, 64,
                    [&](QPainter& painter, qreal) { GroupBottom(painter, 128, 64, color); });
    }
    // The plain and the hover pictures come from the same sign painters; the flag chooses the
    // swapped colours.
    for (const bool hover : {false, true})
    {
        const QString suffix = hover ? "_hover.png" : ".png";
        ok &=
            Paint(folder + "force_icon" + suffix, 96, 96,
                  [&](QPainter& painter, qreal size) { ForceSign(painter, size, c_cRose, hover); });
        ok &= Paint(folder + "mesh_force_icon" + suffix, 96, 96,
                    [&](QPainter& painter, qreal size)
                    { MeshSign(painter, size, c_cViolet, hover); });
        ok &= Paint(folder + "collision_object_icon" + suffix, 96, 96,
                    [&](QPainter& painter, qreal size)
                    { CollisionSign(painter, size, c_cMint, hover); });
    }
    return ok;
}

/// Ribbon and menu icons.
bool PaintRibbonIcons(const QString& treeBar, const QString& toolbar)
{
    bool ok = true;
    ok &= Paint(
        treeBar + "add_icon.png", 32, 32,
        [](QPainter& painter, qreal size)
        {
            Disc(painter, {size / 2, size / 2}, size * 0.45, c_cMint);
            // Set after Disc, which has removed the pen.
            painter.setPen(QPen(Qt::white, size * 0.14, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(size * 0.5, size * 0.25), QPointF(size * 0.5, size * 0.75));
            painter.drawLine(QPointF(size * 0.25, size * 0.5), QPointF(size * 0.75, size * 0.5));
        });
    ok &= Paint(treeBar + "force-mesh.png", 32, 32,
                [](QPainter& painter, qreal size) { MeshSign(painter, size, c_cViolet, false); });
    for (const SForceIcon& icon : c_aForceIcons)
    {
        // The table holds bare names; folder, prefix and suffix are added here.
        ok &= Paint(treeBar + "force-" + icon.m_szName + ".png", 32, 32, icon.m_fPaint);
    }
    ok &= Paint(toolbar + "actions.png", 32, 32,
                [](QPainter& painter, qreal size)
                {
                    painter.setPen(QPen(c_cInk, size * 0.1, Qt::SolidLine, Qt::RoundCap));
                    for (int row = 0; row < 3; ++row)
                    {
                        // Three bars at 0.28, 0.5 and 0.72 of the height, evenly spaced about the
                        // middle.
                        const qreal y = size * (0.28 + 0.22 * row);
                        painter.drawLine(QPointF(size * 0.2, y), QPointF(size * 0.8, y));
                    }
                });
    ok &= Paint(
        toolbar + "randomize.png", 32, 32,
        [](QPainter& painter, qreal size)
        {
            painter.setPen(QPen(c_cInk, size * 0.06));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7),
                                    size * 0.12, size * 0.12);
            for (const QPointF& pip : {QPointF(0.33, 0.33), QPointF(0.5, 0.5), QPointF(0.67, 0.67)})
            {
                // The pips are given as fractions of the side, so the point is multiplied by size:
                // 0.33 becomes 10.56 pixels in an icon of 32.
                Disc(painter, pip * size, size * 0.07, c_cInk);
            }
        });
    ok &= Paint(toolbar + "simplify.png", 32, 32,
                [](QPainter& painter, qreal size)
                {
                    painter.setPen(QPen(c_cInk, size * 0.06));
                    painter.setBrush(c_cSky);
                    painter.drawRect(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
                    painter.setPen(QPen(Qt::white, size * 0.06));
                    // Splits the square from its lower left to its upper right corner. The white
                    // line is drawn last so that it lies over the dark frame.
                    painter.drawLine(QPointF(size * 0.2, size * 0.8),
                                     QPointF(size * 0.8, size * 0.2));
                });
    ok &= Paint(toolbar + "target.png", 32, 32,
                [](QPainter& painter, qreal size)
                {
                    Ring(painter, {size / 2, size / 2}, size * 0.36, c_cRose, size * 0.1);
                    Disc(painter, {size / 2, size / 2}, size * 0.12, c_cRose);
                });
    ok &= Paint(
        toolbar + "lock.png", 32, 32,
        [](QPainter& painter, qreal size)
        {
            painter.setPen(QPen(c_cInk, size * 0.09));
            painter.setBrush(Qt::NoBrush);
            // The upper half of the ellipse ends at 0.345 of the height, above the body. The
            // square cap of a default pen carries the line on to 0.39, past the upper edge of the
            // body's outline at 0.375, so no gap shows.
            painter.drawArc(QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.45), 0, 180 * 16);
            painter.setBrush(c_cAmber);
            painter.drawRoundedRect(QRectF(size * 0.2, size * 0.42, size * 0.6, size * 0.45),
                                    size * 0.06, size * 0.06);
        });
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage returns 2, a picture that could not be written returns 1.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: editor_picture_maker APP_DATA_FOLDER\n");
        return 2;
    }
    const QGuiApplication application(argc, argv);
    // The painters join folder and file name as plain text, so each folder passed on must end in a
    // slash.
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/";
    const QString toolbar = folder + "Generation ToolBar/";
    const QString treeBar = folder + "Tree Window ToolBar/";
    bool ok = true;

    // All five steps run whatever the earlier ones returned; Save has named each failed file on
    // stderr by the time the exit code is chosen.
    ok &= PaintEditorPictures(folder);
    ok &= PaintBadges(folder);
    ok &= PaintRibbonIcons(treeBar, toolbar);
    ok &= HandCursor(toolbar, "hand_point", false);
    ok &= HandCursor(toolbar, "hand_grab", true);
    return ok ? 0 : 1;
}
