// Sampling a branch's skeleton into the paths of its levels of detail.

#include "branch/PathSamples.h"
#include "branch/SpineNode.h"
#include "nodes/DegradationSettings.h"

using enum SSpineSlot::E;

namespace
{

// At a setting of 1 and a scale of 1, one segment covers 25 units of length.
constexpr float c_fSegmentsPerUnitLength = 0.04f;
// As a share of the weld zone: samples this close behind its end may be cleared away.
constexpr float c_fWeldMargin = 0.15f;

void InterpolatePath(std::span<const SGrownPoint> spine, std::span<const float> samples,
                     std::vector<SSpinePoint>& path)
{
    // Both the samples and the spine must have at least one point. The first path point is the
    // spine's first, whatever the first sample says, with its length and percent left at zero.
    path.assign(samples.size(), {});
    static_cast<SGrownPoint&>(path.front()) = spine.front();

    const int last = static_cast<int>(spine.size()) - 1;
    for (size_t i = 1; i < path.size(); ++i)
    {
        // A sample is a fraction of the spine's points, not of its length. With 9 points, 0.5
        // means the point at index 4, however the points are spaced.
        const float along = samples[i] * static_cast<float>(last);
        const int index = Clamp(SaturateToInt(along), 0, last);
        SSpinePoint& point = path[i];
        // At the last point both neighbours are the same one, so nothing past the end is read.
        point.Interpolate(spine[index], spine[std::min(index + 1, last)],
                          along - static_cast<float>(index));
        // Length is summed along the straight segments of the path, so each point needs the one
        // before it finished.
        point.m_fCumulativeLength =
            path[i - 1].m_fCumulativeLength + Distance(point.m_vPosition, path[i - 1].m_vPosition);
    }
}

/// The path cuts the spine's corners, so the frames have to be turned to follow it.
void TurnFramesAlongPath(std::vector<SSpinePoint>& path)
{
    const size_t last = path.size() - 1;
    for (size_t i = 0; i <= last; ++i)
    {
        // The chord runs from the point before to the point after, and at the two ends from or to
        // the point itself. Only frames change in this loop, so the positions read here stay
        // valid.
        const KivVec3 chord =
            path[std::min(i + 1, last)].m_vPosition - path[i > 0 ? i - 1 : 0].m_vPosition;
        KivMatrix3& frame = path[i].m_mFrame;
        frame = frame * RotationBetween(frame[AXIS_OUT], chord.Normalized());
    }
}

/// Builds the paths of one level.
class CPathBuilder
{
public:
    /// `bounds`, which may be null, grows by every point.
    CPathBuilder(const CSpineNode& node, SSpineLod& lod, KivBox* bounds)
        : m_cNode(node), m_sSkeleton(node.GetSkeleton()), m_sLod(lod), m_pBounds(bounds)
    {
    }

    /// False when a fork is too short to have a segment.
    bool Build(float levelFraction)
    {
        // Each thread builds very many paths, all of about the same size.
        thread_local std::vector<float> spread;
        thread_local CPathSamples samples;
        // One spread serves all parts of the level. Each part starts over from it, because the
        // steps in `BuildPart` alter their samples.
        m_cNode.Value(SegmentsLength).GetCurveSamples(CountSegments(levelFraction), spread);

        m_sLod.m_vParts.resize(m_sSkeleton.m_bBifurcated ? PART_COUNT : 1);
        for (size_t part = 0; part < m_sLod.m_vParts.size(); ++part)
        {
            samples.Reset(spread);
            BuildPart(static_cast<ESpinePart>(part), samples);
        }
        // The direction is measured last, as it needs both sides already split from the trunk.
        return !m_sLod.IsForked() || MeasureForkDirection();
    }

private:
    // The count is the branch's own setting times the curves for this level. By length, a setting
    // of 5 on a branch 100 long at scale 1 gives 20 segments, and a level curve of 0.5 halves that
    // to 10.
    int CountSegments(float levelFraction) const
    {
        float multiplier = m_cNode.Value(LodSegmentMultiplier).GetCurveValue(levelFraction) *
                           m_cNode.Value(SegmentsMultiplier).GetFloat();
        if (const SDegradationSettings& settings = m_cNode.GetModelSettings();
            settings.IsInteracting())
        {
            multiplier *= settings.m_fInteractiveSegmentsScalar;
        }

        const SNodePropertyValue segments = m_cNode.Value(SegmentsLength);
        auto count = static_cast<float>(segments.GetIntWithEdit());
        if (!HasAbsoluteLengthSegments(m_cNode.GetChoice<ESegmentStyle>(SegmentsStyle)))
        {
            // On a growing branch the stretch inside the parent earns no segments.
            const float length = m_sSkeleton.m_fFullLength -
                                 (m_cNode.IsGrowing() ? m_cNode.GetLengthInsideParent() : 0.0f);
            count = segments.GetFloat() * SafeRatio(length, m_cNode.GetScale()) *
                    c_fSegmentsPerUnitLength;
        }
        count = count * m_cNode.Value(LodLengthSegments).GetCurveValue(levelFraction) * multiplier;
        // A forked branch gets two segments or more, and the upper limit holds whatever the
        // multipliers are.
        return Clamp(SaturateToInt(count), m_sSkeleton.m_bBifurcated ? 2 : 1, c_iMaxSegmentCount);
    }

