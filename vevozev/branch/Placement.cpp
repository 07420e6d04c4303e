// The first stage of computing a branch: where it stands, and the sizes that it grows to.

#include "branch/SpineNode.h"
#include "model/TreeModel.h"

using enum SSpineSlot::E;

// Decides where a branch stands and how large it may become. The node is first placed on its
// parent, and a failure there clears the spines and ends the work. Otherwise the lengths are
// zeroed and one of three ways is taken: clearing a branch that has yet to sprout, building the
// path from a drawn stroke, or growing the spines. The remaining methods supply sizes and angles
// from the property values, the parent and the attachment radii. Some also read the skeleton, so
// its full length must be known before the weld length, and its length before the start angle of a
// growing branch.
void CSpineNode::ComputePlacement()
{
    m_bHasSkin = false;
    // The weld data is made on first need and not removed here, so later calls hand the same
    // object to the placement even after the weld is switched off.
    if (!m_sWeldData && Value(WeldEnabled).GetBool())
    {
        m_sWeldData.emplace();
    }
    if (!ComputePlacementOnParent(m_sWeldData ? &*m_sWeldData : nullptr))
    {
        ClearSpines();
        return;
    }

    m_sSkeleton.m_fFullLength = 0.0f;
    m_sSkeleton.m_fLength = 0.0f;
    m_fTotalLength = 0.0f;

    // A start size above zero lets the branch be built before its first frame. The comparison goes
    // through std::cmp_less because the frame is unsigned: a plain comparison could turn a
    // negative start into a huge number and hold the branch back.
    const bool isYetToSprout =
        IsGrowing() &&
        std::cmp_less(GetModel()->GetTimelineData().m_uiGrowthFrame, m_iGrowthStart) &&
        Value(GrowthStartSize).GetFloat() <= 0.0f;
    if (isYetToSprout)
    {
        ClearSpines();
    }
    else if (HasStroke())
    {
        BuildHandDrawnPath();
    }
    else
    {
        GrowSpines();
    }
}

// Leaves no levels, empty bounds and no valid position. The picking methods test for the missing
// levels and then return nothing.
void CSpineNode::ClearSpines()
{
    m_sSkeleton.Reset();
    m_sSkeleton.m_fFullLength = 0.0f;
    m_vLods.clear();
    m_cBounds = {};
    SetBoundingBox(m_cBounds);
    m_bValidPosition = false;
}

float CSpineNode::GetLengthInsideParent() const
{
    // A negative attachment radius counts as nothing to measure from, and gives a length of zero
    // instead of a negative one.
    return m_fAttachmentRadius2 < 0.0f ? 0.0f : m_fAttachmentRadius2 / c_fAttachmentShare;
}

float CSpineNode::ComputeSpineLength() const
{
    const float absolute = std::abs(Value(SpineLength).GetFloat());
    const CNode* const parent = GetParentNode();
    if (!parent || GetChoice<ESizeStyle>(SpineLengthStyle) != ESizeStyle::Relative)
    {
        return std::min(absolute, c_fMaxSpineSize);
    }

    const float share = std::abs(Value(SpineLengthPercent).GetFloat());
    // The parent's scale is divided out of its length. With a share of 0.5, a parent length of 20
    // and a parent scale of 2, the result is 5; with the limit switched on and an absolute length
    // of 3, it becomes 3.
    const float length = SafeRatio(std::max(share * parent->GetLength(), 0.0f), parent->GetScale());
    return std::min(Value(SpineLimitLength).GetBool() ? std::min(length, absolute) : length,
                    c_fMaxSpineSize);
}

void CSpineNode::ComputeSpineRadius()
{
    const float value = Value(BranchRadius).GetFloat();
    const bool isRelative = m_fAttachmentRadius >= 0.0f &&
                            GetChoice<ESizeStyle>(BranchRadiusStyle) != ESizeStyle::Absolute;
    const bool isClamped = Value(BranchClampRadius).GetBool();

    // One rule serves both radii, each with its own attachment radius as the room. Whether the
    // value is relative is decided once, by the first attachment radius.
    const auto radiusWithin = [&](float room)
    {
        // The parent's radius has the inherited scale in it already.
        const float radius =
            isRelative ? (GetBaseScale() + GetSizeEdit()) * (room * value) : GetScale() * value;
        // The room is an upper limit only when clamping is on and the room is not negative;
        // otherwise the general maximum applies. The lower bound is negative, so a negative radius
        // passes through.
        return Clamp(radius, -c_fMaxSpineSize, isClamped && room >= 0.0f ? room : c_fMaxSpineSize);
    };
    m_sSkeleton.m_fPlacedRadius = radiusWithin(m_fAttachmentRadius);
    m_sSkeleton.m_fBaseRadius = radiusWithin(m_fAttachmentRadius2);
}

void CSpineNode::ComputeWeldLength()
{
    m_sSkeleton.m_fWeldLength = 0.0f;
    m_sSkeleton.m_bWeldZone = Value(WeldEnabled).GetBool() && Value(GeometryBranch).GetBool() &&
                              GetModelSettings().AllowsWelding();
    if (!m_sSkeleton.m_bWeldZone)
    {
        return;
    }

    float length = 0.0f;
    if (GetChoice<EWeldStyle>(WeldStyle) == EWeldStyle::Classic)
    {
        length = Value(WeldDistance).GetFloat() * GetScale() + GetLengthInsideParent();
        // With a distance of 2, a scale of 1.5 and 1 inside the parent, the weld needs 4. A branch
        // with a full length of 3 gets no weld zone, though the length is still stored below.
        m_sSkeleton.m_bWeldZone = m_sSkeleton.m_fFullLength >= length;
    }
    else
    {
        // A branch that leaves at a slant takes longer to get clear of its parent.
        const float slant = 2.0f * std::abs(Value(SpineStartAngle).GetFloat() - 0.5f);
        // A start angle of 0.5 has no slant and a factor of 1, while 0 and 1 give the full factor
        // of 2.5. At 0.25 the slant is 0.5 and the factor 1.375, so a ratio of 1 on a radius of 2
        // yields 5.5.
        length = Value(WeldRatio).GetFloat() * m_fAttachmentRadius2 * 2.0f *
                 (1.0f + 1.5f * Square(slant));
    }
    m_sSkeleton.m_fWeldLength = Clamp(length, -c_fMaxSpineSize, c_fMaxSpineSize);
}

float CSpineNode::ComputeStartAngle() const
{
    const float grownAngle = Value(SpineStartAngle).GetFloat() * 180.0f;
    if (!IsGrowing())
    {
        return grownAngle;
    }

    // Stays zero for a branch that has no grown frames of its own and does not follow its parent,
    // which puts it at the start of the curve.
    float grown = 0.0f;
    if (GrowsInStepWithParent())
    {
        grown = GetParentNode()->GetGrowthFraction();
    }
    else if (m_sGrowth.m_uiFrames != 0)
    {
        const float distance =
            GetModel()->GetTimelineData().m_fBranchRate *
            (Value(GrowthSpeedScale).GetFloat() * static_cast<float>(m_sGrowth.m_uiFrames));
        grown = Clamp01(ComputeGrownShare(distance, m_sSkeleton.m_fLength));
    }

    const SNodePropertyValue scalar = Value(GrowthStartAngle);
    // The scalar sets the angle at the start and its curve sets how fast the final angle is
    // approached. For a start angle of 0.25 the final angle is 45 degrees, and a scalar of 0.5
    // begins at 22.5 before LimitTurn.
    return Lerp(LimitTurn(scalar.GetFloat() * grownAngle), grownAngle, scalar.GetCurveValue(grown));
}
