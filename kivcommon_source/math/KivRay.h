#pragma once

#include "math/KivVec3.h"

/// A half line. The direction need not have unit length; distances are in multiples of it.
struct KivRay
{
    KivVec3 m_vecOrigin;
    KivVec3 m_vecDirection;

    constexpr KivVec3 PointAt(float distance) const
    {
        return m_vecOrigin + m_vecDirection * distance;
    }
};
