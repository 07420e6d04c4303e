/*
 * Bakes ambient occlusion for real trunk geometry in an offscreen GL context and compares the
 * value and direction stored for each sample with what the trunk's shape and the settings predict.
 * A fixture test sets the levels of detail if it needs them, adds trunks, which computes the
 * model, then adjusts the settings and bakes; settings are read by the bake, so they may change
 * between two bakes of the same geometry. The other tests cover what a whole run leaves behind in
 * the model and the application, cancelling, and the camera record that needs neither model nor
 * GL.
 */
#include "gl/Gl.h"
#include "nodes/StartNode.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tree_window/3d_display_system/AmbientOcclusion.h"

#include <gmock/gmock.h>

namespace
{

/// Upright trunks 20 long on a model with the shipped shaders, baked without blur or ground.
class AmbientOcclusion : public testing::Test, protected CModelFixture
{
protected:
    AmbientOcclusion()
    {
        m_cApp.m_bUseVertexBuffers = true;
        // As a viewport does, making the context current binds the window's own buffers.
        m_cApp.m_fnMakeCurrent = [this] { m_cGl.MakeCurrent(); };
        m_cModel.InitializeGL();
        // The whole settings record is replaced, so fields not named here fall back to their
        // defaults. With an offset of 0.1 and no ground, a sample that no view sees ends at 0.1
        // and one seen by every view it faces ends at 1.1, which are the values the tests look
        // for.
        m_cModel.GetAoSettings() = {.m_nSamples = 12,
                                    .m_fBlurPercentage = 0.0f,
                                    .m_fGlobalOffset = 0.1f,
                                    .m_fGroundHeight = 0.0f};
    }

    ~AmbientOcclusion() override
    {
        // The callback reaches into m_cGl, which is destroyed before the fixture base that holds
        // m_cApp. Clearing it keeps the base's teardown from calling into a context that is gone.
        m_cApp.m_fnMakeCurrent = nullptr;
        // Checked here, a GL or shader error left behind by any test of this fixture fails that
        // test, even when its baked values look right.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(m_cModel.GetShaderManager().GetLastError(), "");
    }

    CGenerator& AddTrunks(int count)
    {
        // Variances and perturbance are switched off so that a sample's height and normal are
        // enough to predict its value. Compute() comes last because the geometry follows the
        // properties only then; a test that changes a property of the returned generator has to
        // compute again.
        CGenerator& trunks = SetCount(Add("Spine", Tree()), count);
        RemoveVariances(trunks);
        SetConstant(trunks, "Generation:First", 0.0f);
        SetConstant(trunks, "Generation:Last", 0.0f);
        Set(trunks, "Spine:Perturbance", false);
        Compute();
        return trunks;
    }

    /// The samples of the one level of detail that a model without levels has.
    std::optional<SAoSampleSet> BakeFirstLevel()
    {
        std::optional<std::vector<SAoSampleSet>> baked = BakeAmbientOcclusion(m_cModel);
        if (!baked)
        {
            return std::nullopt;
        }
        // ASSERT_EQ works only in functions that return void, so a surplus level is reported as a
        // failure and the first one is still returned.
        EXPECT_EQ(baked->size(), 1u);
        return std::move(baked->front());
    }

    /// The share of the samples between the heights whose value is at least `least`.
    static float ShareAtLeast(const SAoSampleSet& set, float least, float low, float high)
    {
        int inBand = 0;
        int bright = 0;
        for (size_t i = 0; i < set.m_sSamples.m_vPositions.size(); ++i)
        {
            const float z = set.m_sSamples.m_vPositions[i].z;
            if (z >= low && z <= high)
            {
                ++inBand;
                bright += set.GetResults()[i].m_fVisibility >= least ? 1 : 0;
            }
        }
        return inBand > 0 ? static_cast<float>(bright) / static_cast<float>(inBand) : 0.0f;
    }

