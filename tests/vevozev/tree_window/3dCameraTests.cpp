/*
 * Tests the camera of the tree window and the demo camera through their public calls. The fixture
 * sets properties by their display names, feeds wheel and drag input through a stand-alone mouse
 * state, and takes modifier keys and held buttons from the gesture application. Results are mostly
 * read back from the camera's matrix, whose negated third row is the direction of view. The last
 * test draws into an offscreen context and counts pixels instead.
 */
#include "core/KivProperty.h"
#include "gl/Gl.h"
#include "scene/KivFocalPoint.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/tree_window/GestureApp.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/3d_camera/DemoCamera.h"
#include "tree_window/3d_camera/Navigation.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

// Its centre is (0, 0, 5) and each side is 10 long; the expected distances and extents below
// follow from these numbers.
const KivBox c_boxTen{{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 10.0f}};

class Camera3d : public testing::Test
{
protected:
    // The name must exist, as the result of the search is dereferenced at once.
    KivProperty& Property(const char* name) const { return *m_cCamera.FindProperty(name); }

    // MouseMove needs a variable for its last argument; these tests do not look at what it leaves
    // there.
    void Drag(float dx, float dy)
    {
        bool reseat = false;
        m_cCamera.MouseMove(m_cMouse, dx, dy, reseat);
    }

    CGestureApp m_cApp;
    C3dCamera m_cCamera;
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(Camera3d, ZoomingTheFieldOfViewScalesWithTheModifierKeys)
{
    Property("Handle zooming by").SetInt(1);
    struct SCase
    {
        bool m_bAlt;
        bool m_bControl;
        float m_fDegrees;
    };
    // One wheel step of 120 adds 4.8 degrees. Alt makes that four times as much, 19.2, and Control
    // a quarter, 1.2; together they cancel out.
    for (const auto& [alt, control, degrees] :
         {SCase{false, false, 4.8f}, {true, false, 19.2f}, {false, true, 1.2f}, {true, true, 4.8f}})
    {
        SCOPED_TRACE(testing::Message() << alt << control);
        // Starting each case from 45 keeps the steps from adding up.
        Property("Field of view").SetReal(45.0);
        m_cApp.m_bAltDown = alt;
        m_cApp.m_bControlDown = control;
        m_cCamera.Wheel(m_cMouse, 120);
        EXPECT_NEAR(m_cCamera.GetFieldOfView(), 45.0f + degrees, 1e-4f);
    }

    // The left and middle buttons together drag it, and it never closes up entirely.
    m_cApp.m_bAltDown = m_cApp.m_bControlDown = false;
    m_cApp.Hold({KivMouseButton::Left, KivMouseButton::Middle});
    const KivMatrix4 placement = m_cCamera.GetMatrix();
    // A drag this long would take the angle far below zero, so it shows the lower limit. The
    // matrix is compared as well, because this kind of zoom must leave the camera where it stands.
    Drag(0, -1000);
    EXPECT_FLOAT_EQ(m_cCamera.GetFieldOfView(), 0.001f);
    EXPECT_EQ(m_cCamera.GetMatrix(), placement);
}

TEST_F(Camera3d, ACameraWithATargetKeepsFacingIt)
{
    KivFocalPoint target;
    target.SetTranslation({10, 0, 0});
    // No scene is drawn here to work out world matrices, so the test sets the target's own after
    // each move.
    target.SetWorldMatrix(target.GetMatrix());
    m_cCamera.SetTranslation({0, -10, 5});
    m_cCamera.SetTarget(&target);
    m_cCamera.Update();

    const auto facesTarget = [&]
    {
        const KivMatrix4 matrix = m_cCamera.GetMatrix();
        const KivVec3 toTarget = (KivVec3(10, 0, 0) - matrix.GetTranslation()).Normalized();
        return IsNear(-matrix.GetRow(2), toTarget, 1e-4f);
    };
    // Moving the camera after it has its target must turn it again, with no further update.
    m_cCamera.SetTranslation({0, -10, 5});
    EXPECT_TRUE(facesTarget());

    // Navigation and framing leave it where it is.
    const KivMatrix4 aimed = m_cCamera.GetMatrix();
    m_cApp.Hold({KivMouseButton::Left});
    Drag(30, 10);
    m_cCamera.Wheel(m_cMouse, 480);
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 1.0f);
    // The comparison is exact: drag, wheel and framing must not change the matrix at all.
    EXPECT_EQ(m_cCamera.GetMatrix(), aimed);

