// Makes the pictures of the asset panes: the icons of their bars and dialogs, the drag cursor, the
// figure that shows which way a mesh should face, and the icons that the panes hold as resources.

#include "core/KivFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Palette shared by the painters below. A pane bar picture and its namesake under icons/ come from
// the same painter, so a changed colour reaches both.
const QColor c_cInk(52, 58, 66);
const QColor c_cAccent(58, 130, 196);
const QColor c_cGreen(70, 150, 70);
const QColor c_cPaper(250, 250, 246);
/// Lines that stand on the dark panes and dialogs themselves, not on a button face.
const QColor c_cMetal(176, 180, 186);

using Painting = std::function<void(QPainter&)>;

// One row of c_vPictures. Write hands the painter a transparent canvas of exactly this size with
// pixels as units. The painters use fixed coordinates, so a new width or height needs a painter
// that fits it.
struct SPicture
{
    const char* m_szPath; ///< Below the output folder.
    int m_iWidth;
    int m_iHeight;
    Painting m_fnPaint;
};

// Round caps reach half the pen width past each end point: the 2.2 wide line that PaintDrag starts
// at x 5 begins at about 3.9. Leave that margin at the border of a canvas.
QPen Stroke(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

/// Four arrows from the centre: the button that starts a drag.
void PaintDrag(QPainter& painter)
{
    painter.setPen(Stroke(c_cInk, 2.2));
    painter.drawLine(QPointF(16, 5), QPointF(16, 27));
    painter.drawLine(QPointF(5, 16), QPointF(27, 16));
    painter.setBrush(c_cInk);
    for (int turn = 0; turn < 4; ++turn)
    {
        // Each head is drawn about the origin, then moved to the centre and turned. Turn 0 puts
        // the tip at (16, 3), turn 1 at (29, 16). Without save and restore the moves would add up,
        // and the disc below would land off the centre.
        painter.save();
        painter.translate(16, 16);
        painter.rotate(90.0 * turn);
        painter.drawPolygon(QPolygonF({{0, -13}, {-4, -8}, {4, -8}}));
        painter.restore();
    }
    painter.setBrush(c_cAccent);
    painter.drawEllipse(QPointF(16, 16), 3.5, 3.5);
}

void PaintSheet(QPainter& painter, const QRectF& sheet)
{
    painter.setPen(Stroke(c_cInk, 1.2));
    painter.setBrush(c_cPaper);
    painter.drawRect(sheet);
    // Text lines start 3 below the top and stop short of the bottom edge. A sheet from 1.5 to 11.5
    // gets them at 4.5, 7 and 9.5; the next, at 12, fails the test.
    for (double y = sheet.top() + 3; y < sheet.bottom() - 1.5; y += 2.5)
    {
        painter.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
    }
}

void PaintCopyPaste(QPainter& painter)
{
    PaintSheet(painter, {1.5, 1.5, 8, 10});
    // Drawn second, so its opaque paper hides the corner of the first sheet.
    PaintSheet(painter, {6.5, 4.5, 8, 10});
}

// The polygon points up at angle 0, and Qt turns clockwise on a y axis that runs down: 90 points
// right, 180 points down. The transform is left changed, so anything painted afterwards would be
// moved and turned too.
void PaintArrow(QPainter& painter, double angle, const QColor& color)
{
    painter.translate(8, 8);
    painter.rotate(angle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({{0, -6}, {6, 1}, {2, 1}, {2, 6}, {-2, 6}, {-2, 1}, {-6, 1}}));
}

void PaintLock(QPainter& painter, bool closed, bool filled)
{
    painter.setPen(Stroke(c_cMetal, 1.6));
    painter.setBrush(Qt::NoBrush);
    // The open shackle is shifted right and slightly up, so that its left leg enters the body and
    // its right end hangs free beside it.
    const QRectF shackle = closed ? QRectF(4.5, 1.5, 7, 9) : QRectF(8.5, 0.5, 7, 9);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half of the ellipse. For the closed lock it ends at y 6, where the legs
    // start.
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), 6), QPointF(shackle.left(), 8));
    if (closed)
    {
        painter.drawLine(QPointF(shackle.right(), 6), QPointF(shackle.right(), 8));
    }
    painter.setPen(Stroke(filled ? c_cInk : QColor(150, 150, 150), 1.2));
    painter.setBrush(filled ? QColor(214, 170, 60) : QColor(0, 0, 0, 0));
    // The body comes after the legs, so that a filled one covers their lower ends.
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    if (filled)
    {
        painter.setBrush(c_cInk);
        painter.drawEllipse(QPointF(8, 11), 1.2, 1.2);
    }
}

