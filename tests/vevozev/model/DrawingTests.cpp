/*
 * Draws small scenes offscreen and compares pixels, GL state and shader uniforms with what each
 * render mode, pass and overlay should give. A scene is either a grown trunk or a set of hand-made
 * cards that ShowOnly puts in place of the model's batches. The usual path is to set the scene and
 * mode, aim with LookAt, draw a frame and read back. An edit to the tree fills the batches again
 * at the next frame, so cards from ShowOnly last only until then.
 */
#include "assets/Assets.h"
#include "branch/SpineNode.h"
#include "generation/ForceObject.h"
#include "gl/GlGuards.h"
#include "model/Axis.h"
#include "model/BatchTable.h"
#include "model/ShaderManager.h"
#include "model/UniformSlots.h"
#include "nodes/ObjectManager.h"
#include "nodes/Skin.h"
#include "scene/KivLight.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/model/DrawingFixture.h"
#include "wind/Fan.h"

#include <QImage>
#include <gmock/gmock.h>

#include <map>

namespace
{

// A quarter of the way up the 20 unit trunk and on its axis, so it falls on the bark whatever
// radius a test sets.
constexpr KivVec3 c_vecOnTrunk{0.0f, 0.0f, 5.0f};
constexpr SPixel c_sCyanPixel = {0, 255, 255};

/// A square of side 4 about its anchor, in the plane z = 0.
CSkin MakeCard(const KivVec3& anchor, bool asQuad)
{
    CSkin card;
    card.ReserveVertices(4);
    for (int i = 0; i < 4; ++i)
    {
        // The corners run round the square: i = 0 to 3 gives (0, 0), (1, 0), (1, 1) and (0, 1). A
        // coordinate of 1 becomes 1 * 4 - 2 = 2, so a side runs from -2 to 2.
        const KivVector2 corner(i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
        card.GetVertex(i).m_vTexcoord = corner;
        card.GetVertex(i).m_vPosition = {corner.x * 4.0f - 2.0f, corner.y * 4.0f - 2.0f, 0.0f};
    }
    card.SetQuads(std::array{0, 1, 2, 3}, asQuad);
    // The vertices stay about the origin and the anchor alone says where the card belongs.
    card.SetAnchor(anchor, true);
    return card;
}

/// Reads back the GL state in which the model draws the overlays of its nodes.
class COverlayProbe : public CNode
{
public:
    struct SState
    {
        bool m_bShadowPass = false;
        GLint m_iProgram = -1;
        std::array<GLint, 2> m_aiPolygonMode{};
        GLfloat m_fLineWidth = 0.0f;
        std::map<GLenum, bool> m_mapEnabled;
    };

    COverlayProbe() : CNode(ProbeClass()) {}

    float GetLength() const override { return 1.0f; }

    void DrawOverlay(bool /*recurse*/, int /*lod*/) override
    {
        // Each call adds an entry, so the length of the list also tells how often the overlay was
        // drawn.
        SState& state = s_vSeen.emplace_back();
        state.m_bShadowPass = GetModel()->GetDrawState().m_bShadowPass;
        glGetIntegerv(GL_CURRENT_PROGRAM, &state.m_iProgram);
        glGetIntegerv(GL_POLYGON_MODE, state.m_aiPolygonMode.data());
        glGetFloatv(GL_LINE_WIDTH, &state.m_fLineWidth);
        for (const GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST,
                                        GL_TEXTURE_2D, GL_LINE_SMOOTH, GL_SAMPLE_ALPHA_TO_COVERAGE})
        {
            state.m_mapEnabled[capability] = glIsEnabled(capability) == GL_TRUE;
        }
    }

    // Static, so that a test can read it without finding the node that the generator made. It
    // outlives a frame and has to be cleared before the one that is checked.
    static inline std::vector<SState> s_vSeen;

private:
    static const CNodeClass& ProbeClass()
    {
        static const CNodeClass kind(
            {.m_strTypeName = "Overlay probe", .m_pfnCreate = MakeNode<COverlayProbe>});
        return kind;
    }
};

class Drawing : public CDrawingTest
{
protected:
    /// In place of the tree's own geometry, until the next edit.
    void ShowOnly(ERenderPass pass, std::vector<CSkin> skins, int material = 0)
    {
        // This settles a pending edit now. Left to the update in DrawFrame, the edit would fill
        // the batches with the tree's geometry and drop the skins given here.
        m_cModel.UpdateFrame(m_sView);
        CBatchTable& batches = m_cModel.GetRenderBatches();
        batches.BeginFill(EBatchSet::All, 1, false);
        for (CSkin& skin : skins)
        {
            KivBox bounds;
            skin.ExpandBounds(bounds);
            skin.SetAttributes(true, {}, bounds, false);
            batches.Add({.m_ePass = pass, .m_iMaterial = material, .m_pSkin = &skin});
        }
        batches.EndFill();
        // The statistics do not follow from filling the batches, so they are counted again for the
        // new content.
        m_cModel.UpdateStatistics();
    }

    int AddOakLeaves()
    {
        CAssets& assets = m_cModel.GetAssets();
        assets.AddMaterial("Leaves");
        STextureLayer& diffuse = assets.GetMaterials().back().Layers[LAYER_DIFFUSE];
        diffuse.Enabled = true;
        diffuse.Texture.Load(m_cApp.GetApplicationFolder() + "/../samples/Textures/OakLeaves.png");
        return assets.GetMaterials().back().ID;
    }
};

TEST_F(Drawing, StatisticsFollowWhatIsShownOnAnyNumberOfThreads)
{
    CGenerator& limbs = SetCount(Add("Spine", AddTrunk()), 20);
    Set(limbs, "Geometry Types:Frond", true);
    const auto measure = [&](int threads)
    {
        const CThreadCount count(threads);
        // Without this request the second measurement could find the batches of the first still
        // valid, and its number of threads would not be tried.
        m_cModel.RequestBatchRebuild();
        m_cModel.UpdateFrame(m_sView);
        return m_cModel.GetStatistics();
    };

    const SRenderStatistics one = measure(1);
    const SRenderStatistics seven = measure(7);
    for (const ERenderPass pass : {ERenderPass::Branches, ERenderPass::Fronds})
    {
        EXPECT_GT(one[pass].m_nFaces, 0);
        EXPECT_EQ(one[pass].m_nFaces, seven[pass].m_nFaces);
    }
    EXPECT_EQ(one.m_cBounds, seven.m_cBounds);
    EXPECT_EQ(m_cModel.GetBoundingBox(), one.m_cBounds);

    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() & ~DRAW_FRONDS);
    EXPECT_EQ(measure(2)[ERenderPass::Fronds].m_nFaces, 0);
    EXPECT_EQ(measure(2)[ERenderPass::Branches].m_nFaces, one[ERenderPass::Branches].m_nFaces);
}

