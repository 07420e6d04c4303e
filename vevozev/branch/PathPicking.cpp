/*
 * Translates what the user points at into terms of a branch: a position along its path, and a roll
 * about a frame on it. The two functions share no state and change nothing that they are given.
 */
#include "branch/PathPicking.h"

#include "math/KivPlane.h"
#include "math/Scalar.h"
#include "nodes/ClosestPoints.h"
#include "scene/ViewRecord.h"

#include <cmath>

namespace
{
/// How far behind a picked point the ray through it begins.
constexpr float c_fPickRayLead = 100.0f;
} // namespace

SPathProximity FindNearestOnPath(std::span<const SSpinePoint> path, const KivVec3& point)
{
    SPathProximity nearest;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const SSpinePoint& from = path[i - 1];
        const SSpinePoint& to = path[i];
        KivVec3 closest;
        const float distance =
            ClosestPointOnSegment(point, from.m_vPosition, to.m_vPosition, closest);
        // The strict comparison keeps the first of equally near segments.
        if (distance < nearest.m_fDistanceSquared)
        {
            // The nearest place is turned into a percent by its share of the segment. Halfway
            // between points at 0.2 and 0.4 it gives 0.3.
            const float along = SafeRatio(Distance(from.m_vPosition, closest),
                                          Distance(from.m_vPosition, to.m_vPosition));
            nearest = {distance, Lerp(from.m_fCumulativePercent, to.m_fCumulativePercent, along)};
        }
    }
    return nearest;
}

std::optional<float> FindPointedRoll(const SChildFrame& onSpine, const KivVec3& point,
                                     const SViewRecord& view)
{
    const KivVec3& origin = onSpine.m_vecPosition;
    const KivPlane screen =
        PlaneFromThreePoints(origin, origin + view.m_vecRight, origin + view.m_vecUp);
    const KivRay ray = {point - view.m_vecDirection * c_fPickRayLead, view.m_vecDirection};
    const std::optional<KivVec3> onScreen = IntersectRayPlane(ray, screen);
    if (!onScreen)
    {
        return std::nullopt;
    }
    KivMatrix3 inverse = onSpine.m_matFrame;
    // Should the frame have no inverse, its transpose stands in, which for a pure rotation is the
    // same thing.
    if (!inverse.Invert())
    {
        inverse = onSpine.m_matFrame.Transposed();
    }
    const KivVec3 local = (*onScreen - origin) * inverse;
    // Only the direction across the path counts, so `local.z` is left out. The result lies between
    // -0.5 and 0.5: a point along the frame's y axis gives 0, and one along its x axis gives
    // -0.25.
    return std::atan2(local.x, local.y) / -c_fTwoPi;
}
