// Growing the skeleton of a branch from its properties.

#include "branch/Breaks.h"
#include "branch/SpineNode.h"
#include "branch/SpineWalker.h"

using enum SSpineSlot::E;

namespace
{

// In a weld zone the fork keeps at least this many weld lengths from the start of the spine.
constexpr float c_fForkClearanceInWeldLengths = 1.25f;
// When both forks are stopped, the shorter one must be at least this many radii long, or the fork
// is given up.
constexpr float c_fShortestForkInRadii = 6.0f;

/// An up axis this close to the sky is left as it is.
constexpr float c_fSkywardDegrees = 0.001f;

/// Leans a frame on the parent over to the direction in which the branch sets out.
KivMatrix3 LeanFrame(KivMatrix3 frame, float startAngle)
{
    frame.RotateX(-startAngle);
    frame.RotateZ(180.0f);
    return frame;
}

// Alignment pulls the leaned frame towards the sky, and the roll comes last so that it turns about
// the final up axis. A roll of 0.5 with a curve value of 1 at the start turns it by 90 degrees.
KivMatrix3 MakeStartFrame(const CSpineNode& node, float startAngle)
{
    KivMatrix3 frame = LeanFrame(node.GetFrame(), startAngle);
    const float alignment = node.Value(SpineAlignment).GetFloat();
    if (alignment != 0.0f && AngleBetween(frame[AXIS_UP], c_vecUnitZ) > c_fSkywardDegrees)
    {
        AlignUpAxis(frame, c_vecUnitZ, alignment);
    }

    const SNodePropertyValue roll = node.Value(SpineRoll);
    frame.RotateZ(roll.GetFloat() * 180.0f * roll.GetCurveValue(0.0f));
    return frame;
}

/// Fills a skeleton, whose sizes are known, with a trunk and perhaps two forks.
class CSkeletonGrower
{
public:
    CSkeletonGrower(const CSpineNode& node, SSpineSkeleton& skeleton, const KivMatrix3& startFrame,
                    const KivMatrix3& forceFrame)
        : m_cNode(node), m_sSkeleton(skeleton), m_cWalker(node, startFrame, forceFrame),
          m_cForkRandom(node.GetSeedValue(ForkSeed)), m_iPointCount(node.GetSpinePointCount()),
          m_fUnstoppedLength(skeleton.m_fFullLength)
    {
    }

    /// False when obstacles leave nothing of the branch.
    bool Grow()
    {
        // The fork is chosen first because the trunk has to record its frame on reaching the fork
        // index. The forks then start from the finished trunk, and SettleFork comes after
        // ResolveBreaks, which is given the same skeleton.
        ChooseFork();
        if (!GrowSpine(PART_TRUNK) || (m_sSkeleton.m_bBifurcated && !GrowForks()) ||
            !m_cWalker.IsKept())
        {
            return false;
        }

        m_sSkeleton.m_bBifurcated = m_sSkeleton.m_bBifurcated && !IsForkStoppedShort();
        ResolveBreaks(m_cNode, m_aPrunes, m_cForkRandom, m_sSkeleton);
        SettleFork();
        return true;
    }

private:
    void ChooseFork()
    {
        // A growing branch never forks.
        m_sSkeleton.m_bBifurcated =
            m_cNode.DecideByChance(ForkBifurcated, ForkChance, m_cForkRandom) &&
            !m_cNode.IsGrowing();
        if (!m_sSkeleton.m_bBifurcated)
        {
            return;
        }

        // The four draws come from the stream that ResolveBreaks uses later, so changing their
        // number or order changes the tree that a seed gives.
        const float radiusVariance = m_cNode.Value(ForkRadiusScale).GetSecondaryValue();
        const float angleVariance = m_cNode.Value(ForkAngle).GetSecondaryValue();
        m_sSkeleton.m_fLeftRadiusScale = radiusVariance * m_cForkRandom.SignedUnit();
        m_sSkeleton.m_fRightRadiusScale = radiusVariance * m_cForkRandom.SignedUnit();
        m_fLeftAngleOffset = angleVariance * m_cForkRandom.SignedUnit();
        m_fRightAngleOffset = angleVariance * m_cForkRandom.SignedUnit();

        float spot = m_cNode.Value(ForkSpot).GetFloat();
        // With a weld length of 2 the clearance is 2.5; on a length of 10, a spot of 0.1 is then
        // moved up to 0.25.
        const float clearance = m_sSkeleton.m_fWeldLength * c_fForkClearanceInWeldLengths;
        if (m_sSkeleton.m_bWeldZone && clearance > m_fUnstoppedLength * spot)
        {
            spot = clearance / m_fUnstoppedLength;
        }
        m_sSkeleton.m_fForkT = spot;
        const int index = SaturateToInt(spot * static_cast<float>(m_iPointCount));
        // At least two trunk points come before the fork, unless the spine is too short for that:
        // the upper bound is applied last and wins. m_fForkT keeps the spot as it was before
        // rounding.
        m_sSkeleton.m_iForkIndex = std::min(std::max(index, 2), m_iPointCount - 1);
    }

