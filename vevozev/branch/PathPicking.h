#pragma once

// Finding the place on a branch's path that the user points at.

#include "nodes/NodeRequests.h"
#include "nodes/SpinePoint.h"

#include <cfloat>
#include <optional>
#include <span>

struct SViewRecord;

/// The point of a path nearest to another.
struct SPathProximity
{
    float m_fDistanceSquared = FLT_MAX;
    float m_fPercent = -1.0f; ///< Stays so for a path without a segment.
};

/// Of all segments the nearest, the first one on ties.
SPathProximity FindNearestOnPath(std::span<const SSpinePoint> path, const KivVec3& point);

/// The roll, in turns about a frame placed on the path, of the side that the user points at:
/// where the view's ray through `point` crosses the plane that faces the view at the frame. None
/// when the ray runs along that plane or meets it from behind.
std::optional<float> FindPointedRoll(const SChildFrame& onSpine, const KivVec3& point,
                                     const SViewRecord& view);
