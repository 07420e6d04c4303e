/*
 * Works out how one mesh pulls, turns or stops growth near it. The constructor readies the bounds,
 * triangle cache and octree, and the const queries then only read them. Pulling and avoiding rest
 * on the closest surface point, while touching and obstructing also cast a ray along the step.
 * Obstruction first turns the direction off the faces ahead, then corrects the end of the step for
 * clearance, and finally judges the total turn against the previous direction.
 */
#include "generation/ForceSurface.h"

#include "math/Directions.h"
#include "nodes/Octree.h"

namespace
{

/// The direction in which the step ends on the plane that lies its clearance above a point of the
/// surface, heading toward that point.
KivVec3 SlideAbove(const KivVec3& point, const KivVec3& normal, const SGrowthStep& step)
{
    const KivPlane plane = MakePlaneFromNormalAndPoint(normal, point + normal * step.m_fClearance);
    const KivVec3 foot = ProjectPointOnPlane(plane, step.m_vecPosition);
    // Both points lie on the plane, so the step heads along the surface and not into it.
    const KivVec3 along = (ProjectPointOnPlane(plane, point) - foot).Normalized();
    // Pythagoras puts the end of the step on the plane: with a reach of 5 and the plane 3 away,
    // the run is 4. When the plane is beyond reach the difference is negative, and the absolute
    // value keeps the root real.
    const float run =
        std::sqrt(std::abs(Square(step.m_fReach) - DistanceSquared(step.m_vecPosition, foot)));
    return (foot + along * run - step.m_vecPosition).Normalized();
}

// The direction has to be a unit vector, or the step would not be as long as its reach.
KivVec3 GetEnd(const SGrowthStep& step, const KivVec3& direction)
{
    return step.m_vecPosition + direction * step.m_fReach;
}

} // namespace

CForceSurface::CForceSurface(CSkin skin) : m_cSkin(std::move(skin))
{
    m_cSkin.ExpandBounds(m_cBounds);
    // The octree spans the bounds, so these come first; a skin that leaves them invalid gets
    // neither cache nor octree.
    if (m_cBounds.IsValid())
    {
        m_cSkin.BuildTriangleCache();
        m_cSkin.BuildOctree(m_cBounds);
    }
}

bool CForceSurface::FindClosestPoint(const KivVec3& point, KivVec3& closest, float& distance) const
{
    // A negative index means that no point was found, and then the two outputs must not be used.
    return m_cSkin.ClosestPoint(point, closest, distance) >= 0;
}

KivVec3 CForceSurface::ComputeMeshAvoid(const KivVec3& position, const KivVec3& direction,
                                        const SAttenuation& attenuation) const
{
    KivVec3 closest;
    float distance = 0.0f;
    if (!FindClosestPoint(position, closest, distance))
    {
        return {};
    }

    const KivVec3 away = (position - closest).Normalized();
    // For a unit direction this is the cosine toward the surface. Heading (0.6, -0.8, 0) above a
    // floor gives 0.8, and the slide becomes (1, 0, 0) times 0.8 times the attenuation. A
    // direction that leads away gives a negative value and gets no force.
    const float approach = -Dot(direction, away);
    if (approach < 0.0f)
    {
        return {};
    }
    const KivVec3 slide = direction + away * approach;
    return slide.Normalized() * (approach * attenuation.Attenuate(distance));
}

KivVec3 CForceSurface::ComputeMeshAttract(const KivVec3& position,
                                          const SAttenuation& attenuation) const
{
    KivVec3 closest;
    float distance = 0.0f;
    return FindClosestPoint(position, closest, distance)
               ? (closest - position).Normalized() * attenuation.Attenuate(distance)
               : KivVec3();
}