TEST_F(Drawing, ABranchShowsItsBonesWithEachEdgeOnceWhateverItsParentShows)
{
    CGenerator& trunk = AddTrunk();
    CGenerator& limbs = SetCount(Add("Spine", trunk), 1);
    m_cModel.UpdateFrame(m_sView);
    auto& node = dynamic_cast<CSpineNode&>(*limbs.GetNodes().front());
    int bones = 0;
    for (const SSpinePart& part : node.GetLods().front().m_vParts)
    {
        bones += static_cast<int>(part.m_vBones.size());
    }
    ASSERT_GT(bones, 0);
    // Normals and hints are switched off because their lines would be counted along with those of
    // the bones.
    m_cModel.SetDrawFlags((m_cModel.GetDrawFlags() & ~(DRAW_NORMALS | DRAW_HINTS)) | DRAW_BONES);

    // Counts the lines and the faces that one overlay hands to the rasteriser.
    const auto count = [&]
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The volume is 80 units wide in each direction so that it holds the whole limb. Feedback
        // reports only what is left after clipping, and a cut bone would spoil the count.
        glOrtho(-40.0, 40.0, -40.0, 40.0, -40.0, 40.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<float> feedback(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        node.DrawOverlay(true, 0);
        // If the buffer is too small, glRenderMode returns a negative size. The loop is then
        // skipped and the count of 0 fails the test.
        const int size = glRenderMode(GL_RENDER);
        std::pair<int, int> counted;
        for (int i = 0; i < size;)
        {
            const auto token = static_cast<GLenum>(feedback[i]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                ++counted.first;
                // With GL_3D a vertex takes 3 values, so a line takes its token and 2 * 3 more. A
                // polygon has its token, its number of corners and 3 values for each, which makes
                // 2 + 3 * 3 = 11 for a triangle.
                i += 7;
            }
            else if (token == GL_POLYGON_TOKEN)
            {
                ++counted.second;
                i += 2 + 3 * static_cast<int>(feedback[i + 1]);
            }
            else
            {
                ADD_FAILURE() << "token " << token;
                break;
            }
        }
        return counted;
    };
    // A bone has 12 edges and 8 faces, as an octahedron does. Outlining it face by face would draw
    // shared edges twice and give 8 * 3 = 24 lines.
    EXPECT_EQ(count(), std::pair(12 * bones, 8 * bones));
    trunk.GetNodes().front()->SetHidden(true);
    EXPECT_EQ(count(), std::pair(12 * bones, 8 * bones));
}

TEST_F(Drawing, AStillFrameUploadsAndRendersNothingAgainAndAnEditShows)
{
    CGenerator& trunk = AddTrunk();
    DrawFrame();
    const int thin = m_cGl.CountDrawnPixels();
    const unsigned revision = m_cModel.GetRenderBatches().GetRevision();
    ASSERT_TRUE(m_cModel.GetShadowExtents().IsValid());

    // The entry points are variables, so their calls can be counted. A shadow map is drawn into a
    // framebuffer of its own.
    static int uploads = 0;
    static int shadowMaps = 0;
    static const auto upload = glBufferData;
    static const auto attach = glFramebufferTexture2D;
    // A lambda turns into a plain function pointer only if it captures nothing, which is why the
    // counters and the saved entry points are static.
    glBufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum usage)
    {
        ++uploads;
        upload(target, size, data, usage);
    };
    glFramebufferTexture2D =
        [](GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level)
    {
        ++shadowMaps;
        attach(target, attachment, textarget, texture, level);
    };
    DrawFrame();
    EXPECT_EQ(uploads, 0);
    EXPECT_EQ(shadowMaps, 0);
    EXPECT_EQ(m_cModel.GetRenderBatches().GetRevision(), revision);

    Set(trunk, "Branch:Radius", 3.0f);
    DrawFrame();
    // The entry points are shared by the whole process, so they are put back before the checks and
    // before another test can draw.
    glBufferData = upload;
    glFramebufferTexture2D = attach;
    EXPECT_GT(uploads, 0);
    EXPECT_GT(shadowMaps, 0);
    EXPECT_GT(m_cGl.CountDrawnPixels(), 2 * thin);
}

TEST_F(Drawing, EveryRenderModeHasItsLook)
{
    Set(AddTrunk(), "Branch:Radius", 4.0f);
    const auto look = [&](ERenderMode mode)
    {
        m_cModel.SetRenderMode(mode);
        DrawFrame();
        return PixelAt(c_vecOnTrunk);
    };

    EXPECT_EQ(look(ERenderMode::Unlit), c_sWhitePixel);
    const int filled = m_cGl.CountDrawnPixels();
    // A normal is shown with 128 for 0 and about 255 for 1 on each axis, so this one points almost
    // straight at the camera.
    EXPECT_TRUE(look(ERenderMode::GeometryNormals).IsNear({128, 145, 250}, 25));
    // This mode draws without a depth test, so the far side of the trunk adds its share of red to
    // that of the near side.
    EXPECT_TRUE(look(ERenderMode::Overdraw).IsNear({25, 0, 0})) << "front and back add up";
    look(ERenderMode::Wireframe);
    EXPECT_LT(m_cGl.CountDrawnPixels(), filled * 0.9);

    const int lit = look(ERenderMode::Realistic).m_iRed;
    Set(*m_cModel.GetLight(), "Color:Scalar", 0.5f);
    EXPECT_NEAR(look(ERenderMode::Realistic).m_iRed, lit / 2, 2);
}

TEST_F(Drawing, TheWireOverlayIsDrawnWithShadersOutsideTheWireframeAndOverdrawModes)
{
    constexpr SPixel blue = {0, 0, 255};
    Set(AddTrunk(), "Branch:Radius", 4.0f);
    SDrawState& draw = m_cModel.GetDrawState();
    draw.m_vWireColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const auto picture = [&](bool overlay)
    {
        draw.m_bWireOverlay = overlay;
        DrawFrame();
        std::vector<SPixel> pixels;
        for (int y = 0; y < m_cGl.GetHeight(); ++y)
        {
            for (int x = 0; x < m_cGl.GetWidth(); ++x)
            {
                pixels.push_back(m_cGl.ReadPixel(x, y));
            }
        }
        return pixels;
    };

    // Where the overlay is expected, it must add more than 100 pixels of pure blue. In the other
    // cases the two pictures have to match pixel for pixel. Both are taken anew for each case,
    // since the mode and the shaders change the bare picture too.
    for (const auto& [shaders, mode, drawn] : {std::tuple{true, ERenderMode::Unlit, true},
                                               {true, ERenderMode::Realistic, true},
                                               {true, ERenderMode::Wireframe, false},
                                               {true, ERenderMode::Overdraw, false},
                                               {false, ERenderMode::Realistic, false}})
    {
        SCOPED_TRACE(testing::Message() << shaders << " " << static_cast<int>(mode));
        m_cModel.SetShadersEnabled(shaders);
        m_cModel.SetRenderMode(mode);
        const std::vector<SPixel> bare = picture(false);
        const std::vector<SPixel> wired = picture(true);
        if (drawn)
        {
            EXPECT_GT(std::ranges::count(wired, blue), std::ranges::count(bare, blue) + 100);
        }
        else
        {
            EXPECT_TRUE(std::ranges::equal(wired, bare)) << "lines over the faces";
        }
    }
}

