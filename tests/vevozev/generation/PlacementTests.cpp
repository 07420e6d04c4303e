/*
 * Checks how a generator spreads children along one parent by calling GeneratePlacements and
 * comparing the positions, rolls and pruned marks that come back. The parent is a stick whose
 * length, parts, bends and frame are set directly by the tests, so no real geometry has to be
 * computed. Settings go to the branch generator through Choose or CurveOf, and the next helper
 * call places the children afresh with them. The generation seed is fixed at 0, which keeps drawn
 * positions repeatable.
 */
#include "math/Directions.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <gmock/gmock.h>

namespace
{

using testing::FloatNear;
using testing::Pointwise;
using Floats = std::vector<float>;

/// A stick that says of itself whatever a test wants.
class CShapedStick : public CStickNode
{
public:
    float GetLength() const override { return m_fClaimedLength; }
    SPartInfo GetPartInfo() const override { return m_sParts; }
    void BuildChildProfile(std::vector<KivVector2>& profile) const override { profile = m_vBends; }
    void SetFrame(const KivMatrix3& frame) { m_matFrame = frame; }

    // The query's roll is in turns: 0.25 turns the stored frame by 90 degrees about its Z. The
    // frame is filled in even when the result is false.
    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override
    {
        frame.m_matFrame = m_matFrame;
        frame.m_matFrame.RotateZ(query.m_fRoll * 360.0f);
        return m_bHasFrame;
    }

    float m_fClaimedLength = 1.0f;
    SPartInfo m_sParts;
    // x is the place along the stick from 0 to 1 and y the bend there; an empty list leaves the
    // profile empty.
    std::vector<KivVector2> m_vBends;
    bool m_bHasFrame = false;
};

class Placement : public CModelFixture, public testing::Test
{
protected:
    Placement()
    {
        m_cParent.SetGenerator(&m_cTrunks);
        m_cParent.SetDistributionParameter(0.5f);
        Set(m_cBranches, "Random Seeds:Generation", 0);
    }

    void Choose(const std::string& name, const KivVariant& value)
    {
        Set(m_cBranches, "Generation:" + name, value);
    }

    void UseMode(EGenerationMode mode) { Choose("Mode", static_cast<int>(mode)); }
    CSplineProperty& CurveOf(const std::string& name)
    {
        return Curve(m_cBranches, "Generation:" + name);
    }

    // GeneratePlacements returns true when it fails, so success is expected as false here.
    std::vector<SChildPlacement> Place(float lengthRatio = 1.0f)
    {
        std::vector<SChildPlacement> placements;
        EXPECT_FALSE(m_cBranches.GeneratePlacements(0, placements, lengthRatio, m_cParent));
        return placements;
    }

    Floats Placed(float SChildPlacement::*field)
    {
        Floats values;
        for (const SChildPlacement& placement : Place())
        {
            values.push_back(placement.*field);
        }
        return values;
    }

    Floats Positions() { return Placed(&SChildPlacement::m_fPosition); }
    Floats Rolls() { return Placed(&SChildPlacement::m_fRoll); }
    auto CountPruned() { return std::ranges::count_if(Place(), &SChildPlacement::m_bPruned); }

    // Pointwise compares the sizes as well, so a wrong number of children fails too.
    static auto Near(const Floats& expected) { return Pointwise(FloatNear(0.003f), expected); }