    // Every part, the sides included, is sampled and measured from the base of the node, and only
    // split at the end. The order matters: the fork needs the weld count, the fronds need the
    // fork's sample, and the path needs the finished samples.
    void BuildPart(ESpinePart which, CPathSamples& samples)
    {
        const SGrownSpine& spine = m_sSkeleton.m_aSpines[which];
        SSpinePart& part = m_sLod.m_vParts[which];

        SampleWeldZone(samples);
        if (m_sLod.IsForked())
        {
            SampleFork(samples);
        }
        part.m_bBroken = spine.m_bBroken;
        if (spine.m_bBroken)
        {
            samples.BreakAt(spine.m_fBreakT);
        }
        // A cut that falls before the break removes the broken end, so the part no longer counts
        // as broken. With a break at 0.8 and a cut at 0.6 the path ends whole at 0.6. With a break
        // at 0.5 the same cut changes nothing on an unforked branch.
        if (spine.m_fCutT != c_fNoFraction && samples.EndAt(spine.m_fCutT) &&
            spine.m_fBreakT > spine.m_fCutT)
        {
            part.m_bBroken = false;
        }
        const float frondShare = SampleFronds(samples);

        InterpolatePath(spine.m_vPoints, samples.GetValues(), part.m_vPath);
        MeasurePath(part);
        TurnFramesAlongPath(part.m_vPath);
        // Has to come before the split, because it looks up lengths by indices that count from the
        // base.
        SetFrondRange(which, samples, frondShare);
        if (m_sLod.IsForked())
        {
            SplitAtFork(which, samples.GetFork());
        }
        // Taken after the split, so that a side counts from the fork, and before `BuildSpinePaths`
        // applies the growth cut.
        part.m_fGrownLength = part.m_fLength;
    }

    void SampleWeldZone(CPathSamples& samples)
    {
        // Stands for no weld zone. `SampleFork` reads this count to know which samples to leave
        // alone.
        m_sLod.m_iWeldSamples = 1;
        const int segments =
            std::min(m_cNode.Value(SegmentsWeld).GetIntWithEdit(), c_iMaxSegmentCount);
        if (!m_sSkeleton.m_bWeldZone || segments <= 0 || m_sSkeleton.m_fWeldLength <= 0.0f)
        {
            return;
        }

        const float end = std::min(GetWeldShare(), 1.0f);
        const float margin = c_fWeldMargin * GetWeldShare();
        if (m_cNode.GetChoice<EWeldStyle>(WeldStyle) == EWeldStyle::Classic)
        {
            m_sLod.m_iWeldSamples = samples.AddClassicWeldZone(end, margin, segments);
            return;
        }

        // A growing branch records the count but keeps its samples where they are.
        m_sLod.m_iWeldSamples = segments;
        if (!m_cNode.IsGrowing())
        {
            samples.AddFixedWeldZone(end, margin, segments);
        }
    }

    /// Of the spine's length.
    float GetWeldShare() const
    {
        // On a spine without length the weld zone counts as all of it, which avoids a division by
        // zero.
        return m_sSkeleton.m_fFullLength > 0.0f
                   ? m_sSkeleton.m_fWeldLength / m_sSkeleton.m_fFullLength
                   : 1.0f;
    }