// The forces, icons and guides drawn after the model in the same viewport set none of it.
TEST_F(Drawing, WhatDrawsAfterTheModelFindsFilledFacesCulledAtTheBackAndTheWholeDepthRange)
{
    CAssets& assets = m_cModel.GetAssets();
    const int leaves = AddOakLeaves();
    SColorSet& colors = assets.GetColorSets()[assets.AddColorSet("Shut")];
    assets.GetMaterial(leaves)->ColorID = colors.ID;
    // The third case needs a material that lets no light through. The first two only use the
    // culling of this colour set.
    colors.UseTransmission = false;
    const struct
    {
        const char* m_szCase;
        ERenderMode m_eMode;
        int m_iCulling;
        bool m_bTransmissionCapture;
    } cases[] = {
        {"wireframe", ERenderMode::Wireframe, CULL_NONE, false},
        {"fronts culled", ERenderMode::Unlit, CULL_FRONT, false},
        {"capture of what lets no light through", ERenderMode::Realistic, CULL_NONE, true}};
    for (const auto& [name, mode, culling, capture] : cases)
    {
        SCOPED_TRACE(name);
        m_cModel.SetRenderMode(mode);
        colors.Culling = culling;
        assets.m_bTransmissionCapture = capture;
        ShowOnly(ERenderPass::LeafMeshes1, {MakeCard({0.0f, 0.0f, 10.0f}, false)}, leaves);
        // These are the values expected at the end, set by hand so that the frame starts from
        // them. A mode that draws lines, culls fronts or narrows the depth range has to put back
        // what it changed.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glCullFace(GL_BACK);
        glDepthRange(0.0, 1.0);
        DrawFrame();
        assets.m_bTransmissionCapture = false;

        std::array<GLint, 2> polygonMode{};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
        EXPECT_THAT(polygonMode, testing::Each(GL_FILL));
        GLint culledFaces = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &culledFaces);
        EXPECT_EQ(culledFaces, GL_BACK);
        std::array<GLfloat, 2> depthRange{};
        glGetFloatv(GL_DEPTH_RANGE, depthRange.data());
        EXPECT_THAT(depthRange, testing::ElementsAre(0.0f, 1.0f));
    }
}

// Only culling ends with the model; the blending function and the alpha test's reference stay as
// the last pass that needed them set them.
TEST_F(Drawing, OnlyTheShadowPassSetsTheAlphaTestAndCullingIsLeftOff)
{
    const int leaves = AddOakLeaves();
    // Zones are added to what is shown for the sake of the last case.
    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() | GetDrawFlag(ERenderPass::Zones));
    const struct
    {
        const char* m_szCase;
        ERenderMode m_eMode;
        ERenderPass m_ePass;
        int m_iMaterial;
        GLint m_iAlphaFunction; ///< Set by the shadow pass alone.
    } cases[] = {
        {"shadowed leaves", ERenderMode::Realistic, ERenderPass::LeafMeshes1, leaves, GL_GREATER},
        {"leaves without shadows", ERenderMode::RealisticNoShadows, ERenderPass::LeafMeshes1,
         leaves, GL_ALWAYS},
        {"overdraw", ERenderMode::Overdraw, ERenderPass::LeafMeshes1, leaves, GL_ALWAYS},
        {"zones", ERenderMode::Unlit, ERenderPass::Zones, c_iNoAsset, GL_ALWAYS}};
    for (const auto& [name, mode, pass, material, alphaFunction] : cases)
    {
        SCOPED_TRACE(name);
        m_cModel.SetRenderMode(mode);
        ShowOnly(pass, {MakeCard({0.0f, 0.0f, 10.0f}, false)}, material);
        // The starting values are chosen to tell who changed them. An alpha function that is still
        // GL_ALWAYS was not touched by the frame, and culling starts on so that finding it off is
        // the model's doing.
        glAlphaFunc(GL_ALWAYS, 0.0f);
        glEnable(GL_CULL_FACE);
        DrawFrame();

        GLint function = 0;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
        EXPECT_EQ(function, alphaFunction);
        if (alphaFunction == GL_GREATER)
        {
            GLfloat reference = 0.0f;
            glGetFloatv(GL_ALPHA_TEST_REF, &reference);
            EXPECT_FLOAT_EQ(reference, 0.1f);
        }
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(Drawing, OutlinesAreWhiteWhereverTheLightIsWithAndWithoutShaders)
{
    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() | GetDrawFlag(ERenderPass::Outlines));
    for (const bool shaders : {true, false})
    {
        m_cModel.SetShadersEnabled(shaders);
        ShowOnly(ERenderPass::Outlines, {MakeCard({}, false)}, c_iNoAsset);
        LookAt({}, KivVec3(-1.0f, 0.5f, -0.8f), 4.0f);
        DrawFrame();
        const int drawn = m_cGl.CountDrawnPixels();
        EXPECT_GT(drawn, 0) << shaders;
        // More than nine tenths of what is drawn has to be white to within 8, which leaves a tenth
        // for edge pixels that mix with the background.
        EXPECT_GT(m_cGl.CountPixels(c_sWhitePixel, 8) * 10, drawn * 9) << shaders;
    }
}

TEST_F(Drawing, BindingAMaterialAnswersWhetherItsOwnTextureIsBound)
{
    const int leaves = AddOakLeaves();
    CAssets& assets = m_cModel.GetAssets();
    const int bare = assets.GetMaterials()[static_cast<size_t>(assets.AddMaterial("Bare"))].ID;
    const uint32_t textured = m_cModel.GetDrawFlags() | DRAW_TEXTURES;
    for (const auto& [material, flags, bound] : {std::tuple{leaves, textured, true},
                                                 {leaves, textured & ~DRAW_TEXTURES, false},
                                                 {bare, textured, false},
                                                 {c_iNoAsset, textured, false},
                                                 {leaves + bare + 100, textured, false}})
    {
        m_cModel.SetDrawFlags(flags);
        EXPECT_EQ(m_cModel.BindMaterial(0, material), bound) << material << " " << flags;
    }
    // Only the last id is reported: the sum of the two real ones and 100 belongs to no material.
    // Having no material at all is not an error. Taking the message here also keeps the fixture's
    // destructor from failing on it.
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::ElementsAre("<error>Unknown material id [" +
                                     std::to_string(leaves + bare + 100) + "].\n"));
}

TEST_F(Drawing, CardsFaceTheCameraWithAndWithoutShadersAndBuffers)
{
    // The anchors are 8 apart. The slanting view shortens that to about 6.5, still more than a
    // card's side of 4, so neither card covers the other.
    const KivVec3 anchors[] = {{0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, 6.0f}};
    m_cModel.SetRenderMode(ERenderMode::Unlit);
    for (const auto& [shaders, buffers] : {std::pair{true, true}, {true, false}, {false, true}})
    {
        m_cModel.SetShadersEnabled(shaders);
        m_cApp.m_bUseVertexBuffers = buffers;
        ShowOnly(ERenderPass::LeafCards2,
                 {MakeCard(anchors[0], true), MakeCard(anchors[1], false)});
        // Two triangles for each of the two cards, whether a card was given as a quad or not.
        EXPECT_EQ(m_cModel.GetStatistics()[ERenderPass::LeafCards2].m_nFaces, 4);

        for (const KivVec3& direction : {c_vecUnitY, c_vecUnitX, KivVec3(-1.0f, 0.5f, -0.8f)})
        {
            LookAt({0.0f, 0.0f, 10.0f}, direction, 8.0f);
            DrawFrame();
            // A reach of 8 spreads 16 units over 128 pixels, so a side of 4 covers 32. The slack
            // of 70 pixels is about one row of 32 for each card.
            EXPECT_NEAR(m_cGl.CountDrawnPixels(), 2 * 32 * 32, 70);
            EXPECT_NE(PixelAt(anchors[0]), c_sBlackPixel);
        }
    }
}

