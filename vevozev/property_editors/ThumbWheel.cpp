/*
 * Turns horizontal mouse drags into signed deltas and paints the wheel they appear to turn. A
 * press sets the reference x and announces the spin, a move with a button held updates the offset
 * and whole steps before it emits the delta, and a release ends the spin. Painting draws the
 * grooves at the current offset over a cached background.
 */
#include "property_editors/ThumbWheel.h"

#include "core/KivSysApp.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace
{
/// The grey of a column of the cylinder: brightest in the middle.
QColor CylinderColor(int column, int width, int brightness, int light)
{
    // The sine rises from 0 at the first column to 1 in the middle and falls back, so width must
    // be at least 2. With light 0, brightness 110 gives greys from 50 to 110, and brightness 50 a
    // flat 50.
    const double angle = static_cast<double>(column) / (width - 1) * std::numbers::pi;
    const int grey = static_cast<int>(std::sin(angle) * (brightness - 50) + 50 + light);
    return QColor(std::clamp(static_cast<int>(0.9 * grey), 0, 255),
                  std::clamp(static_cast<int>(0.95 * grey), 0, 255), std::clamp(grey, 0, 255));
}
} // namespace

CThumbWheel::CThumbWheel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(static_cast<Qt::FocusPolicy>(Qt::TabFocus | Qt::ClickFocus));
}

void CThumbWheel::mousePressEvent(QMouseEvent* event)
{
    m_iLastX = event->position().toPoint().x();
    m_iLastDelta = 0;
    emit SignalStartSpin();
}

void CThumbWheel::mouseReleaseEvent(QMouseEvent* event)
{
    m_iLastX = event->position().toPoint().x();
    m_iLastDelta = 0;
    emit SignalEndSpin();
}

void CThumbWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
    {
        return;
    }
    const int x = event->position().toPoint().x();
    int delta = x - m_iLastX;
    if (KivSysApp::Get().IsShiftDown() || event->modifiers().testFlag(Qt::ShiftModifier))
    {
        // Scales only the delta: 3 pixels report 30, while m_iLastX keeps the true position for
        // the next move.
        delta *= 10;
    }
    m_iLastX = x;
    m_iLastDelta = delta;
    m_iTotalOffset += delta;
    AccumulateSteps(delta);
    emit SignalValueChanged(delta);
    update();
}

// Moves of 15 and 10 pixels add up to 25: one step, with 5 kept for the next move. Exactly 20
// gives no step yet. A zero move, or a turn to the right after leftward motion, ends in the last
// branch and clears the sum.
void CThumbWheel::AccumulateSteps(int delta)
{
    m_iWholeSteps = 0;
    if (delta > 0 && m_iAccumulator >= 0)
    {
        m_iAccumulator += delta;
        while (m_iAccumulator > c_iStepPixels)
        {
            m_iAccumulator -= c_iStepPixels;
            ++m_iWholeSteps;
        }
    }
    else if (delta < 0)
    {
        // Turning back gives no step until the wheel has moved a step's width.
        if (m_iAccumulator > 0)
        {
            m_iAccumulator = 0;
            return;
        }
        m_iAccumulator += delta;
        while (m_iAccumulator < -c_iStepPixels)
        {
            m_iAccumulator += c_iStepPixels;
            --m_iWholeSteps;
        }
    }
    else
    {
        m_iAccumulator = 0;
    }
}

void CThumbWheel::paintEvent(QPaintEvent* /*event*/)
{
    const QRect area = contentsRect();
    const int width = area.width();
    if (width <= 1)
    {
        return;
    }
    const int brightness = isEnabled() ? 110 : 50;
    const int light = isEnabled() ? -12 : -5;
    if (m_bCacheDirty || m_cBackground.size() != area.size())
    {
        m_cBackground = QPixmap(area.size());
        QPainter cache(&m_cBackground);
        for (int column = 0; column < width; ++column)
        {
            cache.setPen(CylinderColor(column, width, brightness, 0));
            cache.drawLine(column, 0, column, area.height() - 1);
        }
        m_bCacheDirty = false;
    }

    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cBackground);
    // The remainder keeps the offset's sign: -30 starts at -10, which is skipped, and the first
    // groove lands at 10.
    for (int x = m_iTotalOffset % c_iStepPixels; x < width; x += c_iStepPixels)
    {
        if (x < 0)
        {
            continue;
        }
        painter.setPen(CylinderColor(x, width, brightness, light));
        painter.drawLine(x, 0, x, area.height() - 1);
        painter.drawLine(x + 1, 0, x + 1, area.height() - 1);
    }
    painter.setPen(QColor::fromRgb(50 + light, 50 + light, 50 + light));
    const QRect frame = area.adjusted(0, 0, -1, -1);
    painter.drawRect(frame);
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
}

void CThumbWheel::resizeEvent(QResizeEvent* event)
{
    m_bCacheDirty = true;
    QWidget::resizeEvent(event);
}

void CThumbWheel::changeEvent(QEvent* event)
{
    // The background's brightness depends on the enabled state, which a comparison of sizes can't
    // notice.
    if (event->type() == QEvent::EnabledChange)
    {
        m_bCacheDirty = true;
    }
    QWidget::changeEvent(event);
}
