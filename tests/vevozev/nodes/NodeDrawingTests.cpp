/*
 * Checks what the nodes hand over for drawing and what ends up on screen, using a small offscreen
 * OpenGL context where pixels matter. Collecting walks down from one node and fills immediate
 * buffers, which the tests count in sticks; drawing, picking and the bounds use the same tree.
 * Tests that draw create the context first, since the OpenGL calls need it.
 */
#include "gl/Gl.h"
#include "nodes/ImmediateBufferSet.h"
#include "scene/DepthPick.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/nodes/StickTree.h"

namespace
{

using NodeDrawing = StickTree;

int CountSticks(CNode& top, SImmediateBufferSet* edited = nullptr)
{
    SImmediateBufferSet buffers;
    top.CollectPassGeometry(
        ERenderPass::Branches,
        {.m_bRecurse = true, .m_pBuffers = &buffers, .m_pEditedBuffers = edited});
    // A stick is four vertices, so this gives the number of sticks; those sorted into the edited
    // buffers are not included.
    return buffers.m_cSurfaces.GetNumVertices() / 4;
}

TEST_F(NodeDrawing, CollectingStopsWhereNothingCanBeSeen)
{
    CNode& trunk = Stick(m_pTrunks, 0);
    EXPECT_EQ(CountSticks(trunk), 10);

    Stick(m_pLimbs, 0).MarkDeleted();
    Stick(m_pLimbs, 1).SetHidden(true);
    // Of one trunk, three limbs and six twigs, the deleted and the hidden limb each take their two
    // twigs along, which leaves 10 - 6.
    EXPECT_EQ(CountSticks(trunk), 4);

    std::vector<CNode*> batched;
    trunk.ListBatchNodes(batched, false);
    EXPECT_EQ(std::ranges::count(batched, m_pTwigs, &CNode::GetGenerator), 2);

    m_pLimbs->m_bOnlyLeavesBelow = true;
    // Collecting now ends at the limbs: the trunk and the one visible limb remain.
    EXPECT_EQ(CountSticks(trunk), 2);
}

TEST_F(NodeDrawing, TheSelectionIsSortedIntoEditedAndNot)
{
    m_pTwigs->SetSelected(true);
    Stick(m_pTwigs, 0).MarkEdited();

    SImmediateBufferSet edited;
    // Only the selected twigs are collected. The edited one goes to its own buffers and the other
    // five stay here.
    EXPECT_EQ(CountSticks(Stick(m_pTrunks, 0), &edited), 5);
    EXPECT_EQ(edited.m_cSurfaces.GetNumVertices(), 4);
}

TEST_F(NodeDrawing, ControlPointsShowTheirRoleAndSelection)
{
    const COffscreenGl gl;
    gl.UsePixelProjection();
    const SViewRecord view{.m_vecUp = c_vecUnitY, .m_fIconSize = 50.0f};

    const CControlPoint::Chain chain = CControlPoint::MakeChain(Stick(m_pLimbs, 0), 7);
    const KivVec3 places[] = {{6, 6, 0},   {6, 26, 0},  {16, 40, 0}, {32, 40, 0},
                              {48, 40, 0}, {56, 26, 0}, {56, 8, 0}};
    for (size_t i = 0; i < chain.size(); ++i)
    {
        chain[i]->SetPoints(places[i], places[i]);
    }
    chain[6]->SetSelected(true);
    for (const auto& point : chain)
    {
        point->Draw(0, false, view);
    }

    // Next to anchor 3, which is plain green. The selected anchor 6 is yellow, handle 4 is a paler
    // green, and (6, 16) lies on the line from anchor 0 to its handle.
    EXPECT_EQ(gl.ReadPixel(31, 41), c_sGreenPixel);
    EXPECT_EQ(gl.ReadPixel(56, 7), (SPixel{255, 255, 0}));
    EXPECT_TRUE(gl.ReadPixel(48, 40).IsNear({191, 255, 191}, 12));
    EXPECT_EQ(gl.ReadPixel(6, 16), c_sWhitePixel);
    EXPECT_EQ(gl.ReadPixel(6, 4), c_sBlackPixel);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(NodeDrawing, APickingPassFindsTheNodeUnderThePointer)
{
    const COffscreenGl gl;
    CStickNode& trunk = Stick(m_pTrunks, 0);

    // Looks at the flat side of the trunk, from beyond the limbs.
    const KivVec3 middle = trunk.GetOrigin() + c_vecUnitZ * 5.0f;
    KivMatrix4 modelview;
    modelview.LookAt(middle + trunk.GetFrame()[1] * 20.0f, middle, c_vecUnitZ);
    // Both go into the current matrix, so the projection must be multiplied in before the view.
    glOrtho(-8.0, 8.0, -8.0, 8.0, 1.0, 40.0);
    glMultMatrixf(modelview.Data());
    glEnable(GL_DEPTH_TEST);

    const auto pick = [&](int x)
    {
        gl.Clear();
        // The pixel to watch is set after clearing and before drawing, since the pick is decided
        // while the node draws.
        BeginDepthPick(x, 32);
        trunk.Draw(0, false, {.m_bPicking = true});
        return GetDepthPickObject();
    };
    EXPECT_EQ(pick(40), nullptr);
    EXPECT_EQ(pick(32), &trunk);
    EXPECT_EQ(gl.CountDrawnPixels(), 4 * 40);

    m_cModel.SetDrawFlags(m_cModel.GetDrawFlags() & ~DRAW_BRANCHES);
    // What the draw flags hide cannot be picked either.
    EXPECT_EQ(pick(32), nullptr);
}

TEST_F(NodeDrawing, BoundsGrowOnlyByBoxesClearOfTheUnsetMarkers)
{
    const KivBox twigBox{{-1, -1, -1}, {1, 1, 1}};
    // In turn: a default box, one with an unset maximum, one with an unset minimum, and one whose
    // corners are swapped.
    const KivBox cases[] = {
        {},
        {{0, 0, 0}, {FLT_MAX, 2, 2}},
        {{-FLT_MAX, 0, 0}, {2, 2, 2}},
        {{2, 2, 2}, {0, 0, 0}},
    };
    for (const KivBox& trunkBox : cases)
    {
        CNode& trunk = Stick(m_pTrunks, 0);
        for (const CGenerator* generator : {m_pTrunks, m_pLimbs, m_pTwigs})
        {
            for (const auto& node : generator->GetNodes())
            {
                // Clears the boxes of all nodes, so only the one twig below has bounds to offer.
                node->SetBoundingBox({});
            }
        }
        trunk.SetBoundingBox(trunkBox);
        Stick(m_pTwigs, 3).SetBoundingBox(twigBox);

        KivBox bounds;
        trunk.ExpandBounds(bounds);
        // The trunk's box adds nothing, yet the walk goes on below it and finds the twig.
        EXPECT_EQ(bounds, twigBox);
    }

    KivBox bounds;
    Stick(m_pTrunks, 0).SetBoundingBox({{0, 0, 0}, {2, 2, 2}});
    Stick(m_pTrunks, 0).ExpandBounds(bounds);
    // The twig still has its box from the last round, so the result spans both.
    EXPECT_EQ(bounds, (KivBox{{-1, -1, -1}, {2, 2, 2}}));
}

} // namespace