TEST_F(Drawing, ShadowsFollowTheLightAndTheRenderMode)
{
    const KivVec3 below(0.0f, 0.0f, 4.0f);
    ShowOnly(ERenderPass::LeafMeshes1,
             {MakeCard(below, false), MakeCard({0.0f, 0.0f, 14.0f}, false)});
    LookAt(below, {0.0f, 1.0f, -1.0f}, 6.0f);
    const auto brightness = [&](float lightAngle)
    {
        m_cModel.GetLight()->SetRotation({c_vecUnitX, lightAngle});
        DrawFrame();
        return PixelAt(below).m_iGreen;
    };

    // The upper card hangs 10 above the lower one. Light from straight above puts its shadow on
    // the point that is read, and a turn of 30 degrees moves the shadow by 10 * tan(30) = 5.8,
    // well past the card's half side of 2.
    EXPECT_LT(brightness(0.0f) + 50, brightness(30.0f));
    EXPECT_TRUE(m_cModel.GetShadowExtents().Contains(below));
    m_cModel.GetDrawState().m_eRenderMode = ERenderMode::RealisticNoShadows;
    // With no shadow the order turns round, since light from straight above strikes the flat card
    // most squarely.
    EXPECT_GE(brightness(0.0f), brightness(30.0f));
    EXPECT_FALSE(m_cModel.GetShadowExtents().IsValid());
}

TEST_F(Drawing, LeavesAreCutOutAndKeepTheirCoverInTheDistance)
{
    m_cModel.SetRenderMode(ERenderMode::Unlit);
    const int leaves = AddOakLeaves();
    std::vector<CSkin> wall;
    for (int i = 0; i < 32 * 32; ++i)
    {
        // Centres run from -62 to 62 in steps of 4, the side of a card, so the wall is closed from
        // -64 to 64 and fills the view even at a reach of 61.
        wall.push_back(MakeCard({(i % 32 - 15.5f) * 4.0f, 0.0f, (i / 32 - 15.5f) * 4.0f}, false));
    }
    ShowOnly(ERenderPass::LeafCards1, wall, leaves);
    const auto cover = [&](float reach)
    {
        LookAt({}, c_vecUnitY, reach);
        DrawFrame();
        return m_cGl.CountDrawnPixels() / (128.0 * 128.0);
    };

    // The near view is 4 units wide, as wide as one card, and must be partly clear. The far one
    // shows 122 units, where a card is only about 4 pixels wide and its texture is read much
    // reduced, which could thin the leaves out.
    const double near = cover(2.0f);
    EXPECT_GT(near, 0.1);
    EXPECT_LT(near, 0.8);
    EXPECT_GE(cover(61.0f), near);
}

TEST_F(Drawing, ALeafLitFromBehindShowsItsTransmissionColour)
{
    CAssets& assets = m_cModel.GetAssets();
    const int leaves = AddOakLeaves();
    SColorSet& colors = assets.GetColorSets()[assets.AddColorSet("Glow")];
    assets.GetMaterial(leaves)->ColorID = colors.ID;
    ShowOnly(ERenderPass::LeafMeshes1, {MakeCard({0.0f, 0.0f, 10.0f}, false)}, leaves);
    LookAt({0.0f, 0.0f, 10.0f}, {0.0f, 0.3f, -1.0f}, 2.5f);
    const auto green = [&](float lightAngle, uint32_t transmission)
    {
        colors.Transmission = transmission;
        m_cModel.GetLight()->SetRotation({c_vecUnitX, lightAngle});
        DrawFrame();
        return m_cGl.ReadPixel(64, 64).m_iGreen;
    };
    // The camera looks down on the card. At 0 degrees the light falls on the side that is seen,
    // and at 180 it reaches the eye only through the leaf.
    constexpr float fromAbove = 0.0f;
    constexpr float fromBelow = 180.0f;
    // 0x55 is 85, a third of 255, in each colour channel.
    constexpr uint32_t third = 0xFF555555;
    constexpr uint32_t white = 0xFFFFFFFF;

    // A transmission colour of one third adds nothing, and the sunny side is the brighter.
    EXPECT_EQ(green(fromAbove, white), green(fromAbove, third));
    EXPECT_GT(green(fromAbove, third), green(fromBelow, third) + 30);
    EXPECT_GT(green(fromBelow, white), green(fromBelow, third) + 40);
}

TEST_F(Drawing, CardAndFrondPicturesStopAtTheirEdgesAndBringNothingFromTheirFootToTheirTop)
{
    // Clear but for a red foot, as a leaf's stem or a frond's base reaches the lower edge.
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < 4; ++x)
    {
        picture.setPixelColor(x, 3, Qt::red);
    }
    const CTempFolder folder;
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path("foot.png"))));
    CAssets& assets = m_cModel.GetAssets();
    assets.AddMaterial("Foot");
    STextureLayer& diffuse = assets.GetMaterials().back().Layers[LAYER_DIFFUSE];
    diffuse.Texture.Load(folder.Path("foot.png"));
    const int foot = assets.GetMaterials().back().ID;
    m_cModel.SetRenderMode(ERenderMode::Unlit);

    // A frond the size of the card, standing where the card is turned to face the camera.
    CSkin frond = MakeCard({}, false);
    for (int i = 0; i < 4; ++i)
    {
        const KivVec3 flat = frond.GetVertex(i).m_vPosition;
        // The card's y becomes height, so the corner (2, 2, 0) goes to (2, 0, 12) and the frond
        // covers the same pixels as the card.
        frond.GetVertex(i).m_vPosition = {flat.x, 0.0f, 10.0f + flat.y};
    }
    const struct
    {
        ERenderPass m_ePass;
        CSkin m_cSkin;
    } cases[] = {{ERenderPass::LeafCards1, MakeCard({0.0f, 0.0f, 10.0f}, false)},
                 {ERenderPass::Fronds, frond}};
    for (const auto& [pass, skin] : cases)
    {
        SCOPED_TRACE(static_cast<int>(pass));
        ShowOnly(pass, {skin}, foot);
        LookAt({0.0f, 0.0f, 10.0f}, c_vecUnitY, 2.5f);
        DrawFrame();
        const auto countDrawn = [&](int firstRow, int lastRow)
        {
            int drawn = 0;
            for (int y = firstRow; y < lastRow; ++y)
            {
                for (int x = 0; x < m_cGl.GetWidth(); ++x)
                {
                    drawn += m_cGl.ReadPixel(x, y) != c_sBlackPixel ? 1 : 0;
                }
            }
            return drawn;
        };
        // At 2.5 units to each side a unit takes 25.6 pixels, so the picture spans rows 13 to 115.
        // Its foot is one of four texel rows and ends near row 38. A texture that repeats would
        // blend the red foot into the top edge, which the second check covers.
        EXPECT_GT(countDrawn(13, 25), 500);
        EXPECT_EQ(countDrawn(64, 128), 0);
    }

    // Bark of the same material still tiles it.
    diffuse.Texture.Bind();
    // The bark, the cards and the fronds share one texture, so what stops the picture at a card's
    // edge must not stay set on it.
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
}