    // A moved target is followed when the camera is drawn.
    target.SetTranslation({0, 10, 0});
    target.SetWorldMatrix(target.GetMatrix());
    m_cCamera.Draw(0, false, SViewRecord());
    const KivMatrix4 matrix = m_cCamera.GetMatrix();
    EXPECT_TRUE(IsNear(-matrix.GetRow(2),
                       (KivVec3(0, 10, 0) - matrix.GetTranslation()).Normalized(), 1e-4f));
}

TEST_F(Camera3d, AParentOffTheBoxCentreIsFramedAsACubeAroundIt)
{
    KivFocalPoint parent;
    KivFocalPoint grandparent;
    // The parent gets a parent of its own here. In the next test the focal point has none, and
    // framing moves it to the box.
    grandparent.AddChild(&parent);
    parent.AddChild(&m_cCamera);

    // At the centre the box stays as it is.
    parent.SetWorldMatrix(KivMatrix4::Translation(c_boxTen.GetCenter()));
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 1.0f);
    EXPECT_FLOAT_EQ(m_cCamera.GetNavigation().GetLongestExtent(), 10.0f);

    // Off it, the cube reaches as far as the farthest corner, halved.
    parent.SetWorldMatrix(KivMatrix4::Translation({5, 5, 10}));
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 1.0f);
    // From (5, 5, 10) the farthest corner is (-5, -5, 0), which is 10 away along each axis, so the
    // distance is the root of 300, about 17.32.
    EXPECT_NEAR(m_cCamera.GetNavigation().GetLongestExtent(), std::sqrt(300.0f), 1e-3f);
    // The camera belongs to the fixture and outlives both local points, so the links are undone
    // before those go out of scope.
    parent.RemoveChild(&m_cCamera);
    grandparent.RemoveChild(&parent);
}

TEST_F(Camera3d, AFocalPointOfItsOwnMovesToTheFramedBox)
{
    KivFocalPoint focalPoint;
    focalPoint.AddChild(&m_cCamera);
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 2.0f);
    EXPECT_TRUE(IsNear(focalPoint.GetTranslation(), c_boxTen.GetCenter()));
    // The last argument of FrameBox scales the extent: 10 times 2 gives 20.
    EXPECT_FLOAT_EQ(m_cCamera.GetNavigation().GetLongestExtent(), 20.0f);

    // "Look at focal point" turns toward the middle of the point's bounds, its origin.
    m_cCamera.SetMatrix(KivMatrix4::Translation({3, -4, 1}));
    Property("Look at focal point").SetBool(true);
    const KivMatrix4 matrix = m_cCamera.GetMatrix();
    // The camera's matrix is relative to the focal point, so the way to that point's origin is
    // simply the negated translation, although the point itself now stands at the box centre.
    EXPECT_TRUE(IsNear(-matrix.GetRow(2), (-matrix.GetTranslation()).Normalized(), 1e-4f));
    focalPoint.RemoveChild(&m_cCamera);
}

