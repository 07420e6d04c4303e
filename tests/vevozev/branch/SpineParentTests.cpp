/*
 * Checks what a branch tells the things that grow on it: where a child stands, which fork it
 * takes, whether a mask lets it through, what a ray hits and when growth starts. Most tests go
 * through Place, which computes the trunk and then asks it for one child frame, so a setting
 * changed between two calls is already in force for the second. The expected values follow from
 * the plain trunk, which is 20 long, has rings 5 apart and tapers from a radius of 1 to a point.
 */
#include "assets/Assets.h"
#include "tests/vevozev/branch/SpineFixture.h"

namespace
{

class SpineParent : public CSpineTest
{
protected:
    std::optional<SChildFrame> Place(const SChildFrameQuery& query)
    {
        SChildFrame frame;
        // An empty result means that the trunk refused the child, because of a break or a mask for
        // instance.
        return Grow(m_cTrunk).ComputeChildFrame(query, frame) ? std::optional(frame) : std::nullopt;
    }

    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST_F(SpineParent, AChildStandsOnThePathRolledAndSunk)
{
    SetConstant(m_cTrunk, "Generation:Sink", 2.0f);
    SSpineLocation location;
    // Position 0.6 lies 12 along the trunk, and a sink of 2 pulls the child back to height 10. The
    // location ignores the sink: 12 is 2 into segment 2, which runs from 10 to 15.
    const SChildFrame unrolled = Place({.m_fPosition = 0.6f, .m_pLocation = &location}).value();
    EXPECT_TRUE(IsNear(unrolled.m_vecPosition, {0.0f, 0.0f, 10.0f}, 1e-3f));
    EXPECT_NEAR(unrolled.m_fBaseDistance, 12.0f, 1e-3f);
    EXPECT_EQ(location.m_iSegment, 2);
    EXPECT_NEAR(location.m_fDistance, 2.0f, 0.02f);

    // A roll is counted in whole turns, so 0.25 brings the up axis to where the right axis was.
    const SChildFrame rolled = Place({.m_fPosition = 0.6f, .m_fRoll = 0.25f}).value();
    EXPECT_TRUE(IsNear(rolled.m_matFrame[AXIS_UP], unrolled.m_matFrame[AXIS_RIGHT]));

    // At 0.6 the taper leaves a radius of 0.4, of which the attachment takes 0.85. Without branch
    // geometry there is no bark to attach to, and the answer is -1.
    EXPECT_NEAR(Grow(m_cTrunk).GetAttachmentRadius(0.6f, 0).m_fRadius, 0.85f * 0.4f, 1e-3f);
    Set(m_cTrunk, "Geometry Types:Branch", false);
    EXPECT_EQ(Grow(m_cTrunk).GetAttachmentRadius(0.6f, 0).m_fRadius, -1.0f);
}

TEST_F(SpineParent, ChildrenTakeTurnsAtTheForksAndNoneStandsBeyondABreak)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    Set(m_cTrunk, "Spine:Break chance", 1.0f);
    Set(m_cTrunk, "Bifurcation:Break:Style", static_cast<int>(EForkBreakStyle::Right));
    for (const int number : {0, 1})
    {
        SSpineLocation location;
        EXPECT_TRUE(Place({.m_fPosition = 0.3f, .m_iNumber = number, .m_pLocation = &location}));
        EXPECT_EQ(location.m_iPart, PART_TRUNK);
        EXPECT_TRUE(Place({.m_fPosition = 0.5f, .m_iNumber = number, .m_pLocation = &location}));
        // The number of the child picks the side: 0 goes left, 1 goes right. This counts on
        // PART_RIGHT following PART_LEFT directly.
        EXPECT_EQ(location.m_iPart, PART_LEFT + number);
        // The right fork is the one that breaks, so at 0.9 child 1 has nothing to stand on while
        // child 0 still does.
        EXPECT_EQ(Place({.m_fPosition = 0.9f, .m_iNumber = number}).has_value(), number == 0);
    }
}

TEST_F(SpineParent, MasksGoByHeightOrByTheBarkThatTheChildLeavesThrough)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    m_cModel.GetAssets().AddMask("Mask");
    m_cModel.OnMasksChanged();
    // The mask is held by reference, so the edits below reach the asset that the side branch was
    // assigned by ID.
    SMask& mask = m_cModel.GetAssets().GetMasks().back();
    side.AssignMask(mask.ID);
    const auto passes = [&](float position, float roll) {
        return Place({.m_fPosition = position, .m_fRoll = roll, .m_pGenerator = &side}).has_value();
    };

