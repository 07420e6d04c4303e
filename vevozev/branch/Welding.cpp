// The first ring of a branch lies inside its parent. Welding finds a ring that is clear of the
// parent, casts a ray from it back to each vertex of the first ring, and moves that vertex to where
// the ray meets the parent's bark. The rings between the two become a collar.

#include "branch/BranchBuilder.h"
#include "branch/RingSampling.h"
#include "branch/WeldBlending.h"

namespace
{
/// Finds the footprint of a branch on its parent.
class CWeldProbe
{
public:
    explicit CWeldProbe(const SLodBuild& build)
        : m_cNode(build.m_cNode), m_sTrunk(build.m_sLod.GetTrunk())
    {
    }

    /// True when every ray from the ring of `point` meets the parent.
    bool CastFrom(const SSpinePoint& point)
    {
        const std::span<const SSkinVertex> base = GetRing(m_sTrunk, m_sTrunk.m_vPath.front());
        const int count = static_cast<int>(base.size());
        m_vHits.resize(count);
        for (int i = 0; i < count; ++i)
        {
            const KivVec3 from =
                SampleRing(m_sTrunk, point, GetEvenFraction(i, count)).GetPosition();
            const KivVec3 toBase = base[i].m_vPosition - from;
            const SSurfaceQuery query{.m_cRay = {from, toBase.Normalized()},
                                      .m_fReach = toBase.Length(),
                                      .m_pHint = m_cNode.GetWeldLocation()};
            SSurfaceHit& hit = m_vHits[i];
            if (!m_cNode.GetParentNode()->IntersectRay(query, hit) ||
                Distance(hit.m_sVertex.m_vPosition, from) > 2.0f * query.m_fReach)
            {
                return false;
            }
            m_bMetLeft |= hit.m_iPart == PART_LEFT;
            m_bMetRight |= hit.m_iPart == PART_RIGHT;
        }
        return true;
    }

