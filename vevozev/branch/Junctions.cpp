// Where branches start and fork, and how far the bark is from those places.

#include "branch/SpineNode.h"

// The incoming position plays no part in the choice of point. Without a path both arguments keep
// the values they came with.
void CSpineNode::ProjectOnSpine(KivVec3& position, KivMatrix3& frame) const
{
    if (m_vLods.empty() || m_vLods.front().GetTrunk().m_vPath.empty())
    {
        return;
    }

    const std::vector<SSpinePoint>& path = m_vLods.front().GetTrunk().m_vPath;
    // The second point is preferred, and a path of one point falls back to its first.
    const SSpinePoint& point = path[path.size() > 1 ? 1 : 0];
    position = point.m_vPosition;
    frame = point.m_mFrame;
}

void CSpineNode::CollectSpinePoints(std::vector<KivVec3>& junctions) const
{
    // A pruned or deleted branch adds no points of its own, but the base class call below still
    // runs.
    if (!m_vLods.empty() && !IsPruned() && !IsDeleted())
    {
        const std::vector<SSpinePart>& parts = m_vLods.front().m_vParts;
        const std::vector<SSpinePoint>& trunk = parts[PART_TRUNK].m_vPath;
        if (!trunk.empty() && GetParentSpine())
        {
            junctions.push_back(trunk.front().m_vPosition);
        }

        const auto hasPath = [](const SSpinePart& part) { return !part.m_vPath.empty(); };
        // Every part needs a path, because the ends read below don't exist on an empty one.
        if (IsBifurcated() && std::ranges::all_of(parts, hasPath))
        {
            constexpr float share = 0.3333f;
            // The fork's junction is the mean of the trunk's end and the two fork starts: heights
            // of 9, 10 and 11 give about 10.
            junctions.push_back((trunk.back().m_vPosition +
                                 parts[PART_LEFT].m_vPath.front().m_vPosition +
                                 parts[PART_RIGHT].m_vPath.front().m_vPosition) *
                                share);
        }
    }
    CNode::CollectSpinePoints(junctions);
}

void CSpineNode::CollectBranchSkins(std::span<const KivVec3> junctions)
{
    if (!m_vLods.empty())
    {
        // Distances are stored on the first level only.
        for (const SSpinePart& part : m_vLods.front().m_vParts)
        {
            if (part.m_pBranchSkin)
            {
                part.m_pBranchSkin->StoreDistanceToPoints(junctions);
            }
        }
    }
    CNode::CollectBranchSkins(junctions);
}