    mask.MinElevation = 0.5f;
    EXPECT_FALSE(passes(0.4f, 0.0f));
    EXPECT_TRUE(passes(0.6f, 0.0f));
    mask.Exclusive = true;
    EXPECT_TRUE(passes(0.4f, 0.0f));

    // At no roll a child leaves along the right axis, a quarter of the way round the ring.
    mask.Exclusive = false;
    mask.Type = MASK_TEXCOORD;
    mask.MinU = 0.2f;
    mask.MaxU = 0.4f;
    // A roll of 0.05 moves the child a little from 0.25 and stays between 0.2 and 0.4. A roll of
    // 0.55 takes it to the far side of the ring.
    EXPECT_TRUE(passes(0.3f, 0.05f));
    EXPECT_FALSE(passes(0.3f, 0.55f));
}

TEST_F(SpineParent, ARayFindsTheNearerForkWithOrWithoutAHint)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    SSpineLocation onRight;
    const KivVec3 left = Place({.m_fPosition = 0.7f, .m_iNumber = 0}).value().m_vecPosition;
    const KivVec3 right =
        Place({.m_fPosition = 0.7f, .m_iNumber = 1, .m_pLocation = &onRight}).value().m_vecPosition;
    const KivVec3 across = (left - right).Normalized();
    // The ray starts 3 outside the centre of the right fork and heads for the left one, so it
    // meets the right fork first. It enters the bark about one radius, 0.27, before that centre.
    const KivRay ray{right - across * 3.0f + KivVec3(0.01f, 0.01f, 0.01f), across};

    // The cast gives both entries one type, without which the braced list would not compile. The
    // null stands for a search without a hint.
    for (const SSpineLocation* hint : {&onRight, static_cast<SSpineLocation*>(nullptr)})
    {
        SSurfaceHit hit;
        ASSERT_TRUE(
            Grow(m_cTrunk).IntersectRay({.m_cRay = ray, .m_fReach = 3.0f, .m_pHint = hint}, hit));
        EXPECT_EQ(hit.m_iPart, PART_RIGHT);
        EXPECT_NEAR(hit.m_fDistance, 3.0f - 0.27f, 0.05f);
    }
}

TEST_F(SpineParent, AChildBeyondTheGrownTipKeepsItsOwnPlace)
{
    SetGrowthFrame(100000);
    const CSpineNode& trunk = Grow(m_cTrunk);
    ASSERT_EQ(trunk.GetGrowthFraction(), 1.0f);
    const std::vector<SSpinePoint>& grown = trunk.GetLods()[0].GetTrunk().m_vFullPath;
    ASSERT_FALSE(grown.empty());
    const KivVec3 own = {7.0f, 7.0f, 7.0f};
    KivVec3 position = own;
    KivMatrix3 frame;
    KivVec3 growth;
    // The smallest float above 1 tests the limit itself: at exactly 1 the child is moved to the
    // tip, and one step further it is left where it was.
    const float beyond = std::nextafter(1.0f, 2.0f);
    EXPECT_EQ(trunk.GetGrowthValue(beyond, 0.0f, 0.0f, position, frame, growth), beyond);
    EXPECT_EQ(position, own);

    EXPECT_EQ(trunk.GetGrowthValue(1.0f, 0.0f, 0.0f, position, frame, growth), 1.0f);
    EXPECT_TRUE(IsNear(position, grown.back().m_vPosition));
}

