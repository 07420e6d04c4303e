#pragma once

// The frames that travel along a path.

#include "math/Directions.h"
#include "math/KivMatrix3.h"

/// The rows of a frame on a path. `AXIS_OUT` points along the path.
enum EFrameAxis : int
{
    AXIS_UP,
    AXIS_RIGHT,
    AXIS_OUT
};

/// Keeps a turn that comes from an unbounded setting small enough to have a sine.
constexpr float LimitTurn(float degrees)
{
    return Clamp(degrees, -1.0e6f, 1.0e6f);
}

/// The smallest rotation of model space that takes one direction to another. Between opposite
/// directions it is half a turn about some axis across them.
KivMatrix3 RotationBetween(const KivVec3& from, const KivVec3& to);

/// Element by element, so the result wants orthonormalising.
constexpr KivMatrix3 LerpFrame(const KivMatrix3& from, const KivMatrix3& to, float amount)
{
    return {LerpVec3(from[0], to[0], amount), LerpVec3(from[1], to[1], amount),
            LerpVec3(from[2], to[2], amount)};
}

/// Rolls a frame about its out axis, by a share of the angle that brings its up axis nearest to
/// `reference`.
void AlignUpAxis(KivMatrix3& frame, const KivVec3& reference, float share);