    // Constructed after the fixture base but before the constructor's body, so the context exists
    // when InitializeGL() runs, and it still exists when the destructor's body asks for GL errors.
    COffscreenGl m_cGl{64, 64};
};

TEST_F(AmbientOcclusion, ALoneTrunkIsSeenFromEveryViewInFrontOfIt)
{
    // One view, from +X and 30 degrees up: the bark that faces it sees it, and rounding must not
    // hide any of that.
    AddTrunks(1);
    m_cModel.GetAoSettings().m_nSamples = 1;
    const std::optional<SAoSampleSet> baked = BakeFirstLevel();
    ASSERT_TRUE(baked);
    int front = 0;
    int back = 0;
    for (size_t i = 0; i < baked->m_sSamples.m_vPositions.size(); ++i)
    {
        const float normalX = baked->m_sSamples.m_vNormals[i].x;
        const float z = baked->m_sSamples.m_vPositions[i].z;
        // The foot and the upper quarter of the trunk are left out, and so is the strip where the
        // bark turns away from the view: with a normal close to sideways, a small change decides
        // whether a sample faces the view at all.
        if (z < 1.0f || z > 15.0f || std::abs(normalX) < 0.2f)
        {
            continue;
        }
        // The only view counts fully or not at all. Bark facing +X is seen by one view of one, so
        // 1.0 + 0.1 = 1.1; bark facing away has no view to count, so 0.0 + 0.1 = 0.1.
        const float expected = normalX > 0.0f ? 1.1f : 0.1f;
        EXPECT_NEAR(baked->GetResults()[i].m_fVisibility, expected, 1e-5f)
            << "at height " << z << " with a normal of x " << normalX;
        ++(normalX > 0.0f ? front : back);
        EXPECT_NEAR(baked->GetResults()[i].m_vDirection.Length(), 1.0f, 1e-4f);
    }
    // Without these minimums the test would also pass if the loop had skipped every sample.
    EXPECT_GT(front, 30);
    EXPECT_GT(back, 30);
}

TEST_F(AmbientOcclusion, EveryLevelOfDetailInUseIsBakedAndGetsItsValues)
{
    SLodState& lods = m_cModel.GetLodState();
    // The levels are set up before AddTrunks(), so that its Compute() already builds the geometry
    // for both.
    lods.m_bEnabled = true;
    lods.m_nCount = 2;
    lods.m_nInUse = 2;
    AddTrunks(1);
    m_cModel.GetAoSettings().m_nSamples = 1;
    const std::optional<std::vector<SAoSampleSet>> baked = BakeAmbientOcclusion(m_cModel, true);
    ASSERT_TRUE(baked);
    ASSERT_EQ(baked->size(), 2u);
    for (int lod = 0; lod < 2; ++lod)
    {
        SCOPED_TRACE(lod);
        const SAoSampleSet& set = (*baked)[lod];
        ASSERT_FALSE(set.m_sSamples.m_vPositions.empty());
        // A set's place in the result is its level number, which the caller relies on to match
        // values to geometry.
        EXPECT_EQ(set.m_sSamples.m_iLod, lod);
        // The one view sees some of the bark at every level, and not the far side of it.
        const auto count = [&](float value)
        {
            // With a single view and no blur, 0.1 and 1.1 are the two values to expect, so finding
            // both shows that the level was drawn and tested against its own depth picture.
            return std::ranges::count_if(set.GetResults(),
                                         [value](const SSkinOcclusion& result) {
                                             return std::abs(result.m_fVisibility - value) < 1e-5f;
                                         });
        };
        EXPECT_GT(count(1.1f), 0);
        EXPECT_GT(count(0.1f), 0);
    }
}

TEST_F(AmbientOcclusion, AViewPaintedWhileTheProgressShowsLeavesTheBakeAlone)
{
    // The progress dialog runs events, in which a widget may draw into its own framebuffer.
    AddTrunks(1);
    m_cModel.GetAoSettings().m_nSamples = 4;
    const std::optional<SAoSampleSet> quiet = BakeFirstLevel();
    // Read outside a bake, this is the framebuffer that ordinary drawing uses, not one that the
    // bake binds for its own pictures.
    GLint widgetFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &widgetFramebuffer);
    m_cApp.m_fnDuringProgress = [widgetFramebuffer]
    {
        // The callback leaves all of this state set on purpose. If the bake went on without
        // restoring its own, the next view would be drawn into the wrong framebuffer, cut down to
        // one pixel and blended.
        glBindFramebuffer(GL_FRAMEBUFFER, widgetFramebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glEnable(GL_BLEND);
    };
    const std::optional<SAoSampleSet> painted = BakeFirstLevel();
    m_cApp.m_fnDuringProgress = nullptr;

    ASSERT_TRUE(quiet && painted);
    // The model is not computed again between the two bakes, so both hold the same samples in the
    // same order and can be compared index by index.
    ASSERT_EQ(quiet->GetResults().size(), painted->GetResults().size());
    for (size_t i = 0; i < quiet->GetResults().size(); ++i)
    {
        EXPECT_NEAR(painted->GetResults()[i].m_fVisibility, quiet->GetResults()[i].m_fVisibility,
                    1e-5f);
    }
}

TEST_F(AmbientOcclusion, NeighboursShadeTheSidesThatFaceEachOther)
{
    // One trunk at the origin, the other 1.6 away on the root's ring: their feet nearly touch.
    Set(Tree(), "Shape:Radius", 1.6f);
    m_cModel.GetAoSettings().m_nSamples = 40;
    CGenerator& trunks = AddTrunks(2);
    // AddTrunks() has already computed with a last generation of 0, so this change needs the
    // second Compute() to reach the geometry.
    SetConstant(trunks, "Generation:Last", 1.0f);
    Compute();
    const std::optional<SAoSampleSet> baked = BakeFirstLevel();
    ASSERT_TRUE(baked);
    const SOcclusionSamples& samples = baked->m_sSamples;

    KivVec3 neighbour;
    for (const KivVec3& position : samples.m_vPositions)
    {
        // One trunk stands at the origin, so the sample farthest from the axis lies on the other
        // one. Its foot serves as that trunk's position; it is on the outer side of the bark,
        // slightly beyond 1.6, which is close enough for a direction.
        const KivVec3 foot(position.x, position.y, 0.0f);
        neighbour = foot.Length() > neighbour.Length() ? foot : neighbour;
    }
    ASSERT_GT(neighbour.Length(), 1.5f);

    // Each trunk's samples on the side towards the other against those on the far side.
    std::array<float, 2> sums{};
    std::array<int, 2> counts{};
    for (size_t i = 0; i < samples.m_vPositions.size(); ++i)
    {
        const KivVec3& position = samples.m_vPositions[i];
        const KivVec3 foot(position.x, position.y, 0.0f);
        // 0.8 is half the distance between the trunks. A sample at foot (0.2, 0, 0) belongs to the
        // trunk at the origin and looks towards the neighbour; one at (1.4, 0, 0) belongs to the
        // neighbour and looks back to the origin.
        const KivVec3 other = foot.Length() < 0.8f ? neighbour : KivVec3();
        const float facing = Dot(samples.m_vNormals[i], (other - foot).Normalized());
        // Only the lower 8 of the 20 units count, and only normals within about 45 degrees of the
        // line between the trunks, towards the other or away from it. The sides in between would
        // blur the difference.
        if (position.z > 8.0f || std::abs(facing) < 0.7f)
        {
            continue;
        }
        const size_t side = facing > 0.0f ? 0 : 1;
        sums[side] += baked->GetResults()[i].m_fVisibility;
        ++counts[side];
    }
    ASSERT_GT(counts[0], 5);
    ASSERT_GT(counts[1], 5);
    // The inner sides must be darker by a clear margin, so that rounding or an uneven spread of
    // samples cannot pass for shade.
    EXPECT_LT(sums[0] / static_cast<float>(counts[0]),
              sums[1] / static_cast<float>(counts[1]) - 0.05f);
}

TEST_F(AmbientOcclusion, TheGroundDarkensOnlyTheFoot)
{
    AddTrunks(1);
    const std::optional<SAoSampleSet> plain = BakeFirstLevel();
    // A quarter of a trunk 20 long puts the top of the ground band at z = 5.
    m_cModel.GetAoSettings().m_fGroundHeight = 0.25f;
    const std::optional<SAoSampleSet> grounded = BakeFirstLevel();
    ASSERT_TRUE(plain && grounded);
    ASSERT_EQ(plain->GetResults().size(), grounded->GetResults().size());
    for (size_t i = 0; i < plain->GetResults().size(); ++i)
    {
        const float z = plain->m_sSamples.m_vPositions[i].z;
        // At or below z = 0 the ground takes all visibility and leaves the offset of 0.1; above 5
        // the plain value must be untouched. Within the band the grounded value is compared with
        // itself, so this test makes no claim about the curve there.
        const float expected = z <= 0.0f ? 0.1f
                                         : (z > 5.0f ? plain->GetResults()[i].m_fVisibility
                                                     : grounded->GetResults()[i].m_fVisibility);
        EXPECT_FLOAT_EQ(grounded->GetResults()[i].m_fVisibility, expected) << "at height " << z;
    }
}

TEST_F(AmbientOcclusion, ARunRestoresTheModelsDrawing)
{
    AddTrunks(1);
    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() | DRAW_SHADERS);
    const uint32_t flags = m_cModel.GetDrawFlags();
    const ERenderMode mode = m_cModel.GetRenderMode();
    // Building the trunks may have recorded steps of its own; emptied here, the list starts with
    // the step of the run.
    m_cApp.m_vUndoSteps.clear();

