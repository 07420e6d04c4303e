// How a subdivision branch opens its cage for a child that grows out of it.

#include "math/Directions.h"
#include "math/KivPlane.h"
#include "nodes/ClosestPoints.h"
#include "subdivision/CageJunction.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <map>
#include <optional>

namespace
{

using CEdge = std::pair<int, int>; ///< Smaller vertex first.

// Neighbouring quads may name a shared edge from opposite ends; sorting the vertices gives both
// the same key.
CEdge MakeEdge(int a, int b)
{
    return a < b ? CEdge{a, b} : CEdge{b, a};
}

int OtherEnd(const CEdge& edge, int vertex)
{
    return edge.first == vertex ? edge.second : edge.first;
}

/// Whether the child's disc, stretched up and down the parent by the spreads, reaches an edge.
bool ReachesEdge(const KivVec3& hit, const KivVec3& start, const KivVec3& end, const KivVec3& along,
                 const SCageJunction& junction, bool isLowerEdge)
{
    KivVec3 closest;
    const float distance = DistanceToSegment(hit, start, end, closest);
    const float side = Dot((hit - closest).Normalized(), along);
    // The side runs from 1 for an edge straight down the parent to -1 for one straight up, so the
    // spread fades out towards the flanks. With a radius of 2 and an upper spread of 0.5, an edge
    // straight below is reached within 1.5 * 2 = 3.
    const float spread =
        side > 0.0f ? side * junction.m_fUpperSpread : -side * junction.m_fLowerSpread;
    const float reach = isLowerEdge ? spread : 1.0f + spread;
    return distance < reach * junction.m_fRadius;
}

} // namespace

