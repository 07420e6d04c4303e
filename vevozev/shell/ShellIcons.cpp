/*
 * Draws the tool bar icons and the rotation cursor with QPainter instead of loading pictures.
 * ShellIcon wraps an engine that remembers only which icon it stands for; on each request the
 * engine makes a transparent pixmap, scales the painter to the 48-unit square and runs the
 * function that PainterFor selects. Those functions share fixed coordinates and get the line
 * colour as an argument, so they know neither the final size nor the theme. RotateCursor is
 * independent of the engine and draws at a fixed size.
 */
#include "shell/ShellIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace
{

// The side of the drawing square in units, not pixels. All coordinates and pen widths in the paint
// functions refer to it, so a change here means redrawing every icon.
constexpr int c_iIconSize = 48;
// The two accent colours are the same in every theme; only the ink follows the palette.
const QColor c_cLeaf(0x7C, 0xC0, 0x4A);
const QColor c_cBark(0xA8, 0x78, 0x48);

/// Draws on a square of `c_iIconSize`, its lines in `ink`.
using Painter = void (*)(QPainter&, const QColor& ink);

// The page stays hollow because a new painter has no brush; the leaf brush is set only after the
// outline is drawn.
void PaintNew(QPainter& p, const QColor& ink)
{
    QPainterPath page;
    page.moveTo(12, 6);
    page.lineTo(30, 6);
    page.lineTo(38, 14);
    page.lineTo(38, 42);
    page.lineTo(12, 42);
    page.closeSubpath();
    p.setPen(QPen(ink, 3));
    p.drawPath(page);
    p.setBrush(c_cLeaf);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 26), 7, 7);
}

void PaintOpen(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 3));
    p.drawRect(6, 16, 36, 24);
    p.drawLine(6, 16, 12, 10);
    p.drawLine(12, 10, 22, 10);
    p.drawLine(22, 10, 26, 16);
}

void PaintSave(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 3));
    p.drawRect(8, 8, 32, 32);
    p.setBrush(ink);
    p.drawRect(15, 8, 18, 9);
    // Without this reset the lower rectangle would be filled with ink like the upper one.
    p.setBrush(Qt::NoBrush);
    p.drawRect(14, 26, 20, 14);
}

void PaintExport(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 3));
    p.drawRect(6, 18, 22, 22);
    p.setPen(QPen(c_cLeaf, 4));
    p.drawLine(18, 28, 40, 8);
    p.drawLine(40, 8, 28, 8);
    p.drawLine(40, 8, 40, 20);
}

// Draws the arrow pointing forward and mirrors it for the other direction. The change to the
// painter is not undone, so whatever is drawn afterwards is mirrored too.
void PaintArrow(QPainter& p, const QColor& ink, bool forward)
{
    if (!forward)
    {
        // Together the two steps map x to 48 - x: the tip of the head at 36 lands at 12. Scaling
        // alone would move the drawing out of the square.
        p.translate(c_iIconSize, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(10, 34);
    arc.cubicTo(10, 14, 34, 10, 36, 26);
    p.setPen(QPen(ink, 4));
    p.drawPath(arc);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(28, 24), QPointF(44, 24), QPointF(36, 36)}));
}

void PaintUndo(QPainter& p, const QColor& ink)
{
    PaintArrow(p, ink, false);
}

void PaintRedo(QPainter& p, const QColor& ink)
{
    PaintArrow(p, ink, true);
}

void PaintRandomize(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(8, 8, 32, 32, 6, 6);
    p.setBrush(c_cLeaf);
    p.setPen(Qt::NoPen);
    for (const QPointF dot :
         {QPointF(16, 16), QPointF(32, 32), QPointF(24, 24), QPointF(32, 16), QPointF(16, 32)})
    {
        p.drawEllipse(dot, 3.5, 3.5);
    }
}

