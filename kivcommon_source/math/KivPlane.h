#pragma once

#include "math/KivRay.h"

#include <optional>

/// The points p for which Dot(normal, p) + d is 0.
struct KivPlane
{
    KivVec3 m_vecNormal = c_vecUnitZ;
    float m_fD = 0.0f;

    static constexpr KivPlane Through(const KivVec3& point, const KivVec3& normal)
    {
        return {normal, -Dot(normal, point)};
    }

    /// Positive on the side of the normal, in multiples of the normal's length.
    constexpr float SignedDistance(const KivVec3& point) const
    {
        return Dot(m_vecNormal, point) + m_fD;
    }

    /// True, with the point, when the plane lies ahead of the ray's origin. `distance` is also
    /// written when it lies behind, but not when the ray runs parallel to it.
    constexpr bool IntersectRay(const KivRay& ray, KivVec3& point, float& distance) const
    {
        const float approach = Dot(m_vecNormal, ray.m_vecDirection);
        if (approach == 0.0f)
        {
            return false;
        }
        distance = -SignedDistance(ray.m_vecOrigin) / approach;
        if (distance <= 0.0f)
        {
            return false;
        }
        point = ray.PointAt(distance);
        return true;
    }
};

/// Unlike `KivPlane::Through` this normalises, as `ProjectPointOnPlane` needs it.
inline KivPlane MakePlaneFromNormalAndPoint(const KivVec3& normal, const KivVec3& point)
{
    return KivPlane::Through(point, normal.Normalized());
}

constexpr KivVec3 ProjectPointOnPlane(const KivPlane& plane, const KivVec3& point)
{
    return point - plane.m_vecNormal * plane.SignedDistance(point);
}

/// The plane through three points, facing where (second - first) x (third - first) points. Points
/// on one line give a zero normal, which no ray meets.
inline KivPlane PlaneFromThreePoints(const KivVec3& first, const KivVec3& second,
                                     const KivVec3& third)
{
    return KivPlane::Through(first, Cross(second - first, third - first).Normalized());
}

/// Where a ray meets the front of a plane. None for a plane seen from behind or edge on, or one
/// that lies behind the ray's origin.
inline std::optional<KivVec3> IntersectRayPlane(const KivRay& ray, const KivPlane& plane)
{
    const float approach = Dot(plane.m_vecNormal, ray.m_vecDirection);
    if (!(approach < 0.0f))
    {
        return std::nullopt;
    }
    const float distance = -plane.SignedDistance(ray.m_vecOrigin) / approach;
    if (distance < 0.0f)
    {
        return std::nullopt;
    }
    return ray.PointAt(distance);
}
