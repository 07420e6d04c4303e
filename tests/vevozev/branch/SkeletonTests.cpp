/*
 * Grows branches and checks the skeleton beneath the bark: the points and frames of the trunk and
 * its two forks, along with lengths, radii, breaks and cuts. A test sets properties, adds forces
 * or mesh ceilings, then calls Grow, or Compute to refresh a node that it already holds. The plain
 * trunk is 20 long with a point at each unit, so a point's index is also its height while the
 * trunk stands straight. The later tests replace the grown spine with a drawn stroke, for which
 * the node must exist first, since the stroke starts from its origin and frame.
 */
#include "nodes/HandDrawnStroke.h"
#include "tests/support/TempFolder.h"
#include "xml/KivMasterXMLInterface.h"

#include "tests/vevozev/branch/SpineFixture.h"
#include <regex>

namespace
{

// Vector from one spine point to the next. The last valid index is two below the point count, 19
// for the usual 21 points, and a spine that came out too short throws here instead of being read
// past its end.
KivVec3 GetStep(const SGrownSpine& spine, size_t index)
{
    return spine.m_vPoints.at(index + 1).m_vPosition - spine.m_vPoints.at(index).m_vPosition;
}

const SGrownSpine& GetSpine(const CSpineNode& node, ESpinePart part = PART_TRUNK)
{
    return node.GetSkeleton().m_aSpines[part];
}

class Skeleton : public CSpineTest
{
protected:
    /// One point at each whole height.
    Skeleton() { Set(m_cTrunk, "Segments:Accuracy", 21); }

    // Members are initialised before the constructor's body runs, so the constructor above can
    // already set the accuracy on it.
    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST_F(Skeleton, ASideBranchIsSizedByItsParent)
{
    Set(m_cTrunk, "Generation:Size scalar", 2.0f);
    // The trunk doubles to a height of 40, so the branch half way up starts at height 20.
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Spine:Length style", static_cast<int>(ESizeStyle::Relative));
    Set(side, "Branch:Radius style", static_cast<int>(ESizeStyle::Relative));
    const CSpineNode& node = Grow(side);
    const SSpineSkeleton& skeleton = node.GetSkeleton();

    // Half way up, the trunk has a radius of 1, which the branch has to cross first.
    EXPECT_NEAR(node.GetLength(), 20.0f, 1e-4f);
    // The full length counts from the trunk's centre line: 20 of visible branch and 1 to get
    // through the trunk.
    EXPECT_NEAR(skeleton.m_fFullLength, 21.0f, 1e-2f);
    // The parent's radius of 1 allows a branch of 0.85 at this spot, and the relative radius of
    // 0.25 is a share of that.
    EXPECT_NEAR(node.GetRadius(), 0.25f * 0.85f, 1e-3f);
    EXPECT_NEAR(GetSpine(node).m_vPoints.back().m_vPosition.z, 20.0f, 1e-2f);
    EXPECT_TRUE(IsNear(GetSpine(node).m_vPoints.front().m_mFrame[AXIS_UP], c_vecUnitZ, 1e-3f));

    Set(side, "Spine:Limit length", true);
    Set(side, "Spine:Length", 3.0f);
    Set(side, "Branch:Radius", 5.0f);
    Compute();
    // With the limit on, the length of 3 counts as a real size, doubled to 6 by the size scalar.
    // The radius of 5 is held at the 0.85 that the parent allows.
    EXPECT_NEAR(node.GetLength(), 6.0f, 1e-4f);
    EXPECT_NEAR(node.GetRadius(), 0.85f, 1e-2f);

    // A parent without bark gives nothing to measure against, nor to be held within.
    Set(m_cTrunk, "Geometry Types:Branch", false);
    Compute();
    // Without bark on the parent, the radius is taken as an absolute size, 5 doubled by the size
    // scalar, and the limit of 0.85 no longer applies.
    EXPECT_NEAR(node.GetRadius(), 2.0f * 5.0f, 1e-4f);
}

TEST_F(Skeleton, WeldLengthFollowsTheStyle)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Branch:Welding:Enabled", true);
    const SSpineSkeleton& skeleton = Grow(side).GetSkeleton();
    // The trunk's radius half way up is 0.5, which the weld has to cross before its own 1.5
    // begins.
    EXPECT_NEAR(skeleton.m_fWeldLength, 1.5f + 0.5f, 1e-2f);