void PaintFrame(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 3));
    // Each entry is a corner and the directions that lead inwards from it: {42, 6, -1, 1} draws
    // from (42, 6) to (32, 6) and to (42, 16).
    for (const auto& [x, y, dx, dy] : {std::array{6, 6, 1, 1}, std::array{42, 6, -1, 1},
                                       std::array{6, 42, 1, -1}, std::array{42, 42, -1, -1}})
    {
        p.drawLine(x, y, x + 10 * dx, y);
        p.drawLine(x, y, x, y + 10 * dy);
    }
    p.setPen(QPen(c_cBark, 4));
    p.drawLine(24, 38, 24, 24);
    // The crown comes after the trunk so that it covers the trunk's upper end.
    p.setBrush(c_cLeaf);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 20), 9, 8);
}

void PaintWind(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const int y : {14, 24, 34})
    {
        QPainterPath gust;
        const int length = y == 24 ? 34 : 26;
        gust.moveTo(6, y);
        gust.lineTo(6 + length, y);
        // The curl is a half circle whose lowest point, at -90 degrees, is the end of the line, so
        // the two join without a gap. It turns through the right side up to y - 10. For the middle
        // gust the line ends at x = 40 and the curl reaches 45.
        gust.arcTo(QRectF(6 + length - 5, y - 10, 10, 10), -90, 180);
        p.drawPath(gust);
    }
}

Painter PainterFor(EShellIcon icon)
{
    switch (icon)
    {
    case EShellIcon::New:
        return PaintNew;
    case EShellIcon::Open:
        return PaintOpen;
    case EShellIcon::Save:
        return PaintSave;
    case EShellIcon::Export:
        return PaintExport;
    case EShellIcon::Undo:
        return PaintUndo;
    case EShellIcon::Redo:
        return PaintRedo;
    case EShellIcon::Randomize:
        return PaintRandomize;
    case EShellIcon::Frame:
        return PaintFrame;
    case EShellIcon::Wind:
        return PaintWind;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new enumerator lacks a case.
    return PaintNew;
}

/// Draws its icon whenever it is asked, in the text colour of the palette of that moment, so that
/// the icons follow a change of colour theme.
class CShellIconEngine : public QIconEngine
{
public:
    explicit CShellIconEngine(EShellIcon icon) : m_eIcon(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Goes through pixmap() so that both ways of asking for the icon give the same picture,
        // including the disabled look.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the drawing square onto the requested size: at 24 pixels the factor is 0.5, and a
        // pen of width 3 draws 1.5 pixels wide.
        painter.scale(size.width() / double(c_iIconSize), size.height() / double(c_iIconSize));
        PainterFor(m_eIcon)(painter, QApplication::palette().color(QPalette::WindowText));
        // The painter has to release the pixmap before it is returned or handed to the style.
        painter.end();
        // Active and selected icons look the same as normal ones; only the disabled look is
        // derived further.
        if (mode != QIcon::Disabled)
        {
            return pixmap;
        }
        QStyleOption option;
        // Passes the current palette on, so that the style can derive the disabled look from the
        // theme in use.
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    // QIcon calls this when it needs a copy of its own, and the caller owns the result. The kind
    // of icon is the only state to carry over.
    QIconEngine* clone() const override { return new CShellIconEngine(m_eIcon); }

private:
    EShellIcon m_eIcon;
};

} // namespace

QIcon ShellIcon(EShellIcon icon)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new CShellIconEngine(icon));
}

QCursor RotateCursor()
{
    constexpr int size = 32;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // Three quarters of a circle, and the arrow head where it ends.
    const QRectF circle(7, 7, 18, 18);
    QPainterPath arrow;
    // Starts the path on the circle; otherwise arcTo would first draw a line from the origin to
    // it. Angles count anticlockwise from the right, so 90 is the top.
    arrow.arcMoveTo(circle, 90);
    arrow.arcTo(circle, 90, 270);
    const QPolygonF head({QPointF(16, 2), QPointF(23, 7), QPointF(16, 12)});
    // The wide white pass must come first: the black one then covers its middle and leaves a rim
    // of (5 - 2) / 2 = 1.5 pixels on each side.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 5.0}, {Qt::black, 2.0}})
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        p.setBrush(colour);
        p.drawPolygon(head);
    }
    p.end();
    // The hot spot (16, 16) is also the centre of the circle, 7 + 18 / 2.
    return QCursor(pixmap, size / 2, size / 2);
}
