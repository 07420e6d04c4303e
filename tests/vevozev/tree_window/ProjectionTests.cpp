/*
 * Behaviour common to the projection types is checked through the base class: clicks and picks,
 * stored settings, viewing axes, the pick region and the label. A factory makes each projection on
 * the fixture's one grid and view record. Applying a projection fills that record with matrices
 * and viewport, and the tests read them from there. The GL viewport has to be set before a
 * projection is applied or its overlay drawn, and a GL context must exist before either.
 */
#include "gl/Gl.h"
#include "gl/KivGrid.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/TestApp.h"
#include "tests/support/VectorMatchers.h"
#include "tree_window/3d_camera/FbxCamera.h"
#include "tree_window/3d_camera/Projection.h"
#include "xml/KivMasterXMLInterface.h"

#include <limits>

#include <GL/glu.h>

namespace
{

/// The viewport of the perspective view in the four-way layout of an 800 by 600 window.
constexpr std::array<int, 4> c_aiUpperRight = {403, 303, 397, 297};

class Projection : public testing::Test
{
protected:
    // The projections made here share the fixture's grid and record, so what one case leaves in
    // them is seen by the next unless it is set again.
    std::unique_ptr<CProjection> Make(EProjectionType type)
    {
        return CreateProjection(type, m_cGrid, m_sView);
    }