void PaintExport(QPainter& painter)
{
    painter.setPen(Stroke(c_cInk, 1.4));
    painter.setBrush(c_cPaper);
    painter.drawRect(QRectF(1.5, 5.5, 9, 9));
    painter.setPen(Stroke(c_cGreen, 1.8));
    // All three strokes meet at the arrow's point (14, 2): the shaft first, then the two barbs.
    painter.drawLine(QPointF(6, 10), QPointF(14, 2));
    painter.drawLine(QPointF(9, 2), QPointF(14, 2));
    painter.drawLine(QPointF(14, 2), QPointF(14, 7));
}

void PaintAddSpecial(QPainter& painter)
{
    painter.setPen(Stroke(c_cInk, 1.2));
    painter.setBrush(QColor(232, 196, 100));
    painter.drawPolygon(QPolygonF({{1, 4}, {6, 4}, {7.5, 5.5}, {14, 5.5}, {14, 14}, {1, 14}}));
    painter.setPen(Stroke(c_cGreen, 2.2));
    painter.drawLine(QPointF(11, 7.5), QPointF(11, 13.5));
    painter.drawLine(QPointF(8, 10.5), QPointF(14, 10.5));
}

void PaintReload(QPainter& painter)
{
    painter.setPen(Stroke(c_cAccent, 1.8));
    painter.setBrush(Qt::NoBrush);
    // Runs counter-clockwise from 60 degrees to 350, which leaves a gap at the right. The arrow
    // head below sits on the starting end, near (10.8, 3.2).
    painter.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 290 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c_cAccent);
    painter.drawPolygon(QPolygonF({{9, 0.5}, {14, 3.5}, {9, 6.5}}));
}