    Set(side, "Bifurcation:Chance", 1.0f);
    Set(side, "Bifurcation:Spot", 0.0f);
    Compute();
    // A fork spot of 0 would put the fork inside the weld. It is moved out to 1.25 weld lengths,
    // 2.5 of the full 20.5, or about 0.122.
    EXPECT_NEAR(skeleton.m_fForkT, 1.25f * 2.0f / 20.5f, 1e-3f);

    Set(side, "Spine:Length", 1.0f);
    Compute();
    // A branch of length 1 is shorter than the weld of 2, so there is no weld zone.
    EXPECT_FALSE(skeleton.m_bWeldZone);

    Set(side, "Branch:Welding:Style", static_cast<int>(EWeldStyle::GrowthFriendly));
    Set(side, "Spine:Start angle", 0.25f);
    Compute();
    EXPECT_NEAR(skeleton.m_fWeldLength, 0.75f * 0.425f * 2.0f * 1.375f, 1e-2f);
}

TEST_F(Skeleton, AForceHalvesTheAngleThatIsLeftAtEachStep)
{
    Set(m_cTrunk, "Spine:Start angle", 0.5f);
    // Four points make three steps, one for each angle checked below.
    Set(m_cTrunk, "Segments:Accuracy", 4);
    AddForce(FT_DIRECTION, m_cTrunk);
    const SGrownSpine& spine = GetSpine(Grow(m_cTrunk));

    // A start angle of 0.5 sets out level, 90 degrees from the downward force. The first step is
    // already at 45, so the force acts before a step is taken and not after it.
    EXPECT_NEAR(AngleBetween(GetStep(spine, 0), -c_vecUnitZ), 45.0f, 0.01f);
    EXPECT_NEAR(AngleBetween(GetStep(spine, 1), -c_vecUnitZ), 22.5f, 0.01f);
    EXPECT_NEAR(AngleBetween(GetStep(spine, 2), -c_vecUnitZ), 11.25f, 0.01f);
}

TEST_F(Skeleton, ABranchForcedStraightBackIsTurnedAndNotMirrored)
{
    // The force points down against an upright trunk. Between exactly opposite directions no
    // turning axis stands out, which makes this the case where a frame could collapse or flip.
    Set(AddForce(FT_DIRECTION, m_cTrunk), "Force:Strength", 3.0f);
    const KivMatrix3& frame = GetSpine(Grow(m_cTrunk)).m_vPoints.back().m_mFrame;
    EXPECT_TRUE(IsNear(frame[AXIS_OUT], -c_vecUnitZ, 1e-3f));
    // In a right-handed frame, up cross right gives out. A mirrored frame would give the opposite
    // vector, although its out axis alone could look correct.
    EXPECT_TRUE(IsNear(Cross(frame[AXIS_UP], frame[AXIS_RIGHT]), frame[AXIS_OUT], 1e-3f));
}

TEST_F(Skeleton, ChanceTurnsTheTipAboutItsRightAndThenItsUpAxis)
{
    Set(m_cTrunk, "Spine:Perturbance", true);
    SetConstant(m_cTrunk, "Spine:Disturbance seed", 100.0f);
    SetConstant(m_cTrunk, "Spine:Disturbance", 0.2f);
    SetConstant(m_cTrunk, "Spine:Jink frequency", 1.0f);
    SetConstant(m_cTrunk, "Spine:Jink amount", 0.1f);
    const SGrownSpine& spine = GetSpine(Grow(m_cTrunk));

    // Sum of two chance turns, each mapped from a table value to a range around zero: 0.5 turns
    // nothing, 1 turns by 9 and 0 by -9.
    const auto turn = [](int disturbance, int jink)
    {
        const auto& table = CRandomStream::GetTable();
        return 9.0f * (2.0f * table[disturbance] - 1.0f) + 9.0f * (2.0f * table[jink] - 1.0f);
    };
    KivMatrix3 frame = spine.m_vPoints[1].m_mFrame;
    // The two rotations don't commute, so swapping these lines would predict another direction.
    // The frame stored at point 1 is the one before the turn, and the step that leaves the point
    // shows the turn applied.
    frame.RotateY(turn(103, 705));
    frame.RotateX(turn(104, 706));
    EXPECT_TRUE(IsNear(GetStep(spine, 1), frame[AXIS_OUT], 1e-4f));
}

TEST_F(Skeleton, AlignmentTurnsTheUpAxisTowardsTheSky)
{
    Set(m_cTrunk, "Spine:Start angle", 0.25f);
    // Returns the frame by value, so that the unaligned one can be compared with later builds.
    const auto startFrame = [&](float alignment)
    {
        Set(m_cTrunk, "Spine:Alignment", alignment);
        return GetSpine(Grow(m_cTrunk)).m_vPoints.front().m_mFrame;
    };
    const KivMatrix3 unaligned = startFrame(0.0f);
    const KivVec3 out = unaligned[AXIS_OUT];
    // The part of the vertical that is perpendicular to the branch, which is as far up as the up
    // axis can point without changing the direction of growth. It would have no length on an
    // upright trunk, hence the tilted start.
    const KivVec3 skyward = (c_vecUnitZ - out * Dot(c_vecUnitZ, out)).Normalized();
    const float offSky = AngleBetween(unaligned[AXIS_UP], skyward);
    // With the up axis already close to the sky, the halving below would prove little.
    ASSERT_GT(offSky, 10.0f);

    EXPECT_NEAR(AngleBetween(startFrame(0.5f)[AXIS_UP], skyward), 0.5f * offSky, 0.01f);
    const KivMatrix3 aligned = startFrame(1.0f);
    EXPECT_TRUE(IsNear(aligned[AXIS_UP], skyward, 1e-4f));
    // Alignment may only roll the frame about its out axis, so the direction of growth stays the
    // same.
    EXPECT_TRUE(IsNear(aligned[AXIS_OUT], out, 1e-5f));
}

TEST_F(Skeleton, RollAddsUpAlongTheSpine)
{
    Set(m_cTrunk, "Segments:Accuracy", 3);
    Set(m_cTrunk, "Spine:Roll", 0.5f);
    Curve(m_cTrunk, "Spine:Roll").SetProfileSpline(KivCurvePreset::LinearGrowth);
    const std::vector<SGrownPoint>& points = GetSpine(Grow(m_cTrunk)).m_vPoints;
    // A roll of 0.5 is 90 degrees, and the curve gives half of it at the middle point and all of
    // it at the end. The turns add up to 135 degrees, whereas a roll that was set at each point
    // anew would end at 90.
    EXPECT_NEAR(AngleBetween(points[0].m_mFrame[AXIS_UP], points[2].m_mFrame[AXIS_UP]),
                45.0f + 90.0f, 0.1f);
}

TEST_F(Skeleton, ForksPartByTheirAngleAndFollowItsCurveBack)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    CSpineNode& node = Grow(m_cTrunk);
    const SGrownSpine& left = GetSpine(node, PART_LEFT);
    const SGrownSpine& right = GetSpine(node, PART_RIGHT);

