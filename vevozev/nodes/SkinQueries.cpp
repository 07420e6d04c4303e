// CSkin: where rays meet it, and which of its points is nearest.

#include "nodes/ClosestPoints.h"
#include "nodes/Octree.h"
#include "nodes/Skin.h"

namespace
{

/// The distance that a search reports when it finds nothing.
const float c_fNothingNear = std::sqrt(FLT_MAX);

constexpr float c_fThird = 0.33333334f;

// Takes the ray by value, so the caller's ray is unchanged. The direction stays the same, so
// distances along the moved ray hold for the original one too.
KivRay MovedBy(KivRay ray, const KivVec3& offset)
{
    ray.m_vecOrigin += offset;
    return ray;
}

} // namespace

// `firstIndex` is a place in the index list, three times the number of the triangle. Plane and
// edges are in the space of the stored positions, without the origin.
SCachedTriangle CSkin::MakeCachedTriangle(int firstIndex) const
{
    const auto [a, b, c] = GetTriangle(firstIndex);
    return {.m_cPlane = MakePlaneFromTriangle(a.m_vPosition, b.m_vPosition, c.m_vPosition),
            .m_vEdgeAB = b.m_vPosition - a.m_vPosition,
            .m_vEdgeAC = c.m_vPosition - a.m_vPosition};
}

// The brute force search accepts this cache by its size alone. Vertices that move while the
// triangle count stays the same therefore need a new build.
void CSkin::BuildTriangleCache()
{
    m_vTriangleCache.resize(GetTriangleCount());
    for (int triangle = 0; triangle < GetTriangleCount(); ++triangle)
    {
        m_vTriangleCache[triangle] = MakeCachedTriangle(3 * triangle);
    }
}

// Each triangle is known to the octree by its first index, so a hit can go straight to
// InterpolateHit. Positions are inserted as stored, which is why the queries shift their rays and
// points by the origin.
void CSkin::BuildOctree(const KivBox& box)
{
    m_pOctree = std::make_unique<COctree>(box);
    for (int first = 0; first + 3 <= GetIndexCount(); first += 3)
    {
        const auto [a, b, c] = GetTriangle(first);
        m_pOctree->InsertTriangle(first, a.m_vPosition, b.m_vPosition, c.m_vPosition);
    }
    m_pOctree->Finish();
}

// Tests the triangles in turn and keeps the nearest; of two at the same distance the earlier one
// stays. On a miss `hit` is left untouched.
bool CSkin::IntersectRay(const KivRay& ray, SSkinHit& hit, const SSkinRayOptions& options) const
{
    const KivVec3 shift = options.m_bAddAnchor ? m_vAnchor : KivVec3();
    SOctreeRayHit best = {.m_iTriangle = -1, .m_vecNormal{}, .m_vecPoint{}, .m_fDistance = FLT_MAX};

    // The start is a place in the index list and should be a multiple of 3, or the triples would
    // mix corners of two triangles. A negative start means the beginning.
    for (int first = std::max(options.m_iFirstIndex, 0); first <= GetIndexCount() - 3; first += 3)
    {
        const auto [a, b, c] = GetTriangle(first);
        float distance = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        if (!IntersectRayTriangle(ray, a.m_vPosition + shift, b.m_vPosition + shift,
                                  c.m_vPosition + shift, distance, u, v) ||
            !(distance >= 0.0f && distance < best.m_fDistance))
        {
            continue;
        }

        const KivVec3 meanNormal =
            ((a.m_vNormal + b.m_vNormal + c.m_vNormal) * c_fThird).Normalized();
        // A limit of 1 or more turns this test off. With 0, a ray along -z meets a triangle whose
        // normal is +z (dot -1) but passes one whose normal is -z (dot 1). Testing before the hit
        // is recorded keeps a rejected triangle from hiding one behind it.
        if (options.m_fFacing < 1.0f && Dot(meanNormal, ray.m_vecDirection) >= options.m_fFacing)
        {
            continue;
        }

        best.m_iTriangle = first;
        best.m_fDistance = distance;
        best.m_fU = u;
        best.m_fV = v;
        // This gives up the guarantee of the nearest hit: the first one closer than m_fNearEnough
        // ends the search.
        if (options.m_bStopWhenNear && distance < options.m_fNearEnough)
        {
            break;
        }
    }

    if (best.m_iTriangle < 0)
    {
        return false;
    }
    InterpolateHit(best.m_iTriangle, best.m_fU, best.m_fV, options.m_bAddAnchor, hit);
    hit.m_fDistance = best.m_fDistance;
    return true;
}

