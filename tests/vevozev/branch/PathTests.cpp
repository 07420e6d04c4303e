/*
 * Checks the paths that spines compute before any skin matters: how many points they have, where
 * they end, how their frames turn, and what growth and wind store in each point. Most tests set
 * properties on one plain trunk, 20 units long with five points, and compare lengths and fractions
 * that can be worked out by hand. Several change a property and compute again on the same node, so
 * they also show that no result of the previous run leaks into the next. The last test sweeps
 * curve limits and looks for numbers that aren't finite.
 */
#include "tests/vevozev/branch/SpineFixture.h"

namespace
{

const SSpinePart& GetPart(const CSpineNode& node, ESpinePart part = PART_TRUNK)
{
    return node.GetLods().at(0).m_vParts.at(part);
}

class Paths : public CSpineTest
{
protected:
    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST_F(Paths, RelativeSegmentsGoByTheUnscaledLength)
{
    // Uses a spine with its default segment style instead of the plain trunk. Variance, forks and
    // breaks have to go first, as each could change the number of points.
    CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
    RemoveVariances(trunk);
    Set(trunk, "Bifurcation:Chance", 0.0f);
    Set(trunk, "Spine:Break chance", 0.0f);
    EXPECT_EQ(GetPart(Grow(trunk)).m_vPath.size(), 17u);

    Set(trunk, "Generation:Size scalar", 4.0f);
    Set(trunk, "Segments:Multiplier", 0.5f);
    // The size scalar makes the branch four times as long without adding segments. The multiplier
    // alone counts: 16 * 0.5 = 8 segments, so 9 points.
    EXPECT_EQ(GetPart(Grow(trunk)).m_vPath.size(), 9u);

    Set(trunk, "Segments:Length", 0.0f);
    // No segments at all still leaves one from base to tip.
    EXPECT_EQ(GetPart(Grow(trunk)).m_vPath.size(), 2u);
}

TEST_F(Paths, CoarserLevelsHaveFewerPointsBetweenTheSameEnds)
{
    Set(m_cTrunk, "Segments:Length", 16.0f);
    // The profile runs over the levels here and gives the multipliers 1, 0.5 and 0. From 16
    // segments that makes 16, 8 and the minimum of 1, hence 17, 9 and 2 points.
    Curve(m_cTrunk, "Level of Detail:Segment multiplier")
        .SetProfileSpline(KivCurvePreset::LinearDecay);
    Set(m_cTrunk, "Level of Detail:Optimization", 0.0f);
    m_cModel.GetLodState().m_bEnabled = true;
    m_cModel.GetLodState().m_nCount = 3;
    const CSpineNode& node = Grow(m_cTrunk);
    ASSERT_EQ(node.GetLods().size(), 3u);

    const size_t counts[] = {17, 9, 2};
    for (size_t level = 0; level < 3; ++level)
    {
        const SSpinePart& part = node.GetLods()[level].GetTrunk();
        EXPECT_EQ(part.m_vPath.size(), counts[level]);
        EXPECT_NEAR(part.m_fLength, 20.0f, 1e-3f);
    }
}

TEST_F(Paths, FramesFollowTheChordsOfABentBranch)
{
    Set(m_cTrunk, "Spine:Start angle", 0.5f);
    Set(AddForce(FT_DIRECTION, m_cTrunk), "Force:Strength", 0.05f);
    const std::vector<SSpinePoint>& path = GetPart(Grow(m_cTrunk)).m_vPath;
    ASSERT_EQ(path.size(), 5u);
    // The base has no point before it, so its frame looks along the first segment. Inner points
    // look along the line between their two neighbours, which halves the bend.
    EXPECT_TRUE(IsNear(path[0].m_mFrame[AXIS_OUT],
                       (path[1].m_vPosition - path[0].m_vPosition).Normalized(), 1e-3f));
    EXPECT_TRUE(IsNear(path[2].m_mFrame[AXIS_OUT],
                       (path[3].m_vPosition - path[1].m_vPosition).Normalized(), 1e-3f));
}

TEST_F(Paths, ForksCarryOnFromTheEndOfTheTrunk)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    Set(m_cTrunk, "Geometry Types:Frond", true);
    Set(m_cTrunk, "Frond:Start", 0.1f);
    Set(m_cTrunk, "Frond:End", 0.9f);
    const CSpineNode& node = Grow(m_cTrunk);
    const SSpinePart& trunk = GetPart(node);
    // The split lies at 0.4 of 20 units, so the trunk part is 8 long and each fork has the other
    // 12.
    EXPECT_NEAR(trunk.m_fLength, 8.0f, 1e-3f);
    EXPECT_NEAR(trunk.m_vPath[trunk.m_iFrondStart].m_fCumulativeLength, 2.0f, 1e-3f);
    // The frond is meant to end at 0.9, beyond the split, so on the trunk part it runs to the last
    // point and goes on from index 0 of each fork.
    EXPECT_EQ(trunk.m_iFrondEnd + 1, std::ssize(trunk.m_vPath));
    EXPECT_TRUE(IsNear(node.GetLods()[0].m_vForkDirection, c_vecUnitZ, 1e-3f));

