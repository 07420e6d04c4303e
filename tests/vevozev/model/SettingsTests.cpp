/*
 * Checks settings that belong to the model as a whole: render modes, selection style, timeline,
 * leaf collision, wind and level of detail. A typical test sets a value, lets the model update a
 * frame or compute, and reads the derived state. Some results are derived in UpdateFrame and
 * others in Compute, so the call in between is part of what is tested. The level of detail choice
 * is also tried on a bare state without any model.
 */
#include "scene/Mesh.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

#include <limits>

namespace
{

// Adds nothing to the fixture; tests that need generators create their own.
class ModelSettings : public testing::Test, protected CModelFixture
{
};

} // namespace

TEST_F(ModelSettings, RemembersTheRenderModeBefore)
{
    m_cModel.SetRenderMode(ERenderMode::Unlit);
    // Setting the same mode again must not overwrite the remembered one, or the exchange would
    // give Unlit and not Realistic.
    m_cModel.SetRenderMode(ERenderMode::Unlit);
    m_cModel.ExchangeRenderModes();
    EXPECT_EQ(m_cModel.GetRenderMode(), ERenderMode::Realistic);

    m_cModel.ToggleWireframe();
    m_cModel.UpdateFrame({});
    // The flags are worked out by UpdateFrame, not by the toggle. Between the two states bit
    // 0x1000 gives way to the bits 0xE000.
    EXPECT_EQ(m_cModel.GetDrawFlags(), 0xFFF81E1F);
    m_cModel.ToggleWireframe();
    m_cModel.UpdateFrame({});
    EXPECT_EQ(m_cModel.GetDrawFlags(), 0xFFF8EE1F);
}

TEST_F(ModelSettings, KeepsShadersOffAfterAFailedLoad)
{
    // A failed load outweighs the setting, so enabling shaders afterwards leaves the flag off.
    m_cModel.GetDrawState().m_bShaderLoadFailed = true;
    m_cModel.SetShadersEnabled(true);
    m_cModel.UpdateFrame({});
    EXPECT_EQ(m_cModel.GetDrawFlags() & DRAW_SHADERS, 0);
}

TEST_F(ModelSettings, StoresEachSelectionStyleAsOneThatIsDrawn)
{
    struct SCase
    {
        int m_iStyle;
        ESelectionStyle m_eStored;
        bool m_bInvalidatesBatches;
    };
    // Each row gives a requested number, the style it is stored as, and whether the batches must
    // be rebuilt. Both 3 and 5 end as Box.
    for (const SCase& test : {SCase{2, ESelectionStyle::Wire, false},
                              {3, ESelectionStyle::Box, false},
                              {5, ESelectionStyle::Box, false},
                              {0, ESelectionStyle::Outline, true}})
    {
        // Every row starts from Wire, and the frame update settles what that change asked for, so
        // the flags read below belong to the tested call.
        m_cModel.SetSelectionStyle(ESelectionStyle::Wire);
        m_cModel.UpdateFrame({});
        const int redraws = m_cApp.m_iRedrawRequests;
        m_cModel.SetSelectionStyle(static_cast<ESelectionStyle>(test.m_iStyle));
        EXPECT_EQ(m_cModel.GetDrawState().m_eSelectionStyle, test.m_eStored) << test.m_iStyle;
        EXPECT_EQ(m_cModel.IsBatchRebuildRequested(), test.m_bInvalidatesBatches) << test.m_iStyle;
        EXPECT_EQ(m_cApp.m_iRedrawRequests, redraws + (test.m_iStyle == 2 ? 0 : 1))
            << "the stored style again changes nothing";
    }
}