TEST_F(Drawing, TheSelectionAndTheFocusAreMarkedWithoutNewBatches)
{
    CGenerator& trunk = AddTrunk();
    Set(trunk, "Branch:Radius", 3.0f);
    DrawFrame();
    const SPixel bark = PixelAt(c_vecOnTrunk);
    const unsigned revision = m_cModel.GetRenderBatches().GetRevision();

    trunk.SetSelected(true);
    m_cModel.GetDrawState().m_bSelectionHighlight = true;
    for (const auto style : {ESelectionStyle::Wire, ESelectionStyle::Box, ESelectionStyle::Outline})
    {
        m_cModel.SetSelectionStyle(style);
        DrawFrame();
        EXPECT_GT(m_cGl.CountPixels(c_sCyanPixel), 30);
        // The trunk is the only generator, so selecting it selects all the faces of the branches.
        EXPECT_EQ(m_cModel.GetSelectedStatistics()[ERenderPass::Branches].m_nFaces,
                  m_cModel.GetStatistics()[ERenderPass::Branches].m_nFaces);
    }
    // The picture is still the one with the outline, the last style of the loop.
    EXPECT_EQ(PixelAt(c_vecOnTrunk), bark) << "an outline leaves the inside alone";

    m_cModel.GetDrawState().m_bSelectionHighlight = false;
    DrawFrame();
    // Some white may be in the picture already, so the focus is judged by how much it adds.
    const int white = m_cGl.CountPixels(c_sWhitePixel);
    m_cModel.SetEditFocusObject(&Node(trunk));
    DrawFrame();
    EXPECT_GT(m_cGl.CountPixels(c_sWhitePixel), white + 100);
    EXPECT_EQ(m_cGl.CountPixels(c_sCyanPixel), 0);
    // The marks are laid over the batches that are there. An unchanged revision shows that neither
    // the styles nor the focus had them filled again.
    EXPECT_EQ(m_cModel.GetRenderBatches().GetRevision(), revision);

    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() | DRAW_FRAME);
    DrawFrame();
    EXPECT_EQ(PixelAt(c_vecOnTrunk), c_sCyanPixel) << "the spine shows through the bark";
}

// Even in the overdraw mode, whose colour is nearly clear, the focus gets a solid outline: the
// programs' colour, or white without them.
TEST_F(Drawing, TheFocusOutlineIsSolidInTheOverdrawMode)
{
    CGenerator& trunk = AddTrunk();
    Set(trunk, "Branch:Radius", 3.0f);
    m_cModel.SetRenderMode(ERenderMode::Overdraw);
    for (const auto& [shaders, outline] : {std::pair{true, c_sRedPixel}, {false, c_sWhitePixel}})
    {
        m_cModel.SetShadersEnabled(shaders);
        // The focus of the turn before is dropped first, so that `before` counts the colour
        // without any outline.
        m_cModel.SetEditFocusObject(nullptr);
        DrawFrame();
        const int before = m_cGl.CountPixels(outline);
        m_cModel.SetEditFocusObject(&Node(trunk));
        DrawFrame();
        EXPECT_GT(m_cGl.CountPixels(outline), before + 100) << shaders;
    }
}

// The still hints are drawn with the wind off; a second viewport of the frame sways again.
TEST_F(Drawing, TheStillHintsLeaveTheFramesWindToTheNextViewport)
{
    Set(AddTrunk(), "Branch:Radius", 1.5f);
    Compute();
    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() | DRAW_FRAME);
    m_cModel.GetFan()->ToggleWind();
    m_cModel.GetFan()->GetProperty(SFanSlot::Strength).SetReal(1.0f);
    const CShaderManager& shaders = m_cModel.GetShaderManager();
    const auto wind = [&]
    {
        std::vector<KivVec4> values;
        // Covers the slots from UNIFORM_WIND up to, but not including, UNIFORM_DRAW_COLOR, so the
        // comparison depends on the order in which the slots are laid out.
        for (int slot = UNIFORM_WIND; slot < UNIFORM_DRAW_COLOR; ++slot)
        {
            values.push_back(shaders.GetUniform(slot));
        }
        return values;
    };

    DrawFrame();
    m_cApp.m_fTime += 1.0;
    m_cModel.PrepareWindForDraw();
    const std::vector<KivVec4> frameWind = wind();
    // Were the wind zero in each slot, the comparison at the end would pass without proving
    // anything.
    ASSERT_NE(frameWind, std::vector<KivVec4>(frameWind.size()));
    // Draw is called directly, because DrawFrame would prepare the wind again and hide a change
    // that the hints had left behind.
    m_cModel.Draw(0, false, m_sView);
    EXPECT_EQ(wind(), frameWind);
}

// Holding the wind still, as an occlusion bake does, stops it; the programs still hear the switch.
TEST_F(Drawing, TheProgramsAreToldTheWindSwitchWhateverHoldsTheWindStill)
{
    const CShaderManager& shaders = m_cModel.GetShaderManager();
    m_cModel.GetFan()->ToggleWind();
    m_cModel.SetWindSuppressed(true);
    m_cModel.PrepareWindForDraw();
    // The w of the time slot carries the switch alone: it is 1 while the wind is switched on but
    // suppressed, and 0 once it is switched off.
    EXPECT_EQ(shaders.GetUniform(UNIFORM_WIND_TIME).w, 1.0f);
    m_cModel.SetWindSuppressed(false);

    m_cModel.GetFan()->ToggleWind();
    m_cModel.PrepareWindForDraw();
    EXPECT_EQ(shaders.GetUniform(UNIFORM_WIND_TIME).w, 0.0f);
}

TEST_F(Drawing, TheNodeOverlaysTakeTheRenderModesStateAndStayOutOfTheShadowMap)
{
    SetCount(Add<COverlayProbe>(Tree()), 1);
    const struct
    {
        ERenderMode m_eMode;
        ETransparencyStyle m_eTransparency;
        bool m_bDepthTest;
        GLint m_iPolygonMode;
        bool m_bCoverage;
    } cases[] = {{ERenderMode::Realistic, ETransparencyStyle::AlphaToCoverage, true, GL_FILL, true},
                 {ERenderMode::Realistic, ETransparencyStyle::Blend, true, GL_FILL, false},
                 {ERenderMode::Wireframe, ETransparencyStyle::AlphaTest, true, GL_LINE, false},
                 {ERenderMode::Overdraw, ETransparencyStyle::AlphaTest, false, GL_FILL, false}};
    for (const auto& [mode, transparency, depthTest, polygonMode, coverage] : cases)
    {
        SCOPED_TRACE(static_cast<int>(mode));
        m_cModel.SetRenderMode(mode);
        m_cModel.GetDrawState().m_eTransparencyStyle = transparency;
        COverlayProbe::s_vSeen.clear();
        DrawFrame();

        ASSERT_EQ(COverlayProbe::s_vSeen.size(), 1u) << "once, and not into the shadow map";
        const COverlayProbe::SState& state = COverlayProbe::s_vSeen.front();
        EXPECT_FALSE(state.m_bShadowPass);
        // No program is bound, so the overlays are drawn by the fixed pipeline, with lighting and
        // texturing off.
        EXPECT_EQ(state.m_iProgram, 0);
        EXPECT_THAT(state.m_aiPolygonMode, testing::Each(polygonMode));
        EXPECT_EQ(state.m_fLineWidth, 1.0f);
        // Blending and smooth lines are on in all four cases. Only the depth test, the polygon
        // mode and the coverage follow the render mode and the transparency style.
        const std::map<GLenum, bool> enabled = {{GL_DEPTH_TEST, depthTest},
                                                {GL_LIGHTING, false},
                                                {GL_BLEND, true},
                                                {GL_ALPHA_TEST, false},
                                                {GL_TEXTURE_2D, false},
                                                {GL_LINE_SMOOTH, true},
                                                {GL_SAMPLE_ALPHA_TO_COVERAGE, coverage}};
        EXPECT_EQ(state.m_mapEnabled, enabled);
    }
}

