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