    void SampleFork(CPathSamples& samples)
    {
        const float spot = static_cast<float>(m_sSkeleton.m_iForkIndex) /
                           static_cast<float>(m_sSkeleton.m_aSpines[PART_TRUNK].m_vPoints.size());
        m_sLod.m_fForkRadius =
            std::max(m_cNode.GetRadius() * m_cNode.Value(BranchRadius).GetCurveValue(spot), 0.0f);

        // The narrower the fork, the further its two sides have to go to get clear of each other.
        const float opening = std::abs(
            std::sin(c_fPi * std::min(m_sSkeleton.m_fForkAngleA, m_sSkeleton.m_fForkAngleB)));
        // With the narrower angle at 0.5 the opening is 1, and the gap is `ForkDistance`
        // diameters. At an angle of 0 it is one diameter more.
        const float diameters = m_cNode.Value(ForkDistance).GetFloat() + 1.0f - opening;
        // Turns diameters into a share of the spine. One diameter at a fork radius of 2 on a spine
        // 40 long gives 0.1.
        const float gap =
            std::abs(diameters * SafeRatio(2.0f * m_sLod.m_fForkRadius, m_sSkeleton.m_fFullLength));
        // Samples of the weld zone are kept even where the fork comes close to them.
        samples.AddFork(spot, gap, m_sSkeleton.m_bWeldZone ? m_sLod.m_iWeldSamples : 1);
    }

    /// Returns the share of the spine that the fronds would take if it were whole.
    float SampleFronds(CPathSamples& samples) const
    {
        if (!m_cNode.Value(GeometryFrond).GetBool())
        {
            return 0.0f;
        }

        float start = m_cNode.Value(FrondStart).GetFloat();
        float end = m_cNode.Value(FrondEnd).GetFloat();
        bool onForksOnly = m_sLod.IsForked() && m_cNode.Value(ForkAdjustFrondStart).GetBool();

        // A mesh cannot be bent along a frond that divides.
        if (!onForksOnly && m_cNode.Value(MaterialsFrond).GetEnum() != c_iNoAsset &&
            m_sSkeleton.m_fForkT >= start)
        {
            onForksOnly = m_sLod.IsForked();
            start = 0.0f;
        }
        if (start < end && m_cNode.Value(GeometryBranch).GetBool() &&
            m_cNode.Value(WeldEnabled).GetBool())
        {
            // Fronds start no earlier than the end of the weld zone. This can leave them nothing,
            // which the next check catches.
            start = std::max(start, GetWeldShare());
        }
        if (start >= end)
        {
            return 0.0f;
        }

        // A start of 0 means right after the fork, where a sample already exists, so none has to
        // be added.
        const bool startsAfterFork = onForksOnly && start == 0.0f;
        if (onForksOnly)
        {
            // Start and end are now fractions of the stretch beyond the fork. With the fork at
            // 0.4, a start of 0.5 becomes 0.7, and an end of 1 stays 1.
            const float fork = samples.GetValues()[samples.GetFork()];
            start = startsAfterFork ? start : Lerp(fork, 1.0f, start);
            end = Lerp(fork, 1.0f, end);
        }

        if (m_cNode.IsGrowing())
        {
            samples.SnapFrondRange(start, end);
        }
        else
        {
            samples.AddFrondRange(start, end, startsAfterFork);
        }
        return end - start;
    }

    void MeasurePath(SSpinePart& part) const
    {
        part.m_fLength = part.m_vPath.back().m_fCumulativeLength;

        // What is left of a broken branch keeps the taper that it had.
        const float wholeLength = part.m_bBroken ? m_sSkeleton.m_fFullLength : part.m_fLength;
        // If 60 of 100 units are left of a broken branch, its tip stands at 0.6. Measured by its
        // own length it would be at 1, and curves read by percent would be squeezed into the
        // stump.
        for (SSpinePoint& point : part.m_vPath)
        {
            point.m_fCumulativePercent = SafeRatio(point.m_fCumulativeLength, wholeLength);
            if (m_pBounds)
            {
                m_pBounds->Extend(point.m_vPosition);
            }
        }
    }