// Blending would fade the edges into the faint colour of the overdraw mode.
TEST_F(Drawing, TheSelectionsEdgesAreDrawnUnblended)
{
    constexpr SPixel red = {255, 0, 0};
    CGenerator& trunk = AddTrunk();
    Set(trunk, "Branch:Radius", 3.0f);
    DrawFrame();
    trunk.SetSelected(true);
    m_cModel.GetDrawState().m_bSelectionHighlight = true;
    m_cModel.SetRenderMode(ERenderMode::Overdraw);
    for (const auto& [style, color] : {std::pair{ESelectionStyle::Wire, red},
                                       {ESelectionStyle::Outline, red},
                                       {ESelectionStyle::Box, c_sCyanPixel}})
    {
        SCOPED_TRACE(static_cast<int>(style));
        m_cModel.SetSelectionStyle(style);
        DrawFrame();
        // The wire and the outline take the red of the overdraw mode at full strength, while the
        // box keeps its cyan.
        EXPECT_GT(m_cGl.CountPixels(color), 30);
    }
}

TEST_F(Drawing, TheBillboardCardIsOutlinedAtItsDistancesEvenWhileAComputeRuns)
{
    constexpr SPixel outline = {204, 204, 153};
    CGenerator& trunk = AddTrunk();
    SLodState& lod = m_cModel.GetLodState();
    lod.m_fFar = 1000.0f;
    // The camera stands 4 * 12 = 48 from its target, beyond the end at 20, so the card is due.
    // Moving the range to 60 and 70 later puts the camera in front of it.
    lod.m_fBillboardStart = 10.0f;
    lod.m_fBillboardEnd = 20.0f;
    const auto outlined = [&]
    {
        DrawFrame();
        return m_cGl.CountPixels(outline);
    };

    EXPECT_EQ(outlined(), 0) << "only when previewed by distance";
    lod.m_ePreviewStyle = ELodPreviewStyle::NearAndFar;
    const int drawn = outlined();
    EXPECT_GT(drawn, 150);
    lod.m_fBillboardStart = 60.0f;
    lod.m_fBillboardEnd = 70.0f;
    EXPECT_EQ(outlined(), 0) << "nearer than the billboards start";

    lod.m_fBillboardStart = 10.0f;
    lod.m_fBillboardEnd = 20.0f;
    int duringCompute = -1;
    m_cApp.m_fnDuringProgress = [&]
    {
        // The callback can run many times during one compute. The -1 marks that no picture was
        // taken yet, so only the first chance is used.
        if (duringCompute < 0 && m_cModel.IsComputing())
        {
            m_cGl.Clear();
            // Drawn without a frame update, since the compute is still running. The GL matrices
            // are those that the last DrawFrame loaded, so the outline can be compared pixel for
            // pixel.
            m_cModel.Draw(0, false, m_sView);
            duringCompute = m_cGl.CountPixels(outline);
        }
    };
    Set(trunk, "Branch:Radius", 1.5f);
    Compute();
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    m_cApp.m_fnDuringProgress = nullptr;
    EXPECT_EQ(duringCompute, drawn);
}

TEST_F(Drawing, WindMovesTheLeavesAndTheTopOfTheTreeButNotItsFoot)
{
    m_cModel.SetRenderMode(ERenderMode::Unlit);
    CGenerator& trunk = AddTrunk();
    Set(trunk, "Branch:Radius", 1.5f);
    CGenerator& leaves = SetCount(Add("Leaf", trunk), 6);
    SetConstant(leaves, "Placement:Min distance", 8.0f);
    Set(leaves, "Leaves:Type:0:Material", AddOakLeaves());
    Compute();

    using Rows = std::vector<std::vector<int>>;
    const auto pictureAfter = [&](double seconds)
    {
        m_cApp.m_fTime += seconds;
        DrawFrame();
        // 0 for nothing, 1 for the trunk and 2 for a leaf.
        Rows rows(m_cGl.GetHeight(), std::vector<int>(m_cGl.GetWidth()));
        for (int y = 0; y < m_cGl.GetHeight(); ++y)
        {
            for (int x = 0; x < m_cGl.GetWidth(); ++x)
            {
                const SPixel pixel = m_cGl.ReadPixel(x, y);
                // A leaf is told from bark by its green, which must exceed its blue by more than
                // 30.
                const bool isLeaf = pixel.m_iGreen > pixel.m_iBlue + 30;
                rows[y][x] = pixel == c_sBlackPixel ? 0 : isLeaf ? 2 : 1;
            }
        }
        return rows;
    };
    const auto pixelsOf = [](const Rows& rows, int kind, int fromRow)
    {
        std::vector<std::pair<int, int>> at;
        for (size_t y = fromRow; y < rows.size(); ++y)
        {
            for (size_t x = 0; x < rows[y].size(); ++x)
            {
                if (rows[y][x] == kind)
                {
                    at.emplace_back(x, y);
                }
            }
        }
        return at;
    };
    // The view shows 24 units over 128 rows and starts at height -2, so row 16 lies at 16 * 24 /
    // 128 - 2 = 1 and row 80 at 13 on the 20 unit trunk.
    constexpr int foot = 16;
    constexpr int top = 80;

    const Rows still = pictureAfter(0.7);
    ASSERT_GT(pixelsOf(still, 2, 0).size(), 100u);
    // Time alone changes nothing while the wind is off, so differences found below come from the
    // wind.
    EXPECT_EQ(pictureAfter(1.0), still);

    m_cModel.GetFan()->ToggleWind();
    m_cModel.GetFan()->GetProperty(SFanSlot::Strength).SetReal(1.0f);
    pictureAfter(0.7);
    const Rows blown = pictureAfter(1.0);
    const Rows later = pictureAfter(1.0);
    // The leaves are compared between two moments of the wind, which shows that they keep moving
    // and are not just bent once. The trunk's top is held against the still picture.
    EXPECT_NE(pixelsOf(later, 2, 0), pixelsOf(blown, 2, 0));
    EXPECT_NE(pixelsOf(later, 1, top), pixelsOf(still, 1, top)) << "the trunk's top";
    EXPECT_EQ(later[foot], still[foot]);
    EXPECT_EQ(blown[foot], still[foot]);
    EXPECT_TRUE(m_cModel.AreShadersUsable());
}

