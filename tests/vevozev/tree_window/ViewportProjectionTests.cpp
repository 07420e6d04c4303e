/*
 * Changes the projection of a display system's current viewport and checks what takes its place,
 * without any drawing. A projection gives way to another by type, by camera or name, when its
 * camera is removed from the view, or when its camera is frozen. The fixture holds one view with
 * one camera in it, and messages go to the test application, where the tests look them up. Boxes
 * set by hand as extents serve as marks: they survive a replacement that keeps the old extents and
 * are lost when the viewport is framed anew.
 */
#include "tests/support/TestApp.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "xml/KivMasterXMLInterface.h"

#include <gtest/gtest.h>

namespace
{

class ViewportProjections : public testing::Test
{
protected:
    ViewportProjections()
    {
        m_cCamera.SetName("Crane");
        m_cView.AddObject(&m_cCamera);
    }

    /// The first `count` elements.
    static void ExpectNear(const KivMatrix4& actual, const KivMatrix4& expected, int count)
    {
        // Elements 0 to 11 hold the axes and 12 to 15 the position, so a count of 12 compares the
        // orientation alone.
        for (int i = 0; i < count; ++i)
        {
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
        }
    }

    // Looked up again on each call, because a change of type puts another object in the viewport
    // and an old reference would not follow.
    const CProjection& Current() const
    {
        return m_cView.GetProjection(m_cView.GetCurrentViewport());
    }