    /// Goes by the path from the base of the node, but gives indices for the part once it is split.
    void SetFrondRange(ESpinePart which, const CPathSamples& samples, float frondShare) const
    {
        SSpinePart& part = m_sLod.m_vParts[which];
        part.m_iFrondStart = CPathSamples::c_iNoSample;
        part.m_iFrondEnd = CPathSamples::c_iNoSample;
        part.m_fFrondStartLength = part.m_fFrondLength = part.m_fFrondSpan = 0.0f;

        const bool isFork = which != PART_TRUNK;
        const bool endsAtFork = !isFork && m_sLod.IsForked();
        const int firstPoint = isFork ? samples.GetFork() : 0;
        const int lastPoint = endsAtFork ? samples.GetFork() : samples.GetCount() - 1;
        const int start = samples.GetFrondStart();
        const int end = samples.GetFrondEnd();
        const bool hasEnd = end != CPathSamples::c_iNoSample;
        // No fronds here: they have no start, they start at or past the end of the trunk, or they
        // end before this side begins.
        if (start == CPathSamples::c_iNoSample || (endsAtFork && start >= lastPoint) ||
            (hasEnd && end < firstPoint))
        {
            return;
        }

        const bool endsOnPart = hasEnd && end <= lastPoint;
        // With the fork at 3 and fronds from 2 to 7, the trunk gets 2 to 3. Each side gets 0 to 4,
        // as its own points start at the fork.
        part.m_iFrondStart = std::max(start - firstPoint, 0);
        part.m_iFrondEnd = (endsOnPart ? end : lastPoint) - firstPoint;
        part.m_fFrondStartLength = part.m_vPath[start].m_fCumulativeLength;
        // Fronds that run on past this part, or were broken off, report the length that they would
        // have if whole. With a share of 0.5 on a spine of 100 that is 50.
        part.m_fFrondLength = endsOnPart
                                  ? part.m_vPath[end].m_fCumulativeLength - part.m_fFrondStartLength
                                  : frondShare * m_sSkeleton.m_fFullLength;
        part.m_fFrondSpan = part.m_fFrondLength;
    }

    void SplitAtFork(ESpinePart which, int fork) const
    {
        SSpinePart& part = m_sLod.m_vParts[which];
        std::vector<SSpinePoint>& path = part.m_vPath;
        if (which == PART_TRUNK)
        {
            // The trunk keeps the fork's point, and each side begins with it too, so the parts
            // meet there.
            path.resize(fork + 1);
            part.m_fLength = path.back().m_fCumulativeLength;
            return;
        }

        path.erase(path.begin(), path.begin() + fork);
        if (path.size() > 1)
        {
            // Only the part's length is made to count from the fork. The lengths and percents of
            // its points still run from the base.
            part.m_fLength -= path[0].m_fCumulativeLength;
            // The frame at the fork was turned to a chord that began on the trunk. The next
            // point's frame follows the side.
            path[0].m_mFrame = path[1].m_mFrame;
        }
    }

    bool MeasureForkDirection()
    {
        const std::vector<SSpinePoint>& left = m_sLod.m_vParts[PART_LEFT].m_vPath;
        const std::vector<SSpinePoint>& right = m_sLod.m_vParts[PART_RIGHT].m_vPath;
        if (left.size() < 2 || right.size() < 2)
        {
            return false;
        }
        // The first segments are added at their full lengths, so the longer one pulls the
        // direction its way.
        m_sLod.m_vForkDirection = ((left[1].m_vPosition - left[0].m_vPosition) +
                                   (right[1].m_vPosition - right[0].m_vPosition))
                                      .Normalized();
        return true;
    }

    // The builder only holds references, so the node and the level must outlive it.
    const CSpineNode& m_cNode;
    const SSpineSkeleton& m_sSkeleton;
    SSpineLod& m_sLod;
    KivBox* m_pBounds;
};

} // namespace

void CSpineNode::BuildSpinePaths()
{
    m_cBounds = {};
    bool keepsForks = true;
    for (size_t level = 0; level < m_vLods.size(); ++level)
    {
        // The box is filled from the first level alone, and was emptied above so that nothing of
        // an earlier build remains.
        CPathBuilder builder(*this, m_vLods[level], level == 0 ? &m_cBounds : nullptr);
        // `Build` stands before `&&` so that it runs for every level, even after one has failed.
        keepsForks = builder.Build(GetLevelFraction(level, m_vLods.size())) && keepsForks;
    }

    for (SSpineLod& lod : m_vLods)
    {
        if (!keepsForks)
        {
            // One level with too short a fork costs all levels their sides, so that they agree on
            // having a fork. What stays is the trunk.
            lod.m_vParts.resize(1);
        }
        ApplyGrowthCut(lod);
    }
    // The wind comes last, because it reads the finished frames and percents and writes into the
    // points that are left.
    ComputePathWind();
}