TEST_F(Drawing, ANodeDrawsItselfInThePickColourWhereTheModelDoesNot)
{
    CGenerator& trunk = AddTrunk();
    m_sView.m_bPicking = true;
    DrawFrame();
    EXPECT_EQ(m_cGl.CountDrawnPixels(), 0);

    m_cModel.GetShaderManager().SetVector4(UNIFORM_PICK_COLOR, {0.0f, 1.0f, 0.0f, 1.0f});
    // The node is drawn with the matrices that DrawFrame loaded, and the pick colour has to be in
    // its uniform before the call.
    Node(trunk).Draw(0, false, m_sView);
    EXPECT_EQ(PixelAt(c_vecOnTrunk), c_sGreenPixel);
}

/// A white triangle that faces up and is part of the model.
CForceObject& AddRoofForce(CModelFixture& fixture)
{
    CAssets& assets = fixture.m_cModel.GetAssets();
    assets.AddMaterial("Stone");
    assets.AddMesh("Roof");
    SMeshAsset& mesh = assets.GetMeshes().back();
    mesh.Embedded = true;
    for (const KivVec3& corner : {KivVec3(-3, -3, 0), KivVec3(3, -3, 0), KivVec3(0, 3, 0)})
    {
        mesh.Lods[0].Vertices.emplace_back().Position = corner;
        mesh.Lods[0].Vertices.back().Normal = c_vecUnitZ;
        // The vertices are written straight into the mesh, so its extents have to be kept in step
        // by hand.
        mesh.Lods[0].Extents.Extend(corner);
    }
    mesh.Lods[0].Indices = {0, 1, 2};

    CForceObject& force = *CreateForceObject(&fixture.m_cModel);
    force.SetForceType(FT_MESH);
    force.SetSelected(false);
    // The new mesh and material are announced before their ids are set, so that the properties
    // that choose among them can know both.
    fixture.m_cModel.OnAssetsChanged();
    fixture.Set(force, "Mesh:Mesh", mesh.ID);
    fixture.Set(force, "Mesh:Include in model", true);
    fixture.Set(force, "Mesh:Material:Material", assets.GetMaterials().back().ID);
    return force;
}

TEST_F(Drawing, AMeshForceShowsItsOcclusionInTheModesThatHaveIt)
{
    CForceObject& force = AddRoofForce(*this);
    Set(force, "Mesh:Material:Ambient Occlusion:Offset", 0.0f);
    LookAt({}, {0.0f, 1.0f, -1.0f}, 12.0f);
    const auto brightnessIn = [&](ERenderMode mode)
    {
        m_cModel.SetRenderMode(mode);
        DrawFrame();
        // DrawFrame draws the model's batches, and the force is not among them, so it is drawn by
        // its own call on top of the frame.
        force.Draw(0, false, m_sView);
        return PixelAt({}).m_iGreen;
    };
    EXPECT_EQ(brightnessIn(ERenderMode::Unlit), 255);

    const std::vector<SSkinOcclusion> halfSeen(3, {c_vecUnitZ, 0.5f});
    SOcclusionResults results{.m_vValues = halfSeen};
    force.ApplyAmbientOcclusion(results);
    // An occlusion value of 0.5 shows as half of 255, about 128.
    EXPECT_NEAR(brightnessIn(ERenderMode::Occlusion), 128, 3);
    EXPECT_EQ(brightnessIn(ERenderMode::Unlit), 255);

    Set(force, "Mesh:Material:Ambient Occlusion:Offset", 0.25f);
    // The offset is added to the value: (0.5 + 0.25) * 255 is about 191.
    EXPECT_NEAR(brightnessIn(ERenderMode::Occlusion), 191, 3);
    force.ClearAmbientOcclusion();
    // Without baked values the mesh counts as fully open, and the offset of 0.25 that is still set
    // cannot lift it beyond 255.
    EXPECT_EQ(brightnessIn(ERenderMode::Occlusion), 255);
}

TEST_F(Drawing, AMeshForceStandsWhereItsMatrixPutsIt)
{
    CForceObject& force = AddRoofForce(*this);
    LookAt({0.0f, 0.0f, 8.0f}, {0.0f, 1.0f, -1.0f}, 12.0f);
    for (const KivVec3& roof : {KivVec3(0.0f, 0.0f, 14.0f), KivVec3(8.0f, 0.0f, 14.0f)})
    {
        force.SetTranslation(roof);
        DrawFrame();
        // Black here shows that the frame did not draw the force, so the bright pixel further down
        // comes from the force's own draw.
        EXPECT_EQ(PixelAt(roof), c_sBlackPixel);
        const KivGlMatrixGuard modelview;
        // The caller has to apply the force's matrix before drawing it. Without this line the
        // second roof would be drawn at the origin and not 8 units to the side.
        glMultMatrixf(force.GetMatrix().Data());
        force.Draw(0, false, m_sView);
        EXPECT_GT(PixelAt(roof).m_iGreen, 200);
        EXPECT_EQ(m_cModel.GetShaderManager().GetUniform(UNIFORM_VIEW_TO_WORLD + 3),
                  (KivVec4{0.0f, 0.0f, 0.0f, 1.0f}))
            << "the mesh's turn to the camera, without the camera's place";
    }
}

TEST_F(Drawing, APreviewIsLitAlikeWhateverTheViewportShowed)
{
    SColorSet red{.Name = "Red", .Diffuse = 0xFF0000FF, .LinkedAmbient = true};
    const auto preview = [&]
    {
        m_cGl.Clear();
        m_cGl.UsePixelProjection();
        m_cModel.BeginMaterialShader(red, {64.0f, 64.0f, 500.0f});
        CSkin card = MakeCard({}, false);
        CRenderBatch batch;
        batch.Append(card);
        batch.Draw();
        m_cModel.EndMaterialShader();
        // The projection counts in pixels, so the card about the origin reaches 2 pixels into the
        // picture and covers its corner pixel.
        return m_cGl.ReadPixel(0, 0);
    };

    const SPixel first = preview();
    EXPECT_GT(first.m_iRed, 200);
    EXPECT_LT(first.m_iGreen, 50);
    // Drawing a trunk in another mode leaves different programs and uniforms behind, and the
    // preview must not pick up any of them.
    AddTrunk();
    m_cModel.SetRenderMode(ERenderMode::Unlit);
    DrawFrame();
    EXPECT_EQ(preview(), first);

    // The set is brought into range where it is kept, not only for the picture.
    red.Shininess = 500.0f;
    red.Contrast = -1.0f;
    red.LightScalar = 1000.0f;
    // Called for its effect on the set, which is passed by reference and comes back with 500 cut
    // to 127, -1 raised to 0 and 1000 cut to 100.
    preview();
    EXPECT_EQ(red.Shininess, 127.0f);
    EXPECT_EQ(red.Contrast, 0.0f);
    EXPECT_EQ(red.LightScalar, 100.0f);
}