    bool GrowForks()
    {
        BeginFork(PART_LEFT, GetForkDegrees(ForkLeftAngle, m_fLeftAngleOffset));
        if (!GrowSpine(PART_LEFT))
        {
            return false;
        }
        // The minus sign opens the right fork to the other side of the trunk.
        BeginFork(PART_RIGHT, -GetForkDegrees(ForkRightAngle, m_fRightAngleOffset));
        return GrowSpine(PART_RIGHT);
    }

    float GetForkDegrees(int sideSlot, float offset) const
    {
        // Half of the shared angle goes to each side. A side angle of 0.1 and a shared one of 0.2
        // make 0.2 half turns, or 36 degrees; the clamp keeps a fork between straight on and 90
        // degrees.
        const float halfTurns = m_cNode.Value(sideSlot).GetFloat() +
                                m_cNode.Value(ForkAngle).GetFloat() * 0.5f + offset;
        return Clamp(halfTurns, 0.0f, 0.5f) * 180.0f;
    }

    void BeginFork(ESpinePart part, float degrees)
    {
        const std::vector<SGrownPoint>& trunk = m_sSkeleton.m_aSpines[PART_TRUNK].m_vPoints;
        std::vector<SGrownPoint>& fork = m_sSkeleton.m_aSpines[part].m_vPoints;
        fork.reserve(m_iPointCount);
        // The fork shares the trunk's points before the fork index and grows its own from that
        // index on, so its indices match those of the trunk. The trunk must be complete by then.
        fork.assign(trunk.begin(), trunk.begin() + m_sSkeleton.m_iForkIndex);

        m_cWalker.BeginSpine(trunk[m_sSkeleton.m_iForkIndex]);
        m_cWalker.GetFrame().RotateX(degrees);
    }

    /// Walks on from the points that the spine has.
    bool GrowSpine(ESpinePart part)
    {
        std::vector<SGrownPoint>& points = m_sSkeleton.m_aSpines[part].m_vPoints;
        points.reserve(m_iPointCount);

        const auto lastIndex = static_cast<float>(m_iPointCount - 1);
        // Steps keep the length from before any stop, so the points of all three spines stay
        // evenly comparable by index.
        const float stepLength = m_fUnstoppedLength / lastIndex;
        const CRollAlongSpine roll(m_cNode);
        const SNodePropertyValue forkAngle = m_cNode.Value(ForkAngle);

        for (int index = static_cast<int>(points.size()); index < m_iPointCount; ++index)
        {
            const float t = static_cast<float>(index) / lastIndex;
            if (part != PART_TRUNK)
            {
                PullTowardsTrunk(forkAngle, index);
            }
            else if (index == m_sSkeleton.m_iForkIndex)
            {
                // Taken before the forces of this step, so that PullTowardsTrunk blends with the
                // direction in which the trunk arrives.
                m_matForkFrame = m_cWalker.GetFrame();
            }

            m_cWalker.ApplyForces(t);
            roll.Apply(m_cWalker.GetFrame(), t);
            // The tip is recorded before the disturbance and the advance, so what these two do
            // shows from the next point on.
            points.push_back(m_cWalker.GetTip());
            m_cWalker.Disturb(t);

            const SStepHits hits =
                m_cWalker.Advance(t, stepLength, static_cast<float>(index) * stepLength);
            if (hits.m_bDestroyed)
            {
                return false;
            }
            // The hit belongs to the step that leads to the next point; after the last point there
            // is none. A later hit replaces an earlier one.
            if (hits.m_bPruned && index + 1 < m_iPointCount)
            {
                m_aPrunes[part] = index + 1;
            }
            // A stop only marks where to cut. The walk goes on, so a spine that is not destroyed
            // has all its points, which BeginFork and SettleFork index into.
            if (hits.m_bStopped)
            {
                StopSpine(part, t);
            }
        }
        return true;
    }

    /// Where the curve of the fork's angle falls below 1, the fork bends back.
    void PullTowardsTrunk(const SNodePropertyValue& forkAngle, int index)
    {
        const int forkIndex = m_sSkeleton.m_iForkIndex;
        const float freedom = forkAngle.GetCurveValue(
            static_cast<float>(index - forkIndex) / static_cast<float>(m_iPointCount - forkIndex));
        // A curve value of 1 leaves the fork alone and 0 gives it the trunk's frame. Blending can
        // skew the axes, hence the orthonormalizing.
        if (freedom != 1.0f)
        {
            KivMatrix3& frame = m_cWalker.GetFrame();
            frame = LerpFrame(m_matForkFrame, frame, freedom);
            frame.Orthonormalize();
        }
    }