bool CSkin::IntersectRayOctree(const KivRay& ray, SSkinHit& hit) const
{
    // Without an octree this reports a miss and does not fall back on testing each triangle.
    const std::optional<SOctreeRayHit> found =
        m_pOctree ? m_pOctree->IntersectRay(MovedBy(ray, -GetOrigin())) : std::nullopt;
    if (found)
    {
        InterpolateHit(found->m_iTriangle, found->m_fU, found->m_fV, m_bRelative, hit);
        hit.m_fDistance = found->m_fDistance;
    }
    return found.has_value();
}

void CSkin::IntersectRayAll(const KivRay& ray, std::vector<SOctreeRayHit>& hits) const
{
    if (!m_pOctree)
    {
        return;
    }

    // The list may already hold hits, which must not be shifted again. With 2 entries before and 3
    // new ones, only entries 2 to 4 get the origin added.
    const size_t earlierHits = hits.size();
    m_pOctree->IntersectRayAll(MovedBy(ray, -GetOrigin()), hits);
    for (SOctreeRayHit& hit : std::span(hits).subspan(earlierHits))
    {
        hit.m_vecPoint += GetOrigin();
    }
}

// Corner 0 weighs 1 - u - v, corner 1 weighs u and corner 2 weighs v, so u = v = 0.25 gives 0.5,
// 0.25, 0.25. Only the fields listed below are set; the others keep what the caller had in `hit`.
// Blended normals are not normalized.
void CSkin::InterpolateHit(int firstIndex, float u, float v, bool addAnchor, SSkinHit& hit) const
{
    const int* const corners = &m_vIndices[firstIndex];
    const auto blend = [&](const auto& records, auto& result, auto... fields)
    {
        ((result.*fields = records[corners[0]].*fields * (1.0f - u - v) +
                           records[corners[1]].*fields * u + records[corners[2]].*fields * v),
         ...);
    };

    blend(m_vVertices, hit.m_sVertex, &SSkinVertex::m_vPosition, &SSkinVertex::m_vNormal,
          &SSkinVertex::m_vBinormal, &SSkinVertex::m_vTangent, &SSkinVertex::m_vTexcoord,
          &SSkinVertex::m_vDetailTexcoord);
    blend(m_vExtras, hit.m_sExtra, &SSkinVertexExtra::m_vDetailTexcoordFree,
          &SSkinVertexExtra::m_vRingTexcoordRange);
    if (addAnchor)
    {
        hit.m_sVertex.m_vPosition += m_vAnchor;
    }
}

int CSkin::ClosestPoint(const KivVec3& point, KivVec3& closest, float& distance) const
{
    if (!m_pOctree)
    {
        return ClosestPointBruteForce(point, closest, distance);
    }

    const std::optional<SOctreeClosest> found = m_pOctree->FindClosestPoint(point - GetOrigin());
    if (!found)
    {
        // The same value that the brute force search ends with when no triangle qualifies, so both
        // ways report nothing alike. `closest` is not written then.
        distance = c_fNothingNear;
        return -1;
    }
    closest = found->m_vecPoint + GetOrigin();
    distance = found->m_fDistance;
    return found->m_iLeafRank;
}

int CSkin::ClosestPointBruteForce(const KivVec3& point, KivVec3& closest, float& distance) const
{
    const KivVec3 from = point - GetOrigin();
    // One entry for each triangle is what makes the cache usable; otherwise plane and edges are
    // computed anew in the loop.
    const bool cached = std::ssize(m_vTriangleCache) == GetTriangleCount();
    float bestSquared = FLT_MAX;
    int bestTriangle = -1;

    for (int first = 0; first + 3 <= GetIndexCount(); first += 3)
    {
        const auto [a, b, c] = GetTriangle(first);
        const SCachedTriangle triangle =
            cached ? m_vTriangleCache[first / 3] : MakeCachedTriangle(first);
        const KivPlane& plane = triangle.m_cPlane;
        // Skips triangles seen from behind: with normal +z, a corner at z = 0 and the point at z =
        // -1, the dot product is 1. The distance to the plane is never more than that to the
        // triangle, so a plane at distance 3 cannot beat a best square of 4, and the costlier
        // search is saved.
        if (Dot(plane.m_vecNormal, a.m_vPosition - from) > 0.0f ||
            Square(plane.SignedDistance(from)) > bestSquared)
        {
            continue;
        }

        const KivVec3 nearest =
            ClosestPointOnTriangle(a.m_vPosition, b.m_vPosition, c.m_vPosition, triangle.m_vEdgeAB,
                                   triangle.m_vEdgeAC, from);
        if (const float squared = DistanceSquared(nearest, from); squared < bestSquared)
        {
            bestSquared = squared;
            bestTriangle = first;
            closest = nearest + GetOrigin();
        }
    }

    // With no triangle accepted this is the root of FLT_MAX, and the result is -1.
    distance = std::sqrt(bestSquared);
    return bestTriangle;
}
