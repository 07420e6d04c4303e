/*
 * Draws a hue ring around a saturation and value square and turns presses and drags on them into a
 * colour. A press decides by its distance from the centre which part is held, and that part stays
 * held until the left button is released. Apply serves both the press and the moves: it computes
 * the colour, stores it, emits colorChanged and repaints. Painting and picking share the constants
 * below, which are fractions of the wheel's radius, so a change to one moves both.
 */
#include "property_editors/ColorWheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace
{
constexpr double c_dRingInner = 0.7;
constexpr double c_dRingMiddle = 0.9;
// The square's corners touch the inner circle: half a side is 0.7 * 0.707 = 0.495, and a corner
// lies 0.495 * 1.414 = 0.7 from the centre.
const double c_dSquareHalf = 0.7 * std::sqrt(0.5);
// Both coordinates of the point on the diagonal at radius 0.9, where the hue marker ends.
const double c_dHueMarkerEnd = 0.9 * std::sqrt(0.5);

/// A grey has no hue; the wheel shows it, and picks from its square, as for 45 degrees.
constexpr int c_iGreyHue = 45;

int ShownHue(const QColor& color)
{
    // Qt reports the hue of a grey as -1, which can serve neither as an angle nor as a ring
    // colour.
    const int hue = color.hsvHue();
    return hue < 0 ? c_iGreyHue : hue;
}
} // namespace

CColorWheel::CColorWheel(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(60, 60);
}

void CColorWheel::SetColor(const QColor& color)
{
    m_cColor = color;
    update();
}

void CColorWheel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Leaves a margin of one pixel around the wheel; a widget of two pixels or less gets just its
    // background.
    const int side = std::min(width() - 2, height() - 2);
    if (side <= 0)
    {
        return;
    }
    QColor shown = m_cColor.toHsv();
    shown.setHsv(ShownHue(shown), shown.hsvSaturation(), shown.value(), shown.alpha());

    // A square of whole pixels, centred across and a pixel below the top. From here on the wheel
    // spans -1 to 1 with y upwards.
    const int left = (width() - 2 - side) / 2;
    painter.translate(left + side / 2.0, 1 + side / 2.0);
    painter.scale(side / 2.0, -side / 2.0);
    // Builds a band from 100 four-sided segments whose hue equals their angle: step 25 starts at
    // 90 degrees with hue 90.
    const auto ring = [&](double inner, double outer, int saturation, int value)
    {
        constexpr int c_iSteps = 100;
        for (int step = 0; step < c_iSteps; ++step)
        {
            const double from = 2.0 * std::numbers::pi * step / c_iSteps;
            const double to = 2.0 * std::numbers::pi * (step + 1) / c_iSteps;
            QPolygonF segment;
            segment << QPointF(inner * std::cos(from), inner * std::sin(from))
                    << QPointF(outer * std::cos(from), outer * std::sin(from))
                    << QPointF(outer * std::cos(to), outer * std::sin(to))
                    << QPointF(inner * std::cos(to), inner * std::sin(to));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromHsv(step * 360 / c_iSteps, saturation, value));
            painter.drawPolygon(segment);
        }
    };
    ring(c_dRingMiddle, 1.0, 255, 255);
    ring(c_dRingInner, c_dRingMiddle, shown.hsvSaturation(), shown.value());
    painter.setBrush(Qt::NoBrush);
    // A pen of width 0 stays one pixel wide under any scale; a width of 1 would be as thick as the
    // wheel's radius here.
    painter.setPen(QPen(Qt::black, 0));
    for (const double radius : {c_dRingInner, c_dRingMiddle, 1.0})
    {
        painter.drawEllipse(QPointF(0, 0), radius, radius);
    }

    // Brings the square's top right corner, which lies at 45 degrees, round to the hue. Hue 120
    // turns it by 75 degrees; a grey, shown as 45, leaves it upright.
    painter.rotate(shown.hsvHue() - 45.0);
    const QRectF square(-c_dSquareHalf, -c_dSquareHalf, 2 * c_dSquareHalf, 2 * c_dSquareHalf);
    // White to pure hue gives the saturation across; the black laid over it, fading out towards
    // the top, gives the value.
    QLinearGradient across(-c_dSquareHalf, 0, c_dSquareHalf, 0);
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsv(shown.hsvHue(), 255, 255));
    painter.fillRect(square, across);
    QLinearGradient up(0, -c_dSquareHalf, 0, c_dSquareHalf);
    up.setColorAt(0, QColor(0, 0, 0, 255));
    up.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(square, up);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(square);

    // Saturation and value of 255 put the mark in the corner that points at the hue, and 0 for
    // both in the opposite one.
    const QPointF mark((shown.hsvSaturation() / 255.0 - 0.5) * 2 * c_dSquareHalf,
                       (shown.value() / 255.0 - 0.5) * 2 * c_dSquareHalf);
    const QLineF hueMarker(c_dSquareHalf, c_dSquareHalf, c_dHueMarkerEnd, c_dHueMarkerEnd);
    // One screen pixel in wheel units, as the side spans 2: a side of 200 gives 0.01. It keeps the
    // marks the same size at any widget size.
    const double pixel = 2.0 / side;
    const auto dot = [&](double diameter, const QColor& color)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(mark, diameter * pixel / 2, diameter * pixel / 2);
    };
    // Drawn from large to small, so that the picked colour ends up with a black and a white rim;
    // the hue marker gets its white border the same way.
    dot(10, Qt::white);
    painter.setPen(QPen(Qt::white, 3.5 * pixel));
    painter.drawLine(hueMarker);
    dot(7.5, Qt::black);
    painter.setPen(QPen(Qt::black, pixel));
    painter.drawLine(hueMarker);
    QColor opaque = m_cColor;
    // Without this a translucent colour would let the black dot beneath show through.
    opaque.setAlpha(255);
    dot(6, opaque);
}

void CColorWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        return;
    }
    const int side = std::min(width(), height());
    const QPoint offset = event->position().toPoint() - QPoint(width() / 2, side / 2);
    const double distance = std::hypot(offset.x(), offset.y());
    const double radius = side * 0.5;
    m_eDrag = EDrag::None;
    // With a radius of 100, a press nearer than 70 holds the square, even in the gaps beside it,
    // and one from 70 to 100 holds the ring. Beyond 90 it also asks for the pure hue.
    if (distance < c_dRingInner * radius)
    {
        m_eDrag = EDrag::Square;
    }
    else if (distance <= radius)
    {
        m_eDrag = EDrag::Ring;
        m_bPureHue = distance > c_dRingMiddle * radius;
    }
    if (m_eDrag != EDrag::None)
    {
        Apply(event->position().toPoint());
    }
    event->accept();
}

void CColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
    {
        Apply(event->position().toPoint());
    }
    event->accept();
}

void CColorWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_eDrag = EDrag::None;
        unsetCursor();
    }
}

void CColorWheel::Apply(QPoint position)
{
    const int side = std::min(width(), height());
    // Whole pixels from the centre, which lies at the halves rounded down.
    const QPoint offset = position - QPoint(width() / 2, side / 2);
    const double dx = offset.x();
    const double dy = offset.y();
    QColor hsv = m_cColor.toHsv();
    if (m_eDrag == EDrag::Ring)
    {
        // Screen y grows downwards, so the negative factor makes angles run anticlockwise as
        // painted. Straight above the centre atan2 gives about -1.57, hence 90; straight below
        // gives -90, which becomes 270.
        int hue = static_cast<int>(static_cast<float>(std::atan2(dy, dx)) * -360.0f / 6.2832f);
        if (hue >= 360)
        {
            hue -= 360;
        }
        if (hue < 0)
        {
            hue += 360;
        }
        if (m_bPureHue)
        {
            hsv.setHsv(hue, 255, 255, hsv.alpha());
        }
        else
        {
            // The inner band keeps saturation and value, so a grey stays grey here.
            hsv.setHsv(hue, hsv.hsvSaturation(), hsv.value(), hsv.alpha());
        }
    }
    else if (m_eDrag == EDrag::Square)
    {
        // The square as it is drawn, so that the colour picked is the one under the mouse.
        const int hue = ShownHue(hsv);
        QTransform turn;
        // With y downwards a positive turn runs clockwise, which undoes the anticlockwise turn of
        // the painted square.
        turn.rotate(hue - 45.0);
        const QPointF turned = turn.map(QPointF(dx, dy));
        // Scales the square's half side to 0.5. For a side of 200 that half side is 49.5 pixels:
        // an offset of 49.5 gives 255 and the centre gives 127. Beyond the edges the clamp holds
        // the value at 0 or 255.
        const double scale = 1.0 / (side * c_dSquareHalf);
        const int saturation =
            std::clamp(static_cast<int>((scale * turned.x() + 0.5) * 255), 0, 255);
        const int value = std::clamp(static_cast<int>((scale * -turned.y() + 0.5) * 255), 0, 255);
        hsv.setHsv(hue, saturation, value, hsv.alpha());
    }
    // RGB holds no hue for a grey, so after a pick with saturation or value 0 the square is shown
    // for c_iGreyHue.
    m_cColor = hsv.toRgb();
    // A directly connected slot runs inside this line and may call SetColor, so the new colour is
    // stored before it.
    emit colorChanged(m_cColor);
    // Just the press jumps to full saturation and value; the moves after it keep whatever the
    // colour has by then.
    m_bPureHue = false;
    update();
}
