/*
 * Tests a ray against axis-aligned boxes by comparing slopes instead of intersecting faces.
 * `MakeRaySlopes` does the divisions once for a ray, and `RayBoxOverlap` then needs only products
 * and comparisons for each box. A box is missed if the ray starts beyond it on some axis, or if on
 * some pair of axes it leaves one range before it enters the other.
 */
#include "nodes/RayBoxOverlap.h"

namespace
{

float NearFace(const KivBox& box, int axis, float direction)
{
    return direction < 0.0f ? box.m_vecMax[axis] : box.m_vecMin[axis];
}

float FarFace(const KivBox& box, int axis, float direction)
{
    return direction < 0.0f ? box.m_vecMin[axis] : box.m_vecMax[axis];
}

/// Whether the origin is outside the box on an axis along which the ray does not come closer.
bool StartsOutOfReach(const KivRay& ray, const KivBox& box, int axis)
{
    const float origin = ray.m_vecOrigin[axis];
    const float direction = ray.m_vecDirection[axis];
    // A direction of zero takes part in both comparisons, so a ray parallel to an axis is rejected
    // on either side of the box. `LeavesBeforeEntering` relies on this when it passes over such
    // axes.
    return (direction <= 0.0f && origin < box.m_vecMin[axis]) ||
           (direction >= 0.0f && origin > box.m_vecMax[axis]);
}

/// Whether the ray has left the box's range on one axis before it enters that on another.
bool LeavesBeforeEntering(const SRaySlopes& slopes, const KivBox& box, int left, int entered)
{
    const KivVec3& direction = slopes.m_sRay.m_vecDirection;
    if (direction[left] == 0.0f || direction[entered] == 0.0f)
    {
        return false;
    }
    // The coordinate on the entered axis at the moment of leaving, relative to the face still to
    // be reached. From the origin along (1, 1), a box with x from 1 to 2 and y from 3 to 4 gives 2
    // - 3 = -1: y has not arrived yet, so the box is missed.
    const float offset = slopes.m_avecSlopes[left][entered] * FarFace(box, left, direction[left]) -
                         NearFace(box, entered, direction[entered]) +
                         slopes.m_avecIntercepts[left][entered];
    return direction[entered] < 0.0f ? offset > 0.0f : offset < 0.0f;
}

} // namespace

SRaySlopes MakeRaySlopes(const KivRay& ray)
{
    SRaySlopes slopes;
    slopes.m_sRay = ray;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (ray.m_vecDirection[axis] != 0.0f)
        {
            slopes.m_vecInverseDirection[axis] = 1.0f / ray.m_vecDirection[axis];
            slopes.m_avecSlopes[axis] = ray.m_vecDirection * slopes.m_vecInverseDirection[axis];
            slopes.m_avecIntercepts[axis] =
                ray.m_vecOrigin - slopes.m_avecSlopes[axis] * ray.m_vecOrigin[axis];
        }
    }
    return slopes;
}

bool RayBoxOverlap(const SRaySlopes& slopes, const KivBox& box, float& entryDistance)
{
    const KivRay& ray = slopes.m_sRay;
    float entry = -FLT_MAX;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int next = (axis + 1) % 3;
        if (StartsOutOfReach(ray, box, axis) || LeavesBeforeEntering(slopes, box, axis, next) ||
            LeavesBeforeEntering(slopes, box, next, axis))
        {
            return false;
        }
        if (const float direction = ray.m_vecDirection[axis]; direction != 0.0f)
        {
            const float toFace = NearFace(box, axis, direction) - ray.m_vecOrigin[axis];
            // The ray is inside only once it has passed the near face on every axis, hence the
            // largest distance: near faces at 1 and 2 give 2.
            entry = std::max(entry, toFace * slopes.m_vecInverseDirection[axis]);
        }
    }
    entryDistance = entry;
    return true;
}
