// When a branch starts to grow, and how it carries its children along.

#include "branch/GrowthStart.h"
#include "branch/PathLocation.h"
#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

namespace
{

/// An offset of 1 waits for as long as it takes to grow this far.
constexpr float c_fOffsetLength = 5.0f;

int AddFrames(int frame, float frames)
{
    // The sum is formed in double, where two large ints cannot overflow, and then brought back
    // into the range of int. The outer limit keeps a negative offset from leading to a frame
    // before 0.
    return std::max(SaturateToInt(static_cast<double>(frame) + SaturateToInt(frames)), 0);
}

/// Length in a frame.
float GetGrowthRate(const CSpineNode& node)
{
    return node.Value(GrowthSpeedScale).GetFloat() *
           node.GetModel()->GetTimelineData().m_fBranchRate;
}

/// At a place on the parent, with all of the variance added or taken off.
float GetExtreme(const CSplineProperty& property, float x, float sign)
{
    // The sign of the variance itself does not matter: 3 with a variance of -0.5 gives 2.5 or 3.5,
    // depending on `sign`.
    return property.Evaluate(x, nullptr, false) + sign * std::abs(property.GetVariance());
}

} // namespace

int FindGrowthStart(const CNode& parent, const SGrowthTiming& timing, float position)
{
    const float share = Clamp01(timing.m_fStartShare);
    int start = 0;
    switch (timing.m_eSync)
    {
    case EGrowthSync::ParentStartAndEnd:
        // Returns at once, so the offset has no effect on a child that grows in step with its
        // parent.
        return parent.GetGrowthStart();
    case EGrowthSync::Siblings:
    {
        const auto [first, last] = parent.GetGenerator()->GetGrowthRange();
        // Spreads the start over the growth range of the parent's generator: from 10 to 30, a
        // share of 0.25 gives frame 15. The 0.5 added is for rounding.
        start = AddFrames(first, share * static_cast<float>(last - first) + 0.5f);
        break;
    }
    case EGrowthSync::InPlace:
        // Waits until the parent has grown to the child's own place. The Parent case below asks
        // for the set share instead, wherever the child sits.
        start = parent.GetAttachmentOffset(position);
        break;
    case EGrowthSync::Parent:
        start = parent.GetAttachmentOffset(share);
        break;
    }

    // An offset of 1 at a rate of 0.1 waits 5 / 0.1 = 50 frames. The offset is left out when the
    // rate is not positive, as it could not be turned into frames.
    return timing.m_fRate > 0.0f
               ? AddFrames(start, timing.m_fOffset * c_fOffsetLength / timing.m_fRate + 0.5f)
               : start;
}

void CSpineNode::ComputeGrowthTimes(float position)
{
    const STimelineData& timeline = GetModel()->GetTimelineData();
    // Starts from a fresh record, so the frames and vector of an earlier frame do not carry over
    // when the node is not growing or has yet to start.
    m_sGrowth = {.m_bActive = timeline.m_bGrowth, .m_vVector{}};
    m_fClampedPosition = position;
    if (!IsGrowing())
    {
        return;
    }

    const auto sync = GetChoice<EGrowthSync>(GrowthSyncWith);
    const SGrowthTiming timing{sync, Value(GrowthStartPercent).GetFloat(),
                               Value(GrowthOffset).GetFloat(), GetGrowthRate(*this)};
    m_iGrowthStart = FindGrowthStart(*GetParentNode(), timing, position);
    // Compares a signed with an unsigned number without converting the first. A start at 12 seen
    // from frame 30 gives 18 frames. Before the start the count stays 0, which
    // ComputeGrownFraction takes as not yet grown.
    if (std::cmp_less(m_iGrowthStart, timeline.m_uiGrowthFrame))
    {
        m_sGrowth.m_uiFrames = timeline.m_uiGrowthFrame - m_iGrowthStart;
    }
    // An InPlace child keeps the place it was given. Other children ride on the growing parent,
    // which rewrites their position and frame and reports how fast that place moves.
    if (sync != EGrowthSync::InPlace)
    {
        m_fClampedPosition = GetParentNode()->GetGrowthValue(
            position, GetEditedRoll(), Value(GrowthSmoothing).GetFloat(), m_vecPosition, m_matFrame,
            m_sGrowth.m_vVector);
    }
}

float CSpineNode::GetGrowthValue(float position, float roll, float smoothing, KivVec3& origin,
                                 KivMatrix3& frame, KivVec3& growthVector) const
{
    // Cleared before the early return, so a caller gets no stale velocity when no spot is found.
    // Origin and frame are left untouched in that case.
    growthVector = {};
    // Exactly: a child beyond the grown tip stays where its own placement put it.
    const float grown = position * GetGrowthFraction();
    const std::optional<SPathSpot> spot =
        m_vLods.empty() ? std::nullopt
                        : LocateOnPath(m_vLods.front().GetTrunk().m_vFullPath, grown, 0.0f);
    if (!spot)
    {
        return position;
    }

    origin = spot->GetPosition();
    growthVector = LerpVec3(spot->m_pLower->m_vGrowthVector, spot->m_pUpper->m_vGrowthVector,
                            spot->m_fFraction);
    // Rolled before it is squared, unlike a child's frame on a still branch.
    KivMatrix3 rolled =
        LerpFrame(spot->m_pLower->m_mFrame, spot->m_pUpper->m_mFrame, spot->m_fFraction);
    // The roll counts whole turns, so 0.25 stands for 90 degrees.
    rolled.RotateZ(LimitTurn(roll * 360.0f));
    rolled.Orthonormalize();
    // Smoothing runs from the parent's frame at 0 to the child's own frame at 1. A blend of two
    // frames no longer has square axes of unit length, hence the second Orthonormalize.
    frame = LerpFrame(rolled, frame, smoothing);
    frame.Orthonormalize();
    return grown;
}