    // The fork is at 0.4 of 21 points at unit distance, which is point 8. Both forks contain that
    // point, so they part without a gap.
    ASSERT_EQ(node.GetSkeleton().m_iForkIndex, 8);
    EXPECT_EQ(left.m_vPoints[8].m_vPosition, right.m_vPoints[8].m_vPosition);
    // Step 19 is the last. The angle between the forks is 45 degrees, 22.5 to either side of the
    // trunk's direction, and the skeleton stores the cosine of that half.
    EXPECT_NEAR(AngleBetween(GetStep(left, 19), GetStep(right, 19)), 45.0f, 0.01f);
    EXPECT_NEAR(node.GetSkeleton().m_fForkAngleA, std::cos(ToRadians(22.5f)), 1e-4f);

    Curve(m_cTrunk, "Bifurcation:Angle").SetProfileSpline(KivCurvePreset::LinearDecay);
    Compute();
    // The decaying curve brings the angle to nothing at the tip, where the fork runs parallel to
    // the trunk again.
    EXPECT_LT(AngleBetween(GetStep(left, 19), c_vecUnitZ), 0.1f);

    // "False", on this node alone.
    node.SetNodePropertyInt(2, SSpineSlot::ForkBifurcated);
    Compute();
    EXPECT_FALSE(node.IsBifurcated());
    // A fork that is switched off resets its spot to 0, unlike one that is given up for a break.
    EXPECT_EQ(node.GetSkeleton().m_fForkT, 0.0f);
}