    CTestApp m_cApp;
    C3dDisplaySystem m_cView;
    C3dCamera m_cCamera;
};

TEST_F(ViewportProjections, ChoosingTheShownTypeKeepsTheProjectionAndAnotherReplacesIt)
{
    const CProjection* perspective = &Current();
    m_cView.SetProjectionType(EProjectionType::Perspective);
    EXPECT_EQ(&Current(), perspective);

    m_cView.ToggleBackground();
    m_cView.SetProjectionType(EProjectionType::YZPlane);
    EXPECT_EQ(Current().GetProjectionType(), EProjectionType::YZPlane);
    EXPECT_FALSE(Current().GetShowBackground()) << "the background switch survives";
    EXPECT_TRUE(m_cView.IsCurrentProjectionOrthographic());

    // No camera is named, so the view takes one of its own, and Crane is the only one it has.
    m_cView.SetProjectionType(EProjectionType::SceneCamera);
    EXPECT_EQ(Current().GetProjectionType(), EProjectionType::SceneCamera);
    EXPECT_EQ(m_cView.GetCurrentCamera(), &m_cCamera);
    EXPECT_FALSE(m_cView.IsCurrentProjectionOrthographic());

    // A new perspective frames the scene, but keeps the extents of the view that it replaces.
    const KivBox kept{{-1.0f, -2.0f, -3.0f}, {4.0f, 5.0f, 6.0f}};
    m_cView.GetProjection(m_cView.GetCurrentViewport()).SetExtents(kept);
    m_cView.SetProjectionType(EProjectionType::Perspective);
    EXPECT_EQ(Current().GetProjectionType(), EProjectionType::Perspective);
    EXPECT_EQ(Current().GetExtents(), kept);
}

TEST_F(ViewportProjections, ASceneCameraViewWithoutCamerasIsAPerspectiveThatKeepsTheExtents)
{
    C3dDisplaySystem view;
    view.SetProjectionType(EProjectionType::YZPlane);
    const KivBox kept{{-1.0f, -2.0f, -3.0f}, {4.0f, 5.0f, 6.0f}};
    // The two start differently: the plane has to be replaced, while the perspective is already
    // what the view falls back on.
    for (const EProjectionType old : {EProjectionType::YZPlane, EProjectionType::Perspective})
    {
        SCOPED_TRACE(static_cast<int>(old));
        view.SetProjectionType(old);
        view.GetProjection(view.GetCurrentViewport()).SetExtents(kept);
        view.SetProjectionType(EProjectionType::SceneCamera);
        const CProjection& shown = view.GetProjection(view.GetCurrentViewport());
        EXPECT_EQ(shown.GetProjectionType(), EProjectionType::Perspective);
        EXPECT_EQ(shown.GetExtents(), kept);
    }
}

TEST_F(ViewportProjections, ACameraIsChosenByItsExactNameOrNotAtAll)
{
    // A name that is only the start of Crane must not match.
    m_cView.SetCameraByName("Cran");
    EXPECT_TRUE(m_cApp.Printed("Camera 'Cran' not found (projection unchanged)"));
    EXPECT_EQ(Current().GetProjectionType(), EProjectionType::Perspective);

    C3dCamera stranger;
    m_cView.SetCameraByPointer(&stranger);
    EXPECT_TRUE(m_cApp.Printed("Camera not found (projection unchanged)"));

    m_cView.SetCameraByName("Crane");
    EXPECT_EQ(m_cView.GetCurrentCamera(), &m_cCamera);
    std::vector<Kiv3dCamera*> cameras;
    m_cView.GetProjectionCameras(cameras);
    EXPECT_EQ(cameras, std::vector<Kiv3dCamera*>{&m_cCamera});
}

TEST_F(ViewportProjections, ARemovedCameraLeavesAPerspectiveInItsViews)
{
    m_cView.SetCameraByPointer(&m_cCamera);
    m_cView.RemoveObject(&m_cCamera);
    EXPECT_EQ(Current().GetProjectionType(), EProjectionType::Perspective);
    EXPECT_NE(m_cView.GetCurrentCamera(), &m_cCamera);
}

TEST_F(ViewportProjections, RemovingACameraShownElsewhereFramesTheCurrentViewport)
{
    m_cView.SetCameraByPointer(&m_cCamera);
    // The stored block names a current viewport and no projection types, so reading it moves on to
    // the upper left and leaves the camera's view in the upper right as it was.
    KivMasterXMLInterface stored;
    stored.New("View", "");
    stored.WriteInt("Current_Projection", VIEWPORT_UPPER_LEFT);
    m_cView.ReadXml(stored);
    ASSERT_EQ(m_cView.GetCurrentViewport(), VIEWPORT_UPPER_LEFT);
    const KivBox kept{{-1.0f, -2.0f, -3.0f}, {4.0f, 5.0f, 6.0f}};
    m_cView.GetProjection(VIEWPORT_UPPER_LEFT).SetExtents(kept);

    m_cView.RemoveObject(&m_cCamera);
    EXPECT_EQ(m_cView.GetProjection(VIEWPORT_UPPER_RIGHT).GetProjectionType(),
              EProjectionType::Perspective);
    // The mark is gone, so the current viewport was framed although it did not show the camera.
    EXPECT_NE(Current().GetExtents(), kept);
}

TEST_F(ViewportProjections, AFrozenCameraHandsNavigationToAPerspectiveFromWhereItLooked)
{
    KivMatrix4 placement(KivMatrix3(), {5.0f, -40.0f, 12.0f});
    placement.Rotate(c_vecUnitX, 75.0f);
    m_cCamera.SetMatrix(placement);
    m_cView.SetCameraByPointer(&m_cCamera);
    KivMouseState mouse;

    m_cCamera.FindProperty("Frozen")->SetInt(static_cast<int>(Kiv3dCamera::EFreezeMode::Locked));
    m_cView.MouseWheel(mouse, 120);
    EXPECT_EQ(m_cView.GetCurrentCamera(), &m_cCamera);
    ExpectNear(m_cCamera.GetMatrix(), placement, 16);

    m_cCamera.FindProperty("Frozen")->SetInt(static_cast<int>(Kiv3dCamera::EFreezeMode::Frozen));
    // A wheel step of 0 is enough to trigger the change but moves nothing, so the new camera can
    // be compared with the old placement.
    m_cView.MouseWheel(mouse, 0);
    EXPECT_EQ(Current().GetProjectionType(), EProjectionType::Perspective);
    ASSERT_NE(m_cView.GetCurrentCamera(), &m_cCamera);
    ExpectNear(m_cView.GetCurrentCamera()->GetMatrix(), placement, 16);
    ExpectNear(m_cCamera.GetMatrix(), placement, 16);

    // And from there the wheel moves it straight ahead.
    m_cView.MouseWheel(mouse, 120);
    const KivMatrix4 moved = m_cView.GetCurrentCamera()->GetMatrix();
    ExpectNear(moved, placement, 12);
    const KivVec3 step = moved.GetTranslation() - placement.GetTranslation();
    EXPECT_GT(step.Length(), 0.0f);
    // The cross product has the length of the step times the sine of its angle to the view axis.
    // Scaling the tolerance with the step therefore allows an angle of about 0.001 radians,
    // whatever distance the wheel covers.
    EXPECT_NEAR(Cross(step, placement.GetRow(2)).Length(), 0.0f, 1e-3f * step.Length());
}

} // namespace