TEST_F(Camera3d, SpecialAttributesCarryTheSchemeScalesAndPlacement)
{
    Property("Navigation type").SetInt(1);
    Property("Translation scale").SetReal(2.5);
    Property("Rotation scale").SetReal(0.75);
    m_cCamera.Update();
    KivMatrix4 placement = KivMatrix4::Translation({1, 2, 3});
    placement.Rotate(c_vecUnitZ, 30.0f);
    m_cCamera.SetMatrix(placement);

    KivMasterXMLInterface xml;
    xml.New("Camera", "");
    m_cCamera.WriteSpecialAttributes(xml);

    // A fresh camera has none of the values set above, so a match can only come from what was
    // read.
    C3dCamera copy;
    copy.ReadSpecialAttributes(xml);
    EXPECT_EQ(copy.GetNavigation().GetType(), CNavigation::EType::Trackball);
    EXPECT_FLOAT_EQ(copy.GetTranslationScale(), 2.5f);
    EXPECT_FLOAT_EQ(copy.GetRotationScale(), 0.75f);
    for (int element = 0; element < 16; ++element)
    {
        EXPECT_NEAR(copy.GetMatrix()[element], placement[element], 1e-5f) << element;
    }

    // Without the child node the read reports the failure and leaves the earlier values alone,
    // hence the scale of 2.5 again.
    KivMasterXMLInterface empty;
    empty.New("Camera", "");
    copy.ReadSpecialAttributes(empty);
    EXPECT_TRUE(m_cApp.Printed("Failed to find child node 'Special_Camera_Attributes'"));
    EXPECT_FLOAT_EQ(copy.GetTranslationScale(), 2.5f);

    // A placement without axes is refused, and no message says so.
    KivMasterXMLInterface flat;
    flat.New("Camera", "");
    flat.BeginChild("Special_Camera_Attributes");
    for (const char* key : {"transform_0_0", "transform_1_1", "transform_2_2"})
    {
        flat.WriteFloat(key, 0.0f);
    }
    flat.Parent();
    // Drops the message printed by the read before, so that the check below sees only what this
    // read prints.
    m_cApp.TakeMessages();
    copy.ReadSpecialAttributes(flat);
    EXPECT_TRUE(m_cApp.TakeMessages().empty());
    // Row 3 holds the translation, and its z is still the 3 of the first placement, so the refused
    // matrix changed nothing there.
    EXPECT_NEAR(copy.GetMatrix()(3, 2), 3.0f, 1e-5f);
}

TEST_F(Camera3d, CopyingANavigationUnfreezesAndTakesItsScales)
{
    C3dCamera other;
    other.FindProperty("Navigation type")->SetInt(2);
    other.FindProperty("Translation scale")->SetReal(3.0);
    other.Update();
    other.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 1.0f);
    // Frozen beforehand, so that the normal mode expected below proves that copying lifts the
    // freeze.
    Property("Frozen").SetInt(2);

    m_cCamera.CopyNavigationFrom(other);
    EXPECT_EQ(m_cCamera.GetNavigation().GetType(), CNavigation::EType::Traveler);
    // The types match but the objects must differ: a shared navigation would let one camera move
    // the other.
    EXPECT_NE(&m_cCamera.GetNavigation(), &other.GetNavigation());
    EXPECT_EQ(m_cCamera.GetNavigationType(), 2);
    EXPECT_FLOAT_EQ(m_cCamera.GetTranslationScale(), 3.0f);
    EXPECT_EQ(m_cCamera.GetFreezeMode(), Kiv3dCamera::EFreezeMode::Normal);

    // The copy moves this camera, not the other.
    const KivMatrix4 others = other.GetMatrix();
    m_cCamera.Wheel(m_cMouse, 120);
    EXPECT_EQ(other.GetMatrix(), others);
}

TEST_F(Camera3d, TheViewIsTheInverseOfThePlacement)
{
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0, 0, 1}, 1.0f);
    m_cCamera.SetWorldMatrix(m_cCamera.GetMatrix());
    // Set after framing, so the distance chosen for the box stays as it was.
    Property("Field of view").SetReal(30.0);
    SViewRecord view;
    // Starts out false so that the check after the call shows that SetupView itself turns it on.
    view.m_bAutoClipPlanes = false;
    m_cCamera.SetupView(view);
    EXPECT_TRUE(view.m_bAutoClipPlanes);
    EXPECT_FLOAT_EQ(view.m_fFieldOfView, 30.0f);
    EXPECT_TRUE(
        IsNear(view.m_matModelview.TransformPoint(c_boxTen.GetCenter()), {0, 0, -20}, 1e-3f));
    EXPECT_TRUE(
        IsNear(view.m_matViewToWorld.GetTranslation(), m_cCamera.GetMatrix().GetTranslation()));

    Property("Projection type").SetInt(1);
    m_cCamera.Update();
    EXPECT_EQ(m_cCamera.GetIndex(), Kiv3dCamera::EProjectionMode::Orthographic);
}