TEST_F(Skeleton, ABreakTakesTheTrunkBelowTheForkAndTheForksAboveIt)
{
    // Expected break of the trunk, left and right fork, with -1 for no break. A spot of 0.3 is
    // below the fork at 0.4 and breaks the trunk, which removes the fork. From 0.6 on, the style
    // picks which forks break; 0.6 comes out as 0.7, and 0.95 as 1.
    const struct
    {
        float m_fSpot;
        EForkBreakStyle m_eStyle;
        std::array<float, PART_COUNT> m_aBreaks;
    } cases[] = {
        {0.0f, EForkBreakStyle::Both, {-1.0f, -1.0f, -1.0f}},
        {0.3f, EForkBreakStyle::Both, {0.3f, -1.0f, -1.0f}},
        {0.6f, EForkBreakStyle::Both, {-1.0f, 0.7f, 0.7f}},
        {0.6f, EForkBreakStyle::Right, {-1.0f, -1.0f, 0.7f}},
        {0.6f, EForkBreakStyle::Neither, {-1.0f, -1.0f, -1.0f}},
        {0.95f, EForkBreakStyle::Left, {-1.0f, 1.0f, -1.0f}},
    };

    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    Set(m_cTrunk, "Spine:Break chance", 1.0f);
    for (const auto& [spot, style, breaks] : cases)
    {
        SCOPED_TRACE(spot);
        Set(m_cTrunk, "Spine:Break spot", spot);
        Set(m_cTrunk, "Bifurcation:Break:Style", static_cast<int>(style));
        const CSpineNode& node = Grow(m_cTrunk);
        EXPECT_EQ(node.IsBifurcated(), breaks[PART_TRUNK] < 0.0f);
        // A fork given up for a break keeps its spot.
        EXPECT_EQ(node.GetSkeleton().m_fForkT, 0.4f);
        for (const ESpinePart part : {PART_TRUNK, PART_LEFT, PART_RIGHT})
        {
            EXPECT_NEAR(GetSpine(node, part).m_fBreakT, breaks[part], 1e-5f);
            // Both -1, no break, and 1, a break at the very end, leave the spine whole, so neither
            // counts as broken.
            EXPECT_EQ(GetSpine(node, part).m_bBroken, std::abs(breaks[part]) < 1.0f);
        }
    }
}

TEST_F(Skeleton, PruningBelowTheForkBreaksTheTrunk)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    AddCeiling(5.5f, ECollideAction::Prune, m_cTrunk);
    const CSpineNode& node = Grow(m_cTrunk);
    EXPECT_FALSE(node.IsBifurcated());
    EXPECT_TRUE(GetSpine(node).m_bBroken);
    // The trunk passes the ceiling between the points at 5 and 6 and breaks at the last point
    // below it. The fork at 8 lies beyond the break and goes with it.
    EXPECT_FLOAT_EQ(GetSpine(node).m_fBreakT, 5.0f / 20.0f);
}

TEST_F(Skeleton, AForceCollidesByItsCollideActionAfterItStopsBeingAMeshForce)
{
    CForceObject& ceiling = AddCeiling(5.5f, ECollideAction::Prune, m_cTrunk);
    // Without strength, the force can't bend the trunk once its type changes, so the collision
    // height stays the same for all three types.
    Set(ceiling, "Force:Strength", 0.0f);
    for (const EForceType type : {FT_MESH, FT_DIRECTION, FT_MAGNET})
    {
        Set(ceiling, "Force:Type", static_cast<int>(type));
        const CSpineNode& node = Grow(m_cTrunk);
        EXPECT_TRUE(GetSpine(node).m_bBroken) << type;
        EXPECT_FLOAT_EQ(GetSpine(node).m_fBreakT, 5.0f / 20.0f) << type;
    }
}

