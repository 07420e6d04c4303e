// The questions that editing tools ask about a branch's shape.

#include "branch/SpineNode.h"
#include "math/Directions.h"
#include "math/KivPlane.h"
#include "nodes/ClosestPoints.h"
#include "scene/ViewRecord.h"

#include <cfloat>

namespace
{
/// How far behind a picked point the ray through it begins.
constexpr float c_fPickRayLead = 100.0f;

struct SPathProximity
{
    float m_fDistanceSquared = FLT_MAX;
    float m_fPercent = -1.0f; ///< Stays so for a path without a segment.
};

SPathProximity ClosestPointOnPath(std::span<const SSpinePoint> path, const KivVec3& point)
{
    SPathProximity nearest;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const SSpinePoint& from = path[i - 1];
        const SSpinePoint& to = path[i];
        KivVec3 closest;
        const float distance =
            ClosestPointOnSegment(point, from.m_vPosition, to.m_vPosition, closest);
        if (distance < nearest.m_fDistanceSquared)
        {
            const float along = SafeRatio(Distance(from.m_vPosition, closest),
                                          Distance(from.m_vPosition, to.m_vPosition));
            nearest = {distance, Lerp(from.m_fCumulativePercent, to.m_fCumulativePercent, along)};
        }
    }
    return nearest;
}

bool HasVertices(const std::unique_ptr<CSkin>& skin)
{
    return skin && skin->HasVertices();
}

/// Stretches the capsule along one part, as far as `maxPosition`. False when it took in no point.
bool EnclosePart(const SSpineLod& lod, size_t part, float maxPosition, SCollisionCapsule& capsule)
{
    const std::vector<SSpinePoint>& path = lod.m_vParts[part].m_vPath;
    size_t i = 0;
    for (; i < path.size() && path[i].m_fCumulativePercent <= maxPosition; ++i)
    {
        if (part == PART_TRUNK)
        {
            capsule.m_vecEnd = path[i].m_vPosition;
        }
        else
        {
            const std::vector<SSpinePoint>& left = lod.m_vParts[PART_LEFT].m_vPath;
            const std::vector<SSpinePoint>& right = lod.m_vParts[PART_RIGHT].m_vPath;
            if (i < left.size() && i < right.size())
            {
                capsule.m_vecEnd = LerpVec3(left[i].m_vPosition, right[i].m_vPosition, 0.5f);
            }
        }

        const KivVec3 toPoint = path[i].m_vPosition - capsule.m_vecStart;
        const float angle = AngleBetween(capsule.m_vecEnd - capsule.m_vecStart, toPoint);
        const float offAxis = std::sin(ToRadians(angle)) * toPoint.Length();
        capsule.m_fRadius = std::max(capsule.m_fRadius, offAxis + 2.0f * path[i].m_fRingRadius);
    }
    return i > 0;
}

/// Null when the level has no such geometry.
const CSkin* FindSkin(const SSpineLod& lod, const SSpinePart& part, ERenderPass pass)
{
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

    SSpineHit hit;
    SPathProximity nearest;
    const std::vector<SSpinePart>& parts = m_vLods.front().m_vParts;
    for (int part = 0; part < std::ssize(parts); ++part)
    {
        const SPathProximity candidate = ClosestPointOnPath(parts[part].m_vPath, point);
        if (candidate.m_fDistanceSquared < nearest.m_fDistanceSquared)
        {
            nearest = candidate;
            hit = {.m_fPosition = candidate.m_fPercent, .m_iPart = part};
        }
    }

    SChildFrame onSpine;
    const SChildFrameQuery query = {.m_fPosition = hit.m_fPosition,
                                    .m_iNumber = hit.m_iPart == PART_RIGHT ? 1 : 0,
                                    .m_pGenerator = GetGenerator()};
    if (hit.m_fPosition < 0.0f || !ComputeChildFrame(query, onSpine))
    {
        return std::nullopt;
    }

    // The side of the branch that the user points at, as the screen shows it.
    const KivPlane screen =
        KivPlane::Through(onSpine.m_vecPosition, Cross(view.m_vecUp, view.m_vecRight));
    const KivRay ray = {point - view.m_vecDirection * c_fPickRayLead, view.m_vecDirection};
    KivVec3 onScreen;
    float distance = 0.0f;
    if (!screen.IntersectRay(ray, onScreen, distance))
    {
        return std::nullopt;
    }

    const KivVec3 local = (onScreen - onSpine.m_vecPosition) * onSpine.m_matFrame.Transposed();
    hit.m_fRoll = std::atan2(local.x, local.y) / -c_fTwoPi;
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
    if (!hasBark && !hasFronds)
    {
        return std::nullopt;
    }

    const SSpinePoint& base = trunk.m_vPath.front();
    SCollisionCapsule capsule = {.m_vecStart = base.m_vPosition, .m_vecEnd = base.m_vPosition};
    bool enclosesAny = false;
    for (size_t part = 0; part < lod.m_vParts.size(); ++part)
    {
        enclosesAny |= EnclosePart(lod, part, maxPosition, capsule);
    }
    if (!enclosesAny)
    {
        return std::nullopt;
    }
    if (Value(SSpineSlot::GeometryFrond).GetBool())
    {
        capsule.m_fRadius = std::max(capsule.m_fRadius, lod.m_fFrondHalfWidth);
    }

    const KivVec3 sink = base.m_mFrame[AXIS_OUT] * GetScaledSink();
    capsule.m_vecStart -= sink;
    capsule.m_vecEnd -= sink;
    return capsule;
}

bool CSpineNode::ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const
{
    if (lod < 0 || lod >= std::ssize(m_vLods) || !IsActive())
    {
        return false;
    }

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