TEST(DemoCamera, FliesAboveTheGroundAndLooksAtItsTarget)
{
    CDemoCamera camera;
    // The box reaches below zero, yet the height is checked against 0 and the box's top of 10: the
    // ground is at z = 0, not at the bottom of the box.
    const KivBox box{{-5, -5, -5}, {5, 5, 10}};
    for (uint32_t seed : {1u, 77u, 4242u, 9998u})
    {
        camera.Seed(seed);
        camera.OnButtonPress(KivMouseState());
        // Steps of one half are exact in a float, so the remainder below can be compared with
        // zero. That holds at time 1 and again after each whole path duration that the steps hit.
        for (float time = 1.0f; time < 20.0f; time += 0.5f)
        {
            camera.Animate(time, box);
            if (std::fmod(time - 1.0f, CDemoCamera::c_fPathDuration) == 0.0f)
            {
                const float height = camera.GetViewpoint().m_vecBase.z;
                EXPECT_GE(height, 0.0f);
                EXPECT_LE(height, 10.0f);
            }
            const KivVec3 viewpoint = camera.GetViewpoint().At(time);
            const KivMatrix4 matrix = camera.GetMatrix();
            // A failed assertion ends the test at once, so one wrong path does not report an error
            // for each later step.
            ASSERT_TRUE(IsNear(matrix.GetTranslation(), viewpoint, 1e-3f));
            ASSERT_TRUE(IsNear(-matrix.GetRow(2).Normalized(),
                               (camera.GetTargetPoint().At(time) - viewpoint).Normalized(), 1e-3f));
        }
    }
    EXPECT_TRUE(camera.IdleStep());
}

TEST_F(Camera3d, ItShowsItsIconWhereTheViewShowsIcons)
{
    // Comes before the first GL call because those need a current context.
    const COffscreenGl gl;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The target is 64 by 64 pixels, so one unit covers one pixel.
    glOrtho(-32, 32, -32, 32, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Property("Color").SetColor(0.0f, 1.0f, 0.0f, 1.0f);

    SViewRecord view;
    view.m_fIconSize = 20.0f;
    struct SCase
    {
        EIconMode m_eMode;
        bool m_bSelected;
        bool m_bShadowPass;
        SPixel m_sColor; ///< Black for none.
    };
    // A selected camera draws in yellow instead of its own green. The last case shows that a
    // shadow pass hides the icon even in the mode that shows all.
    for (const auto& [mode, selected, shadowPass, color] :
         {SCase{EIconMode::All, false, false, c_sGreenPixel},
          {EIconMode::SelectedOnly, true, false, {255, 255, 0}},
          {EIconMode::SelectedOnly, false, false, c_sBlackPixel},
          {EIconMode::None, true, false, c_sBlackPixel},
          {EIconMode::All, false, true, c_sBlackPixel}})
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << selected << shadowPass);
        gl.Clear();
        view.m_eIconMode = mode;
        view.m_bShadowPass = shadowPass;
        m_cCamera.SetSelected(selected);
        m_cCamera.Draw(0, false, view);
        const int drawn = gl.CountDrawnPixels();
        EXPECT_EQ(drawn > 0, color != c_sBlackPixel);
        // With an icon, every drawn pixel must have the expected colour. Without one, black must
        // fill all 4096 pixels.
        EXPECT_EQ(gl.CountPixels(color), color != c_sBlackPixel ? drawn : 64 * 64);
    }
}