    for (const ESpinePart side : {PART_LEFT, PART_RIGHT})
    {
        const SSpinePart& fork = GetPart(node, side);
        EXPECT_EQ(fork.m_vPath.front().m_vPosition, trunk.m_vPath.back().m_vPosition);
        EXPECT_NEAR(fork.m_vPath.front().m_fCumulativePercent, 0.4f, 1e-3f);
        EXPECT_NEAR(fork.m_fLength, 12.0f, 0.02f);
        EXPECT_EQ(fork.m_iFrondStart, 0);
        // The frond length counts trunk and fork together: (0.9 - 0.1) * 20 = 16.
        EXPECT_NEAR(fork.m_fFrondLength, 16.0f, 0.02f);
    }

    Set(m_cTrunk, "Bifurcation:Adjust frond start", true);
    Compute();
    // An index of -1 means no frond on this part. The start is now taken along the fork alone: 0.1
    // * 12 = 1.2 past the split at 8.
    EXPECT_EQ(GetPart(node).m_iFrondStart, -1);
    EXPECT_NEAR(GetPart(node, PART_LEFT).m_fFrondStartLength, 8.0f + 1.2f, 0.02f);
}

TEST_F(Paths, ABrokenBranchKeepsItsTaperAndAStoppedOneDoesNot)
{
    Set(m_cTrunk, "Spine:Break chance", 1.0f);
    Set(m_cTrunk, "Spine:Break spot", 0.7f);
    const CSpineNode& node = Grow(m_cTrunk);
    EXPECT_NEAR(GetPart(node).m_fLength, 14.0f, 1e-3f);
    // A broken branch ends as if cut off. Its last point keeps the fraction 0.7 of the unbroken
    // length, so the end stays thick.
    EXPECT_NEAR(GetPart(node).m_vPath.back().m_fCumulativePercent, 0.7f, 1e-4f);

    AddCeiling(10.0f, ECollideAction::Stop, m_cTrunk);
    Compute();
    // The ceiling at 10 is reached before the break spot at 14, so the branch no longer counts as
    // broken. Its fractions are spread anew over what is left and reach 1, which lets it taper to
    // its new end.
    EXPECT_FALSE(GetPart(node).m_bBroken);
    EXPECT_NEAR(GetPart(node).m_fLength, 9.6f, 0.4f);
    EXPECT_EQ(GetPart(node).m_vPath.back().m_fCumulativePercent, 1.0f);
}

TEST_F(Paths, AGrowingBranchIsCutAndThinnedOnce)
{
    SetGrowthFrame(100);
    const CSpineNode& node = Grow(m_cTrunk);
    // Each round computes the same node again. If the cut were applied to a path that was already
    // cut, the height would drop from 10 to 5 and the radius from 0.5 to 0.25.
    for (const float segments : {9.0f, 10.0f, 11.0f})
    {
        Set(m_cTrunk, "Segments:Radial", segments);
        Compute();
        EXPECT_NEAR(GetPart(node).m_vPath.back().m_vPosition.z, 10.0f, 0.11f);
        EXPECT_NEAR(node.GetRadius(), 0.5f, 0.01f);
    }
    // The uncut path is kept beside the cut one, so later frames can start from it.
    EXPECT_NEAR(GetPart(node).m_vFullPath.back().m_vPosition.z, 20.0f, 1e-3f);

    SetGrowthFrame(125);
    Compute();
    const std::vector<SSpinePoint>& path = GetPart(node).m_vPath;
    // At frame 125 the branch is 12.5 long: points at 0, 5 and 10 and the growing tip.
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(path[3].m_fRadius, 0.5f, 0.03f);
    EXPECT_TRUE(IsNear(path[3].m_vGrowthVector, {0.0f, 0.0f, 0.1f}, 1e-3f));
    // The tip moves 12.5 / 125 = 0.1 per frame. Other points move in proportion to their place,
    // here 5 / 12.5 * 0.1 = 0.04.
    EXPECT_TRUE(IsNear(path[1].m_vGrowthVector, {0.0f, 0.0f, 0.04f}, 1e-3f));
}

TEST_F(Paths, AGrowingBranchRollsAChildsFrameBeforeSquaringIt)
{
    Set(m_cTrunk, "Spine:Start angle", 0.5f);
    Set(AddForce(FT_DIRECTION, m_cTrunk), "Force:Strength", 0.5f);
    SetGrowthFrame(100000);
    CSpineNode& node = Grow(m_cTrunk);
    const std::vector<SSpinePoint>& path = GetPart(node).m_vFullPath;
    ASSERT_GE(path.size(), 3u);
    // Between nearly equal frames the order of the two steps would make no visible difference, so
    // the bend has to be strong enough.
    ASSERT_GT(AngleBetween(path[1].m_mFrame[AXIS_OUT], path[2].m_mFrame[AXIS_OUT]), 5.0f);

    const float roll = 0.125f;
    // A blend of two frames is neither square nor of unit length. Rolling it by 0.125 * 360 = 45
    // degrees first and squaring it afterwards gives other axes than the reverse order.
    KivMatrix3 expected = LerpFrame(path[1].m_mFrame, path[2].m_mFrame, 0.5f);
    expected.RotateZ(roll * 360.0f);
    expected.Orthonormalize();

    KivVec3 origin;
    KivMatrix3 frame;
    KivVec3 growth;
    // Halfway between the fractions of points 1 and 2, to match the blend factor of 0.5 above.
    const float middle = 0.5f * (path[1].m_fCumulativePercent + path[2].m_fCumulativePercent);
    node.GetGrowthValue(middle, roll, 0.0f, origin, frame, growth);
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_TRUE(IsNear(frame[row], expected[row], 1e-4f)) << row;
    }
}

