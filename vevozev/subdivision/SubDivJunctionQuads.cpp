// The quads that stitch a subdivision child's first ring to the rim of its parent's hole.

#include "subdivision/SubDivNode.h"

#include <cmath>

using enum SSubDivSlot::E;

namespace
{

// Number of smoothing passes in RelaxJunction; each pass reads the result of the one before, so
// more passes carry the smoothing further round the ring.
constexpr int c_iJunctionRelaxPasses = 10;

} // namespace

// Pairs rim vertex k with quad k of the first cage row, builds one quad between them, then relaxes
// the seam and spreads the rim's u. ComputeJunctionTexV must have set the junction's V for the
// present hole before this runs, and the first holeCount cage quads must still be the first row.
void CSubDivNode::AddJunctionQuads()
{
    const int holeCount = static_cast<int>(m_vHole.size());
    if (holeCount == 0 || m_bJunctionFailed || m_vSegments.size() < 2 ||
        m_vCageQuads.size() < static_cast<size_t>(holeCount) ||
        m_vHoleDisplacements.size() != m_vHole.size())
    {
        return;
    }

    // The hole's rim: its length so far at each vertex, and the parent's texture unwrapped
    // along it.
    std::vector<float> arcs(holeCount + 1, 0.0f);
    // The modulo brings in the closing edge from the last vertex back to vertex 0, so
    // arcs[holeCount] is the full perimeter.
    for (int k = 1; k <= holeCount; ++k)
    {
        arcs[k] =
            arcs[k - 1] + Distance(m_vHole[k % holeCount].m_vPosition, m_vHole[k - 1].m_vPosition);
    }
    const float perimeter = arcs[holeCount];
    std::vector<KivVector2> blend(holeCount);
    float shift = 0.0f;
    KivVector2 meanBlend;
    for (int k = 0; k < holeCount; ++k)
    {
        const KivVector2 uv = m_vHole[k].m_vBaseUV;
        if (k > 0)
        {
            const float step = uv.x - m_vHole[k - 1].m_vBaseUV.x;
            // A jump of more than half a period means the rim crossed the parent's texture seam.
            // With a period of 1, u going from 0.9 to 0.1 steps by -0.8, so the shift grows by 1
            // and the vertex gets 1.1, next to its neighbour.
            if (std::abs(step) > m_fParentUPeriod * 0.5f)
            {
                shift += step > 0.0f ? -m_fParentUPeriod : m_fParentUPeriod;
            }
        }
        blend[k] = {uv.x + shift, uv.y};
        meanBlend = meanBlend + blend[k];
    }
    meanBlend = meanBlend * (1.0f / static_cast<float>(holeCount));
    const float pull = Value(TexturePull).GetFloat();

    const int holeStart = static_cast<int>(m_vCageVertices.size());
    // The rim goes after the existing vertices, so the indices already held by the cage quads stay
    // valid.
    m_vCageVertices.insert(m_vCageVertices.end(), m_vHole.begin(), m_vHole.end());
    std::vector<SCageQuad> junction(holeCount);
    for (int k = 0; k < holeCount; ++k)
    {
        const int next = (k + 1) % holeCount;
        const SCageQuad& row = m_vCageQuads[k];
        SCageQuad& quad = junction[k];
        quad.m_pOwner = this;
        // Corners 0 and 1 lie on the first ring and 2 and 3 on the rim: corner 1 stands above
        // corner 2 at vertex k, and corner 0 above corner 3 at the next vertex.
        quad.m_aVertices = {row.m_aVertices[3], row.m_aVertices[2], holeStart + k,
                            holeStart + next};
        auto& corners = quad.m_aCorners;
        corners[0] = row.m_aCorners[3];
        corners[1] = row.m_aCorners[2];
        // Each tuple names the corner to make, its rim vertex, and the ring corner above it that
        // lends its u and relax weight.
        for (const auto& [corner, hole, upper] : {std::tuple{2, k, 1}, std::tuple{3, next, 0}})
        {
            SCageQuadCorner& made = corners[corner];
            made = {};
            made.m_vPosition = m_vHole[hole].m_vPosition;
            made.m_vDisplacement = m_vHoleDisplacements[hole];
            made.m_fRelaxWeight = corners[upper].m_fRelaxWeight;
            made.m_vBaseUV = {corners[upper].m_vBaseUV.x, m_fJunctionBaseV};
            made.m_vDetailUV = {corners[upper].m_vDetailUV.x, m_fJunctionDetailV};
            made.m_vBlendUV = blend[hole];
            made.m_fBlendWeight = 0.0f;
            made.m_fWindWeight1 = m_vHole[hole].m_fWindWeight1;
            made.m_fWindWeight2 = m_vHole[hole].m_fWindWeight2;
        }
        // A pull of 0 gives the ring corner the same parent texture point as the rim below it, and
        // a pull of 1 gathers the ring corners at the rim's mean. The blend weight runs from 1
        // here to 0 on the rim.
        corners[1].m_vBlendUV = blend[k] + (meanBlend - blend[k]) * pull;
        corners[0].m_vBlendUV = blend[next] + (meanBlend - blend[next]) * pull;
        corners[0].m_fBlendWeight = corners[1].m_fBlendWeight = 1.0f;
    }
    // The new quads must come first, as RelaxJunction and the loop below find them at 0 to
    // holeCount - 1 and the old first row from holeCount on.
    m_vCageQuads.insert(m_vCageQuads.begin(), junction.begin(), junction.end());
    RelaxJunction();

    // The rim's u runs by arc length from the first ring's u to a full turn on.
    const float startU = m_vCageQuads[0].m_aCorners[2].m_vBaseUV.x;
    const float endU = m_vCageQuads[holeCount - 1].m_aCorners[3].m_vBaseUV.x;
    for (int k = 0; k < holeCount && perimeter > 0.0f; ++k)
    {
        auto& corners = m_vCageQuads[k].m_aCorners;
        if (k > 0)
        {
            // The two ends keep the ring's own u, so the seam still matches. With u from 0 to 2
            // and an arc of 1 out of a perimeter of 4, the vertex gets 0.5.
            corners[2].m_vBaseUV.x = startU + (endU - startU) * arcs[k] / perimeter;
        }
        if (k + 1 < holeCount)
        {
            corners[3].m_vBaseUV.x = startU + (endU - startU) * arcs[k + 1] / perimeter;
        }
    }
}

