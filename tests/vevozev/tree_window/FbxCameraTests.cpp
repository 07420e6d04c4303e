/*
 * Checks how CFbxCamera turns the camera of a scene file into a view record. The fixture writes a
 * Collada file to a temporary folder, loads it into a small window class and gives the view the
 * name of the camera found there. A test then makes that window the application's active display
 * system; nothing else here links the view to the scene. Apply fills the record that the fixture
 * shares with the view, and the tests read position, clip planes and matrices from it.
 */
#include "assets/FbxScene.h"
#include "gl/Gl.h"
#include "gl/KivGrid.h"
#include "scene/KivDisplaySystem.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/tree_window/EyeCameraScene.h"
#include "tree_window/3d_camera/FbxCamera.h"
#include "xml/KivMasterXMLInterface.h"

#include <GL/glu.h>

namespace
{

/// A window that may hold a scene file.
class CSceneWindow : public KivDisplaySystem, public CFbxSceneHost
{
public:
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Scene window"; }
    // The window owns the scene and hands out a plain pointer, which is null until LoadScene has
    // run.
    CFbxScene* GetFbxScene() const override { return m_pScene.get(); }
    uint32_t GetSceneFrame() const override { return m_uiFrame; }
    std::unique_ptr<CFbxScene> m_pScene;
    uint32_t m_uiFrame = 0;
};

// Notes the steps asked of the timeline, so that a test can compare the whole sequence, including
// calls that must leave no entry.
class CTimelineApp : public CTestApp
{
public:
    void StepTimeline(int frames) override { m_vSteps.push_back(frames); }
    std::vector<int> m_vSteps;
};

class FbxCamera : public testing::Test
{
protected:
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT leaves only this
    // helper and the test would go on without a scene. The size check also has to come before
    // front(), which needs a list that is not empty.
    void LoadScene(bool moving = false)
    {
        m_cWindow.m_pScene =
            std::make_unique<CFbxScene>(m_cFolder.Write("scene.dae", EyeCameraScene(moving)));
        ASSERT_TRUE(m_cWindow.m_pScene->IsLoaded());
        ASSERT_EQ(m_cWindow.m_pScene->GetCameraNames().size(), 1u);
        m_cView.SetCameraName(m_cWindow.m_pScene->GetCameraNames().front());
    }

