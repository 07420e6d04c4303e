// Paints the pictures of the property bar: the curve presets, the small buttons of curve rows and
// the curve editor, and the buttons of the page shown when nothing is selected.

#include "math/KivBezierSpline.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace
{
const QColor c_cCurve(0, 180, 0);
const QColor c_cInk(70, 80, 90);
const QColor c_cAccent(230, 170, 30);
const QColor c_cSky(90, 150, 230);
const QColor c_cWood(150, 105, 60);
const QColor c_cLeaf(90, 170, 70);

using Painter = std::function<void(QPainter&)>;

QImage Paint(int width, int height, const Painter& paint)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The painter has to be finished before the image is handed back, since the return value is
    // made while the painter still exists.
    painter.end();
    return image;
}

bool Save(const QImage& image, const QString& path)
{
    if (image.save(path))
    {
        return true;
    }
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}

// Prepares for lines. Without NoBrush, drawPath would also fill the area between an open curve and
// the straight line that joins its ends.
void Stroke(QPainter& painter, const QColor& color, qreal width)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

// Prepares for solid shapes without an outline. Painters that want a border set their pen after
// this call, because it takes the pen away.
void Fill(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
}

/// A curve over a light box, as the preset list shows it.
Painter CurvePicture(KivCurvePreset preset)
{
    // The preset is captured by value because the returned painter outlives this call.
    return [preset](QPainter& painter)
    {
        const QRectF box(1, 1, 46, 30);
        Fill(painter, QColor(245, 245, 240));
        painter.drawRoundedRect(box, 3, 3);
        const KivBezierSpline curve(preset);
        QPainterPath path;
        for (int i = 0; i <= 40; ++i)
        {
            const float x = static_cast<float>(i) / 40.0f;
            // Leaves 3 pixels inside the box and turns y around, as Qt counts it downward: the
            // curve's (0, 0) lands at (4, 28) and its (1, 1) at (44, 4). Values outside 0 to 1
            // would run into the margin.
            const QPointF point(box.left() + 3 + x * (box.width() - 6),
                                box.bottom() - 3 - curve.Evaluate(x) * (box.height() - 6));
            if (i == 0)
            {
                path.moveTo(point);
            }
            else
            {
                path.lineTo(point);
            }
        }
        Stroke(painter, c_cCurve, 2.5);
        painter.drawPath(path);
        Stroke(painter, QColor(160, 160, 160), 1);
        painter.drawRoundedRect(box, 3, 3);
    };
}

void PaintPresets(QPainter& painter)
{
    // Runs the bell preset's painter on this canvas, so the picture must stay 48 by 32. The
    // arrowhead then covers part of the lower right corner.
    CurvePicture(KivCurvePreset::Bell)(painter);
    Fill(painter, c_cAccent);
    painter.drawPolygon(QPolygonF({{30, 22}, {46, 22}, {38, 31}}));
}

void PaintParentCurve(QPainter& painter)
{
    Stroke(painter, c_cWood, 3);
    painter.drawLine(QPointF(3, 15), QPointF(3, 1));
    Stroke(painter, c_cCurve, 2);
    painter.drawPath(
        []
        {
            QPainterPath path(QPointF(5, 14));
            path.cubicTo(QPointF(9, 13), QPointF(11, 6), QPointF(15, 3));
            return path;
        }());
}

void PaintCascade(QPainter& painter)
{
    Fill(painter, c_cSky);
    for (int step = 0; step < 3; ++step)
    {
        // Each bar starts 4 lower and is 4 shorter, so the three share a bottom at y 16: tops at
        // 2, 6 and 10, heights 14, 10 and 6.
        painter.drawRect(QRectF(1 + 5 * step, 2 + 4 * step, 4, 14 - 4 * step));
    }
}

void PaintRandomize(QPainter& painter)
{
    Fill(painter, QColor(250, 250, 250));
    painter.setPen(QPen(c_cInk, 1.2));
    painter.drawRoundedRect(QRectF(2, 2, 12, 12), 2.5, 2.5);
    Fill(painter, c_cInk);
    for (const QPointF pip :
         {QPointF(5, 5), QPointF(8, 8), QPointF(11, 11), QPointF(11, 5), QPointF(5, 11)})
    {
        painter.drawEllipse(pip, 1.2, 1.2);
    }
}