    EXPECT_TRUE(ComputeAmbientOcclusion(m_cModel));
    EXPECT_EQ(m_cModel.GetDrawFlags(), flags);
    EXPECT_EQ(m_cModel.GetRenderMode(), mode);
    EXPECT_FALSE(m_cModel.GetAoRun().m_bCompute);
    EXPECT_FALSE(m_cModel.GetAoRun().m_bRender);
    EXPECT_TRUE(m_cModel.IsBatchRebuildRequested());
    ASSERT_FALSE(m_cApp.m_vUndoSteps.empty());
    EXPECT_EQ(m_cApp.m_vUndoSteps[0], (CTestApp::SUndoStep{&Root(), "ambient occlusion"}));
    // The view is given the focus at the start and again when the run is over.
    EXPECT_EQ(m_cApp.m_vAutoPresent, (std::vector<bool>{false, true}));
}

TEST_F(AmbientOcclusion, ACancelOrAnEmptySceneStoresNothing)
{
    EXPECT_FALSE(ComputeAmbientOcclusion(m_cModel)) << "no geometry, so no box";
    // A run that stops early must not leave its compute flag set, or the model would go on as if a
    // bake were under way.
    EXPECT_FALSE(m_cModel.GetAoRun().m_bCompute);

    AddTrunks(1);
    m_cApp.m_bCancelProgress = true;
    // The optional is empty after a cancel, which is how a caller tells it from a bake that
    // finished with dark values.
    EXPECT_FALSE(BakeAmbientOcclusion(m_cModel));
    EXPECT_FALSE(m_cModel.GetAoRun().m_bRender);
    EXPECT_FALSE(ComputeAmbientOcclusion(m_cModel));
}