TEST_F(ModelSettings, GrowsToTheFrameThatTheCurveGives)
{
    Compute();
    m_cModel.SetCurrentFrame(75);
    // With growth and season off, moving to another frame changes nothing in the tree.
    EXPECT_FALSE(m_cModel.NeedsCompute());

    STimelineData timeline = m_cModel.GetTimelineData();
    timeline.m_bGrowth = timeline.m_bSeason = true;
    timeline.m_fBranchRateGUI = 5.0f;
    m_cModel.SetTimelineData(timeline);
    m_cModel.UpdateFrame({});
    // A reference, so the checks further down see each later update without fetching the data
    // again.
    const STimelineData& result = m_cModel.GetTimelineData();
    // The value shown to the user is ten times the rate: 5 / 10 = 0.5.
    EXPECT_EQ(result.m_fBranchRate, 0.5f);
    // Frame 75 of 300 is a quarter of the way, and the default growth curve gives that same
    // quarter back.
    EXPECT_EQ(result.m_uiGrowthFrame, 75);
    EXPECT_THAT(result.m_fSeasonValue, testing::AllOf(testing::Gt(0.0f), testing::Lt(0.25f)));

    result.m_pGrowthSpline->SetProfileSpline(KivCurvePreset::LinearDecay);
    m_cModel.UpdateFrame({});
    // The falling curve gives 1 - 0.25 = 0.75 at this point, and 0.75 x 300 = 225.
    EXPECT_EQ(result.m_uiGrowthFrame, 225);

    // Curves drawn above 1 or below 0 give what they show.
    KivBezierSpline high;
    KivBezierSpline low;
    for (const float x : {0.0f, 1.0f})
    {
        high.AddControlPoint(x, 2.0f, 1.0f, 0.0f, 0.1f);
        low.AddControlPoint(x, -0.5f, 1.0f, 0.0f, 0.1f);
    }
    result.m_pGrowthSpline->SetProfileSpline(high);
    result.m_pSeasonSpline->SetProfileSpline(low);
    m_cModel.UpdateFrame({});
    // A flat curve at 2 gives 2 x 300 = 600, past the end frame. The result is not clamped.
    EXPECT_EQ(result.m_uiGrowthFrame, 600);
    EXPECT_FLOAT_EQ(result.m_fSeasonValue, -0.5f);

    // No share of the way can be formed with an end frame of 0, and the growth frame must come out
    // as 0.
    timeline.m_uiEndFrame = 0;
    m_cModel.SetTimelineData(timeline);
    m_cModel.UpdateFrame({});
    EXPECT_EQ(result.m_uiGrowthFrame, 0);
}

TEST_F(ModelSettings, ATreeGrowsWithTheFramesAndOnlyItsLeavesFollowTheSeasons)
{
    CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
    CGenerator& limbs = SetCount(Add("Spine", trunk), 4);
    CGenerator& leaves = SetCount(Add("Leaf", limbs), 5);
    Settle();
    // Measured with growth off, as the height that the grown tree is compared with.
    const float fullHeight = m_cModel.GetBoundingBox().GetSize().z;
    // One node with either kind of change pending makes the whole generator count as dirty.
    const auto isDirty = [](const CGenerator& generator)
    {
        return std::ranges::any_of(generator.GetNodes(), [](const CNode* node)
                                   { return node->IsPlacementDirty() || node->IsGeometryDirty(); });
    };

    STimelineData timeline = m_cModel.GetTimelineData();
    timeline.m_bGrowth = true;
    timeline.m_uiEndFrame = 100;
    m_cModel.SetTimelineData(timeline);
    std::vector<float> heights;
    for (const uint32_t frame : {10U, 40U, 100U})
    {
        // Clears what is pending, including the new timeline in the first round, so that the flag
        // below is raised by the frame alone.
        Compute();
        m_cModel.SetCurrentFrame(frame);
        EXPECT_TRUE(m_cModel.NeedsCompute()) << frame;
        Compute();
        EXPECT_EQ(m_cModel.GetTimelineData().m_uiGrowthFrame, frame);
        heights.push_back(m_cModel.GetBoundingBox().GetSize().z);
    }
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    // The last frame equals the end frame and gives the full tree; the small margin allows for
    // rounding.
    EXPECT_LE(heights[2], fullHeight + 1e-4f);

    timeline.m_bGrowth = false;
    timeline.m_bSeason = true;
    m_cModel.SetTimelineData(timeline);
    Compute();
    m_cModel.SetCurrentFrame(50);
    EXPECT_TRUE(m_cModel.NeedsCompute());
    EXPECT_TRUE(isDirty(leaves));
    // The season touches leaves only, so trunk and limbs need no work and the height below can be
    // compared exactly.
    EXPECT_FALSE(isDirty(trunk) || isDirty(limbs));
    Compute();
    EXPECT_GT(m_cModel.GetTimelineData().m_fSeasonValue, 0.0f);
    EXPECT_EQ(m_cModel.GetBoundingBox().GetSize().z, fullHeight);

    timeline.m_bSeason = false;
    m_cModel.SetTimelineData(timeline);
    Compute();
    m_cModel.SetCurrentFrame(60);
    // With both effects off the new frame is stored, but the tree does not depend on it.
    EXPECT_FALSE(m_cModel.NeedsCompute());
    EXPECT_EQ(m_cModel.GetTimelineData().m_uiCurrentFrame, 60U);
}

