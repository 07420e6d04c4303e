/*
 * Draws simple objects into a small offscreen picture and checks picking by depth, selection
 * marks, the viewport's offset and a model that cannot be loaded. Picking follows a fixed order:
 * BeginDepthPick sets the pointer's pixel, and TestDepthPick, called after a draw, tells whether
 * something nearer was drawn there. The window region is static state that would shift later
 * tests, so the fixture clears it at the end.
 */
#include "gl/Gl.h"
#include "scene/DepthPick.h"
#include "scene/KivDisplaySystem.h"
#include "scene/ModelList.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

namespace
{

class SceneDrawing : public testing::Test
{
protected:
    ~SceneDrawing() override { KivDisplaySystem::SetWindowRegion({}); }

    /// A cube of a quarter of the picture's width.
    void DrawCube(KivDisplayObject& object, const KivVec3& center)
    {
        glLoadIdentity();
        GlTranslate(center);
        glScalef(0.25f, 0.25f, 0.1f);
        object.Draw(0, false, view);
    }

    CTestApp app;
    COffscreenGl gl;
    SViewRecord view;
};

TEST_F(SceneDrawing, DepthPickingFindsTheFrontObjectUnderThePointer)
{
    CSceneObject back;
    CSceneObject front;
    CSceneObject other;
    glEnable(GL_DEPTH_TEST);
    KivDisplaySystem::SetWindowRegion({.m_iOriginX = 30, .m_iOriginY = 20});
    // 2 + 30 and 12 + 20 give pixel 32, 32, the middle of the 64 x 64 picture.
    BeginDepthPick(2, 12);

    DrawCube(back, {0, 0, 0.5f});
    EXPECT_TRUE(TestDepthPick(&back));
    DrawCube(front, {0, 0, -0.4f});
    EXPECT_TRUE(TestDepthPick(&front));
    DrawCube(other, {0, 0, 0});
    DrawCube(other, {0.6f, 0, -0.8f});
    // The first of these two cubes lies behind the front one, and the second is nearer but right
    // of the pointer, so neither counts.
    EXPECT_FALSE(TestDepthPick(&other));

    EXPECT_EQ(GetDepthPickObject(), &front);
    // The front cube's near face is at -0.4 - 0.1 = -0.5, and (-0.5 + 1) / 2 = 0.25.
    EXPECT_NEAR(GetDepthPickDepth(), 0.25f, 1e-3f);
    EXPECT_TRUE(gl.ReadPixel(32, 32).IsNear({51, 255, 127}));
}

TEST_F(SceneDrawing, SelectionMarksOnlyTheCornersOfTheBounds)
{
    CSceneObject object;
    gl.UsePixelProjection();
    object.DrawBoundingBox(0, false, view);
    object.SetBoundingBox({{10, 10, 0}, {50, 50, 0}});
    object.DrawBoundingBox(0, true, view);
    // The first call had no bounds to draw, and the second is held back by its true argument.
    EXPECT_EQ(gl.CountDrawnPixels(), 0);

    glEnable(GL_LIGHTING);
    object.DrawBoundingBox(0, false, view);
    EXPECT_EQ(gl.ReadPixel(13, 10), (SPixel{255, 255, 0}));
    EXPECT_EQ(gl.ReadPixel(49, 47), (SPixel{255, 255, 0}));
    // On an edge of 40 pixels the mark reaches 3 pixels from the corner, but not 5.
    EXPECT_EQ(gl.ReadPixel(15, 10), c_sBlackPixel);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(SceneDrawing, TheWindowRegionShiftsTheViewport)
{
    const auto box = [](GLenum which)
    {
        std::array<int, 4> values{};
        glGetIntegerv(which, values.data());
        return values;
    };
    KivDisplaySystem::SetViewport(1, 2, 3, 4);
    // Without a region the call leaves the viewport as it was.
    EXPECT_THAT(box(GL_VIEWPORT), testing::ElementsAre(0, 0, 64, 64));

    KivDisplaySystem::SetWindowRegion({10, 20, 32, 32, 64, 64});
    KivDisplaySystem::SetViewport(1, 2, 3, 4);
    EXPECT_THAT(box(GL_VIEWPORT), testing::ElementsAre(11, 22, 3, 4));
    // glClear heeds the scissor box and not the viewport, so the two have to move together.
    EXPECT_EQ(box(GL_SCISSOR_BOX), box(GL_VIEWPORT));
}

TEST_F(SceneDrawing, AMissingModelIsReportedAndDrawsNothing)
{
    const GLuint list = LoadModel("/nowhere/Lamp.qtm");
    EXPECT_TRUE(app.Printed("<error>Failed to load model '/nowhere/Lamp.qtm'."));
    glCallList(list);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(gl.CountDrawnPixels(), 0);
}

} // namespace
