#pragma once

#include <span>

/// A rectangle that needs a place in a square atlas.
struct SPackRect
{
    /// The size it asks for, in any unit that all rectangles share.
    float m_fRequestedWidth = 0.0f;
    float m_fRequestedHeight = 0.0f;

    /// The place it is given, in fractions of the atlas.
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;

    bool m_bRotated = false; ///< It lies turned by a quarter: its width runs along y.
};

/// Lays the rectangles out without overlap, all at one scale and as large as it can find room for.
/// The same rectangles in the same order always get the same layout.
///
/// False, with nothing changed, when there are none or a size is not a positive finite number.
[[nodiscard]] bool PackRectangles(std::span<SPackRect> rectangles, bool allowTurning);
