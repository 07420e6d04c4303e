#pragma once

#include "math/KivVec3.h"

#include <cfloat>

struct KivMatrix4;

/// An axis-aligned box. A new one is empty, so that extending it by a point gives that point.
struct KivBox
{
    static constexpr int c_iCornerCount = 8;

    KivVec3 m_vecMin{FLT_MAX, FLT_MAX, FLT_MAX};
    KivVec3 m_vecMax{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    constexpr bool operator==(const KivBox&) const = default;

    /// Whether it holds at least a point. A side still at the empty box's value is not yet set.
    constexpr bool IsValid() const
    {
        const auto isSet = [](float min, float max)
        { return min != FLT_MAX && max != -FLT_MAX && min <= max; };
        return isSet(m_vecMin.x, m_vecMax.x) && isSet(m_vecMin.y, m_vecMax.y) &&
               isSet(m_vecMin.z, m_vecMax.z);
    }

    constexpr void Extend(const KivVec3& point)
    {
        m_vecMin = ComponentMin(m_vecMin, point);
        m_vecMax = ComponentMax(m_vecMax, point);
    }

    constexpr void Extend(const KivBox& box)
    {
        m_vecMin = ComponentMin(m_vecMin, box.m_vecMin);
        m_vecMax = ComponentMax(m_vecMax, box.m_vecMax);
    }

    constexpr KivVec3 GetCenter() const { return (m_vecMin + m_vecMax) * 0.5f; }
    constexpr KivVec3 GetSize() const { return m_vecMax - m_vecMin; }
    constexpr float GetLongestSide() const
    {
        return std::max({GetSize().x, GetSize().y, GetSize().z});
    }

    /// Bits 0, 1 and 2 of the index choose the maximum in x, y and z.
    constexpr KivVec3 GetCorner(int index) const
    {
        return {(index & 1) != 0 ? m_vecMax.x : m_vecMin.x,
                (index & 2) != 0 ? m_vecMax.y : m_vecMin.y,
                (index & 4) != 0 ? m_vecMax.z : m_vecMin.z};
    }

    /// The faces count as inside.
    constexpr bool Contains(const KivVec3& point) const
    {
        return point.x >= m_vecMin.x && point.x <= m_vecMax.x && point.y >= m_vecMin.y &&
               point.y <= m_vecMax.y && point.z >= m_vecMin.z && point.z <= m_vecMax.z;
    }

    /// Boxes that only touch overlap too.
    constexpr bool Overlaps(const KivBox& box) const
    {
        return KivBox{ComponentMax(m_vecMin, box.m_vecMin), ComponentMin(m_vecMax, box.m_vecMax)}
            .IsValid();
    }

    /// Becomes the bounds of its transformed corners. An empty box stays empty.
    void Transform(const KivMatrix4& matrix);
};