TEST_F(SpineParent, AChildStartsToGrowWhenItsTimingSays)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Growth:Timing:Start %", 0.25f);
    // At frame 150 the trunk is 15 of its 20 long. A child half way up it stands at 7.5, whereas
    // one that grows in place is already at its final height of 10.
    SetGrowthFrame(150);
    const struct
    {
        EGrowthSync m_eSync;
        float m_fOffset;
        // The trunk grows for 200 frames, so a start of 25 % is frame 50. In place, the child
        // waits for the tip to reach height 10, at frame 100. The offset of -9 shows that no start
        // falls before frame 0.
        int m_iStart;
    } cases[] = {{EGrowthSync::Parent, 0.0f, 50},   {EGrowthSync::Parent, 1.0f, 100},
                 {EGrowthSync::Parent, -9.0f, 0},   {EGrowthSync::Siblings, 0.0f, 50},
                 {EGrowthSync::InPlace, 0.0f, 100}, {EGrowthSync::ParentStartAndEnd, 1.0f, 0}};

    for (const auto& [sync, offset, start] : cases)
    {
        Set(side, "Growth:Timing:Sync with", static_cast<int>(sync));
        Set(side, "Growth:Timing:Offset", offset);
        const CSpineNode& node = Grow(side);
        EXPECT_NEAR(node.GetGrowthStart(), start, 1) << static_cast<int>(sync);
        EXPECT_NEAR(node.GetOrigin().z, sync == EGrowthSync::InPlace ? 10.0f : 7.5f, 0.1f);
    }
}

TEST_F(SpineParent, AGeneratorsNodesGrowWithinTheFramesOfItsParentsAndItsOwnLength)
{
    CGenerator& side = AddPlain(m_cTrunk);
    CGenerator& twigs = AddPlain(side);
    SetConstant(side, "Growth:Timing:Start %", 0.5f);
    SetConstant(twigs, "Growth:Timing:Start %", 0.0f);
    Curve(twigs, "Growth:Timing:Start %").SetVariance(0.105f);
    for (CGenerator* generator : {&m_cTrunk, &side, &twigs})
    {
        SetConstant(*generator, "Spine:Length", 10.0f);
        SetConstant(*generator, "Growth:Speed scale", 1.0f);
        // The range of a generator builds on that of its parent, so the loop has to run from the
        // trunk outwards.
        generator->ComputeGrowthRange();
    }

    const auto frames = [](const CGenerator& generator)
    {
        const SGrowthRange& range = generator.GetGrowthRange();
        return std::pair(range.m_iStart, range.m_iEnd);
    };
    // 10 long at 0.1 a frame; the side starts halfway through the trunk's 100 frames.
    EXPECT_EQ(frames(m_cTrunk), std::pair(0, 100));
    EXPECT_EQ(frames(side), std::pair(50, 150));
    // The variance lets a twig start 10.5 frames before the side does, which is frame 39.
    EXPECT_EQ(frames(twigs), std::pair(39, 160));
}

TEST_F(SpineParent, RelativeBranchesTakeTheirReferenceLengthFromTheParent)
{
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    Set(side, "Spine:Length style", static_cast<int>(ESizeStyle::Relative));
    Set(m_cTrunk, "Spine:Length", 10.0f);
    EXPECT_EQ(side.GetTemplate()->GetReferenceLength(side), 5.0f);

    Curve(m_cTrunk, "Spine:Length").SetVariance(2.0f);
    Set(m_cTrunk, "Branch:Radius", 0.5f);
    Compute();
    // Both figures fit the longest branch, 10 + 2 = 12: the volume is 12 × 0.5², without the
    // factor pi, and the frond area is 12 × 0.5.
    EXPECT_EQ(m_cTrunk.GetLodBasis()->m_fVolume, 3.0f);
    EXPECT_EQ(m_cTrunk.GetLodBasis()->m_fFrondArea, 6.0f);
}

} // namespace
