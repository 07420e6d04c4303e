/*
 * Answers ray and nearest-point queries on a mesh by sorting its triangles into the cells of an
 * octree. An insertion stores the triangle first and then passes its index down the tree, where
 * the overlap test decides which leaves keep it. Both ray queries walk the tree itself and gather
 * the filled leaves that the ray enters, while the nearest-point query starts from the leaf list
 * that `Finish` builds. Since a triangle can sit in several leaves, the same one may be tested
 * more than once in a query.
 */
#include "nodes/Octree.h"

#include "math/Scalar.h"
#include "nodes/ClosestPoints.h"
#include "nodes/RayBoxOverlap.h"

#include <algorithm>
#include <array>

namespace
{

KivVec3 Abs(const KivVec3& vector)
{
    return ComponentMax(vector, -vector);
}

/// Whether a triangle and a box about the origin cast separate shadows on an axis.
bool IsSeparatingAxis(const KivVec3& axis, const std::array<KivVec3, 3>& corners,
                      const KivVec3& halfSize)
{
    const auto [low, high] =
        std::minmax({Dot(axis, corners[0]), Dot(axis, corners[1]), Dot(axis, corners[2])});
    // The box's farthest extent along the axis: axis (1, -1, 0) and half size (1, 2, 3) give 1 + 2
    // = 3. A zero axis makes low, high and reach all 0, which the strict comparisons do not count
    // as separation, so cross products of parallel vectors do no harm.
    const float reach = Dot(Abs(axis), halfSize);
    return low > reach || high < -reach;
}

} // namespace

KivPlane MakePlaneFromTriangle(const KivVec3& a, const KivVec3& b, const KivVec3& c)
{
    return KivPlane::Through(a, Cross(b - a, c - a).Normalized());
}

// A separating-axis test with 13 candidates: the box's three axes, the triangle's normal, and the
// nine cross products of a triangle edge with a box axis. The shapes overlap if none of them
// separates the two.
bool TriangleBoxOverlap(const KivVec3& a, const KivVec3& b, const KivVec3& c, const KivBox& box)
{
    // Rounding in the centre and size must not lose a triangle that lies in a face of the box, as
    // every flat side of a mesh does in the mesh's own bounds.
    const KivVec3 slack = ComponentMax(Abs(box.m_vecMin), Abs(box.m_vecMax)) * (4.0f * FLT_EPSILON);
    // The slack scales with the coordinates: for a box from -100 to 100 it is about 0.00005 on
    // each axis.
    const KivVec3 halfSize = box.GetSize() * 0.5f + slack;
    const KivVec3 center = box.GetCenter();
    const std::array corners = {a - center, b - center, c - center};
    const auto separates = [&](const KivVec3& axis)
    { return IsSeparatingAxis(axis, corners, halfSize); };

    constexpr std::array boxAxes = {c_vecUnitX, c_vecUnitY, c_vecUnitZ};
    if (std::ranges::any_of(boxAxes, separates) || separates(Cross(b - a, c - a)))
    {
        return false;
    }
    for (const KivVec3& edge : {b - a, c - b, a - c})
    {
        for (const KivVec3& boxAxis : boxAxes)
        {
            if (separates(Cross(edge, boxAxis)))
            {
                return false;
            }
        }
    }
    return true;
}

std::optional<SOctreeRayHit> COctree::STriangle::Intersect(const KivRay& ray) const
{
    float distance = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    if (!IntersectRayTriangle(ray, m_vecA, m_vecB, m_vecC, distance, u, v) ||
        !(distance >= 0.0f && distance < FLT_MAX))
    {
        // The range test is negated as a whole so that a NaN distance is rejected too.
        return std::nullopt;
    }
    // The first corner takes the remaining weight: u = 0.25 and v = 0.25 leave 0.5 for it.
    const KivVec3 point = m_vecA * (1.0f - u - v) + m_vecB * u + m_vecC * v;
    return SOctreeRayHit{m_iNumber, m_cPlane.m_vecNormal, point, distance, u, v};
}

COctree::COctree(const KivBox& box) : m_cRoot(MakeBox(box.m_vecMin, box.m_vecMax)) {}

void COctree::InsertTriangle(int triangle, const KivVec3& a, const KivVec3& b, const KivVec3& c)
{
    const auto touches = [this](unsigned index, const KivBox& box)
    {
        const STriangle& held = m_vTriangles[index];
        return TriangleBoxOverlap(held.m_vecA, held.m_vecB, held.m_vecC, box);
    };
    // The triangle must be stored before its index goes into the tree, because `touches` looks it
    // up there, also for the older indices that a splitting leaf hands to its children.
    m_vTriangles.push_back({a, b, c, MakePlaneFromTriangle(a, b, c), triangle});
    m_cRoot.Insert(static_cast<unsigned>(m_vTriangles.size() - 1), touches);
}