    /// One for each vertex of the first ring.
    std::span<const SSurfaceHit> GetHits() const { return m_vHits; }
    bool HasMetBothForks() const { return m_bMetLeft && m_bMetRight; }

private:
    const CSpineNode& m_cNode;
    const SSpinePart& m_sTrunk;
    std::vector<SSurfaceHit> m_vHits;
    bool m_bMetLeft = false;
    bool m_bMetRight = false;
};

/// The path point whose ring is clear of the parent. A growth friendly weld does not search, since
/// the choice would jump from frame to frame.
std::optional<int> FindWeldRing(const SLodBuild& build, bool growthFriendly, CWeldProbe& probe)
{
    const std::vector<SSpinePoint>& path = build.m_sLod.GetTrunk().m_vPath;
    const float limit = 2.0f * build.m_cNode.GetSkeleton().m_fWeldLength;
    for (int i = build.m_sLod.m_iWeldSamples; i < std::ssize(path); ++i)
    {
        if (i > 0 && probe.CastFrom(path[i]))
        {
            return i;
        }
        if (growthFriendly || path[i].m_fCumulativeLength > limit)
        {
            break;
        }
    }
    return std::nullopt;
}

void SetBaseOnParent(const SLodBuild& build, std::span<const SSurfaceHit> hits)
{
    const SSpinePart& trunk = build.m_sLod.GetTrunk();
    const std::span<SSkinVertex> ring = GetRing(trunk, trunk.m_vPath.front());
    const std::span<SSkinVertexExtra> extras = GetRingExtras(trunk, trunk.m_vPath.front());
    for (size_t i = 0; i < ring.size(); ++i)
    {
        const SSkinVertex& bark = hits[i].m_sVertex;
        SSkinVertex& vertex = ring[i];
        vertex.m_vPosition = vertex.m_vLodPosition = bark.m_vPosition;
        vertex.m_vBranchBlendTexcoord = {bark.m_vTexcoord.x, bark.m_vTexcoord.y, 0.0f};
        vertex.m_vBranchBlendDetailTexcoord = bark.m_vDetailTexcoord;
        vertex.m_vNormal = bark.m_vNormal;
        vertex.m_vBinormal = bark.m_vBinormal;
        vertex.m_vTangent = bark.m_vTangent;
        vertex.m_vWindNonBranch = bark.m_vWindNonBranch;
        vertex.m_fWindNonBranchZ = bark.m_fWindNonBranchZ;
        extras[i].m_vDetailTexcoordFree = hits[i].m_sExtra.m_vDetailTexcoordFree;
        extras[i].m_vRingTexcoordRange = hits[i].m_sExtra.m_vRingTexcoordRange;
        extras[i].m_vFrondAnchor = hits[i].m_sExtra.m_vFrondAnchor;
        build.m_cBounds.Extend(vertex.m_vPosition);
    }
}

/// Where `profile` is 1 the collar is a straight cone, and where it is 0 as slim as the branch.
void ShapeCollar(const SSpinePart& trunk, int weldIndex, const SNodePropertyValue& profile)
{
    const SSpinePoint& weldPoint = trunk.m_vPath[weldIndex];
    for (int k = 1; k < weldIndex; ++k)
    {
        const std::span<SSkinVertex> ring = GetRing(trunk, trunk.m_vPath[k]);
        const int count = static_cast<int>(ring.size());
        const float along = GetEvenFraction(k, weldIndex + 1);
        const float fullness = profile.GetCurveValue(along);
        for (int i = 0; i < count; ++i)
        {
            const float around = GetEvenFraction(i, count);
            const KivVec3 foot = SampleRing(trunk, trunk.m_vPath.front(), around).GetPosition();
            const KivVec3 head = SampleRing(trunk, weldPoint, around).GetPosition();
            const KivVec3 onCone = LerpVec3(foot, head, along);
            const KivVec3 onTube =
                ProjectPointOnLine(head, head - weldPoint.m_mFrame[AXIS_OUT], onCone);
            ring[i].m_vPosition = ring[i].m_vLodPosition = LerpVec3(onTube, onCone, fullness);
        }
    }
}

void CenterOnRing(const CSpineNode& node, const SSpinePart& trunk, SSpinePoint& point)
{
    KivVec3 sum;
    for (const SSkinVertex& vertex : GetRing(trunk, point).first(point.m_iRingCount - 1))
    {
        sum += vertex.m_vPosition;
    }
    const float fullLength = node.GetSkeleton().m_fFullLength;
    point.m_vPosition = sum / static_cast<float>(point.m_iRingCount - 1);
    point.m_fCumulativeLength = Distance(node.GetOrigin(), point.m_vPosition);
    point.m_fCumulativePercent = SafeRatio(point.m_fCumulativeLength, fullLength);
}

/// Drops the spare points that lay inside the parent, and moves the others after their rings.
void FitPathToCollar(const SLodBuild& build, int weldIndex)
{
    SSpinePart& trunk = build.m_sLod.GetTrunk();
    std::vector<SSpinePoint>& path = trunk.m_vPath;
    const int firstSpare = std::max(build.Value(SSpineSlot::SegmentsWeld).GetIntWithEdit(), 1);
    const float parentRadius = build.m_cNode.GetRadiusOnParent().m_fFullRadius;

    int kept = 0;
    for (SSpinePoint& point : path)
    {
        if (kept < weldIndex && &point != &path.back())
        {
            if (kept >= firstSpare && parentRadius > point.m_fCumulativeLength)
            {
                RetirePoint(trunk, point, kept);
                continue;
            }
            CenterOnRing(build.m_cNode, trunk, point);
        }
        path[kept++] = point;
    }
    path.resize(kept);
}
} // namespace

void WeldBranch(const SLodBuild& build)
{
    if (!build.m_cNode.GetParentNode())
    {
        return;
    }
    const bool growthFriendly =
        build.m_cNode.GetChoice<EWeldStyle>(SSpineSlot::WeldStyle) > EWeldStyle::Classic;

    CWeldProbe probe(build);
    const std::optional<int> weldIndex = FindWeldRing(build, growthFriendly, probe);
    build.m_bWeldZone = weldIndex.has_value();
    build.m_sLod.m_bWelded = weldIndex.has_value();
    if (!weldIndex)
    {
        return;
    }

    SetBaseOnParent(build, probe.GetHits());
    ShapeCollar(build.m_sLod.GetTrunk(), *weldIndex,
                build.Value(growthFriendly ? SSpineSlot::WeldRatio : SSpineSlot::WeldDistance));
    BlendWeldTextures(build, probe.HasMetBothForks());
    FitPathToCollar(build, *weldIndex);
}