float CSpineNode::GetGrowthFraction() const
{
    // Without growth or levels the branch counts as fully grown, which leaves a child's position
    // unscaled. A trunk of zero length is treated alike and avoids the division.
    if (!IsGrowing() || m_vLods.empty())
    {
        return 1.0f;
    }
    const SSpinePart& trunk = m_vLods.front().GetTrunk();
    return trunk.m_fLength > 0.0f ? trunk.m_fGrownLength / trunk.m_fLength : 1.0f;
}

int CSpineNode::GetAttachmentOffset(float position) const
{
    if (!IsGrowing() || m_vLods.empty())
    {
        return 0;
    }
    const float distance =
        m_vLods.front().GetTrunk().m_fLength * Value(GrowthSpeedScale).GetCurveValue(position);
    const float rate = GetGrowthRate(*this);
    // The result is a frame on the timeline, counted from this node's own start, not a distance. A
    // length of 10 with a curve value of 0.5 and a rate of 0.25 comes 20 frames after the start.
    // With a rate of 0 the place is not reached at all.
    return rate != 0.0f ? AddFrames(m_iGrowthStart, distance / rate) : c_iNeverGrows;
}

SGrowthRange CSpineNode::ComputeGrowthRange(const CGenerator& generator) const
{
    CTreeModel::Generators parents;
    generator.GetModel()->GetLinkSources(&generator, parents);
    if (parents.empty())
    {
        return {};
    }

    // Builds on the range stored in the parent generator, which therefore has to be worked out
    // first. With several parents the first one alone is used.
    const SGrowthRange& parentRange = parents.front()->GetGrowthRange();
    const auto parentStart = static_cast<float>(parentRange.m_iStart);
    const auto parentFrames = static_cast<float>(parentRange.m_iEnd - parentRange.m_iStart);

    // The start is cut to a whole frame after it is added, so that an early one rounds earlier.
    const auto startAt = [&](float share)
    { return AddFrames(0, parentStart + share * parentFrames); };
    const float baseRate = generator.GetModel()->GetTimelineData().m_fBranchRate;
    const CSplineProperty& startShare = *generator.GetCurveProperty(GrowthStartPercent);
    const CSplineProperty& length = *generator.GetCurveProperty(SpineLength);
    const CSplineProperty& speed = *generator.GetCurveProperty(GrowthSpeedScale);

    // Looks for the extremes by sampling the curves at 1000 places, both ends included. A peak
    // narrower than a step can slip through.
    constexpr int c_iSteps = 999;
    // The highest int lets the first sample set the start, whatever it is.
    SGrowthRange range{.m_iStart = std::numeric_limits<int>::max()};
    for (int i = 0; i <= c_iSteps; ++i)
    {
        const float x = static_cast<float>(i) / c_iSteps;
        const int earliest = startAt(GetExtreme(startShare, x, -1.0f));
        const int latest = startAt(GetExtreme(startShare, x, 1.0f));
        const float rate = baseRate * GetExtreme(speed, x, 1.0f);
        range.m_iStart = std::min(range.m_iStart, earliest);
        // With a latest start of 20, a length of 10 and a rate of 0.5 the end is frame 40. Without
        // a positive rate no growing time is added and the latest start itself counts.
        range.m_iEnd =
            std::max(range.m_iEnd,
                     rate > 0.0f ? AddFrames(latest, GetExtreme(length, x, 1.0f) / rate) : latest);
    }
    return range;
}

void CSpineNode::ResetGrowthProperties(CGenerator& generator) const
{
    const auto curve = [&](int slot) -> CSplineProperty&
    { return *generator.GetCurveProperty(slot); };
    for (const int slot :
         {ForkChance, SpineAlignment, BranchDisplacementJaggedness, SegmentsOptimization})
    {
        // Value and variance both have to go, as variance alone could still bring the effect back.
        // ApplyGrowthCut cuts the trunk only, so a growing branch depends on ForkChance being zero
        // here.
        curve(slot).SetValue(0.0f);
        curve(slot).SetVariance(0.0f);
    }

    curve(LodBranchVolumeThreshold).SetValue(1.0f);
    curve(LodBranchVolumeThreshold).SetVariance(0.0f);
    curve(LodOptimization).SetValue(0.0f);
    curve(LodOptimization).SetProfileSpline(KivCurvePreset::Min);
    curve(SegmentsLength).SetParentSpline(KivCurvePreset::Max);
    for (const int slot : {LodBranchVolumeThreshold, SegmentsRadial, BaseVTile})
    {
        curve(slot).SetProfileSpline(KivCurvePreset::Max);
    }

    generator.GetProperty(BranchRadiusStyle)->SetInt(static_cast<int>(ESizeStyle::Relative));
    generator.GetProperty(WeldStyle)->SetInt(static_cast<int>(EWeldStyle::GrowthFriendly));
}
