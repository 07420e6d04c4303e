#pragma once

// Where a ray or a point comes closest to a segment or a triangle. Any thread may ask.

#include "math/KivRay.h"

/// Returns the squared distance from `point` to the segment, and its nearest point.
float ClosestPointOnSegment(const KivVec3& point, const KivVec3& start, const KivVec3& end,
                            KivVec3& closest);

float DistanceToSegment(const KivVec3& point, const KivVec3& start, const KivVec3& end,
                        KivVec3& closest);

/// `ab` is b - a and `ac` is c - a, which callers that ask often keep at hand.
KivVec3 ClosestPointOnTriangle(const KivVec3& a, const KivVec3& b, const KivVec3& c,
                               const KivVec3& ab, const KivVec3& ac, const KivVec3& point);

/// Whether the ray's line meets the front of the triangle, at a + u (b - a) + v (c - a).
/// `distance` is negative for a triangle behind the origin.
inline bool IntersectRayTriangle(const KivRay& ray, const KivVec3& a, const KivVec3& b,
                                 const KivVec3& c, float& distance, float& u, float& v)
{
    constexpr float minDeterminant = 0.000001f;

    const KivVec3 ab = b - a;
    const KivVec3 ac = c - a;
    const KivVec3 across = Cross(ray.m_vecDirection, ac);
    const float determinant = Dot(ab, across);
    if (!(determinant >= minDeterminant))
    {
        return false;
    }

    const KivVec3 fromCorner = ray.m_vecOrigin - a;
    const float scaledU = Dot(fromCorner, across);
    if (scaledU < 0.0f || scaledU > determinant)
    {
        return false;
    }

    const KivVec3 along = Cross(fromCorner, ab);
    const float scaledV = Dot(ray.m_vecDirection, along);
    if (scaledV < 0.0f || scaledU + scaledV > determinant)
    {
        return false;
    }

    distance = Dot(ac, along) / determinant;
    u = scaledU / determinant;
    v = scaledV / determinant;
    return true;
}