TEST_F(Skeleton, EachStopShortensWhatTheStopsBeforeItLeft)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    Set(m_cTrunk, "Branch:Radius", 0.1f);
    AddCeiling(15.0f, ECollideAction::Stop, m_cTrunk);
    const CSpineNode& node = Grow(m_cTrunk);

    ASSERT_TRUE(node.IsBifurcated());
    // The trunk itself records no cut while it forks; the cuts are kept on the two forks.
    EXPECT_EQ(GetSpine(node).m_fCutT, c_fNoFraction);
    // The trunk and both forks reach the ceiling three quarters up, and each stop shortens the
    // length again.
    EXPECT_FLOAT_EQ(GetSpine(node, PART_LEFT).m_fCutT, 0.75f);
    EXPECT_FLOAT_EQ(GetSpine(node, PART_RIGHT).m_fCutT, 0.75f);
    // Three stops at 0.75 leave 20 x 0.421875 = 8.4375.
    EXPECT_FLOAT_EQ(node.GetLength(), 20.0f * 0.75f * 0.75f * 0.75f);

    // Forks that end within six radii are not worth having.
    Set(m_cTrunk, "Branch:Radius", 2.0f);
    // Six radii are now 12, more than the 7 between the fork at 8 and the ceiling at 15. With the
    // radius of 0.1 above, they were 0.6.
    EXPECT_FALSE(Grow(m_cTrunk).IsBifurcated());
}

TEST_F(Skeleton, AnObstacleLeadsTheBranchAlongItself)
{
    Set(m_cTrunk, "Spine:Start angle", 0.3f);
    AddCeiling(6.0f, ECollideAction::Obstruct, m_cTrunk);
    const SGrownSpine& spine = GetSpine(Grow(m_cTrunk));
    // All 21 points are still there, so the branch was led along the ceiling and not cut short by
    // it.
    ASSERT_EQ(spine.m_vPoints.size(), 21u);
    EXPECT_LT(spine.m_vPoints.back().m_vPosition.z, 6.0f);
}

TEST_F(Skeleton, KeepActionsChooseByWhetherTheMeshWasHit)
{
    CForceObject& ceiling = AddCeiling(10.0f, ECollideAction::Prune, m_cTrunk);
    for (const EKeepAction keep : {EKeepAction::Hits, EKeepAction::Misses})
    {
        for (const bool hits : {true, false})
        {
            Set(ceiling, "Mesh:Keep action", static_cast<int>(keep));
            Set(m_cTrunk, "Spine:Length", hits ? 20.0f : 5.0f);
            const CSpineNode& node = Grow(m_cTrunk);
            // A length of 20 passes the ceiling at 10 and a length of 5 doesn't. The node stays
            // when hit under Hits, or when not hit under Misses, and a rejected node has no levels
            // of detail at all.
            EXPECT_EQ(node.HasValidPosition(), hits == (keep == EKeepAction::Hits));
            EXPECT_EQ(node.GetLods().empty(), !node.HasValidPosition());
        }
    }
}

TEST_F(Skeleton, ABranchWithoutLengthLosesAllItsGeometry)
{
    Set(m_cTrunk, "Geometry Types:Frond", true);
    const CSpineNode& node = Grow(m_cTrunk);
    // Makes sure there is a frond to lose before the length goes to zero.
    ASSERT_TRUE(node.GetLods().front().GetTrunk().m_pFrondSkin);

    Set(m_cTrunk, "Spine:Length", 0.0f);
    Compute();
    EXPECT_FALSE(node.HasValidPosition());
    // The level is still there to be read, unlike for a node rejected by a keep action. Its skins
    // must be gone, or geometry of the build before would stay visible.
    EXPECT_FALSE(node.GetLods().front().GetTrunk().m_pBranchSkin);
    EXPECT_FALSE(node.GetLods().front().GetTrunk().m_pFrondSkin);
}