    CGenerator& m_cTrunks = Add<CStickNode>(Tree());
    CGenerator& m_cBranches = Add<CStickNode>(m_cTrunks);
    CShapedStick m_cParent;
};

TEST_F(Placement, ClassicDrawsTheSameSpotsOnEveryMachine)
{
    Choose("Frequency", 4);
    EXPECT_THAT(Positions(), Near({0.847f, 0.645f, 0.297f, 0.963f}));
    EXPECT_THAT(Rolls(), Near({0.0f, 0.25f, 0.5f, 0.75f}));

    // The draws are stretched from First to Last and capped at 1: 0.645 becomes 0.5 + 0.6 * 0.645
    // = 0.887, while 0.847 becomes 1.008 and ends at 1. The rolls now centre on 0.1 instead of
    // starting at 0.
    Choose("First", 0.5f);
    Choose("Last", 1.1f);
    Choose("Orientation:Alignment", 2);
    Choose("Orientation:Roll", 0.1f);
    EXPECT_THAT(Positions(), Near({1.0f, 0.887f, 0.678f, 1.0f}));
    EXPECT_THAT(Rolls(), Near({-0.275f, -0.025f, 0.225f, 0.475f}));
}

TEST_F(Placement, ClassicRelativeFrequencyGoesByLength)
{
    Choose("Style", 1);
    Choose("Frequency", 40);
    EXPECT_EQ(Place(10.01f).size(), 10u);
    EXPECT_EQ(Place(2.9f).size(), 2u);
}

TEST_F(Placement, ClassicStepsShareTheFrequencyOrEachTakeIt)
{
    Choose("Steps:Enabled", true);
    Choose("Steps:Number", 3);
    Choose("Frequency", 4);
    // Children sit at the middles of the thirds. Four children over three steps leave one over,
    // which goes to the middle step.
    EXPECT_THAT(Positions(), Near({1.0f / 6, 0.5f, 0.5f, 5.0f / 6}));

    m_cParent.CreateNodeProperties().m_pChildCount->SetInt(2);
    EXPECT_EQ(Place().size(), 6u);
    m_cParent.GetEdits()->m_pChildCount->SetInt(0);

    // The profile is read where a step begins: at 0, a third and two thirds.
    Choose("Steps:Per step frequency", true);
    // The decay scales the frequency of 3 by 1, 2/3 and 1/3, so the steps get 3, 2 and 1 children.
    CurveOf("Frequency").SetProfileSpline(KivCurvePreset::LinearDecay);
    Choose("Frequency", 3);
    EXPECT_THAT(Positions(), Near({1.0f / 6, 1.0f / 6, 1.0f / 6, 0.5f, 0.5f, 5.0f / 6}));
}

TEST_F(Placement, CountsFollowTheModeAndTheParentsLength)
{
    struct SCase
    {
        EGenerationMode m_eMode;
        float m_fLength;
        size_t m_uiCount;
    };
    using enum EGenerationMode;
    for (const auto [mode, length, count] :
         {SCase{Absolute, 5.0f, 1}, SCase{Proportional, 1.0f, 3}, SCase{Proportional, 2.0f, 5},
          SCase{Proportional, 0.5f, 1}, SCase{AbsoluteSteps, 5.0f, 1},
          SCase{ProportionalSteps, 1.0f, 2}, SCase{ProportionalSteps, 4.0f, 6}})
    {
        UseMode(mode);
        m_cParent.m_fClaimedLength = length;
        EXPECT_EQ(Place().size(), count) << static_cast<int>(mode) << " at " << length;
    }

    UseMode(Absolute);
    // One child less three would be below zero, which has to come out as no children.
    m_cParent.CreateNodeProperties().m_pChildCount->SetInt(-3);
    EXPECT_TRUE(Place().empty());
}

TEST_F(Placement, AbsoluteCentresItsFanAndAddsChildrenForAFork)
{
    UseMode(EGenerationMode::Absolute);
    Choose("Absolute:Number", 4);
    Choose("Absolute:Roll", 1.0f);
    EXPECT_THAT(Rolls(), Near({0.625f, 0.875f, 1.125f, 1.375f}));

    // Half of the parent lies past a split in two, so half of the four children are added again: 4
    // + 2 = 6, still a quarter turn apart around the roll of 1.0.
    m_cParent.m_sParts = {.m_iParts = 2, .m_fForkFraction = 0.5f};
    EXPECT_THAT(Rolls(), Near({0.375f, 0.625f, 0.875f, 1.125f, 1.375f, 1.625f}));
}

TEST_F(Placement, FavoringSplitsGathersChildrenAtTheBends)
{
    UseMode(EGenerationMode::Absolute);
    Choose("Absolute:Number", 20);
    Choose("Absolute:Favor splits", 1.0f);
    m_cParent.m_vBends = {{0.0f, 0.0f}, {0.6f, 0.0f}, {0.7f, 30.0f}, {0.8f, 0.0f}, {1.0f, 0.0f}};
    // An even spread would put about 2 of 20 children in this window of 0.1, so 10 or more shows
    // the pull of the bend at 0.7.
    const auto atBend = [](float position) { return std::abs(position - 0.7f) < 0.05f; };
    EXPECT_GE(std::ranges::count_if(Positions(), atBend), 10);

    m_cParent.m_vBends.clear();
    EXPECT_EQ(Positions().size(), 20u);
    EXPECT_LE(std::ranges::count_if(Positions(), atBend), 6);

    // A single bend still makes a density, which puts the first two children at the ends.
    Choose("Absolute:Number", 5);
    m_cParent.m_vBends = {{0.3f, 2.0f}};
    const Floats positions = Positions();
    EXPECT_THAT(Floats(positions.begin(), positions.begin() + 2), Near({0.0f, 1.0f}));
}

TEST_F(Placement, StepsMakeWhorlsThatDoublePastAFork)
{
    UseMode(EGenerationMode::AbsoluteSteps);
    Choose("Absolute Steps:Steps", 3);
    Choose("Absolute Steps:Per Step:Number", 2);
    Choose("Absolute Steps:Per Step:Roll", 0.1f);
    EXPECT_THAT(Positions(), Near({0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_THAT(Rolls(), Near({-0.25f, 0.25f, -0.15f, 0.35f, -0.05f, 0.45f}));

    // An edit of the parent's count goes to every step.
    m_cParent.CreateNodeProperties().m_pChildCount->SetInt(1);
    EXPECT_EQ(Place().size(), 9u);
    m_cParent.GetEdits()->m_pChildCount->SetInt(0);

    // Only the step at 1.0 lies past the fork at 0.75, so it alone goes from two children to four;
    // the first two steps keep their rolls.
    m_cParent.m_sParts = {.m_iParts = 2, .m_fForkFraction = 0.75f};
    EXPECT_THAT(Rolls(), Near({-0.25f, 0.25f, -0.15f, 0.35f, -0.425f, 0.075f, 0.075f, 0.575f}));

    Choose("Absolute Steps:Per Step:Spread", 0.5f);
    const float spreadOut = Positions()[2];
    EXPECT_NE(spreadOut, 0.5f);
    EXPECT_NEAR(spreadOut, 0.5f, 0.126f);
}

TEST_F(Placement, AlignmentTurnsAChildTheSameWayWhateverTheParentsRoll)
{
    UseMode(EGenerationMode::Absolute);
    m_cParent.m_bHasFrame = true;
    for (const float parentRoll : {25.0f, 140.0f, -70.0f})
    {
        KivMatrix3 frame;
        frame.RotateY(60.0f);
        frame.RotateZ(parentRoll);
        m_cParent.SetFrame(frame);

        frame.RotateZ(Rolls().front() * 360.0f);
        // The parent leans 60 degrees from up, so a direction square to it lies between 30 and 150
        // degrees from up. 150 is the one pointing furthest down, and each parent roll has to lead
        // to it.
        EXPECT_NEAR(AngleBetween(frame[1], c_vecUnitZ), 150.0f, 0.1f) << parentRoll;
    }
}

TEST_F(Placement, PruningAndDegradationMarkAShareOfTheChildren)
{
    Choose("Frequency", 400);
    EXPECT_EQ(CountPruned(), 0);

    CurveOf("Pruning").SetParentSpline(KivCurvePreset::LinearGrowth);
    // The parent's distribution parameter of 0.5 on a linear curve gives one half, so about 200 of
    // 400 are marked.
    EXPECT_NEAR(CountPruned(), 200, 40);
    CurveOf("Pruning").SetParentSpline(KivCurvePreset::Max);

    // The model's own setter keeps degradation switched off.
    auto& settings = const_cast<SDegradationSettings&>(m_cModel.GetDegradationSettings());
    settings.m_bEnabled = true;
    settings.m_fFrequencyScalar = 0.25f;
    // A scalar of 0.25 keeps about 100 of the 400 and marks the other 300.
    EXPECT_NEAR(CountPruned(), 300, 40);

    // With another generator below it the branch generator is spared, until its style is set to
    // Always.
    Add<CStickNode>(m_cBranches);
    EXPECT_EQ(CountPruned(), 0);
    Choose("Degradation style", static_cast<int>(EDegradationStyle::Always));
    EXPECT_NEAR(CountPruned(), 300, 40);
}

TEST_F(Placement, AParentWithoutLengthFailsAndAHandDrawnGeneratorPlacesNothing)
{
    std::vector<SChildPlacement> placements;
    EXPECT_TRUE(m_cBranches.GeneratePlacements(0, placements, 0.0f, m_cParent));
    EXPECT_TRUE(placements.empty());

    m_cBranches.SetHandDrawn(true);
    EXPECT_TRUE(Place().empty());
}

} // namespace
