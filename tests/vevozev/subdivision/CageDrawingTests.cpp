// The welded cage drawn over the view.

#include "generation/Generator.h"
#include "nodes/RenderPass.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

TEST(CageDrawing, ShowsTheWeldedCageWhenSelectedOrAsked)
{
    CModelFixture model;
    CGenerator& cage = CModelFixture::SetCount(model.Add("Cage", model.Tree()), 1);
    CGenerator& trunk = CModelFixture::SetCount(model.Add("SubDiv", cage), 1);
    CModelFixture::RemoveVariances(trunk);
    // The node exists only after a compute, so it is fetched afterwards.
    ASSERT_TRUE(model.Compute());
    auto& node = CModelFixture::Node<CCageNode>(cage);

    COffscreenGl gl(64, 64);
    const auto draw = [&]
    {
        gl.Clear();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Shows 24 units across 64 pixels. The translation acts on a point first and the rotation
        // then turns z up the screen, so heights from -2 to 22 fill the picture and z = 10 lies at
        // its middle.
        glOrtho(-12, 12, -12, 12, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90, 1, 0, 0);
        glTranslatef(0, 0, -10);
        node.DrawOverlay(false, 0);
    };

    draw();
    EXPECT_EQ(gl.CountDrawnPixels(), 0) << "nothing selected, cages off";

    cage.SetSelected(true);
    draw();
    EXPECT_GT(gl.CountPixels({230, 255, 255}, 8), 10);
    // Only the cage is selected, so the full cyan of selected branches must be missing. The two
    // colours differ by 230 in red, far beyond the tolerance of 8.
    EXPECT_EQ(gl.CountPixels({0, 255, 255}, 8), 0);

    trunk.SetSelected(true);
    draw();
    EXPECT_GT(gl.CountPixels({0, 255, 255}, 8), 10) << "the quads of selected branches";
    trunk.SetSelected(false);

    // A failed cage marks its owners red.
    cage.SetSelected(false);
    // With nothing selected any more, the flag has to bring the cage up. It is added to the flags
    // already set so that those stay as they are.
    model.m_cModel.SetDrawFlags(model.m_cModel.GetDrawFlags() | DRAW_CAGES);
    model.m_cModel.GetSelectionCounts().m_bHasSubdivision = true;
    // A cap border of zero makes the cage fail, yet the compute as a whole must still succeed.
    CModelFixture::SetConstant(trunk, "Cap:Border", 0.0f);
    ASSERT_TRUE(model.Compute());
    draw();
    EXPECT_GT(gl.CountPixels(c_sRedPixel, 8), 10);
}

TEST(SubDivOverlay, DrawsBonesOfShownBranchesAndNormalsOnlyWhenChosen)
{
    CModelFixture model;
    CGenerator& cage = CModelFixture::SetCount(model.Add("Cage", model.Tree()), 1);
    CGenerator& trunk = CModelFixture::SetCount(model.Add("SubDiv", cage), 1);
    CModelFixture::RemoveVariances(trunk);
    CModelFixture::SetConstant(trunk, "Physics:Bones", 4.0f);
    ASSERT_TRUE(model.Compute());
    model.m_cModel.CollectBones();
    auto& node = CModelFixture::Node<CSubDivNode>(trunk);
    // Without bones the pixel counts below would fail for a reason that has nothing to do with
    // drawing.
    ASSERT_FALSE(node.GetBones(0).empty());

    COffscreenGl gl(64, 64);
    const auto draw = [&](uint32_t flags, bool recurse)
    {
        // Replaces all flags, so nothing carries over from the previous call; the selection and
        // the hidden state do.
        model.m_cModel.SetDrawFlags(flags);
        gl.Clear();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-12, 12, -12, 12, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90, 1, 0, 0);
        glTranslatef(0, 0, -10);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        node.DrawOverlay(recurse, 0);
        return gl.CountDrawnPixels();
    };

    EXPECT_EQ(draw(0, false), 0);
    EXPECT_GT(draw(DRAW_BONES, false), 10) << "bones show unselected";
    EXPECT_GT(draw(DRAW_BONES, true), 10) << "lit, with outlines";
    EXPECT_EQ(draw(DRAW_NORMALS, false), 0) << "normals only of a chosen branch";
    trunk.SetSelected(true);
    EXPECT_GT(draw(DRAW_NORMALS, false), 10);

    trunk.SetHidden(true);
    // The trunk is still selected and both kinds are asked for, so hiding has to win over each of
    // them.
    EXPECT_EQ(draw(DRAW_BONES | DRAW_NORMALS, false), 0) << "nothing of a hidden branch";
}
