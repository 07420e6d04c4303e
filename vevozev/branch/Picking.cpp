// The questions that editing tools ask about a branch's shape.

#include "branch/PathPicking.h"
#include "branch/RingSampling.h"
#include "branch/SpineNode.h"
#include "math/KivPlane.h"
#include "nodes/ClosestPoints.h"
#include "scene/ViewRecord.h"

#include <array>
#include <cfloat>

namespace
{
// Answers what editing tools and collision code ask about a finished branch, working from the
// levels of detail in m_vLods. The hit test measures a point against the path of each part of
// level 0, settles on one part, and then finds the roll around the spine there. The collision
// capsule is built in a fixed order, axis first and radius second, because the radius is measured
// from that axis, and both steps cut the paths at the same position limit. Mesh extraction takes a
// level and a render pass instead, and joins the skins of the parts into one mesh. Failure is
// reported as an empty optional or false.
bool HasVertices(const std::unique_ptr<CSkin>& skin)
{
    return skin && skin->HasVertices();
}

/// The points of a part that lie no further along the branch than `maxPosition`.
std::span<const SSpinePoint> GetPathUpTo(const SSpinePart& part, float maxPosition)
{
    // The comparison is strict, so a point exactly at the limit is kept: with points at 0, 0.25,
    // 0.5 and 0.75 and a limit of 0.5, the span holds three. The search stops at the first point
    // beyond, which relies on the percentages rising along the path. The span borrows the part's
    // vector and is valid only while that stays unchanged.
    const auto isBeyond = [&](const SSpinePoint& point)
    { return point.m_fCumulativePercent > maxPosition; };
    return {part.m_vPath.begin(), std::ranges::find_if(part.m_vPath, isBeyond)};
}

/// Midway between the forks where the capsule reaches them, and else on the trunk.
KivVec3 FindCapsuleEnd(const SSpineLod& lod, float maxPosition)
{
    // Calling back() needs at least one trunk point within the limit, which GetCollisionPrimitive
    // checks before it gets here.
    KivVec3 end = GetPathUpTo(lod.GetTrunk(), maxPosition).back().m_vPosition;
    // A level with the trunk alone never enters the loop, so the forks' paths are indexed only
    // when there are parts after the trunk.
    for (size_t part = PART_LEFT; part < lod.m_vParts.size(); ++part)
    {
        const std::vector<SSpinePoint>& left = lod.m_vParts[PART_LEFT].m_vPath;
        const std::vector<SSpinePoint>& right = lod.m_vParts[PART_RIGHT].m_vPath;
        const size_t reached = GetPathUpTo(lod.m_vParts[part], maxPosition).size();
        // The smallest of the three counts keeps the index inside both paths: with 5 points
        // reached, 4 on the left and 6 on the right, the end lies midway between the fourth
        // points. When the count is 0, the end found so far stays.
        if (const size_t paired = std::min({reached, left.size(), right.size()}); paired > 0)
        {
            end = LerpVec3(left[paired - 1].m_vPosition, right[paired - 1].m_vPosition, 0.5f);
        }
    }
    return end;
}

/// Wide enough about its axis for every point, with room for twice the ring there.
float FindCapsuleRadius(const SSpineLod& lod, float maxPosition, const SCollisionCapsule& capsule)
{
    float radius = 0.0f;
    for (const SSpinePart& part : lod.m_vParts)
    {
        for (const SSpinePoint& point : GetPathUpTo(part, maxPosition))
        {
            // The distance is taken from the capsule's axis, not from the branch's own spine, so a
            // bend widens the capsule. A point 0.3 off the axis with a ring radius of 0.1 asks for
            // 0.5.
            const KivVec3 onAxis =
                ProjectPointOnLine(capsule.m_vecStart, capsule.m_vecEnd, point.m_vPosition);
            radius =
                std::max(radius, Distance(onAxis, point.m_vPosition) + 2.0f * point.m_fRingRadius);
        }
    }
    return radius;
}

/// Null when the level has no such geometry.
const CSkin* FindSkin(const SSpineLod& lod, const SSpinePart& part, ERenderPass pass)
{
    // A dropped level yields null even if the part still holds a skin. The pointer is borrowed
    // from the part, so it must not outlive the level.
    switch (pass)
    {
    case ERenderPass::Branches:
        return lod.m_bBranchDropped ? nullptr : part.m_pBranchSkin.get();
    case ERenderPass::Caps:
        return lod.m_bBranchDropped ? nullptr : part.GetCapSkin();
    case ERenderPass::Fronds:
        return lod.m_bFrondsDropped ? nullptr : part.GetFrondGeometry();
    default:
        return nullptr;
    }
}

void AppendSkin(const CSkin& skin, SExtractedMesh& mesh)
{
    SExtractedMesh piece;
    skin.ExtractMesh(piece.m_vVertices, piece.m_vIndices);
    for (const int index : piece.m_vIndices)
    {
        // Indices are shifted before the vertices are inserted, while the mesh's size is still the
        // number of earlier vertices. With 100 vertices present, index 3 becomes 103; inserting
        // first would add the piece's own count as well.
        mesh.m_vIndices.push_back(index + static_cast<int>(mesh.m_vVertices.size()));
    }
    mesh.m_vVertices.insert(mesh.m_vVertices.end(), piece.m_vVertices.begin(),
                            piece.m_vVertices.end());
}
} // namespace

