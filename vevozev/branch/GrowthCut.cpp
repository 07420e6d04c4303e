// Cutting the path of a branch back to what has grown by the timeline's frame.

#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"

using enum SSpineSlot::E;

namespace
{

float MeasureSlope(const KivBezierSpline& curve, float x)
{
    constexpr float c_fStep = 0.001f;
    // Takes the difference backwards, except close to 0, where it looks forward so as not to
    // sample the curve below its start. At 0.5 it compares the values at 0.499 and 0.5.
    return x > c_fStep ? (curve.Evaluate(x) - curve.Evaluate(x - c_fStep)) / c_fStep
                       : (curve.Evaluate(x + c_fStep) - curve.Evaluate(x)) / c_fStep;
}

void CutPath(SSpinePart& part)
{
    std::vector<SSpinePoint>& path = part.m_vPath;
    const float length = part.m_fGrownLength;
    // Leaving out the first and last points guarantees a point before the tip and a tip within the
    // path, even when no length matches. The path needs at least two points for this. With points
    // at 0, 2, 4 and 6 and a grown length of 3, the tip is the point at 4.
    const auto tip = std::ranges::lower_bound(path.begin() + 1, path.end() - 1, length, {},
                                              &SSpinePoint::m_fCumulativeLength);
    const SSpinePoint& before = *(tip - 1);
    // The goal refers to the copy in m_sGrowthTip, not to the path. The point in the path is
    // overwritten next, and the lines after that still need its old values.
    const SSpinePoint& goal = part.m_sGrowthTip = *tip;

    // In the example above this is (3 - 2) / (4 - 2) = 0.5, so the tip moves to a length of 3 and
    // the point at 6 is erased.
    const float share = SafeRatio(length - before.m_fCumulativeLength,
                                  goal.m_fCumulativeLength - before.m_fCumulativeLength);
    tip->Interpolate(before, goal, share);
    tip->m_fCumulativeLength = Lerp(before.m_fCumulativeLength, goal.m_fCumulativeLength, share);
    tip->m_fCumulativePercent = Lerp(before.m_fCumulativePercent, goal.m_fCumulativePercent, share);
    // On the cut tip this field holds how far the tip has come through its segment, 0.5 in the
    // example, and not a thickness.
    tip->m_fRadius = share;
    path.erase(tip + 1, path.end());
}

void CutFrondRange(SSpinePart& part)
{
    // A negative start marks a part without a frond range, and there is nothing to clamp.
    if (part.m_iFrondStart < 0)
    {
        return;
    }

    const int last = static_cast<int>(part.m_vPath.size()) - 1;
    // Both ends are held to the last point left by the cut, so CutPath has to run first. A range
    // from 5 to 9 on a path that now ends at point 3 becomes 3 to 3 with a length of 0, for which
    // BuildFrondsAtLevel builds no fronds.
    part.m_iFrondStart = std::min(part.m_iFrondStart, last);
    part.m_iFrondEnd = std::min(part.m_iFrondEnd, last);
    part.m_fFrondStartLength = part.m_vPath[part.m_iFrondStart].m_fCumulativeLength;
    part.m_fFrondLength =
        part.m_vPath[part.m_iFrondEnd].m_fCumulativeLength - part.m_fFrondStartLength;
    part.m_fFrondSpan = part.m_fFrondLength;
}

struct SStretch
{
    float m_fSpeedScale = 0.0f;
    float m_fSlope = 0.0f;
    float m_fRate = 0.0f;
};

/// The branch stretches evenly, so a point moves the faster the further out it is.
void SetGrowthVectors(SSpinePart& part, const KivVec3& baseVelocity, const SStretch& stretch)
{
    std::vector<SSpinePoint>& path = part.m_vPath;
    for (size_t i = 0; i < path.size(); ++i)
    {
        // The first point moves with the base alone, as it has no segment before it to give a
        // direction.
        path[i].m_vGrowthVector = baseVelocity;
        if (i > 0)
        {
            const KivVec3 direction = (path[i].m_vPosition - path[i - 1].m_vPosition).Normalized();
            // Halfway along the grown length, with a speed scale of 2, a slope of 1 and a rate of
            // 0.1, the speed is 2 * 0.5 * 1 * 0.1 = 0.1 in a frame.
            const float speed = stretch.m_fSpeedScale *
                                SafeRatio(path[i].m_fCumulativeLength, part.m_fGrownLength) *
                                stretch.m_fSlope * stretch.m_fRate;
            path[i].m_vGrowthVector += direction * Clamp(speed, -c_fMaxSpineSize, c_fMaxSpineSize);
        }
        // GetGrowthValue reads the vectors of the full path, so they are copied there by index.
        // The full path must be at least as long as the cut one, which holds because it is copied
        // before the cut.
        part.m_vFullPath[i].m_vGrowthVector = path[i].m_vGrowthVector;
    }
}

} // namespace