class DrawnSkeleton : public Skeleton
{
protected:
    /// A quarter of a circle of radius 10, from the origin upwards and over towards x.
    CSpineNode& DrawArc()
    {
        std::vector<KivVec3> points;
        for (int i = 0; i <= 30; ++i)
        {
            // Steps of 3 degrees: the first point is the origin and the last is (10, 0, 10).
            const float angle = c_fHalfPi * static_cast<float>(i) / 30.0f;
            points.emplace_back(10.0f - 10.0f * std::cos(angle), 0.0f, 10.0f * std::sin(angle));
        }

        // Growing comes first because the stroke takes its start from the grown node, and the
        // final Compute turns the drawn points into a spine.
        CSpineNode& node = Grow(m_cTrunk);
        node.CreateNodeProperties();
        node.BeginStroke({.m_vecPosition = node.GetOrigin(),
                          .m_matFrame = node.GetFrame(),
                          .m_bKeepOverrides = true});
        node.UpdateStroke(points, 1.0f, EControlPointStyle::Linear);
        Compute();
        return node;
    }
};

TEST_F(DrawnSkeleton, FollowsTheStrokeInEvenStepsWithoutTwisting)
{
    const CSpineNode& node = DrawArc();
    const SGrownSpine& spine = GetSpine(node);
    ASSERT_EQ(spine.m_vPoints.size(), 21u);
    EXPECT_TRUE(node.GetStroke()->m_bPlaced);
    EXPECT_TRUE(IsNear(spine.m_vPoints.back().m_vPosition, {10.0f, 0.0f, 10.0f}, 0.05f));
    // The arc is about 15.7 long. The wide tolerance allows for a spine of straight steps, which
    // cuts its corners.
    EXPECT_NEAR(node.GetLength(), 10.0f * c_fHalfPi, 0.5f);

    // Stops before the last point, which has no step to compare its frame with.
    for (size_t i = 0; i < 20; ++i)
    {
        const KivMatrix3& frame = spine.m_vPoints[i].m_mFrame;
        EXPECT_NEAR(GetStep(spine, i).Length(), node.GetLength() / 20.0f, 0.01f);
        EXPECT_TRUE(IsNear(frame[AXIS_OUT], GetStep(spine, i).Normalized(), 1e-3f));
        // The arc bends by 90 degrees over 20 steps, or 4.5 per step. An up axis that only follows
        // the bend stays well below 10, while a sudden twist would exceed it.
        EXPECT_LT(AngleBetween(frame[AXIS_UP], spine.m_vPoints[i + 1].m_mFrame[AXIS_UP]), 10.0f);
    }
}

TEST_F(DrawnSkeleton, TheLeastAccuracyStillJoinsBothEndsOfTheStroke)
{
    CSpineNode& node = DrawArc();
    for (const int accuracy : {1, 2})
    {
        Set(m_cTrunk, "Segments:Accuracy", accuracy);
        Compute();
        const SGrownSpine& spine = GetSpine(node);
        // A single point can't make a spine, so an accuracy of 1 is raised to two points. The
        // length is then the straight line between the ends, about 14.14, and not that of the arc.
        ASSERT_EQ(spine.m_vPoints.size(), 2u);
        EXPECT_TRUE(IsNear(spine.m_vPoints.front().m_vPosition, node.GetOrigin(), 1e-4f));
        EXPECT_TRUE(IsNear(spine.m_vPoints.back().m_vPosition, {10.0f, 0.0f, 10.0f}, 0.05f));
        EXPECT_NEAR(node.GetLength(), std::sqrt(200.0f), 0.05f);
    }
}

TEST_F(DrawnSkeleton, RollsToMatchTheBarkThatItReplaces)
{
    CSpineNode& node = DrawArc();
    // The arc lies in the xz plane, so both directions are perpendicular to its start and can be
    // reached by roll alone. Testing both signs catches a match that is half a turn off.
    for (const KivVec3& up : {c_vecUnitY, -c_vecUnitY})
    {
        node.SetStrokeCursor({}, 0.0f, up);
        node.MarkDirty();
        Compute();
        EXPECT_TRUE(IsNear(GetSpine(node).m_vPoints.front().m_mFrame[AXIS_UP], up, 0.01f));
    }
}

