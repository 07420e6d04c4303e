/*
 * A perspective view is framed on a box of ten units, then turned, saved, copied and applied, and
 * its camera matrix is compared before and after. The fixture does the framing, so each test
 * starts from a known camera. Tests of reading and pasting build a second projection with its own
 * grid and record, so that nothing can pass through shared state. Those that draw or apply the
 * view need an offscreen GL context alive first.
 */
#include "gl/Gl.h"
#include "gl/KivGrid.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/tree_window/GestureApp.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/3d_camera/FrustumCull.h"
#include "tree_window/3d_camera/Navigation.h"
#include "tree_window/3d_camera/Perspective.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

// The box stands on the ground, so its centre, and with it the expected pivot, is (0, 0, 5).
const KivBox c_boxTen{{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 10.0f}};

// Compares element by element with an absolute tolerance and stops at the first one that is off,
// so a failure names that element and both values.
testing::AssertionResult IsNear(const KivMatrix4& actual, const KivMatrix4& expected)
{
    for (int element = 0; element < 16; ++element)
    {
        if (std::abs(actual[element] - expected[element]) > 1e-5f)
        {
            return testing::AssertionFailure() << "element " << element << " is " << actual[element]
                                               << ", not " << expected[element];
        }
    }
    return testing::AssertionSuccess();
}

class Perspective : public testing::Test
{
protected:
    Perspective()
    {
        // The extents go first, because framing is given only directions and a scale and takes the
        // box from the view.
        m_cView.SetExtents(c_boxTen);
        m_cView.FrameExtents({1, 0, 0}, {0, 0, 1}, 1.0f);
    }

    // Turns the camera by a whole left drag of dx pixels along x. The scale is set on the view and
    // stays there after the drag.
    void Orbit(int dx, float scale = 1.0f)
    {
        m_cView.SetMouseMoveScale(scale);
        bool reseat = false;
        m_cApp.Hold({KivMouseButton::Left});
        m_cView.OnLeftPress(0, 0, m_cMouse, true, false);
        m_cView.OnMouseMove(dx, 0, dx, 0, m_cMouse, true, reseat);
        m_cApp.Hold({});
        m_cView.OnLeftRelease(dx, 0, m_cMouse, true);
    }

    // Returns a copy, so a matrix kept by a test does not follow later camera moves.
    KivMatrix4 CameraMatrix() const { return m_cView.GetOwnCamera().GetMatrix(); }