bool CForceSurface::IsTouchedBy(const SGrowthStep& step, const KivVec3& direction,
                                float margin) const
{
    SSkinHit hit;
    // The ray finds a surface that the step would pass right through. With a reach of 1 and a
    // margin of 3, a face 2 ahead counts too.
    if (m_cSkin.IntersectRayOctree({step.m_vecPosition, direction}, hit) &&
        hit.m_fDistance < std::max(step.m_fReach, margin))
    {
        return true;
    }

    KivVec3 closest;
    float distance = 0.0f;
    // A surface beside the end of the step is missed by the ray, so the distance from the end is
    // tested as well.
    return FindClosestPoint(GetEnd(step, direction), closest, distance) && distance < margin;
}

ECollisionResult CForceSurface::Obstruct(const SGrowthStep& step, KivVec3& direction,
                                         const SObstruction& obstruction) const
{
    // Each attempt that fails leans further out from the faces in the way.
    const int maxAttempts = std::max(obstruction.m_iMaxIterations, 1);
    // Counts one more than the deflections made, so 1 later means that no face was in the way. A
    // limit of 30 allows 29 deflections, with an outward lean from 0 up to 28/30.
    int attempt = 1;
    while (attempt < maxAttempts &&
           DeflectOffFacesAhead(step, direction, static_cast<float>(attempt - 1) / maxAttempts))
    {
        ++attempt;
    }

    // Runs even when nothing was deflected, since the end may lie too close to a surface that the
    // ray does not meet.
    const bool wasTooClose = KeepClearance(step, direction, obstruction.m_fRampDistance);
    if (!wasTooClose && attempt == 1)
    {
        return CR_NONE;
    }

    const float turn = AngleBetween(step.m_vecPreviousDirection, direction);
    // Reaching the limit means that the last deflection was never found clear. The angle is kept
    // in half turns, so 0.5 allows 90 degrees.
    const bool succeeded = attempt != maxAttempts && turn <= obstruction.m_fMaxAngle * 180.0f;
    // The cast holds because EGiveUpAction takes its numbers from ECollisionResult.
    return succeeded ? CR_DEFLECTED : static_cast<ECollisionResult>(obstruction.m_eGiveUp);
}

/// False when no face is in the way.
bool CForceSurface::DeflectOffFacesAhead(const SGrowthStep& step, KivVec3& direction,
                                         float outward) const
{
    std::vector<SOctreeRayHit> hits;
    m_cSkin.IntersectRayAll({step.m_vecPosition, direction}, hits);

    KivVec3 slides;
    KivVec3 normals;
    bool blocked = false;
    for (const SOctreeRayHit& hit : hits)
    {
        // The clearance is added so that a face just past the end of the step already turns it.
        if (hit.m_fDistance < step.m_fReach + step.m_fClearance)
        {
            slides += SlideAbove(hit.m_vecPoint, hit.m_vecNormal, step);
            normals += hit.m_vecNormal;
            blocked = true;
        }
    }
    if (blocked)
    {
        // Slides to opposite sides cancel, and a step must keep some direction.
        const KivVec3 turned = LerpVec3(slides.Normalized(), normals.Normalized(), outward);
        direction = turned.IsZero() ? direction : turned.Normalized();
    }
    return blocked;
}

/// False when the step ends clear of the surface as it is.
bool CForceSurface::KeepClearance(const SGrowthStep& step, KivVec3& direction,
                                  float rampDistance) const
{
    const KivVec3 end = GetEnd(step, direction);
    KivVec3 closest;
    float distance = 0.0f;
    if (!FindClosestPoint(end, closest, distance) || distance >= step.m_fClearance)
    {
        return false;
    }

    // The line from the closest point to the end serves as the normal.
    const KivVec3 slide = SlideAbove(closest, (end - closest).Normalized(), step);
    // A branch grown 2 along a ramp of 8 yields by a quarter. A ramp of 0 means yielding fully,
    // and is kept out of the division.
    const float share = rampDistance == 0.0f ? 1.0f : Clamp01(step.m_fGrownDistance / rampDistance);
    const KivVec3 turned = LerpVec3(direction, slide, share);
    direction = turned.IsZero() ? direction : turned.Normalized();
    return true;
}