void PaintVariance(QPainter& painter)
{
    Stroke(painter, c_cAccent, 1.5);
    painter.drawLine(QPointF(4, 2), QPointF(4, 14));
    painter.drawLine(QPointF(1, 5), QPointF(7, 5));
    painter.drawLine(QPointF(1, 11), QPointF(7, 11));
}

// The page of buttons, 40 pixels square

void PaintTree(QPainter& painter, QPointF base, qreal scale)
{
    // `base` is the trunk's foot. At scale 1 the trunk is 14 high and the crown ends 32 above the
    // foot; at 0.8 from y 36 the top is at 36 - 25.6 = 10.4.
    Stroke(painter, c_cWood, 4 * scale);
    painter.drawLine(base, base - QPointF(0, 14 * scale));
    Fill(painter, c_cLeaf);
    painter.drawEllipse(base - QPointF(0, 22 * scale), 11 * scale, 10 * scale);
}

void PaintWindLines(QPainter& painter, qreal top)
{
    Stroke(painter, c_cSky, 3);
    for (int line = 0; line < 3; ++line)
    {
        // The gusts lie 8 pixels apart and each ends 4 sooner than the one above, at x 36, 32 and
        // 28.
        const qreal y = top + 8 * line;
        QPainterPath gust(QPointF(4, y));
        gust.cubicTo(QPointF(16, y - 5), QPointF(26, y + 5), QPointF(36 - 4 * line, y));
        painter.drawPath(gust);
    }
}

void PaintSpark(QPainter& painter, QPointF centre)
{
    Fill(painter, c_cAccent);
    QPolygonF star;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Alternating long and short radii turn the eight corners into a star of four points,
        // which lie along the axes.
        const qreal radius = corner % 2 == 0 ? 7 : 2.5;
        const qreal angle = corner * std::numbers::pi / 4;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.drawPolygon(star);
}

void PaintWindow(QPainter& painter)
{
    painter.setPen(QPen(c_cInk, 2));
    painter.setBrush(QColor(235, 240, 250));
    painter.drawRoundedRect(QRectF(4, 6, 32, 28), 3, 3);
    Fill(painter, c_cInk);
    // The title bar goes over the frame, and its square corners fill the rounded ones at the top.
    painter.drawRect(QRectF(4, 6, 32, 6));
    PaintTree(painter, {20, 32}, 0.7);
}