    void StopSpine(ESpinePart part, float t)
    {
        float& cut = m_sSkeleton.m_aSpines[part].m_fCutT;
        // Each stop shortens the length that the stops before it left.
        if (cut == c_fNoFraction)
        {
            cut = t;
            const float length = m_sSkeleton.m_fFullLength * t;
            m_sSkeleton.m_fFullLength = length;
            m_sSkeleton.m_fLength =
                part == PART_RIGHT ? std::min(m_sSkeleton.m_fLength, length) : length;
        }
    }

    bool IsForkStoppedShort() const
    {
        const auto& [trunk, left, right] = m_sSkeleton.m_aSpines;
        // A trunk that is cut before the fork has nothing for the fork to grow from.
        if (trunk.m_fCutT != c_fNoFraction && trunk.m_fCutT < m_sSkeleton.m_fForkT)
        {
            return true;
        }
        // One fork that runs on is enough to keep the pair.
        if (left.m_fCutT == c_fNoFraction || right.m_fCutT == c_fNoFraction)
        {
            return false;
        }
        // With the fork at 0.4, the shorter cut at 0.6 and a full length of 10, the fork is 2
        // long; a radius of 0.5 asks for 3, so it is given up.
        const float shorter =
            std::abs(std::min(left.m_fCutT, right.m_fCutT) - m_sSkeleton.m_fForkT);
        return c_fShortestForkInRadii * m_sSkeleton.m_fPlacedRadius >
               shorter * m_sSkeleton.m_fFullLength;
    }

    void SettleFork()
    {
        const int index = m_sSkeleton.m_iForkIndex;
        if (m_sSkeleton.m_bBifurcated)
        {
            // The forks carry on from here, so a cut in the trunk no longer applies. A fork at the
            // last point is dropped as well, since the step below reads the point after it.
            m_sSkeleton.m_aSpines[PART_TRUNK].m_fCutT = c_fNoFraction;
            m_sSkeleton.m_bBifurcated = index + 1 < m_iPointCount;
        }
        // A fork that was given up keeps its spot: frond meshes still go by it.
        if (!m_sSkeleton.m_bBifurcated)
        {
            return;
        }

        const auto firstStep = [&](ESpinePart part)
        {
            const std::vector<SGrownPoint>& points = m_sSkeleton.m_aSpines[part].m_vPoints;
            return (points[index + 1].m_vPosition - points[index].m_vPosition).Normalized();
        };
        const KivVec3 trunk = firstStep(PART_TRUNK);
        const KivVec3 left = firstStep(PART_LEFT);
        const KivVec3 right = firstStep(PART_RIGHT);
        // All three are cosines, as the steps have unit length: 60 degrees apart gives 0.5, and
        // beyond 90 degrees the value stays 0.
        m_sSkeleton.m_fForkCosine = std::max(Dot(right, left), 0.0f);
        m_sSkeleton.m_fForkAngleA = std::max(Dot(trunk, left), 0.0f);
        m_sSkeleton.m_fForkAngleB = std::max(Dot(trunk, right), 0.0f);
    }

    const CSpineNode& m_cNode;
    SSpineSkeleton& m_sSkeleton;
    CSpineWalker m_cWalker;
    CRandomStream m_cForkRandom;
    const int m_iPointCount;
    // Copied at construction, because StopSpine shortens the skeleton's own length while the walk
    // still needs the first one.
    const float m_fUnstoppedLength;

    float m_fLeftAngleOffset = 0.0f;
    float m_fRightAngleOffset = 0.0f;
    KivMatrix3 m_matForkFrame; ///< The trunk's, as it arrives at the fork.
    PruneIndices m_aPrunes{c_iNotPruned, c_iNotPruned, c_iNotPruned};
};

} // namespace

// Starts from an empty skeleton, so a pruned node ends up without spines. Lengths and weld must be
// settled before the grower is made, since it copies the full length and places the fork by the
// weld.
void CSpineNode::GrowSpines()
{
    m_sSkeleton.Reset();
    if (IsPruned())
    {
        return;
    }

    ComputeSpineRadius();
    const float length =
        Clamp(ComputeSpineLength() * GetScale(), -c_fMaxSpineSize, c_fMaxSpineSize);
    // A branch without length has no place for children or geometry, so what an earlier run built
    // is released too.
    if (length == 0.0f)
    {
        m_bValidPosition = false;
        ReleaseBranchGeometry();
        ReleaseFrondGeometry();
        return;
    }

    // The spine starts on the parent's axis.
    m_sSkeleton.m_fLength = length;
    m_sSkeleton.m_fFullLength = IsGrowing() ? length : length + GetLengthInsideParent();
    ComputeWeldLength();

    const float startAngle = ComputeStartAngle();
    const KivMatrix3 startFrame = MakeStartFrame(*this, startAngle);
    // A growing branch takes its forces in the frame of its path, leaned by the same angle;
    // otherwise both frames are one.
    const KivMatrix3 forceFrame = IsGrowing() ? LeanFrame(m_matPathFrame, startAngle) : startFrame;
    if (!CSkeletonGrower(*this, m_sSkeleton, startFrame, forceFrame).Grow())
    {
        ClearSpines();
    }
}