TEST_F(Paths, AFullStartSizeLeavesNothingToGrow)
{
    SetGrowthFrame(100);
    const CSpineNode& node = Grow(m_cTrunk);
    const std::vector<SSpinePoint>& path = GetPart(node).m_vPath;
    // Makes sure that the branch is still cut at this frame, or the full path below would prove
    // nothing.
    ASSERT_LT(path.size(), 5u);

    Set(m_cTrunk, "Growth:Start Scalars:Size", 1.0f);
    Compute();
    EXPECT_EQ(path.size(), 5u);
    EXPECT_EQ(GetPart(node).m_fGrownLength, GetPart(node).m_fLength);
    EXPECT_EQ(path.back().m_fRadius, 1.0f);
}

TEST_F(Paths, ASideBranchSproutsLateAndSwingsOutAsItGrows)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Growth:Timing:Start %", 0.5f);
    Set(side, "Growth:Start Scalars:Start angle", 0.0f);
    SetGrowthFrame(50);
    const CSpineNode& node = Grow(side);
    // At frame 50 the branch hasn't sprouted yet, so it has no place on the trunk.
    EXPECT_FALSE(node.HasValidPosition());

    SetGrowthFrame(200);
    Compute();
    EXPECT_NEAR(GetPart(node).m_fGrownLength, 10.0f, 0.25f);
    // The start angle began at 0, along the trunk, and has opened to 45 degrees by now.
    EXPECT_NEAR(AngleBetween(GetPart(node).m_vPath[0].m_mFrame[AXIS_OUT], c_vecUnitZ), 45.0f, 1.5f);

    Set(side, "Growth:Timing:Sync with", static_cast<int>(EGrowthSync::ParentStartAndEnd));
    SetGrowthFrame(50);
    Compute();
    // Tied to both ends of the trunk's growth, the branch no longer waits for its start: 50 of 200
    // frames give 0.25.
    EXPECT_NEAR(node.GetGrowthFraction(), 0.25f, 0.01f);
}