    CTimelineApp m_cApp;
    CTempFolder m_cFolder;
    CSceneWindow m_cWindow;
    KivGrid m_cGrid;
    SViewRecord m_sRecord;
    // Built from the grid and the record, so both must stay declared above it.
    CFbxCamera m_cView{m_cGrid, m_sRecord};
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(FbxCamera, WithoutASceneItShowsTheOriginFromAboveACorner)
{
    const COffscreenGl gl;
    EXPECT_EQ(m_cView.GetName(), "FbxCamera");
    EXPECT_EQ(m_cView.GetAspectConstraint(), -1.0f);
    m_cView.SetSize(64, 64);
    m_cView.Apply(false);
    EXPECT_TRUE(IsNear(m_sRecord.m_vecPosition, {-30, -30, 30}, 1e-3f));
    // From (-30, -30, 30), thirty steps of (1, 1, -1) end at the origin.
    EXPECT_TRUE(IsNear(m_sRecord.m_vecDirection, KivVec3(1, 1, -1).Normalized(), 1e-5f));

    // Nor does the wheel step a timeline that has nothing to show; it withdraws a click's pick.
    m_cView.SetPickPending(true);
    m_cView.OnWheel(0, 0, 240, m_cMouse, true);
    EXPECT_TRUE(m_cApp.m_vSteps.empty());
    EXPECT_FALSE(m_cView.IsPickPending());
}

TEST_F(FbxCamera, TheFilesCameraSetsTheViewAndItsAspect)
{
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    m_cApp.m_pActiveDisplaySystem = &m_cWindow;
    EXPECT_NEAR(m_cView.GetAspectConstraint(), 2.0f, 1e-5f);

    const COffscreenGl gl(200, 100);
    m_cView.SetSize(200, 100);
    m_cView.Apply(true);
    EXPECT_NEAR(m_sRecord.m_fNear, 1.0f, 1e-5f);
    EXPECT_NEAR(m_sRecord.m_fFar, 100.0f, 1e-4f);
    EXPECT_NEAR(m_cView.GetAspectRatio(), 2.0f, 1e-5f);
    EXPECT_FALSE(m_sRecord.m_bOrthographic);
    // The file puts the eye at (0, 0, 10). Only its distance is compared, which turning the axes
    // on loading would not change.
    EXPECT_NEAR(Distance(m_sRecord.m_vecPosition, {}), 10.0f, 1e-3f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FbxCamera, TheViewFollowsTheWindowsTimeline)
{
    ASSERT_NO_FATAL_FAILURE(LoadScene(true));
    m_cApp.m_pActiveDisplaySystem = &m_cWindow;
    const COffscreenGl gl(200, 100);
    m_cView.SetSize(200, 100);

    // Frames are thirtieths of a second; past the animation the camera stays at its end.
    for (const auto& [frame, distance] :
         std::vector<std::pair<uint32_t, float>>{{0, 10.0f}, {15, 15.0f}, {30, 20.0f}, {90, 20.0f}})
    {
        // Frame 15 is half a second, so the eye is halfway from 10 to 20, at 15. Frame 90 is three
        // seconds, two past the last key, and still gives 20.
        m_cWindow.m_uiFrame = frame;
        m_cView.Apply(false);
        EXPECT_NEAR(Distance(m_sRecord.m_vecPosition, {}), distance, 1e-3f) << frame;
    }
}

TEST_F(FbxCamera, TheWheelStepsTheTimelineByWholeNotches)
{
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    m_cApp.m_pActiveDisplaySystem = &m_cWindow;
    // Stepping the timeline is all that it does: a click's pick is still served.
    m_cView.SetPickPending(true);
    // A notch is 120, so 119 makes no whole one and must leave no entry at all, not even a step of
    // 0.
    m_cView.OnWheel(0, 0, 119, m_cMouse, true);
    m_cView.OnWheel(0, 0, 240, m_cMouse, true);
    m_cApp.m_bShiftDown = true;
    // Shift makes each notch count five: 240 is two notches and steps by 10, and -120 steps by -5.
    m_cView.OnWheel(0, 0, 240, m_cMouse, true);
    m_cView.OnWheel(0, 0, -120, m_cMouse, true);
    EXPECT_EQ(m_cApp.m_vSteps, (std::vector<int>{2, 10, -5}));
    EXPECT_TRUE(m_cView.IsPickPending());
}

TEST_F(FbxCamera, TheCameraNameIsKeptOutsideUndo)
{
    m_cView.SetCameraName("Dolly");
    KivMasterXMLInterface xml;
    xml.New("Projection", "");
    m_cView.WriteXml(xml);

    KivGrid grid;
    SViewRecord record;
    CFbxCamera read(grid, record);
    EXPECT_TRUE(read.ReadXml(xml));
    EXPECT_EQ(read.GetName(), "Dolly");

    // While an undo is applied the name is neither written nor read.
    m_cApp.m_bApplyingUndo = true;
    KivMasterXMLInterface undo;
    undo.New("Projection", "");
    read.SetCameraName("Other");
    read.WriteXml(undo);
    EXPECT_FALSE(undo.FindChild("CameraName"));
    // This document still holds "Dolly", so a name that stays "Other" shows that the read passed
    // over it.
    read.ReadXml(xml);
    EXPECT_EQ(read.GetName(), "Other");
}

TEST_F(FbxCamera, PicksAllowForTheLetterbox)
{
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    m_cApp.m_pActiveDisplaySystem = &m_cWindow;
    const COffscreenGl gl(200, 200);

    // The renderer narrowed a 200 by 200 viewport to 200 by 100, 50 pixels up.
    CProjection::SetLetterboxOffset(0, 50);
    glViewport(0, 50, 200, 100);
    m_cView.SetSize(200, 100);
    m_cView.SetMousePosition(100, 100);
    m_cView.Apply(true);
    // The offset is static and would carry over into other tests. It is cleared before the
    // assertions below, which could leave the test early.
    CProjection::SetLetterboxOffset(0, 0);

    // The mouse, 100 pixels above the outer viewport's foot, is at the inner one's middle.
    std::array<double, 3> world{};
    ASSERT_TRUE(gluUnProject(100, 100, 0.5, m_sRecord.m_adModelview.data(),
                             m_sRecord.m_adProjection.data(), m_sRecord.m_aiViewport.data(),
                             &world[0], &world[1], &world[2]));
    std::array<double, 3> picked{};
    // The pick projection spreads the surroundings of the mouse over the whole viewport. The world
    // point under the mouse must therefore land in the middle of (0, 50, 200, 100), which is (100,
    // 100).
    ASSERT_TRUE(gluProject(world[0], world[1], world[2], m_sRecord.m_adModelview.data(),
                           m_sRecord.m_adPickProjection.data(), m_sRecord.m_aiViewport.data(),
                           &picked[0], &picked[1], &picked[2]));
    EXPECT_NEAR(picked[0], 100.0, 1e-2);
    EXPECT_NEAR(picked[1], 100.0, 1e-2);
}

TEST_F(FbxCamera, ALetterboxedViewKeepsItsLabelUnstretched)
{
    const COffscreenGl gl(200, 200);
    ASSERT_TRUE(LoadShippedFont());
    m_cView.SetCameraName("Side");

    // The rows of the picture that the yellow label of the current view covers.
    const auto labelRows = [&](int viewHeight)
    {
        // The label of an earlier call must be gone, or its rows would be counted again.
        gl.Clear();
        m_cView.SetSize(200, viewHeight);
        glViewport(0, 0, 200, 200);
        m_cView.DrawOverlay(true, true);
        int rows = 0;
        for (int y = 0; y < gl.GetHeight(); ++y)
        {
            for (int x = 0; x < gl.GetWidth(); ++x)
            {
                const SPixel pixel = gl.ReadPixel(x, y);
                if (pixel.m_iRed > 128 && pixel.m_iGreen > 128 && pixel.m_iBlue < 64)
                {
                    // One yellow pixel is enough for a row, and the break keeps it from being
                    // counted twice.
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };

    // The renderer draws the label into the whole viewport, also when the view is narrowed.
    const int unboxed = labelRows(200);
    // Without this, a label that was never drawn would pass the comparison below as 0 rows against
    // 0.
    EXPECT_GT(unboxed, 5);
    EXPECT_EQ(labelRows(100), unboxed);
}