std::optional<SSpineHit> CSpineNode::HitTestSpine(const KivVec3& point,
                                                  const SViewRecord& view) const
{
    if (m_vLods.empty())
    {
        return std::nullopt;
    }

    // A fork takes the point only where it is nearer than the trunk, and the right fork wins a tie
    // with the left.
    const std::vector<SSpinePart>& parts = m_vLods.front().m_vParts;
    // Entries beyond the level's parts keep the default proximity, yet the comparisons below read
    // them too. An unforked branch therefore stays on its trunk only as long as that default is no
    // nearer than the trunk.
    std::array<SPathProximity, PART_COUNT> nearest;
    for (int part = 0; part < std::ssize(parts); ++part)
    {
        nearest[part] = FindNearestOnPath(parts[part].m_vPath, point);
    }
    const auto& [trunk, left, right] = nearest;
    ESpinePart chosen = PART_TRUNK;
    if (trunk.m_fDistanceSquared > left.m_fDistanceSquared &&
        right.m_fDistanceSquared >= left.m_fDistanceSquared)
    {
        chosen = PART_LEFT;
    }
    // This runs after the left fork's test and may overrule it. With squared distances of 4, 1 and
    // 1 for trunk, left and right, the left is chosen first and the right then replaces it; with
    // 1, 1 and 1 neither test passes and the trunk stays.
    if (right.m_fDistanceSquared < trunk.m_fDistanceSquared &&
        right.m_fDistanceSquared <= left.m_fDistanceSquared)
    {
        chosen = PART_RIGHT;
    }
    SSpineHit hit = {.m_fPosition = nearest[chosen].m_fPercent, .m_iPart = chosen};

    SChildFrame onSpine;
    // The frame is looked up as if for a child of the branch, and the child's number picks the
    // fork: 1 for the right one, 0 for the left. A hit on the trunk passes 0 as well.
    const SChildFrameQuery query = {.m_fPosition = hit.m_fPosition,
                                    .m_iNumber = hit.m_iPart == PART_RIGHT ? 1 : 0,
                                    .m_pGenerator = GetGenerator()};
    if (hit.m_fPosition < 0.0f || !ComputeChildFrame(query, onSpine))
    {
        return std::nullopt;
    }

    // The side of the branch that the user points at, as the screen shows it.
    const std::optional<float> roll = FindPointedRoll(onSpine, point, view);
    if (!roll)
    {
        return std::nullopt;
    }
    hit.m_fRoll = *roll;
    return hit;
}

std::optional<SCollisionCapsule> CSpineNode::GetCollisionPrimitive(float maxPosition) const
{
    if (!IsActive() || m_vLods.empty() || m_vLods.front().GetTrunk().m_vPath.empty())
    {
        return std::nullopt;
    }
    const SSpineLod& lod = m_vLods.front();
    const SSpinePart& trunk = lod.GetTrunk();
    const bool hasBark = HasVertices(trunk.m_pBranchSkin) && !lod.m_bBranchDropped;
    const bool hasFronds = HasVertices(trunk.m_pFrondSkin) && !lod.m_bFrondsDropped;
    // Only the trunk's skins are asked, so forks alone give no capsule. The path check also
    // guarantees the trunk point that FindCapsuleEnd takes.
    if ((!hasBark && !hasFronds) || GetPathUpTo(trunk, maxPosition).empty())
    {
        return std::nullopt;
    }

    const SSpinePoint& base = trunk.m_vPath.front();
    SCollisionCapsule capsule = {.m_vecStart = base.m_vPosition,
                                 .m_vecEnd = FindCapsuleEnd(lod, maxPosition)};
    capsule.m_fRadius = FindCapsuleRadius(lod, maxPosition, capsule);
    if (Value(SSpineSlot::GeometryFrond).GetBool())
    {
        // Fronds can only widen the capsule, since the larger of the two radii wins.
        capsule.m_fRadius = std::max(capsule.m_fRadius, lod.m_fFrondHalfWidth);
    }

    // Both ends move by the same vector, so length and radius stay as they are. The shift comes
    // last because the radius was measured against path points that do not include it.
    const KivVec3 sink = base.m_mFrame[AXIS_OUT] * GetScaledSink();
    capsule.m_vecStart -= sink;
    capsule.m_vecEnd -= sink;
    return capsule;
}

// Adds to whatever the mesh already holds, and the result tells whether the mesh has indices at
// the end.
bool CSpineNode::ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const
{
    if (lod < 0 || lod >= std::ssize(m_vLods) || !IsActive())
    {
        return false;
    }

    // Passes other than fronds and caps get the branch material here, but FindSkin has geometry
    // only for the three passes it names, so the rest add nothing.
    mesh.m_iMaterial = pass == ERenderPass::Fronds ? m_sMaterials.m_iFrond
                       : pass == ERenderPass::Caps ? m_sMaterials.m_iCap
                                                   : m_sMaterials.m_iBranch;
    for (const SSpinePart& part : m_vLods[lod].m_vParts)
    {
        if (const CSkin* const skin = FindSkin(m_vLods[lod], part, pass))
        {
            AppendSkin(*skin, mesh);
        }
    }
    return !mesh.m_vIndices.empty();
}
