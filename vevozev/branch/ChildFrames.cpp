// What the children of a branch ask of it. All answers come from the first level of detail.

#include "branch/Masks.h"
#include "branch/PathLocation.h"
#include "branch/SpineNode.h"
#include "generation/Generator.h"

namespace
{

/// Beyond the tip of a growing branch this finds the place that it will reach.
std::optional<SPathSpot> LocateOnPart(const SSpinePart& part, float position)
{
    const std::optional<SPathSpot> spot = LocateOnPath(part.m_vPath, position);
    return spot ? spot : LocateOnPath(part.m_vFullPath, position);
}

} // namespace

KivVec3 CSpineNode::GetSinkOffset() const
{
    // The offset runs along the second point's frame, so a shorter path has none to give.
    if (m_vLods.empty() || m_vLods.front().GetTrunk().m_vPath.size() < 2)
    {
        return {};
    }
    return m_vLods.front().GetTrunk().m_vPath[1].m_mFrame[AXIS_OUT] * GetScaledSink();
}

// Returns false when there is no level, no place at this position, or a mask refuses it. By the
// time a mask refuses, the frame and the location have already been written, so callers must go by
// the result.
bool CSpineNode::ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const
{
    if (m_vLods.empty())
    {
        return false;
    }

    const SSpineLod& lod = m_vLods.front();
    const ESpinePart part = FindPart(lod, m_sSkeleton.m_fForkT, query.m_fPosition, query.m_iNumber);
    const std::optional<SPathSpot> spot = LocateOnPart(lod.m_vParts[part], query.m_fPosition);
    if (!spot)
    {
        return false;
    }

    const float distance = spot->Interpolate(&SSpinePoint::m_fCumulativeLength);
    if (query.m_pLocation)
    {
        // The location holds a length beyond the lower point: a fraction of 0.25 on a segment of
        // length 2 is stored as 0.5.
        const float segment =
            spot->m_pUpper->m_fCumulativeLength - spot->m_pLower->m_fCumulativeLength;
        *query.m_pLocation = {part, spot->m_iLowerIndex, spot->m_fFraction * segment};
    }

    // `BuildControlPoints` applies the same shift, so the two have to change together.
    frame.m_vecPosition = spot->GetPosition() - GetSinkOffset();
    frame.m_fBaseDistance = distance + m_fBaseDistance;
    // Masks are tested against the whole frame, so a query for the position alone still goes on
    // when the generator has masks.
    if (query.m_bPositionOnly && !(query.m_pGenerator && query.m_pGenerator->HasMasks()))
    {
        return true;
    }

    // A fully grown branch has its frames twice over, and the second turn would repeat the first.
    const std::optional<SPathSpot> grown =
        LocateOnPath(lod.GetTrunk().m_vFullPath, query.m_fPosition);
    // The path frame follows the branch as it stands now. The other frame comes from the trunk's
    // full path at the same position, and falls back to the path frame when that path has no such
    // place.
    frame.m_matPathFrame = spot->GetFrame(query.m_fRoll);
    frame.m_matFrame = grown && !grown->HasSameFrame(*spot) ? grown->GetFrame(query.m_fRoll)
                                                            : frame.m_matPathFrame;
    return !query.m_pGenerator || PassesMasks(*this, *query.m_pGenerator, frame);
}

SAttachmentRadius CSpineNode::GetAttachmentRadius(float position, int number) const
{
    if (!Value(SSpineSlot::GeometryBranch).GetBool())
    {
        return {};
    }
    if (m_vLods.empty() || m_vLods.front().m_bBranchDropped)
    {
        return {0.0f, 0.0f};
    }

    const SSpineLod& lod = m_vLods.front();
    const SSpinePart& part = lod.m_vParts[FindPart(lod, m_sSkeleton.m_fForkT, position, number)];
    // Unlike `ComputeChildFrame`, this doesn't fall back to the full path, so a position beyond
    // the tip of a growing branch gets zero radii.
    const std::optional<SPathSpot> spot = LocateOnPath(part.m_vPath, position);
    if (!spot)
    {
        return {0.0f, 0.0f};
    }
    return {c_fAttachmentShare * spot->Interpolate(&SSpinePoint::m_fRingRadius),
            c_fAttachmentShare * spot->Interpolate(&SSpinePoint::m_fFullRadius)};
}

SPartInfo CSpineNode::GetPartInfo() const
{
    // Both forks count as parts only when the setting asks for it; otherwise a forked branch
    // reports the same as an unforked one.
    const bool countsForks = IsBifurcated() && Value(SSpineSlot::ForkAdjustFrequency).GetBool();
    return countsForks ? SPartInfo{2, m_sSkeleton.m_fForkT} : SPartInfo{};
}

void CSpineNode::BuildChildProfile(std::vector<KivVector2>& profile) const
{
    // A forked branch leaves `profile` as the caller passed it, and so does one without levels.
    if (!m_vLods.empty() && !IsBifurcated())
    {
        BuildBendProfile(m_vLods.front().GetTrunk().m_vPath, profile);
    }
}

SInheritedWind CSpineNode::GetParentDirectionAt(float position, int number) const
{
    SInheritedWind wind{.m_vecWind{}, .m_iLevel = m_iWindLevel};
    if (m_vLods.empty())
    {
        return wind;
    }

    const SSpineLod& lod = m_vLods.front();
    // The position is scaled by growth before the part is chosen: at a growth of 0.5, position 0.8
    // is looked up at 0.4.
    const float grown = GetGrowthFraction() * position;
    const SSpinePart& part = lod.m_vParts[FindPart(lod, m_sSkeleton.m_fForkT, grown, number)];
    // Where no place is found, the result still carries this branch's wind level.
    if (const std::optional<SPathSpot> spot = LocateOnPart(part, grown))
    {
        wind.m_vecWind =
            LerpPackedWind(spot->m_pLower->m_vWind, spot->m_pUpper->m_vWind, spot->m_fFraction);
    }
    return wind;
}