TEST_F(Paths, TwoLevelsBendInTheWindAndTheThirdRidesAlong)
{
    CGenerator& bough = AddPlainSideBranch(m_cTrunk);
    CGenerator& twig = AddPlainSideBranch(bough);
    for (CGenerator* generator : {&m_cTrunk, &bough, &twig})
    {
        Set(*generator, "Wind:Apply", true);
        SetConstant(*generator, "Wind:Weight", generator == &bough ? 0.75f : 0.5f);
        Set(*generator, "Wind:Rotation", generator == &bough ? -1.5f : 0.25f);
    }

    const SSpinePoint& onTrunk = GetPart(Grow(m_cTrunk)).m_vPath[1];
    // Weight and rotation share one number: 0.5 * 1000 + 0.25 = 500.25.
    EXPECT_EQ(onTrunk.m_vWind.x, 500.25f);
    EXPECT_NEAR(onTrunk.m_vWind.y, PackDirection(onTrunk.m_mFrame[AXIS_RIGHT]), 1.02f);
    EXPECT_EQ(onTrunk.m_vWind.z, 0.0f);

    // Copied, because growing the twig below computes the tree again.
    const KivVec4 onBough = GetPart(Grow(bough)).m_vPath[1].m_vWind;
    EXPECT_EQ(onBough.x, 500.25f);
    // The second level uses z and leaves the trunk's x as it is. The rotation of -1.5 wraps to
    // 0.5, so 0.75 * 1000 + 0.5 = 750.5.
    EXPECT_EQ(onBough.z, 750.5f);
    // A vertex has room for two levels, so the twig's own weight and rotation are ignored and it
    // moves just as the bough does.
    EXPECT_EQ(GetPart(Grow(twig)).m_vPath.back().m_vWind, onBough);
}

bool IsFinite(const SSpinePoint& point)
{
    // Testing the sum is enough, since an infinite or undefined term can't turn finite again by
    // adding others.
    return point.m_vPosition.IsFinite() && point.m_mFrame[AXIS_UP].IsFinite() &&
           point.m_vGrowthVector.IsFinite() &&
           std::isfinite(point.m_fCumulativePercent + point.m_vWind.x + point.m_vWind.y +
                         point.m_vWind.z + point.m_vWind.w);
}

TEST_F(Paths, StayFiniteAtTheLimitsOfWhatShapesThem)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Bifurcation:Chance", 1.0f);
    for (const char* name :
         {"Spine:Perturbance", "Branch:Welding:Enabled", "Geometry Types:Frond", "Wind:Apply"})
    {
        Set(side, name, true);
    }

    const auto tryLimits = [&](const std::string& name)
    {
        CSplineProperty& curve = Curve(side, name);
        // Restored at the end, so that each curve meets its limits alone.
        const float original = curve.GetValue();
        for (const float limit :
             {curve.GetValueRange().m_fMinimum, curve.GetValueRange().m_fMaximum})
        {
            curve.SetValue(limit);
            for (const SSpineLod& lod : Grow(side).GetLods())
            {
                for (const SSpinePart& part : lod.m_vParts)
                {
                    EXPECT_TRUE(std::ranges::all_of(part.m_vPath, IsFinite))
                        << name << " " << limit;
                }
            }
        }
        curve.SetValue(original);
    };

    // The still tree comes first, as the growth frame stays set once it has been chosen.
    for (const bool growing : {false, true})
    {
        if (growing)
        {
            SetGrowthFrame(280);
        }
        for (const SPropertyRecord& record : side.GetTemplate()->GetPropertyRecords())
        {
            // Takes the curves that make the node compute again. Segment curves are left out, as
            // they set how finely the path is divided and their upper limits would make this slow.
            if (record.IsCurve() && record.m_bRecomputeNode &&
                !record.m_strName.starts_with("Segments:"))
            {
                tryLimits(record.m_strName);
            }
        }
    }
}

} // namespace
