/*
 * Tests a view that looks through a camera object of the scene. CCamera turns mouse input and
 * framing into changes of the C3dCamera's matrix, and Apply() carries the camera's settings the
 * other way, into the view record and the grid that the fixture shares with it. Apply() works from
 * the camera's world matrix and draws on a current GL context, so tests that call it set up both
 * first.
 */
#include "gl/Gl.h"
#include "gl/KivGrid.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/tree_window/GestureApp.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/3d_camera/Camera.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

const KivBox c_boxTen{{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 10.0f}};

/// Lists the scene's objects as the application does for stored camera indices.
class CObjectListApp : public CGestureApp
{
public:
    std::vector<KivBase*> m_vObjects;
    std::vector<KivBase*> GetObjectList() override { return m_vObjects; }
};

class SceneCamera : public testing::Test
{
protected:
    SceneCamera()
    {
        m_cCamera.SetName("Crane");
        m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 1.0f);
    }

    // Sends a drag, a turn of the wheel and a request to frame a box, so one call covers each way
    // in which the view can move its camera.
    void Steer()
    {
        bool reseat = false;
        m_cApp.Hold({KivMouseButton::Left});
        m_cView.OnLeftPress(0, 0, m_cMouse, true, false);
        m_cView.OnMouseMove(30, 5, 30, 5, m_cMouse, true, reseat);
        m_cView.OnWheel(0, 0, 240, m_cMouse, true);
        m_cApp.Hold({});
        m_cView.OnLeftRelease(30, 5, m_cMouse, true);
        m_cView.FrameBox({{0, 0, 0}, {100, 1, 1}}, {1, 0, 0}, {0, 0, 1}, 1.0f);
    }

    CObjectListApp m_cApp;
    C3dCamera m_cCamera;
    KivGrid m_cGrid;
    SViewRecord m_sRecord;
    // Holds a pointer and references to the members above, so it has to be declared after them.
    CCamera m_cView{&m_cCamera, m_cGrid, m_sRecord};
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(SceneCamera, AFrozenOrLockedCameraTakesNoInput)
{
    for (const int frozen : {1, 2})
    {
        m_cCamera.FindProperty("Frozen")->SetInt(frozen);
        const KivMatrix4 before = m_cCamera.GetMatrix();
        Steer();
        EXPECT_EQ(m_cCamera.GetMatrix(), before) << frozen;
    }
    m_cCamera.FindProperty("Frozen")->SetInt(0);
    const KivMatrix4 before = m_cCamera.GetMatrix();
    Steer();
    // The counterpart to the loop above: the same input does move a camera that is not frozen, so
    // an unchanged matrix there means something.
    EXPECT_NE(m_cCamera.GetMatrix(), before);
}

TEST_F(SceneCamera, ItIsStoredByItsPlaceInTheApplicationsList)
{
    KivMasterXMLInterface xml;
    xml.New("Projection", "");
    m_cView.WriteXml(xml);
    // The application's list is still empty, so the camera has no place in it and -1 is written.
    // The default of 99 would show if nothing had been written at all.
    EXPECT_EQ(xml.ReadInt("Camera_Index", 99), -1);

    // Read back, an index of -1 cannot be restored.
    KivGrid grid;
    SViewRecord record;
    CCamera read(nullptr, grid, record);
    EXPECT_FALSE(read.ReadXml(xml));

    KivBase other;
    // Another object takes index 0, so the camera is found only if its real index, 1, is stored
    // and read back.
    m_cApp.m_vObjects = {&other, &m_cCamera};
    KivMasterXMLInterface listed;
    listed.New("Projection", "");
    m_cView.WriteXml(listed);
    EXPECT_TRUE(read.ReadXml(listed));
    EXPECT_EQ(read.GetCamera(), &m_cCamera);
    EXPECT_EQ(read.GetName(), "Crane");
}

TEST_F(SceneCamera, ADeletedCameraIsForgotten)
{
    m_cView.OnObjectDeleted(&m_cCamera);
    EXPECT_EQ(m_cView.GetCamera(), nullptr);
    EXPECT_EQ(m_cView.GetName(), "No camera specified");
    EXPECT_FALSE(m_cView.IdleStep());
}

TEST_F(SceneCamera, AnOrthographicCameraIsDrawnOrthographically)
{
    const COffscreenGl gl(200, 100);
    m_cView.SetSize(200, 100);
    m_sRecord.m_fFar = 1000.0f;
    for (const bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic);
        m_cCamera.FindProperty("Projection type")->SetInt(orthographic ? 1 : 0);
        // No scene is computed here, so the test hands the camera its world matrix itself, after
        // the property has changed.
        m_cCamera.SetWorldMatrix(m_cCamera.GetMatrix());
        m_cView.Apply(false);
        EXPECT_EQ(m_sRecord.m_bOrthographic, orthographic);
        EXPECT_EQ(m_sRecord.m_pCamera, nullptr);
        EXPECT_TRUE(IsNear(m_sRecord.m_vecPosition, m_cCamera.GetMatrix().GetTranslation(), 1e-3f));

        if (orthographic)
        {
            // A field of view of 45 degrees shows 0.9 units above and below the centre.
            EXPECT_NEAR(m_sRecord.m_fUnitsPerPixel, 1.8f / 100.0f, 1e-5f);
        }
    }
}

TEST_F(SceneCamera, ItsGridIsTheCamerasAndTheGroundGridFollowsTheScene)
{
    const COffscreenGl gl(200, 100);
    m_cView.SetSize(200, 100);
    m_cView.SetExtents(c_boxTen);
    m_cCamera.FindProperty("Grid size")->SetReal(30.0f);
    m_cCamera.SetWorldMatrix(m_cCamera.GetMatrix());

    m_cView.Apply(false);
    // A grid size of 30 is centred on the origin, so it reaches from -15 to 15 both ways.
    EXPECT_EQ(m_cGrid.GetView(), (KivRect{-15.0f, -15.0f, 15.0f, 15.0f}));
    m_cView.DrawGrid();
    // At least one grid step beyond the scene's 10 units, whatever the camera says.
    EXPECT_NE(m_cGrid.GetView(), (KivRect{-15.0f, -15.0f, 15.0f, 15.0f}));
    EXPECT_GT(m_cGrid.GetView().x1, 5.0f);
}