TEST_F(ModelSettings, TheTimelineSurvivesADocument)
{
    m_cModel.SetTimelineData(
        {.m_bGrowth = true, .m_fBranchRateGUI = 3.0f, .m_uiCurrentFrame = 10, .m_uiEndFrame = 40});
    m_cModel.GetTimelineData().m_pGrowthSpline->SetProfileSpline(KivCurvePreset::LinearDecay);

    KivMasterXMLInterface xml;
    // A document without any timeline, from which the copy must come out with the default end
    // frame.
    xml.New("Extra");
    CTreeModel copy;
    copy.ReadXml(xml);
    EXPECT_EQ(copy.GetTimelineData().m_uiEndFrame, 300);

    m_cModel.WriteXml(xml);
    copy.ReadXml(xml);
    // Reading restores the inputs; the branch rate and growth frame are worked out again by the
    // compute.
    copy.Compute();
    EXPECT_FLOAT_EQ(copy.GetTimelineData().m_fBranchRate, 0.3f);
    // Frame 10 of 40 is a quarter, the falling curve gives 0.75, and 0.75 x 40 = 30. This shows
    // that the curve was stored as well.
    EXPECT_EQ(copy.GetTimelineData().m_uiGrowthFrame, 30);
}

TEST_F(ModelSettings, TheGrowthWizardActsOnlyOnYesAndRecordsNoStep)
{
    Set(Tree(), "Leaf Collision:Automatic", 0);
    Set(Tree(), "Leaf Collision:Enabled", true);
    Compute();
    // Setting up the properties may leave steps behind, and the test ends by asking for none.
    m_cApp.m_vUndoSteps.clear();
    m_cModel.RunGrowthWizard();
    EXPECT_TRUE(Property(Tree(), "Leaf Collision:Enabled").GetBool());

    // The first run was answered with no and left the setting on. Only this second one may switch
    // leaf collision off.
    m_cApp.m_bAcceptWarning = true;
    m_cModel.RunGrowthWizard();
    Compute();
    EXPECT_FALSE(m_cModel.GetLeafCollision().IsEnabled());
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());
}

TEST_F(ModelSettings, TheWindMeasuresTheLongestTrunk)
{
    // The longer trunk comes first, so a result taken from the last one would be 5 and not 12.
    for (const float length : {12.0f, 5.0f})
    {
        CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
        // Without variances and breaks the trunk gets exactly the length set here.
        RemoveVariances(trunk);
        SetConstant(trunk, "Spine:Length", length);
        SetConstant(trunk, "Spine:Break chance", 0.0f);
        Set(trunk, "Wind:Apply", true);
    }
    Compute();
    m_cModel.UpdateWindAnchor();
    EXPECT_FLOAT_EQ(m_cModel.GetWindState().GetMaxLevel1Length(), 12.0f);
}