void CSubDivNode::ComputeJunctionTexV(const STexCoordSettings& detail)
{
    // The V where the branch meets its parent, continued down from the first segments and
    // stretched as the rim is longer than the first ring.
    m_fJunctionBaseV = 0.0f;
    m_fJunctionDetailV = ClampDetailV(detail, 0.0f);
    if (m_vHole.empty() || m_vSegments.size() < 2)
    {
        return;
    }
    const SSpinePoint& first = m_vSegments[0];
    const SSpinePoint& second = m_vSegments[1];
    // The slope of V is divided by this length difference, so without a positive one the defaults
    // set above stand.
    if (first.m_fCumulativeLength >= second.m_fCumulativeLength)
    {
        return;
    }
    float perimeter = 0.0f;
    KivVec3 centroid;
    for (size_t k = 0; k < m_vHole.size(); ++k)
    {
        perimeter +=
            Distance(m_vHole[k].m_vPosition, m_vHole[(k + 1) % m_vHole.size()].m_vPosition);
        centroid += m_vHole[k].m_vPosition;
    }
    centroid = centroid / static_cast<float>(m_vHole.size());
    const float step = second.m_fCumulativeLength - first.m_fCumulativeLength;
    const float circumference = 2.0f * c_fPi * first.m_fRingRadius;
    const float stretch = circumference > 0.0f ? perimeter / circumference : 1.0f;
    const float reach = Value(TextureDensity).GetFloat() * Distance(first.m_vPosition, centroid);
    // V keeps the slope between the first two segments, run backwards. With V of 0 and 0.5 one
    // unit apart, a reach of 0.4 and a stretch of 1.5, the rim gets 0 - 0.4 * 1.5 * 0.5 = -0.3.
    m_fJunctionBaseV = first.m_fBaseV - reach * stretch * (second.m_fBaseV - first.m_fBaseV) / step;
    m_fJunctionDetailV = ClampDetailV(
        detail, first.m_fDetailV - reach * stretch * (second.m_fDetailV - first.m_fDetailV) / step);
}