// Drawing computes no breaks, so the branch keeps where the one it replaces broke off.
TEST_F(DrawnSkeleton, KeepsTheBreakOfTheBranchThatItReplaces)
{
    SetConstant(m_cTrunk, "Spine:Break chance", 1.0f);
    // A copy, because drawing replaces the spine in this node.
    const SGrownSpine grown = GetSpine(Grow(m_cTrunk));
    ASSERT_TRUE(grown.m_bBroken);

    const CSpineNode& node = DrawArc();
    EXPECT_TRUE(GetSpine(node).m_bBroken);
    EXPECT_EQ(GetSpine(node).m_fBreakT, grown.m_fBreakT);
    const KivVec3 tip = node.GetLods().front().GetTrunk().m_vPath.back().m_vPosition;
    // The built path has to end short of the arc's end, which shows that the break is applied to
    // the drawn branch and not just recorded.
    EXPECT_FALSE(IsNear(tip, {10.0f, 0.0f, 10.0f}, 0.5f));
}

TEST_F(DrawnSkeleton, StopsAtTheLastObstacle)
{
    AddCeiling(9.0f, ECollideAction::Stop, m_cTrunk);
    AddCeiling(4.0f, ECollideAction::Stop, m_cTrunk);
    // The arc goes through the ceiling at 4 and stops near the one at 9. The higher ceiling is
    // added first, so the order in which they were added does not decide.
    EXPECT_NEAR(DrawArc().GetLods().front().GetTrunk().m_vPath.back().m_vPosition.z, 8.5f, 0.6f);
}

TEST_F(DrawnSkeleton, FollowsOnlyAWholeChainOfAStoredStroke)
{
    CSpineNode& node = DrawArc();
    const size_t stored = node.GetStroke()->m_vTransformedControlPoints.size();
    // A chain holds one point and then three for each segment. Seven are two segments, so one can
    // be dropped and a whole one is still left.
    ASSERT_GE(stored, 7u);

    // A document whose chain lost points from its end, with one style for each point left.
    const auto reloadWith = [&](int points)
    {
        const CTempFolder folder;
        KivMasterXMLInterface xml;
        xml.New("Node");
        node.WriteXml(xml);
        ASSERT_TRUE(xml.Save(folder.Path("node.xml"), false));

        // Lowers just the two counts and leaves the surplus points in the file. Each reload writes
        // out what the one before left in the node, so the counts passed in have to fall from call
        // to call.
        const std::regex counts("<(NumTransformedControlPoints|NumControlPointStyles)>[0-9]+<");
        const std::string forged = std::regex_replace(folder.Read("node.xml"), counts,
                                                      "<$1>" + std::to_string(points) + "<");
        ASSERT_TRUE(xml.Load(folder.Write("node.xml", forged)));
        node.ReadXml(xml);
        node.MarkDirty();
        Compute();
    };

    // Three points fewer is exactly one segment fewer, so the chain stays whole and the branch
    // follows the shorter stroke.
    reloadWith(static_cast<int>(stored) - 3);
    const std::vector<KivVec3>& chain = node.GetStroke()->m_vTransformedControlPoints;
    ASSERT_EQ(chain.size(), stored - 3);
    const KivVec3 tip = GetSpine(node).m_vPoints.back().m_vPosition;
    // Length and height are the same however the chain is turned about the vertical axis, so the
    // tip can be compared without matching that turn.
    EXPECT_NEAR(tip.Length(), chain.back().Length(), 0.05f);
    EXPECT_NEAR(tip.z, chain.back().z, 0.05f);

    // A chain that ends in a partial segment is read as it stands, but builds nothing, and the
    // branch keeps the spine that it had.
    for (const int points : {3, 2})
    {
        reloadWith(points);
        EXPECT_EQ(chain.size(), static_cast<size_t>(points));
        EXPECT_FALSE(node.GetStroke()->m_vDrawnPoints.empty());
        ASSERT_FALSE(GetSpine(node).m_vPoints.empty());
        // Exact equality with the tip from the whole chain: the spine was left alone, not rebuilt
        // to something close.
        EXPECT_EQ(GetSpine(node).m_vPoints.back().m_vPosition, tip);
    }
}

} // namespace