    CTestApp m_cApp;
    KivGrid m_cGrid;
    SViewRecord m_sView;
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(Projection, EveryTypeIsMadeAndKnown)
{
    // The stored numbers run from 0 to 5 without a gap. The numbers just outside give an empty
    // result instead of a type, so a bad number in a document can be noticed.
    for (int value = 0; value <= 5; ++value)
    {
        const EProjectionType type = ProjectionTypeFromInt(value).value();
        EXPECT_EQ(Make(type)->GetProjectionType(), type);
    }
    EXPECT_FALSE(ProjectionTypeFromInt(-1));
    EXPECT_FALSE(ProjectionTypeFromInt(6));
}

TEST_F(Projection, OnlyAPressAndReleaseWithinThreePixelsPick)
{
    struct SCase
    {
        int m_iDx;
        int m_iDy;
        bool m_bPicks;
    };
    // Each axis is compared on its own: (3, 3) still picks although the distance is about 4.2
    // pixels, while 4 along a single axis does not.
    for (const auto& [dx, dy, picks] :
         {SCase{3, 3, true}, {-3, -3, true}, {4, 0, false}, {0, 4, false}, {0, -4, false}})
    {
        SCOPED_TRACE(testing::Message() << dx << ", " << dy);
        // A new projection for each case, so that a pick left pending by one cannot be taken for
        // the next one's.
        const std::unique_ptr<CProjection> projection = Make(EProjectionType::FbxCamera);
        bool reseat = false;
        projection->OnLeftPress(50, 50, m_cMouse, true, false);
        projection->OnMouseMove(50 + dx, 50 + dy, dx, dy, m_cMouse, true, reseat);
        EXPECT_EQ(projection->HasMovedBeyondThreshold(), !picks);
        projection->OnLeftRelease(50 + dx, 50 + dy, m_cMouse, true);
        EXPECT_EQ(projection->IsPickPending(), picks);
    }

    // A drag that came back is no click.
    const std::unique_ptr<CProjection> projection = Make(EProjectionType::FbxCamera);
    bool reseat = false;
    projection->OnLeftPress(50, 50, m_cMouse, true, false);
    projection->OnMouseMove(70, 50, 20, 0, m_cMouse, true, reseat);
    // The first move of 20 pixels crosses the threshold and that is remembered until the release.
    // Comparing only the press and release positions, both (50, 50), would wrongly give a click.
    projection->OnMouseMove(50, 50, -20, 0, m_cMouse, true, reseat);
    projection->OnLeftRelease(50, 50, m_cMouse, true);
    EXPECT_FALSE(projection->IsPickPending());
}

TEST_F(Projection, TheMiddleButtonHeldKeepsALeftClickFromPicking)
{
    const std::unique_ptr<CProjection> projection = Make(EProjectionType::FbxCamera);
    projection->OnMiddlePress(10, 10, m_cMouse, true);
    // The last argument stands for the drawing key, which would ask for a pick at once if the
    // middle button were not down.
    projection->OnLeftPress(10, 10, m_cMouse, true, true);
    EXPECT_FALSE(projection->IsPickPending());
    // The release is still reported as handled; it just leaves no pick behind.
    EXPECT_TRUE(projection->OnLeftRelease(10, 10, m_cMouse, true));
    EXPECT_FALSE(projection->IsPickPending());

    // With the drawing key held, a press alone asks for a pick.
    projection->OnMiddleRelease(10, 10, m_cMouse, true);
    projection->OnLeftPress(10, 10, m_cMouse, true, true);
    EXPECT_TRUE(projection->IsPickPending());
}

TEST_F(Projection, TheBaseKeysReadBackAndDefaultWhenMissing)
{
    const std::unique_ptr<CProjection> written = Make(EProjectionType::XZPlane);
    // The values differ from the defaults checked further down, so a key that was not read cannot
    // go unnoticed.
    written->SetExtents({{-1, -2, -3}, {4, 5, 6}});
    written->SetSize(400, 200);
    written->SetShowBackground(false);
    KivMasterXMLInterface xml;
    xml.New("Projection", "");
    written->WriteXml(xml);

    const std::unique_ptr<CProjection> read = Make(EProjectionType::XZPlane);
    EXPECT_TRUE(read->ReadXml(xml));
    EXPECT_EQ(read->GetExtents(), written->GetExtents());
    // 400 by 200 pixels gives 2.
    EXPECT_FLOAT_EQ(read->GetAspectRatio(), 2.0f);
    EXPECT_FALSE(read->GetShowBackground());

    KivMasterXMLInterface empty;
    empty.New("Projection", "");
    // The same projection is read again on purpose. A missing key must put back its default and
    // not keep the value of the earlier read: no valid extents, an aspect of 1 and the background
    // shown.
    EXPECT_TRUE(read->ReadXml(empty));
    EXPECT_FALSE(read->GetExtents().IsValid());
    EXPECT_FLOAT_EQ(read->GetAspectRatio(), 1.0f);
    EXPECT_TRUE(read->GetShowBackground());
}

TEST_F(Projection, AHostileStoredSizeOrAspectIsNotTaken)
{
    const std::unique_ptr<CProjection> read = Make(EProjectionType::XZPlane);
    // Infinity and NaN are listed because a plain test for aspect <= 0 is false for both and would
    // let them through to the projection matrix.
    for (const float aspect : {0.0f, -2.0f, std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()})
    {
        KivMasterXMLInterface xml;
        xml.New("Projection", "");
        xml.WriteInt("m_uiWidth", -5);
        xml.WriteInt("m_uiHeight", -7);
        xml.WriteFloat("m_fAspectRatio", aspect);
        // Unusable numbers do not make the read fail; the aspect falls back to 1.
        EXPECT_TRUE(read->ReadXml(xml));
        EXPECT_FLOAT_EQ(read->GetAspectRatio(), 1.0f) << aspect;
    }
}

TEST_F(Projection, EachViewLooksAlongItsAxis)
{
    const COffscreenGl gl(800, 600);
    struct SCase
    {
        EProjectionType m_eType;
        KivVec3 m_vecDirection;
        KivVec3 m_vecRight;
        KivVec3 m_vecUp;
    };
    // In each row right x up is the opposite of the viewing direction, as in OpenGL's eye space.
    // For the XZ plane, x cross z is -y, so the view looks along +y. A change of one axis alone
    // would mirror the picture.
    for (const auto& [type, direction, right, up] :
         {SCase{EProjectionType::XYPlane, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
          {EProjectionType::XZPlane, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
          {EProjectionType::YZPlane, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}})
    {
        SCOPED_TRACE(static_cast<int>(type));
        const std::unique_ptr<CProjection> projection = Make(type);
        projection->SetSize(200, 200);
        m_cGrid.SetView({-10, -10, 10, 10});
        glViewport(0, 0, 200, 200);
        projection->Apply(false);
        EXPECT_TRUE(m_sView.m_bOrthographic);
        EXPECT_TRUE(IsNear(m_sView.m_vecDirection, direction, 1e-5f));
        EXPECT_TRUE(IsNear(m_sView.m_vecRight, right, 1e-5f));
        EXPECT_TRUE(IsNear(m_sView.m_vecUp, up, 1e-5f));
        // 20 units across 200 pixels.
        EXPECT_FLOAT_EQ(m_sView.m_fUnitsPerPixel, 0.1f);
    }
}

TEST_F(Projection, APickLooksAtTheMousePixelOfItsViewport)
{
    const COffscreenGl gl(800, 600);
    for (const EProjectionType type :
         {EProjectionType::Perspective, EProjectionType::XYPlane, EProjectionType::XZPlane,
          EProjectionType::YZPlane, EProjectionType::SceneCamera, EProjectionType::FbxCamera})
    {
        SCOPED_TRACE(static_cast<int>(type));
        const std::unique_ptr<CProjection> projection = Make(type);
        // Extents and framing come before the projection is applied, so that the views have a
        // scene to look at.
        projection->SetExtents({{-5, -5, 0}, {5, 5, 10}});
        projection->FrameExtents({1, 0, 0}, {0, 0, 1}, 1.0f);
        const auto [x, y, width, height] = c_aiUpperRight;
        glViewport(x, y, width, height);
        projection->SetSize(width, height);
        // The mouse position counts from the viewport's own corner: 403 + 97 = 500 and 303 + 97 =
        // 400, the window pixel used below. A viewport away from the origin shows up code that
        // forgets this offset.
        projection->SetMousePosition(97, 97);
        projection->Apply(true);
        EXPECT_EQ(m_sView.m_aiViewport, c_aiUpperRight);
        EXPECT_EQ(m_sView.m_uiWidth, 397u);

        // What lies under window pixel (500, 400) is at the middle of the pick region.
        std::array<double, 3> world{};
        // The pixel is taken back to a world point with the normal projection, then that point is
        // projected with the pick projection. If both agree on the pixel, the point lands in the
        // middle of the viewport, at (601.5, 451.5).
        ASSERT_TRUE(gluUnProject(500, 400, 0.5, m_sView.m_adModelview.data(),
                                 m_sView.m_adProjection.data(), m_sView.m_aiViewport.data(),
                                 &world[0], &world[1], &world[2]));
        std::array<double, 3> picked{};
        ASSERT_TRUE(gluProject(world[0], world[1], world[2], m_sView.m_adModelview.data(),
                               m_sView.m_adPickProjection.data(), m_sView.m_aiViewport.data(),
                               &picked[0], &picked[1], &picked[2]));
        EXPECT_NEAR(picked[0], x + width / 2.0, 1e-2);
        EXPECT_NEAR(picked[1], y + height / 2.0, 1e-2);
        // Applying a view must not leave a GL error for a later check to find.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(Projection, TheLabelNamesTheViewInTheTopLeftCorner)
{
    const COffscreenGl gl(200, 100);
    ASSERT_TRUE(LoadShippedFont());
    const SPixel yellow{255, 255, 0};
    struct SCase
    {
        bool m_bActive;
        bool m_bShowLabel;
        bool m_bScreenshot;
        SPixel m_sColor;
    };
    // The active view's label is yellow and an inactive one's dark grey. Black as the expected
    // colour means that nothing is drawn, either because labels are off or because a screenshot is
    // being rendered.
    for (const auto& [active, showLabel, screenshot, color] : {SCase{true, true, false, yellow},
                                                               {false, true, false, {51, 51, 51}},
                                                               {true, false, false, c_sBlackPixel},
                                                               {true, true, true, c_sBlackPixel}})
    {
        SCOPED_TRACE(testing::Message() << active << showLabel << screenshot);
        const std::unique_ptr<CProjection> projection = Make(EProjectionType::YZPlane);
        projection->SetSize(200, 100);
        m_cApp.m_bRenderingScreenshot = screenshot;
        // Cleared for each case to prove that drawing the overlay stores the viewport, even when
        // no label is drawn.
        m_sView.m_aiOverlayViewport = {};
        gl.Clear();
        glViewport(0, 0, 200, 100);
        projection->DrawOverlay(active, showLabel);

        // "yz plane" in letters 14 pixels high, just inside the top left corner.
        int inCorner = 0;
        // GL counts rows from the bottom, so rows 80 to 99 of 100 are the top twenty.
        for (int y = 80; y < 100; ++y)
        {
            for (int x = 0; x < 100; ++x)
            {
                inCorner += gl.ReadPixel(x, y) == c_sBlackPixel ? 0 : 1;
            }
        }
        // Equal counts mean that no pixel was drawn outside the corner.
        EXPECT_EQ(inCorner, gl.CountDrawnPixels());
        if (color == c_sBlackPixel)
        {
            EXPECT_EQ(inCorner, 0);
        }
        else
        {
            EXPECT_GT(inCorner, 50);
            EXPECT_GT(gl.CountPixels(color, 40), 5);
            EXPECT_GT(projection->GetLabelWidth(), 40);
            // The width stays below the 100 pixels that the corner spans, in keeping with the
            // count above.
            EXPECT_LT(projection->GetLabelWidth(), 100);
        }
        EXPECT_EQ(m_sView.m_aiOverlayViewport, (std::array<int, 4>{0, 0, 200, 100}));
    }
}