void CSubDivNode::RelaxJunction()
{
    // Evens out the first ring between the rim and the branch, so the shoulder has no kinks.
    const int count = static_cast<int>(m_vHole.size());
    if (m_vCageQuads.size() <= static_cast<size_t>(count) || count < 3)
    {
        return;
    }
    std::vector<KivVec3> middles(count);
    KivVec3 centroid;
    for (int k = 0; k < count; ++k)
    {
        // Corner 1 of junction quad k is the ring vertex above rim vertex k, so this is the
        // midpoint of that spoke.
        middles[k] = (m_vHole[k].m_vPosition + m_vCageQuads[k].m_aCorners[1].m_vPosition) * 0.5f;
        centroid += middles[k];
    }
    centroid = centroid / static_cast<float>(count);
    std::vector<float> distances(count);
    for (int k = 0; k < count; ++k)
    {
        distances[k] = Distance(middles[k], centroid);
    }
    const auto [nearest, farthest] = std::ranges::minmax(distances);
    // Equal distances would give equal weights of zero, so nothing would move. Past this test the
    // farthest distance is above zero, which keeps the division by `middle` valid.
    if (farthest - nearest <= 0.0f)
    {
        return;
    }
    const float middle = (nearest + farthest) * 0.5f;
    std::vector<float> weights(count);
    for (int k = 0; k < count; ++k)
    {
        // Vertices at the middle distance stay put and the extremes move most. With distances from
        // 2 to 4 the middle is 3, and both extremes get a weight of 1/3.
        weights[k] = std::abs(distances[k] - middle) / middle;
    }
    for (int pass = 0; pass < c_iJunctionRelaxPasses; ++pass)
    {
        // A copy of the last pass lets each vertex see its neighbours as they were, so the result
        // does not depend on where the loop starts.
        const std::vector<KivVec3> before = middles;
        for (int k = 0; k < count; ++k)
        {
            const KivVec3 neighbours =
                (before[(k + count - 1) % count] + before[(k + 1) % count]) * 0.5f;
            middles[k] = before[k] + (neighbours - before[k]) * weights[k];
        }
    }

    const int ringQuads = m_iRingSize;
    for (int k = 0; k < count; ++k)
    {
        const int previous = (k + count - 1) % count;
        const KivVec3& hole = m_vHole[k].m_vPosition;
        const KivVec3& ring = m_vCageQuads[k].m_aCorners[1].m_vPosition;
        const float towardsHole = Distance(middles[k], hole);
        const float towardsRing = Distance(middles[k], ring);
        // The share is 0 at the rim and 1 at the ring, and scales V to the vertex's new place
        // between them. Where rim and ring coincide it is 1, which keeps the ring's V and avoids 0
        // / 0.
        const float share =
            towardsHole + towardsRing == 0.0f ? 1.0f : towardsHole / (towardsHole + towardsRing);
        // Four quads meet at ring vertex k, two in the junction and two in the first row, and each
        // holds its own copy of the corner. They must move together or the surface would tear.
        for (SCageQuadCorner* corner :
             {&m_vCageQuads[k].m_aCorners[1], &m_vCageQuads[previous].m_aCorners[0],
              &m_vCageQuads[count + k].m_aCorners[2],
              &m_vCageQuads[count + (k + ringQuads - 1) % ringQuads].m_aCorners[3]})
        {
            // The move is kept as an offset and m_vPosition stays as it was, so later turns of
            // this loop still measure from the unmoved ring.
            corner->m_vJunctionOffset += middles[k] - corner->m_vPosition;
            corner->m_vBaseUV.y =
                m_fJunctionBaseV + share * (corner->m_vBaseUV.y - m_fJunctionBaseV);
        }
    }
}
