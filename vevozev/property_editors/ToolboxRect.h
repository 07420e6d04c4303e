#pragma once

/// A rectangle with inclusive edges, as rows are laid out: empty ones have x2 < x1.
struct SToolboxRect
{
    bool Contains(int x, int y) const
    {
        return x >= m_iX1 && x <= m_iX2 && y >= m_iY1 && y <= m_iY2;
    }
    bool operator==(const SToolboxRect&) const = default;

    int m_iX1 = 0;
    int m_iY1 = 0;
    int m_iX2 = -1;
    int m_iY2 = -1;
};

#include <QRect>

/// The Qt rectangle with these inclusive edges.
inline QRect SpanRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

inline QRect SpanRect(const SToolboxRect& rect)
{
    return SpanRect(rect.m_iX1, rect.m_iY1, rect.m_iX2, rect.m_iY2);
}