void PaintDice(QPainter& painter)
{
    painter.setPen(QPen(c_cInk, 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(6, 6, 28, 28), 5, 5);
    Fill(painter, c_cInk);
    for (const QPointF pip :
         {QPointF(13, 13), QPointF(20, 20), QPointF(27, 27), QPointF(27, 13), QPointF(13, 27)})
    {
        painter.drawEllipse(pip, 2.5, 2.5);
    }
}

void PaintPlay(QPainter& painter)
{
    Fill(painter, c_cLeaf);
    painter.drawEllipse(QRectF(3, 3, 34, 34));
    Fill(painter, Qt::white);
    painter.drawPolygon(QPolygonF({{15, 11}, {29, 20}, {15, 29}}));
}

void PaintFolderTree(QPainter& painter)
{
    Fill(painter, c_cAccent);
    painter.drawRoundedRect(QRectF(3, 12, 34, 24), 3, 3);
    // The tab overlaps the body by 3 pixels in the same colour, so the two merge into one shape
    // and the body's rounded upper left corner disappears.
    painter.drawRect(QRectF(3, 9, 14, 6));
    PaintTree(painter, {20, 33}, 0.65);
}

void PaintFilm(QPainter& painter)
{
    Fill(painter, c_cInk);
    painter.drawRoundedRect(QRectF(3, 8, 34, 24), 3, 3);
    Fill(painter, Qt::white);
    for (int hole = 0; hole < 5; ++hole)
    {
        // The five holes run from x 6 to 35, within the strip's 3 to 37, and both rows keep 2
        // pixels from its edges.
        painter.drawRect(QRectF(6 + 6.5 * hole, 10, 3, 3));
        painter.drawRect(QRectF(6 + 6.5 * hole, 27, 3, 3));
    }
    Fill(painter, Qt::red);
    painter.drawPolygon(QPolygonF({{17, 15}, {25, 20}, {17, 25}}));
}

void PaintPen(QPainter& painter)
{
    Stroke(painter, c_cWood, 2.5);
    QPainterPath branch(QPointF(4, 36));
    branch.cubicTo(QPointF(10, 24), QPointF(16, 30), QPointF(22, 18));
    painter.drawPath(branch);
    Fill(painter, c_cInk);
    // The pen's point sits at (22, 18), where the branch curve ends, so the pen seems to be
    // drawing it; the two must move together.
    painter.drawPolygon(QPolygonF({{22, 18}, {34, 4}, {38, 8}, {25, 21}}));
}

void PaintCurveIcon(QPainter& painter)
{
    Stroke(painter, QColor(180, 180, 180), 1.5);
    painter.drawLine(QPointF(4, 36), QPointF(36, 36));
    painter.drawLine(QPointF(4, 36), QPointF(4, 4));
    Stroke(painter, c_cCurve, 3);
    QPainterPath curve(QPointF(4, 34));
    // The control points are level with the ends they belong to, so the curve leaves and arrives
    // flat and forms an S.
    curve.cubicTo(QPointF(18, 34), QPointF(14, 6), QPointF(36, 6));
    painter.drawPath(curve);
}

void PaintForces(QPainter& painter)
{
    PaintTree(painter, {14, 36}, 0.8);
    Stroke(painter, QColor(220, 80, 60), 3);
    // The shaft and both barbs meet at (26, 12), just right of the crown, so the arrow points at
    // the tree.
    painter.drawLine(QPointF(38, 12), QPointF(26, 12));
    painter.drawLine(QPointF(26, 12), QPointF(30, 8));
    painter.drawLine(QPointF(26, 12), QPointF(30, 16));
}

void PaintBox(QPainter& painter)
{
    Fill(painter, c_cAccent.darker(120));
    // The three faces share the corner (20, 20) and the edges that lead to it, so a shared point
    // has to be changed in each polygon. Three shades of one colour give the depth.
    painter.drawPolygon(QPolygonF({{20, 6}, {36, 13}, {20, 20}, {4, 13}}));
    Fill(painter, c_cAccent);
    painter.drawPolygon(QPolygonF({{4, 13}, {20, 20}, {20, 36}, {4, 29}}));
    Fill(painter, c_cAccent.lighter(120));
    painter.drawPolygon(QPolygonF({{36, 13}, {20, 20}, {20, 36}, {36, 29}}));
}

void PaintTemplates(QPainter& painter)
{
    // Counts down so that the front sheet, at (6, 4), is painted last. The tree then stands in its
    // middle, at x 6 + 22 / 2 = 17.
    for (int copy = 2; copy >= 0; --copy)
    {
        painter.setPen(QPen(c_cInk, 1.5));
        painter.setBrush(QColor(250, 250, 245));
        painter.drawRoundedRect(QRectF(6 + 4 * copy, 4 + 4 * copy, 22, 28), 2, 2);
    }
    PaintTree(painter, {17, 31}, 0.55);
}

void PaintForest(QPainter& painter)
{
    PaintTree(painter, {10, 36}, 0.6);
    PaintTree(painter, {30, 36}, 0.6);
    // Painted last, so the larger tree stands in front of the other two.
    PaintTree(painter, {20, 30}, 0.8);
}

void PaintNavigation(QPainter& painter)
{
    Fill(painter, c_cInk);
    for (int turn = 0; turn < 4; ++turn)
    {
        // Saving and restoring undoes the move and the turn; otherwise each round would start from
        // the previous one's coordinates and the arrowheads would wander off.
        painter.save();
        painter.translate(20, 20);
        painter.rotate(90 * turn);
        // The arrowhead is given around the origin and points up; the four turns send it up,
        // right, down and left.
        painter.drawPolygon(QPolygonF({{0, -17}, {6, -9}, {-6, -9}}));
        painter.restore();
    }
    Stroke(painter, c_cInk, 3);
    // The bars reach 12 from the centre, past the arrowheads' bases at 9, so no gap shows between
    // them.
    painter.drawLine(QPointF(20, 8), QPointF(20, 32));
    painter.drawLine(QPointF(8, 20), QPointF(32, 20));
}

struct SPicture
{
    const char* m_szFile;
    // The canvas size must suit the painter, whose coordinates are fixed pixels and do not scale
    // with it.
    int m_iWidth;
    int m_iHeight;
    Painter m_fnPaint;
};

struct SPreset
{
    const char* m_szName;
    KivCurvePreset m_ePreset;
};

constexpr SPreset c_aPresets[] = {
    {"max", KivCurvePreset::Max},
    {"min", KivCurvePreset::Min},
    {"linear_growth", KivCurvePreset::LinearGrowth},
    {"linear_decay", KivCurvePreset::LinearDecay},
    {"exp_growth", KivCurvePreset::ExpGrowth},
    {"exp_decay", KivCurvePreset::ExpDecay},
    {"rise", KivCurvePreset::Rise},
    {"droop", KivCurvePreset::Droop},
    {"round", KivCurvePreset::Round},
    {"bell", KivCurvePreset::Bell},
    {"s_curve", KivCurvePreset::SCurve},
    {"conical", KivCurvePreset::Conical},
    {"fade_in_out", KivCurvePreset::FadeInOut},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs("Usage: property_icon_maker RESOURCE_FOLDER APP_DATA_FOLDER\n", stderr);
        return 1;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString appData = QString::fromLocal8Bit(argv[2]);
    // Made before anything is saved, because QImage does not create folders. mkpath also makes
    // missing parents and accepts folders that exist. A new subfolder in the picture table must be
    // added here too.
    for (const QString& folder : {resources, appData + "/Property Bar", appData + "/Simple Mode"})
    {
        QDir().mkpath(folder);
    }

    for (const SPreset& preset : c_aPresets)
    {
        const QString file = resources + "/preset_" + preset.m_szName + ".png";
        if (!Save(Paint(48, 32, CurvePicture(preset.m_ePreset)), file))
        {
            return 1;
        }
    }

    const SPicture pictures[] = {
        {"Property Bar/Presets.png", 48, 32, PaintPresets},
        {"Property Bar/ParentCurve.png", 16, 16, PaintParentCurve},
        {"Property Bar/Cascade.png", 16, 16, PaintCascade},
        {"Property Bar/RandomizeButton.png", 16, 16, PaintRandomize},
        {"Property Bar/VarianceIcon.png", 8, 16, PaintVariance},
        {"Simple Mode/icon_windowproperty.png", 40, 40, PaintWindow},
        {"Simple Mode/icon_treeproperties.png", 40, 40,
         [](QPainter& painter) {
             // PaintTree needs a place and a size as well, so a lambda fits it to the one-argument
             // Painter.
             PaintTree(painter, {20, 38}, 1.3);
         }},
        {"Simple Mode/icon_windwizard.png", 40, 40,
         [](QPainter& painter)
         {
             // Starting at 16 keeps the gusts beneath the spark, whose lowest point is at y 8 + 7
             // = 15.
             PaintWindLines(painter, 16);
             PaintSpark(painter, {31, 8});
         }},
        {"Simple Mode/icon_wind.png", 40, 40,
         [](QPainter& painter) { PaintWindLines(painter, 12); }},
        {"Simple Mode/icon_growthwizard.png", 40, 40,
         [](QPainter& painter)
         {
             PaintTree(painter, {16, 38}, 0.9);
             PaintSpark(painter, {31, 8});
         }},
        {"Simple Mode/icon_9.png", 40, 40, PaintDice},
        {"Simple Mode/icon_1.png", 40, 40, PaintPlay},
        {"Simple Mode/icon_2.png", 40, 40, PaintFolderTree},
        {"Simple Mode/icon_13.png", 40, 40, PaintFilm},
        {"Simple Mode/icon_4.png", 40, 40, PaintPen},
        {"Simple Mode/icon_5.png", 40, 40, PaintCurveIcon},
        {"Simple Mode/icon_6.png", 40, 40, PaintForces},
        {"Simple Mode/icon_7.png", 40, 40, PaintBox},
        {"Simple Mode/icon_8.png", 40, 40, PaintTemplates},
        {"Simple Mode/icon_11.png", 40, 40, PaintForest},
        {"Simple Mode/icon_12.png", 40, 40, PaintNavigation},
    };
    for (const SPicture& picture : pictures)
    {
        // The first failure ends the run; Save has already named the file, and the pictures before
        // it stay.
        if (!Save(Paint(picture.m_iWidth, picture.m_iHeight, picture.m_fnPaint),
                  appData + "/" + picture.m_szFile))
        {
            return 1;
        }
    }
    return 0;
}