bool CSpineNode::GrowsInStepWithParent() const
{
    // Generators at level 1 or below use their own timing even if this setting is chosen.
    return GetChoice<EGrowthSync>(GrowthSyncWith) == EGrowthSync::ParentStartAndEnd &&
           GetParentNode() && GetGenerator()->GetLevel() > 1;
}

float CSpineNode::ComputeGrownShare(float distance, float length) const
{
    // The comparison also covers a length of 0: a distance of 0 or more then counts as fully grown
    // and nothing is divided.
    return Value(GrowthSpeedScale)
        .GetCurveValue(distance < length ? Clamp01(distance / length) : 1.0f);
}

float CSpineNode::ComputeGrownFraction(float length) const
{
    if (GrowsInStepWithParent())
    {
        // In step with the parent, the node takes over its fraction and ignores its own start size
        // and frames.
        return Clamp01(GetParentNode()->GetGrowthFraction());
    }
    const float startSize = Value(GrowthStartSize).GetFloat();
    // A node whose start frame has not been passed stays at its start size, and one that starts at
    // full size has nothing left to grow.
    const bool hasGrown = m_sGrowth.m_uiFrames != 0 && startSize < 1.0f;
    if (!hasGrown)
    {
        return Clamp01(startSize);
    }
    // A rate of 0.1, a speed scale of 2 and 30 frames give a distance of 6.
    const float distance = GetModel()->GetTimelineData().m_fBranchRate *
                           Value(GrowthSpeedScale).GetFloat() *
                           static_cast<float>(m_sGrowth.m_uiFrames);
    // The curve's share fills what the start size leaves open: from 0.2, a share of 0.5 leads to
    // 0.6.
    return Clamp01(Lerp(startSize, 1.0f, ComputeGrownShare(distance, length)));
}

void CSpineNode::ApplyGrowthCut(SSpineLod& lod)
{
    // A growing branch never forks.
    SSpinePart& trunk = lod.GetTrunk();
    if (!IsGrowing())
    {
        // Leftovers of an earlier growth would otherwise still be found by GetGrowthValue, which
        // places children on this path.
        trunk.m_vFullPath.clear();
        return;
    }

    // Must be copied before CutPath shortens the path, since children are located on the whole of
    // it.
    trunk.m_vFullPath = trunk.m_vPath;
    const float rate = GetModel()->GetTimelineData().m_fBranchRate;
    // Written as a negation so that a rate that is not a number is turned away along with negative
    // ones. The trunk then stays uncut.
    if (!(rate >= 0.0f))
    {
        return;
    }

    const float grown = ComputeGrownFraction(trunk.m_fLength);
    SStretch stretch;
    // Once fully grown, the stretch keeps its zeros and the points move with the base vector
    // alone.
    if (grown < 1.0f)
    {
        trunk.m_fGrownLength = grown * trunk.m_fLength;
        CutPath(trunk);
        CutFrondRange(trunk);
        m_sGrowth.m_fSlope =
            MeasureSlope(*GetGenerator()->GetNodeCurves()[GrowthSpeedScale], grown);
        stretch = {Value(GrowthSpeedScale).GetFloat(), m_sGrowth.m_fSlope, rate};
    }
    SetGrowthVectors(trunk, m_sGrowth.m_vVector, stretch);

    // A shoot has no girth until it has grown out of its weld.
    m_sGrowth.m_fScalar = Value(GrowthRadius).GetCurveValue(grown);
    const float weldLength = m_sSkeleton.m_fWeldLength;
    if (m_sSkeleton.m_bWeldZone && 2.0f * weldLength > trunk.m_fGrownLength)
    {
        // The girth is zero up to one weld length and reaches its full value at two, where the
        // condition above stops applying, so there is no jump. With a weld length of 1 and a grown
        // length of 1.25 the factor is the root of 0.25, which is 0.5.
        m_sGrowth.m_fScalar *= std::sqrt(Clamp01((trunk.m_fGrownLength - weldLength) / weldLength));
    }
}
