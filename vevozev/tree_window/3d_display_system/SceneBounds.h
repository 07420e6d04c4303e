#pragma once

#include "math/KivBox.h"

/// Whether a box holds real bounds: not empty, and with no side at the largest float, as a box
/// that was never set or that grew from one has.
inline bool HasBounds(const KivBox& box)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = box.m_vecMin[axis];
        const float high = box.m_vecMax[axis];
        if (low > high || low == FLT_MAX || low == -FLT_MAX || high == FLT_MAX || high == -FLT_MAX)
        {
            return false;
        }
    }
    return true;
}