TEST_F(ModelSettings, OnlyTheLeafSettingGivesTheSimpleLeafAQuad)
{
    Set(Tree(), "Generation:Geometry:Leaves/Fronds/Meshes", 1);
    // Switched on and off again, so the branch setting has been changed but ends at 0. The leaf
    // setting must survive that.
    Set(Tree(), "Generation:Geometry:Subdivision", 1);
    Set(Tree(), "Generation:Geometry:Subdivision", 0);
    EXPECT_TRUE(m_cModel.GetLeafQuads());
    EXPECT_FALSE(m_cModel.GetBranchQuads());

    const SMeshGeometry& card = m_cModel.GetSimpleLeaf().Lods[0];
    EXPECT_THAT(card.Quads, testing::ElementsAre(0, 1, 2, 3));
    // One unit wide around x = 0, reaching from y = -1 up to 0, and flat in z.
    EXPECT_EQ(card.Extents, (KivBox{{-0.5f, -1.0f, 0.0f}, {0.5f, 0.0f, 0.0f}}));
}

TEST(LodState, ChoosesLevelAndFadeByDistance)
{
    struct SCase
    {
        int m_iLevels;
        float m_fDistance;
        int m_iLod;
        float m_fFade;
    };
    // The way from 100 to 300 is split into one step fewer than there are levels, but at least
    // one. With 3 levels a step is 100 long, so 150 is halfway and fades to 0.5, and 200 starts
    // level 1. With 1 level, 250 is three quarters along and leaves 0.25.
    for (const SCase& test : {SCase{1, 250.0f, 0, 0.25f},
                              {3, 10.0f, 0, 1.0f},
                              {3, 150.0f, 0, 0.5f},
                              {3, 200.0f, 1, 1.0f},
                              {3, 900.0f, 2, 1.0f}})
    {
        SLodState lod{.m_nInUse = test.m_iLevels,
                      .m_ePreviewStyle = ELodPreviewStyle::NearAndFar,
                      .m_fNear = 100.0f,
                      .m_fFar = 300.0f,
                      .m_fTransition = 1.0f};
        // A fresh state is at level 0, and the result tells whether the level has changed from
        // that.
        EXPECT_EQ(lod.Choose(test.m_fDistance), test.m_iLod != 0);
        EXPECT_EQ(lod.m_nCurrent, test.m_iLod) << test.m_fDistance;
        EXPECT_FLOAT_EQ(lod.m_fFade, test.m_fFade) << test.m_fDistance;
    }

    // Distances that meet show the least detail, and a held level shows without fading.
    SLodState same{.m_nInUse = 3,
                   .m_ePreviewStyle = ELodPreviewStyle::NearAndFar,
                   .m_fNear = 100.0f,
                   .m_fFar = 100.0f,
                   .m_fTransition = 0.5f};
    EXPECT_TRUE(same.Choose(10.0f));
    EXPECT_EQ(same.m_nCurrent, 2);
    // Not the 10 that was passed in but the far end of the range, which fits the least detailed
    // level.
    EXPECT_EQ(same.m_fDistance, 1.0f);
    EXPECT_FALSE(same.AreDistancesValid());
    same.m_nCurrent = 1;
    same.HoldCurrent();
    // The middle one of three levels lies at 1 / 2 of the range.
    EXPECT_EQ(same.m_fValue, 0.5f);
    EXPECT_EQ(same.m_fFade, 1.0f);

    // A distance that is not a number is invalid even in the manual style.
    same.m_fFar = std::numeric_limits<float>::quiet_NaN();
    same.m_ePreviewStyle = ELodPreviewStyle::Manual;
    EXPECT_FALSE(same.AreDistancesValid());
}

TEST_F(ModelSettings, BillboardDistancesMatterOnlyWhenPreviewedByDistance)
{
    Root().TogglePreviewStyle();
    EXPECT_TRUE(m_cModel.GetLodState().AreDistancesValid());
    // The same distance is rejected in this preview style and accepted after the next toggle,
    // though nothing but the style changes in between.
    Set(Tree(), "Level of Detail:Billboard end", 400.0f);
    EXPECT_FALSE(m_cModel.GetLodState().AreDistancesValid());
    Root().TogglePreviewStyle();
    EXPECT_TRUE(m_cModel.GetLodState().AreDistancesValid());
}
