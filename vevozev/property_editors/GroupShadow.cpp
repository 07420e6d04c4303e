/*
 * Paints a translucent shadow line by line, darkest at the top edge, or at the bottom one when
 * reversed.
 */
#include "property_editors/GroupShadow.h"

#include <QPainter>

#include <cassert>

CGroupShadow::CGroupShadow(QWidget* parent, bool reversed) : QWidget(parent), m_bReversed(reversed)
{
    assert(parent && "pParent");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The widgets beneath have to show through the translucent lines.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void CGroupShadow::paintEvent(QPaintEvent* /*event*/)
{
    const int lines = height();
    // Too low for a visible fade.
    if (lines <= 2)
    {
        return;
    }

    QColor color = parentWidget()->palette().color(QPalette::Window).darker(125);
    // On a dark palette one step is too faint to see.
    if (color.red() < 100)
    {
        color = color.darker(125);
    }

    QPainter painter(this);
    for (int line = 0; line < lines; ++line)
    {
        const float fraction = static_cast<float>(line) / static_cast<float>(lines);
        const float closeness = m_bReversed ? fraction : 1.0f - fraction;
        color.setAlpha(static_cast<int>(static_cast<float>(m_iStrength) * closeness * closeness));
        painter.setPen(color);
        painter.drawLine(0, line, width() - 1, line);
    }
}
