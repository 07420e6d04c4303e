#pragma once

// The turns that zones and proxies give their frames.

#include "math/Frames.h"

/// Turns the frame's Z axis by a share of the way to `direction`.
inline KivMatrix3 TiltToward(const KivMatrix3& frame, const KivVec3& direction, float share)
{
    constexpr float negligibleDegrees = 0.001f;
    const float degrees = AngleBetween(frame[2], direction);
    if (share == 0.0f || degrees <= negligibleDegrees)
    {
        return frame;
    }

    // Any axis across them leads from a direction to its opposite.
    const KivVec3 axis = Cross(frame[2], direction).Normalized();
    return frame *
           KivMatrix3::Rotation(axis.IsZero() ? frame[0] : axis, LimitTurn(degrees * share));
}

/// About the frame's own X axis, and then about its Y axis.
inline KivMatrix3 Turned(KivMatrix3 frame, float degreesX, float degreesY)
{
    frame.RotateX(degreesX);
    frame.RotateY(degreesY);
    return frame;
}
