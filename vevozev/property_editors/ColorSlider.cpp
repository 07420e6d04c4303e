/*
 * Paints a slider as a gradient through its colour stops with a marker line at the current value,
 * and turns mouse positions into values. A press or move goes through SetFromPosition to setValue,
 * which repaints and emits valueChanged if the value changes.
 */
#include "property_editors/ColorSlider.h"

#include <QMouseEvent>
#include <QPainter>

CColorSlider::CColorSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

void CColorSlider::SetStops(std::vector<QColor> stops)
{
    m_vStops = std::move(stops);
    update();
}

void CColorSlider::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QRect area = rect().adjusted(0, 0, -1, -1);
    const bool vertical = orientation() == Qt::Vertical;

    // The first stop alone decides whether a chequer is laid beneath the gradient, so a
    // translucent ramp has to start at its transparent end.
    if (!m_vStops.empty() && m_vStops.front().alpha() < 255)
    {
        painter.fillRect(area, Qt::white);
        if (area.width() >= 2)
        {
            const int cell = area.width() / 2;
            // Cells alternate between two columns from the bottom up. An area 15 wide and 99 high
            // has cells of 7 and 99 / 7 + 1 = 15 rows.
            const int count = area.height() / std::max(1, cell) + 1;
            for (int i = 0; i < count; ++i)
            {
                const int x = area.left() + (i % 2 == 0 ? 0 : cell);
                const int y = area.bottom() - (i + 1) * cell;
                painter.fillRect(QRect(x, y, cell + 1, cell + 1), Qt::gray);
            }
        }
    }

    QLinearGradient gradient(area.bottomLeft(), vertical ? area.topLeft() : area.bottomRight());
    const size_t stops = m_vStops.size();
    for (size_t i = 0; i < stops; ++i)
    {
        // Three stops land at 0, 0.5 and 1; a single stop goes to 0, which avoids dividing by
        // zero.
        gradient.setColorAt(
            stops > 1 ? static_cast<double>(i) / static_cast<double>(stops - 1) : 0.0, m_vStops[i]);
    }
    painter.fillRect(area, gradient);
    painter.setPen(Qt::darkGray);
    painter.drawRect(area);

    area.adjust(1, 1, 0, 0);
    const int length = vertical ? area.height() : area.width();
    const int span = std::max(1, maximum() - minimum());
    // With a range of 0 to 255 and a length of 100, value 128 gives 50.
    int marker = value() * length / span;
    if (vertical)
    {
        // Pixel rows count downwards while values grow upwards.
        marker = length - marker;
    }
    marker = std::max(marker, 1);
    const auto drawMarker = [&](const QColor& color, int width)
    {
        painter.setPen(QPen(color, width));
        if (vertical)
        {
            painter.drawLine(area.left(), area.top() + marker, area.right(), area.top() + marker);
        }
        else
        {
            painter.drawLine(area.left() + marker, area.bottom(), area.left() + marker, area.top());
        }
    };
    // The thin white line goes over the wide dark one, leaving a dark edge on both sides.
    drawMarker(Qt::darkGray, 3);
    drawMarker(Qt::white, 1);
}

void CColorSlider::SetFromPosition(QPoint position)
{
    // A drag may leave the widget; setValue clamps the result to the range. On a vertical slider
    // 100 high with a range of 0 to 255, y = 25 gives 255 * 75 / 100 = 191.
    const int span = maximum() - minimum();
    if (orientation() == Qt::Vertical)
    {
        const int height = std::max(1, this->height());
        setValue(minimum() + span * (height - position.y()) / height);
    }
    else
    {
        const int width = std::max(1, this->width());
        setValue(minimum() + span * position.x() / width);
    }
}

void CColorSlider::mousePressEvent(QMouseEvent* event)
{
    SetFromPosition(event->position().toPoint());
    event->accept();
}

void CColorSlider::mouseMoveEvent(QMouseEvent* event)
{
    SetFromPosition(event->position().toPoint());
    event->accept();
}