// Finds where the child leaves the cage, selects the quads under its base, checks that their
// outline is one closed loop and hands that loop to the child. Quads are removed only after the
// last check, so a false result leaves the cage whole, though the junction's anchor and U period
// may have changed by then.
bool CSubDivNode::ComputeSubDivGeometry(SCageJunction& junction)
{
    if (!FindCage() || m_bJunctionFailed)
    {
        return false;
    }
    junction.m_fUPeriod = m_fBaseUTiles;

    // The first quad that the child's ray leaves through.
    const KivVec3 direction = junction.m_mFrame[1].Normalized();
    const KivRay ray{junction.m_vAnchor, direction};
    // The scan ends at the first hit in list order; distances are not compared.
    std::optional<size_t> hitQuad;
    KivVec3 hit;
    for (size_t i = 0; i < m_vCageQuads.size() && !hitQuad; ++i)
    {
        const SCageQuad& quad = m_vCageQuads[i];
        if (!quad.m_bInMesh || !quad.m_bRingQuad)
        {
            continue;
        }
        const auto& [a, b, c, d] = quad.m_aCorners;
        float distance = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        // Both triangles share the diagonal from corner c to corner a, and the hit is put together
        // from the barycentric u and v.
        for (const auto& [first, second, third] :
             {std::tie(c.m_vPosition, b.m_vPosition, a.m_vPosition),
              std::tie(c.m_vPosition, a.m_vPosition, d.m_vPosition)})
        {
            if (IntersectRayTriangle(ray, first, second, third, distance, u, v) && distance >= 0)
            {
                hit = first + (second - first) * u + (third - first) * v;
                hitQuad = i;
                break;
            }
        }
    }
    if (!hitQuad)
    {
        return false;
    }
    // From here on the anchor is a point on the cage's surface.
    junction.m_vAnchor = hit;

    const auto& [a, b, c, d] = m_vCageQuads[*hitQuad].m_aCorners;
    // The quad's two directions are taken from both pairs of opposite edges, so a skewed quad
    // gives a mean of them.
    const KivVec3 around =
        ((c.m_vPosition - d.m_vPosition) + (b.m_vPosition - a.m_vPosition)).Normalized();
    const KivVec3 along =
        ((c.m_vPosition - b.m_vPosition) + (d.m_vPosition - a.m_vPosition)).Normalized();
    const KivPlane plane = MakePlaneFromNormalAndPoint(direction, hit);

    // The quads that the child's base covers; one that is gone already belongs to a sibling.
    std::vector<size_t> selected;
    for (size_t i = 0; i < m_vCageQuads.size(); ++i)
    {
        const SCageQuad& quad = m_vCageQuads[i];
        const auto& corners = quad.m_aCorners;
        const KivVec3 facing = (Cross(corners[0].m_vPosition - corners[2].m_vPosition,
                                      corners[1].m_vPosition - corners[2].m_vPosition)
                                    .Normalized() +
                                Cross(corners[3].m_vPosition - corners[2].m_vPosition,
                                      corners[0].m_vPosition - corners[2].m_vPosition))
                                   .Normalized();
        // Quads turned more than about 75 degrees from the child's direction are left out. Those
        // on the far side of the branch would otherwise project onto the same disc and be
        // selected.
        if (Dot(facing, direction) < 0.25f)
        {
            continue;
        }
        std::array<KivVec3, 4> projected;
        for (int k = 0; k < 4; ++k)
        {
            projected[k] = ProjectPointOnPlane(plane, corners[k].m_vPosition);
        }
        bool reached = false;
        for (int k = 0; k < 4 && !reached; ++k)
        {
            reached =
                ReachesEdge(hit, projected[k], projected[(k + 1) % 4], along, junction, k == 1);
        }
        if (!reached)
        {
            continue;
        }
        // A base that reaches a removed quad or one outside the rings fails as a whole, instead of
        // opening a smaller hole.
        if (!quad.m_bInMesh || !quad.m_bRingQuad)
        {
            return false;
        }
        selected.push_back(i);
    }
    // A thin child can sit inside one quad without reaching its edges, and then that quad alone is
    // opened.
    if (selected.empty())
    {
        selected.push_back(*hitQuad);
    }

    // The hole's rim: the edges that only one of the selected quads has.
    std::map<CEdge, int> rim;
    std::map<int, int> uses;
    for (const size_t i : selected)
    {
        const auto& vertices = m_vCageQuads[i].m_aVertices;
        for (int k = 0; k < 4; ++k)
        {
            const CEdge edge = MakeEdge(vertices[k], vertices[(k + 1) % 4]);
            // The second sight of an edge removes it again, so inner edges cancel out. Two
            // neighbouring quads bring eight edges, lose the shared one twice and leave a rim of
            // six.
            if (!rim.erase(edge))
            {
                rim.emplace(edge, vertices[k]);
            }
            ++uses[vertices[k]];
        }
    }

    int start = -1;
    float best = -10.0f;
    KivVec3 startDirection;
    for (const auto& [vertex, count] : uses)
    {
        // Four selected quads surround such a vertex, so it lies inside the hole and not on its
        // rim.
        if (count >= 4)
        {
            continue;
        }
        const KivVec3 toVertex =
            (ProjectPointOnPlane(plane, m_vCageVertices[vertex].m_vPosition) - hit).Normalized();
        // The loop starts at the rim vertex that lies furthest towards the around direction as
        // seen from the hit, which makes the start depend on the cage's shape and not on vertex
        // numbers.
        if (Dot(toVertex, around) > best)
        {
            best = Dot(toVertex, around);
            start = vertex;
            startDirection = toVertex;
        }
    }
    if (start < 0)
    {
        return false;
    }

    // Walk the rim once round; only a single closed loop makes a hole that the child can close.
    std::vector<CEdge> startEdges;
    for (const auto& [edge, from] : rim)
    {
        if (edge.first == start || edge.second == start)
        {
            startEdges.push_back(edge);
        }
    }
    // A vertex with four rim edges is one where the outline touches itself, and the walk would
    // have no clear way on.
    if (startEdges.size() != 2)
    {
        return false;
    }
    const auto alongness = [&](const CEdge& edge)
    {
        return Dot(m_vCageVertices[OtherEnd(edge, start)].m_vPosition -
                       m_vCageVertices[start].m_vPosition,
                   along);
    };
    // Setting out up the parent fixes the sense of the loop. The order matters, because
    // ComputeJunctionTwist pairs rim vertex j with ring vertex j.
    CEdge edge =
        alongness(startEdges[0]) > alongness(startEdges[1]) ? startEdges[0] : startEdges[1];

    std::map<CEdge, int> left = rim;
    std::vector<int> loop{start};
    int vertex = start;
    while (true)
    {
        // Each step uses up one edge, so the walk must end even on a broken rim.
        left.erase(edge);
        vertex = OtherEnd(edge, vertex);
        if (vertex == start)
        {
            break;
        }
        loop.push_back(vertex);
        const auto next = std::ranges::find_if(
            left, [vertex](const auto& entry)
            { return entry.first.first == vertex || entry.first.second == vertex; });
        if (next == left.end())
        {
            return false;
        }
        edge = next->first;
    }
    // Edges left over belong to a second outline, such as an island of unselected quads within the
    // hole.
    if (!left.empty())
    {
        return false;
    }

    float angle = AngleBetween(around, startDirection);
    // AngleBetween gives no sign, so the side of the child's direction on which the start lies
    // decides it.
    if (Dot(Cross(around, startDirection), direction) > 0.0f)
    {
        angle = -angle;
    }
    junction.m_fAngle = angle;

    for (const size_t i : selected)
    {
        // Clearing the flag also keeps later children from taking these quads, since both the ray
        // search and the selection test it.
        m_vCageQuads[i].m_bInMesh = false;
    }
    junction.m_vHole.clear();
    for (const int each : loop)
    {
        // The vertices go over in loop order with all their attributes, not just their positions.
        junction.m_vHole.push_back(m_vCageVertices[each]);
    }
    return true;
}