TEST_F(AmbientOcclusion, WithoutViewsEverySampleEndsAtTheOffsetFacingOut)
{
    AddTrunks(1);
    m_cModel.GetAoSettings().m_nSamples = 0;
    // Zero views is neither an error nor a cancel: the bake still returns a set, with 0.0 + 0.1
    // for each sample and the normal in place of an average direction.
    const std::optional<SAoSampleSet> baked = BakeFirstLevel();
    ASSERT_TRUE(baked);
    ASSERT_FALSE(baked->GetResults().empty());
    for (size_t i = 0; i < baked->GetResults().size(); ++i)
    {
        EXPECT_FLOAT_EQ(baked->GetResults()[i].m_fVisibility, 0.1f);
        EXPECT_EQ(baked->GetResults()[i].m_vDirection, baked->m_sSamples.m_vNormals[i]);
    }
}

// A document may ask for any number of samples; the bake takes no more than it can hold.
TEST_F(AmbientOcclusion, AHugeSampleCountIsCappedWithAWarning)
{
    AddTrunks(1);
    m_cModel.GetAoSettings().m_nSamples = 2000000000;
    // The cancel ends the bake before it has to draw thousands of views; the warning must have
    // been given by then.
    m_cApp.m_bCancelProgress = true;
    EXPECT_FALSE(BakeAmbientOcclusion(m_cModel));
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::Contains("<warning>Ambient occlusion uses at most 10000 samples, not "
                                  "2000000000.\n"));
}

TEST(AmbientOcclusionCamera, StartsFromAFreshViewRecord)
{
    SViewRecord view;
    // Fields are filled with other values first, so that one that InitAoCamera() failed to reset
    // would show.
    view.m_vecPosition = {1.0f, 2.0f, 3.0f};
    view.m_bPicking = true;
    view.m_aiViewport = {1, 2, 3, 4};
    InitAoCamera(view);
    EXPECT_EQ(view.m_vecPosition, KivVec3());
    EXPECT_EQ(view.m_vecDirection, KivVec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(view.m_vecUp, c_vecUnitZ);
    EXPECT_FALSE(view.m_bPicking);
    EXPECT_EQ(view.m_aiViewport, (SViewRecord::Viewport{}));
    EXPECT_EQ(view.m_fFar, 100.0f);
}

} // namespace