    CGestureApp m_cApp;
    KivGrid m_cGrid;
    SViewRecord m_sRecord;
    CPerspective m_cView{m_cGrid, m_sRecord};
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(Perspective, ItsCameraIsReadBackAndItsViewCanBeRestored)
{
    // Turning away from the framed position makes sure that the matrix read back is the stored one
    // and not the result of framing alone.
    Orbit(30);
    const KivMatrix4 saved = CameraMatrix();
    KivMasterXMLInterface xml;
    xml.New("Projection", "");
    m_cView.WriteXml(xml);

    KivGrid grid;
    SViewRecord record;
    CPerspective read(grid, record);
    EXPECT_FALSE(read.CanRestoreView());
    ASSERT_TRUE(read.ReadXml(xml));
    EXPECT_TRUE(read.CanRestoreView());
    EXPECT_TRUE(IsNear(read.GetOwnCamera().GetMatrix(), saved));
    EXPECT_TRUE(IsNear(read.GetOwnCamera().GetNavigation().GetPivot(), c_boxTen.GetCenter()));

    // After navigating away the document's view comes back.
    read.GetOwnCamera().Wheel(m_cMouse, 600);
    // Without a real change here, the restore below would prove nothing.
    ASSERT_NE(read.GetOwnCamera().GetMatrix(), saved);
    read.RestoreView();
    EXPECT_TRUE(IsNear(read.GetOwnCamera().GetMatrix(), saved));
}

TEST_F(Perspective, UndoKeepsTheCameraOutOfTheDocument)
{
    // While an undo is applied, writing leaves the camera out and reading accepts its absence
    // without a message. An undo step therefore does not move the user's view.
    m_cApp.m_bApplyingUndo = true;
    KivMasterXMLInterface xml;
    xml.New("Projection", "");
    m_cView.WriteXml(xml);
    EXPECT_FALSE(xml.FindChild("Camera"));
    EXPECT_TRUE(m_cView.ReadXml(xml));
    EXPECT_TRUE(m_cApp.Messages().empty());

    // Outside undo a missing camera is reported and the view kept.
    m_cApp.m_bApplyingUndo = false;
    const KivMatrix4 before = CameraMatrix();
    // The same node is read again. The missing camera is reported, yet the read still succeeds,
    // since the camera is not required.
    EXPECT_TRUE(m_cView.ReadXml(xml));
    EXPECT_TRUE(m_cApp.Printed("Scene Graph Renderer:  Failed to find child node 'Camera'"));
    EXPECT_EQ(CameraMatrix(), before);
    EXPECT_FALSE(m_cView.CanRestoreView());
}

TEST_F(Perspective, ViewsArePastedAcrossProjections)
{
    KivGrid grid;
    SViewRecord record;
    CPerspective other(grid, record);
    m_cView.CopyView();
    // The second projection has copied nothing itself, so the copied view must be held outside the
    // projection it came from.
    ASSERT_TRUE(other.CanPasteView());
    other.PasteView();
    EXPECT_TRUE(IsNear(other.GetOwnCamera().GetMatrix(), CameraMatrix()));
    EXPECT_EQ(other.GetOwnCamera().GetNavigation().GetPivot(), c_boxTen.GetCenter());
    EXPECT_GT(m_cApp.m_iRedrawRequests, 0);
}

TEST_F(Perspective, TheGroundGridReachesAStepBeyondTheScene)
{
    const COffscreenGl gl;
    struct SCase
    {
        int m_iSpacing;
        float m_fHalfSize;
    };
    // The scene reaches 5 units from the middle, and the grid ends on the next multiple of the
    // spacing beyond that: 6 for a spacing of 1 and 8, not 5 + 4 = 9, for a spacing of 4. A
    // spacing of 0 has no multiples, so the grid ends at the scene's own 5.
    for (const auto& [spacing, half] : {SCase{1, 6.0f}, {0, 5.0f}, {4, 8.0f}})
    {
        m_cGrid.SetSpacing(spacing);
        m_cView.DrawGrid();
        EXPECT_EQ(m_cGrid.GetView(), KivRect(-half, -half, half, half)) << spacing;
    }
}

TEST_F(Perspective, AppliedItLooksFromItsCameraAndCullsWhatIsBehind)
{
    const COffscreenGl gl(400, 300);
    m_cView.SetSize(400, 300);
    m_sRecord.m_fFar = 1000.0f;
    glViewport(0, 0, 400, 300);
    m_cView.Apply(false);

    const KivMatrix4 camera = CameraMatrix();
    EXPECT_FALSE(m_sRecord.m_bOrthographic);
    EXPECT_TRUE(IsNear(m_sRecord.m_vecPosition, camera.GetTranslation(), 1e-3f));
    // The camera looks down its negative third axis, so row 2 of the matrix points backwards.
    EXPECT_TRUE(IsNear(m_sRecord.m_vecDirection, -camera.GetRow(2), 1e-5f));
    EXPECT_EQ(m_sRecord.m_pCamera, nullptr);
    EXPECT_GT(m_sRecord.m_fUnitsPerPixel, 0.0f);

    CFrustumCull frustum;
    frustum.ExtractPlanes(m_sRecord.m_adProjection, m_sRecord.m_adModelview);
    EXPECT_FALSE(frustum.IsSphereOutside(c_boxTen.GetCenter(), 1.0f));
    // Five units along row 2 lies behind the camera, and with a radius of 1 no part of the sphere
    // reaches the frustum.
    EXPECT_TRUE(frustum.IsSphereOutside(camera.GetTranslation() + camera.GetRow(2) * 5.0f, 1.0f));
}

TEST_F(Perspective, TheMoveScaleMultipliesWhatTheCameraIsTurnedBy)
{
    const KivVec3 before = -CameraMatrix().GetRow(2);
    Orbit(5, 2.0f);
    // The dot product is clamped before the arc cosine, because rounding could push it just past 1
    // and make the result NaN.
    const KivVec3 after = -CameraMatrix().GetRow(2);
    // Ten pixels' worth, at half a degree each once framed.
    EXPECT_NEAR(std::acos(std::clamp(Dot(before, after), -1.0f, 1.0f)) * 180.0f / 3.14159265f, 5.0f,
                1e-2f);
    // Five pixels is more than the three that still count as a click.
    EXPECT_FALSE(m_cView.IsPickPending());
}

TEST_F(Perspective, WhileNavigatingTheGridIsAllThatIsDrawn)
{
    const COffscreenGl gl(100, 100);
    // With the grid switched off, a drawn pixel could only come from something else.
    m_cGrid.SetRenderingEnabled(false);
    m_cView.SetSize(100, 100);
    m_sRecord.m_fFar = 1000.0f;
    glViewport(0, 0, 100, 100);
    m_cView.Apply(false);
    for (const bool navigating : {false, true})
    {
        if (navigating)
        {
            // The press alone, without a move, puts the view into navigation; the release after
            // the loop ends it.
            m_cView.OnLeftPress(50, 50, m_cMouse, true, false);
        }
        m_cView.DrawGrid();
        EXPECT_EQ(gl.CountDrawnPixels(), 0) << "navigating " << navigating;
    }
    m_cView.OnLeftRelease(50, 50, m_cMouse, true);
}