/// The pointer with a plus: what an asset drag shows over a target that takes it.
void PaintDragCursor(QPainter& painter)
{
    painter.setPen(Stroke(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPolygon(
        QPolygonF({{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10.5, 19}, {7.5, 12}, {13, 12}}));
    painter.setBrush(c_cGreen);
    painter.drawRoundedRect(QRectF(15.5, 15.5, 13, 13), 2, 2);
    painter.setPen(Stroke(Qt::white, 2.2));
    painter.drawLine(QPointF(22, 18.5), QPointF(22, 25.5));
    painter.drawLine(QPointF(18.5, 22), QPointF(25.5, 22));
}

/// The drag arrows, light enough to lie over the colour that the button shows.
void PaintFadedDrag(QPainter& painter)
{
    // Opacity applies to each draw call by itself, so where lines and heads overlap the result is
    // denser than 0.6.
    painter.setOpacity(0.6);
    // PaintDrag works in a 32 pixel square; half scale fits it into this 16 pixel picture.
    painter.scale(0.5, 0.5);
    PaintDrag(painter);
}

/// An arrow that turns back: the button that restores the colour the selector opened with.
void PaintFadedUndo(QPainter& painter)
{
    painter.setOpacity(0.6);
    painter.setPen(Stroke(c_cInk, 1.8));
    painter.setBrush(Qt::NoBrush);
    // Runs from -60 degrees over the top to 180, the leftmost point (3, 8.5), where the head below
    // points down.
    painter.drawArc(QRectF(3, 4, 10, 9), -60 * 16, 240 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c_cInk);
    painter.drawPolygon(QPolygonF({{0.5, 7}, {6, 7}, {3.2, 11.5}}));
}

/// A pipette, tip down to the left: picks a colour from the screen.
void PaintEyedropper(QPainter& painter)
{
    painter.translate(8, 8);
    // The pipette is drawn upright about the origin with its tip at y 7.5. The clockwise turn of
    // 45 degrees brings that tip to about (2.7, 13.3), the lower left.
    painter.rotate(45);
    painter.setPen(Stroke(c_cInk, 1.1));
    painter.setBrush(QColor(200, 225, 245));
    painter.drawRoundedRect(QRectF(-1.8, -3, 3.6, 8.5), 1, 1);
    painter.setBrush(c_cInk);
    painter.drawRoundedRect(QRectF(-3, -7.5, 6, 4.5), 2, 2);
    painter.drawLine(QPointF(-3.2, -3), QPointF(3.2, -3));
    painter.setPen(Stroke(c_cInk, 1.4));
    painter.drawLine(QPointF(0, 5.5), QPointF(0, 7.5));
}

/// Three colour bars and a small arrow: opens the menu of selector pages.
void PaintColorType(QPainter& painter)
{
    const QColor bars[] = {QColor(214, 64, 52), QColor(70, 160, 70), QColor(58, 110, 206)};
    painter.setPen(Qt::NoPen);
    for (int bar = 0; bar < 3; ++bar)
    {
        painter.setBrush(bars[bar]);
        // Each bar is 2 shorter than the one above: widths 9, 7 and 5 at y 1.5, 5 and 8.5.
        painter.drawRoundedRect(QRectF(1, 1.5 + 3.5 * bar, 9 - 2 * bar, 2.5), 1, 1);
    }
    painter.setBrush(c_cInk);
    painter.drawPolygon(QPolygonF({{9, 12}, {15, 12}, {12, 15}}));
}

/// A leaf that stands on its stem at the bottom and faces the viewer: meshes are turned until
/// they match it. The picture spans x -0.25 to 0.25 and y -1 to 1 of the mesh preview.
void PaintAlignmentFigure(QPainter& painter)
{
    // Must equal the size in this picture's row of c_vPictures. 64 pixels for 0.5 units and 256
    // for 2 units both give 128 pixels a unit, so the leaf is not stretched.
    const double width = 64;
    const double height = 256;
    const QPointF stemFoot(width / 2, height - 2);
    const QPointF stemTop(width / 2, height * 0.62);
    QPainterPath blade(stemTop);
    blade.cubicTo(QPointF(width - 2, height * 0.5), QPointF(width - 6, height * 0.12),
                  QPointF(width / 2, 4));
    // Returns down the left side with the control points mirrored about the middle: x 62 and 58
    // become 2 and 6.
    blade.cubicTo(QPointF(6, height * 0.12), QPointF(2, height * 0.5), stemTop);
    painter.setPen(Stroke(QColor(40, 110, 40, 230), 2.5));
    painter.setBrush(QColor(90, 180, 90, 110));
    painter.drawPath(blade);
    painter.drawLine(stemFoot, stemTop);
    painter.setPen(Stroke(QColor(40, 110, 40, 160), 1.5));
    painter.drawLine(stemTop, QPointF(width / 2, 12));
    painter.setPen(Stroke(QColor(220, 60, 40, 230), 2));
    painter.drawText(QRectF(0, height * 0.7, width, 20), Qt::AlignCenter, "+Y");
}

// main writes the rows in this order. The prefix of a path chooses the output folder and its
// extension the encoder. Pictures needed in both folders, such as drag.png, have a row for each.
const std::vector<SPicture> c_vPictures = {
    {"app_data/Asset Bars/drag.png", 32, 32, PaintDrag},
    {"app_data/Asset Bars/copy_paste.png", 16, 16, PaintCopyPaste},
    {"app_data/Asset Bars/goto.png", 16, 16, [](QPainter& p) { PaintArrow(p, 90, c_cAccent); }},
    {"app_data/Asset Bars/move_up.png", 16, 16, [](QPainter& p) { PaintArrow(p, 0, c_cAccent); }},
    {"app_data/Asset Bars/move_down.png", 16, 16,
     [](QPainter& p) { PaintArrow(p, 180, c_cAccent); }},
    {"app_data/Asset Bars/lock.png", 16, 16, [](QPainter& p) { PaintLock(p, true, true); }},
    {"app_data/Asset Bars/empty_lock.png", 16, 16, [](QPainter& p) { PaintLock(p, true, false); }},
    {"app_data/Asset Bars/unlock.png", 16, 16, [](QPainter& p) { PaintLock(p, false, true); }},
    {"app_data/Asset Bars/export.png", 16, 16, PaintExport},
    {"app_data/Asset Bars/mesh_visual_aids.tga", 64, 256, PaintAlignmentFigure},
    {"app_data/Asset Bars/drag_faded.png", 16, 16, PaintFadedDrag},
    {"app_data/Asset Bars/undo_faded.png", 16, 16, PaintFadedUndo},
    {"app_data/AppStyle/eyedropper.png", 16, 16, PaintEyedropper},
    {"app_data/AppStyle/ColorType.png", 16, 16, PaintColorType},
    {"app_data/Cursors/dragdrop_true.png", 32, 32, PaintDragCursor},
    {"icons/add_special.png", 16, 16, PaintAddSpecial},
    {"icons/reload.png", 16, 16, PaintReload},
    {"icons/drag.png", 32, 32, PaintDrag},
    {"icons/copy_paste.png", 16, 16, PaintCopyPaste},
};

/// Uncompressed 32-bit Targa, rows from the bottom up, as the previews read it.
std::string TargaBytes(const QImage& image)
{
    // In memory on a little-endian machine, ARGB32 pixels lie as blue, green, red, alpha, the
    // order Targa stores. Four bytes a pixel also mean rows without padding, so the buffer can be
    // appended whole.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32).mirrored();
    std::string bytes(18, '\0');
    bytes[2] = 2;
    // Sizes are stored low byte first: a height of 256 becomes 0 and then 1.
    bytes[12] = static_cast<char>(pixels.width() & 0xFF);
    bytes[13] = static_cast<char>(pixels.width() >> 8);
    bytes[14] = static_cast<char>(pixels.height() & 0xFF);
    bytes[15] = static_cast<char>(pixels.height() >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    bytes.append(reinterpret_cast<const char*>(pixels.constBits()),
                 static_cast<size_t>(pixels.sizeInBytes()));
    return bytes;
}

// Paints one picture and stores it below the folder, making missing folders on the way. Returns
// false when a folder cannot be made or the file cannot be written.
bool Write(const SPicture& picture, const std::string& folder)
{
    QImage image(picture.m_iWidth, picture.m_iHeight, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the canvas must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.m_fnPaint(painter);
    // Painting has to be finished before the pixels are read below.
    painter.end();

    const std::filesystem::path path = std::filesystem::path(folder) / picture.m_szPath;
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    if (failed)
    {
        return false;
    }
    // Targa goes through TargaBytes; for the rest QImage picks the format from the file name's
    // suffix.
    if (path.extension() == ".tga")
    {
        return WriteWholeFile(path.string(), TargaBytes(image));
    }
    return image.save(QString::fromStdString(path.string()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs("Usage: asset_bar_icon_maker DATA_FOLDER PANES_FOLDER\n", stderr);
        return 1;
    }
    // Text needs fonts, which need an application.
    int argumentCount = 1;
    // Qt is told of one argument, the program name, so it does not look at the folders. It keeps a
    // reference to the count, which therefore must live as long as the application.
    const QGuiApplication application(argumentCount, argv);
    for (const SPicture& picture : c_vPictures)
    {
        // The prefix stays part of the path: icons/reload.png ends up in the icons folder below
        // PANES_FOLDER.
        const bool isResource = std::string(picture.m_szPath).starts_with("icons/");
        if (!Write(picture, isResource ? argv[2] : argv[1]))
        {
            std::fprintf(stderr, "Cannot write %s\n", picture.m_szPath);
            // The first failure ends the run; pictures written before it stay on disk.
            return 1;
        }
    }
    return 0;
}