TEST_F(Drawing, TheModelStaysSpunAfterASequenceUntilTheNextBegins)
{
    const KivVec3 aside(8.0f, 0.0f, 10.0f);
    const KivVec3 quarterTurned(0.0f, 8.0f, 10.0f);
    ShowOnly(ERenderPass::LeafCards1, {MakeCard(aside, false)});
    m_cModel.BeginSequenceRender();
    // 18 units of sequence time make a quarter turn, 5 degrees for each, which carries the card
    // from (8, 0, 10) to (0, 8, 10).
    m_cModel.AdvanceSequenceTime(18.0f);
    for (const bool isRendering : {true, false})
    {
        SCOPED_TRACE(isRendering ? "rendering" : "ended");
        DrawFrame();
        EXPECT_EQ(PixelAt(aside), c_sBlackPixel);
        // The camera looks along y, so the turned card is seen in the middle of the picture and no
        // longer at the side.
        EXPECT_NE(PixelAt(quarterTurned), c_sBlackPixel) << "a quarter turn, still facing";
        // The spin belongs to the model. The view that is remembered has to be the camera's own,
        // without the turn.
        EXPECT_EQ(m_cModel.GetDrawState().m_vLastViewPosition, m_sView.m_vecPosition);
        EXPECT_EQ(m_cModel.GetDrawState().m_vLastViewDirection, m_sView.m_vecDirection);
        // Ending the sequence after the first round lets the second round draw the model with the
        // sequence over.
        m_cModel.EndSequenceRender();
    }

    // A new sequence starts again from time zero, so the card is back at its first place.
    m_cModel.BeginSequenceRender();
    DrawFrame();
    EXPECT_NE(PixelAt(aside), c_sBlackPixel);
    m_cModel.EndSequenceRender();
}

// In a capture the light comes from the camera, or from the far side of the model towards it.
TEST_F(Drawing, ACaptureLightsFromTheCameraOrFromBehindTheModel)
{
    LookAt({0.0f, 0.0f, 10.0f}, {0.0f, 1.0f, -0.5f}, 12.0f);
    const CShaderManager& shaders = m_cModel.GetShaderManager();
    const auto throughLight = [&](const KivVec3& point)
    {
        KivVec3 moved;
        for (int axis = 0; axis < 3; ++axis)
        {
            // Each of the three vectors serves one output axis: xyz weighs the point's coordinates
            // and w shifts the result.
            const KivVec4& column = shaders.GetUniform(UNIFORM_LIGHT_MATRIX + axis);
            moved[axis] = Dot(point, column.Xyz()) + column.w;
        }
        return moved;
    };
    const KivVec3& camera = m_sView.m_vecPosition;
    const KivVec3& sight = m_sView.m_vecDirection;
    const struct
    {
        const char* m_szCase;
        bool m_bSpecular;
        KivVec4 m_vecLightDirection;
        float m_fFromBehind;
        std::array<std::pair<KivVec3, KivVec3>, 2> m_aMoves; ///< By the light's matrix.
    } cases[] = {
        {"highlights", true, {sight, 1.0f}, 0.0f, {{{{}, camera}, {-c_vecUnitZ, camera + sight}}}},
        {"transmission",
         false,
         {-sight, -1.0f},
         1.0f,
         {{{-camera, {}}, {camera, {0.0f, 0.0f, -2.0f * camera.Length()}}}}}};
    CAssets& assets = m_cModel.GetAssets();
    for (const auto& [name, specular, direction, fromBehind, moves] : cases)
    {
        SCOPED_TRACE(name);
        assets.m_bSpecularCapture = specular;
        assets.m_bTransmissionCapture = !specular;
        DrawFrame();
        EXPECT_EQ(shaders.GetUniform(UNIFORM_LIGHT_DIRECTION), direction);
        EXPECT_EQ(shaders.GetUniform(UNIFORM_PASS).z, fromBehind);
        // For highlights the matrix leads out of the light's space: its origin goes to the camera,
        // and one step along -z goes one step along the sight. For transmission it leads into that
        // space: the point opposite the camera goes to the origin, and the camera lies straight
        // ahead of it at twice its distance from the world's origin.
        for (const auto& [from, to] : moves)
        {
            EXPECT_LT(Distance(throughLight(from), to), 1e-3f);
        }

        // Were a shadow map drawn, it would be drawn from that light.
        m_cModel.GetDrawState().m_bShadowPass = true;
        // While the flag is up, the frame's projection is replaced by the light's matrix. The flag
        // is lowered right after, since the next frame reads the same draw state.
        m_cModel.BindFrameUniforms(m_sView);
        m_cModel.GetDrawState().m_bShadowPass = false;
        for (int row = 0; row < 4; ++row)
        {
            EXPECT_EQ(shaders.GetUniform(UNIFORM_MODELVIEW_PROJECTION + row),
                      shaders.GetUniform(UNIFORM_LIGHT_MATRIX + row));
        }
    }
    assets.m_bSpecularCapture = false;
    assets.m_bTransmissionCapture = false;
}

TEST_F(Drawing, TheAxisStaysOutOfScreenshotsAndFollowsTheIconMode)
{
    ASSERT_TRUE(LoadShippedFont());
    const auto isDrawn = [&]
    {
        m_cGl.Clear();
        m_cModel.GetAxis()->Draw(0, false, m_sView);
        return m_cGl.CountDrawnPixels() > 40;
    };

    EXPECT_TRUE(isDrawn());
    m_sView.m_eIconMode = EIconMode::SelectedOnly;
    EXPECT_FALSE(isDrawn());
    m_cModel.GetAxis()->SetSelected(true);
    EXPECT_TRUE(isDrawn());
    m_cApp.m_bRenderingScreenshot = true;
    // The axis is still selected at this point, so the screenshot outweighs the selection.
    EXPECT_FALSE(isDrawn());
}

} // namespace

namespace
{

TEST_F(Drawing, ACardIsNotShadowedByItsOwnTurnToTheLight)
{
    // The blue background separates the leaf from its clear parts: meanGreen counts a pixel only
    // if its blue is below 128.
    m_vecBackground = {0.0f, 0.0f, 1.0f};
    ShowOnly(ERenderPass::LeafCards1, {MakeCard({0.0f, 0.0f, 10.0f}, false)}, AddOakLeaves());
    LookAt({0.0f, 0.0f, 10.0f}, c_vecUnitY, 2.5f);
    const auto meanGreen = [&](int firstRow, int lastRow)
    {
        double green = 0.0;
        int count = 0;
        for (int y = firstRow; y < lastRow; ++y)
        {
            for (int x = 0; x < m_cGl.GetWidth(); ++x)
            {
                const SPixel pixel = m_cGl.ReadPixel(x, y);
                if (pixel.m_iBlue < 128)
                {
                    green += pixel.m_iGreen;
                    ++count;
                }
            }
        }
        // With no leaf pixel in the band this gives 0 / 1 = 0 and not a division by zero, and a
        // result of 0 for the upper band fails the check against 40.
        return green / std::max(count, 1);
    };

    // From above, behind and beside the camera the light turns each card's twin another way.
    const KivVec4 turns[] = {{c_vecUnitX, 0.0f},        {c_vecUnitX, 30.0f},
                             {c_vecUnitX, 60.0f},       {c_vecUnitY, -50.0f},
                             {0.6f, 0.8f, 0.0f, 40.0f}, {0.6f, -0.8f, 0.0f, 20.0f}};
    for (const KivVec4& turn : turns)
    {
        m_cModel.GetLight()->SetRotation(turn);
        DrawFrame();
        // The card covers about rows 13 to 115, and the two bands of 40 rows lie evenly about its
        // middle at row 64. A card that shadowed itself where its twin cuts through it would have
        // one half darker than the other.
        const double below = meanGreen(20, 60);
        const double above = meanGreen(68, 108);
        EXPECT_GT(above, 40.0);
        EXPECT_NEAR(below, above, above * 0.15) << "light turned " << turn.w << " degrees";
    }
}

} // namespace
