#pragma once

#include "math/KivBox.h"
#include "math/KivRay.h"

/// A ray prepared for testing against many boxes by its slopes, without a division for each.
struct SRaySlopes
{
    KivRay m_sRay;
    KivVec3 m_vecInverseDirection;

    /// Along the ray, coordinate b is `slope[a][b] * coordinate a + intercept[a][b]`. Rows of axes
    /// along which the ray does not move stay zero.
    KivVec3 m_avecSlopes[3];
    KivVec3 m_avecIntercepts[3];
};

/// The box between two opposite corners, given in any order.
constexpr KivBox MakeBox(const KivVec3& corner, const KivVec3& opposite)
{
    return {ComponentMin(corner, opposite), ComponentMax(corner, opposite)};
}

SRaySlopes MakeRaySlopes(const KivRay& ray);

/// Whether the ray meets or touches the box. If so, `entryDistance` is where it enters, in
/// multiples of the direction; that is negative for a ray that starts inside.
bool RayBoxOverlap(const SRaySlopes& slopes, const KivBox& box, float& entryDistance);