void COctree::Finish()
{
    // The list points at cells inside `m_cRoot`. A later insertion can split a listed leaf, which
    // empties it, or fill one that is not listed, so the list has to be rebuilt after the last
    // insertion.
    m_vLeaves.clear();
    m_cRoot.Walk(
        [this](const Cell& cell)
        {
            if (!cell.GetItems().empty())
            {
                m_vLeaves.push_back(&cell);
            }
            return true;
        });
}

std::vector<COctree::SLeafAt> COctree::CollectRayLeaves(const KivRay& ray) const
{
    const SRaySlopes slopes = MakeRaySlopes(ray);
    std::vector<SLeafAt> leaves;
    m_cRoot.Walk(
        [&](const Cell& cell)
        {
            float entry = 0.0f;
            const bool isEntered = RayBoxOverlap(slopes, cell.GetBox(), entry);
            if (isEntered && !cell.GetItems().empty())
            {
                leaves.push_back({entry, &cell});
            }
            // Answering false skips the whole subtree, as children lie within their parent's box.
            return isEntered;
        });
    return leaves;
}

std::optional<SOctreeRayHit> COctree::IntersectRay(const KivRay& ray) const
{
    std::vector<SLeafAt> leaves = CollectRayLeaves(ray);
    // Leaves are sorted by where the ray enters them; one that contains the origin has a negative
    // distance and comes early.
    std::ranges::stable_sort(leaves, {}, &SLeafAt::m_fDistance);

    std::optional<SOctreeRayHit> nearest;
    for (auto leaf = leaves.begin(); leaf != leaves.end() && !nearest; ++leaf)
    {
        for (const unsigned index : leaf->m_pLeaf->GetItems())
        {
            const std::optional<SOctreeRayHit> hit = m_vTriangles[index].Intersect(ray);
            if (hit && (!nearest || hit->m_fDistance < nearest->m_fDistance))
            {
                nearest = hit;
            }
        }
    }
    return nearest;
}

void COctree::IntersectRayAll(const KivRay& ray, std::vector<SOctreeRayHit>& hits) const
{
    for (const SLeafAt& leaf : CollectRayLeaves(ray))
    {
        for (const unsigned index : leaf.m_pLeaf->GetItems())
        {
            if (const std::optional<SOctreeRayHit> hit = m_vTriangles[index].Intersect(ray))
            {
                hits.push_back(*hit);
            }
        }
    }
}

std::optional<SOctreeClosest> COctree::FindClosestPoint(const KivVec3& point) const
{
    // A heap, because only the nearest few leaves are ever looked at. Distances are squared.
    std::vector<SLeafAt> leaves;
    leaves.reserve(m_vLeaves.size());
    for (const Cell* leaf : m_vLeaves)
    {
        leaves.push_back({DistanceSquared(point, leaf->GetBox()), leaf});
    }
    std::ranges::make_heap(leaves, std::greater(), &SLeafAt::m_fDistance);

    std::optional<SOctreeClosest> closest;
    float best = FLT_MAX;
    // The front of the heap is the nearest leaf left. Once its box is farther away than the best
    // point so far, no remaining leaf's box is nearer, and the search ends.
    for (int rank = 0; !leaves.empty() && leaves.front().m_fDistance <= best;
         leaves.pop_back(), ++rank)
    {
        std::ranges::pop_heap(leaves, std::greater(), &SLeafAt::m_fDistance);
        for (const unsigned index : leaves.back().m_pLeaf->GetItems())
        {
            // The plane is at most as far away as the triangle in it, so it gives a cheap bound:
            // with a best squared distance of 4, a plane 3 away (9) spares the exact calculation.
            const auto& [a, b, c, plane, number] = m_vTriangles[index];
            if (Dot(plane.m_vecNormal, a - point) > 0.0f ||
                Square(plane.SignedDistance(point)) > best)
            {
                continue;
            }
            const KivVec3 candidate = ClosestPointOnTriangle(a, b, c, b - a, c - a, point);
            if (const float squared = DistanceSquared(candidate, point); squared < best)
            {
                best = squared;
                closest = {rank, candidate, std::sqrt(squared)};
            }
        }
    }
    return closest;
}
