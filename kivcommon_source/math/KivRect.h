#pragma once

#include "math/KivVector2.h"

#include <cfloat>

/// A rectangle from (x0, y0) at the lower left to (x1, y1). A new one is empty, so that extending
/// it by a point gives that point.
struct KivRect
{
    float x0 = FLT_MAX;
    float y0 = FLT_MAX;
    float x1 = -FLT_MAX;
    float y1 = -FLT_MAX;

    constexpr bool operator==(const KivRect&) const = default;

    constexpr void Extend(const KivVector2& point)
    {
        x0 = std::min(x0, point.x);
        y0 = std::min(y0, point.y);
        x1 = std::max(x1, point.x);
        y1 = std::max(y1, point.y);
    }

    /// Whether it holds at least a point.
    constexpr bool IsValid() const
    {
        const bool isSet = x0 != FLT_MAX && y0 != FLT_MAX && x1 != -FLT_MAX && y1 != -FLT_MAX;
        return isSet && x0 <= x1 && y0 <= y1;
    }

    /// Stricter than `IsValid`: both width and height are positive, as a view needs them.
    constexpr bool HasArea() const { return x0 < x1 && y0 < y1; }

    constexpr float GetWidth() const { return x1 - x0; }
    constexpr float GetHeight() const { return y1 - y0; }
    constexpr KivVector2 GetCenter() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }

    /// The edges count as inside.
    constexpr bool Contains(const KivVector2& point) const
    {
        return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
    }

    /// With a margin added on every side; a negative one shrinks it.
    [[nodiscard]] constexpr KivRect Grown(float marginX, float marginY) const
    {
        return {x0 - marginX, y0 - marginY, x1 + marginX, y1 + marginY};
    }
};
