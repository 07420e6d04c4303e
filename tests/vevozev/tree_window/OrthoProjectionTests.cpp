/*
 * Simulated mouse events go into a top-down plane projection, and the tests compare what the
 * shared grid then shows. The fixture owns the grid, and the projection changes that same grid, so
 * a gesture can be checked without drawing. The app object says which buttons and modifiers are
 * held, and has to be set before the event that depends on it. Expected pans and zooms are made by
 * calling the grid directly on a copy; bands, clip depth and framing are checked against worked
 * numbers.
 */
#include "gl/KivGrid.h"
#include "scene/Kiv3dCamera.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/tree_window/GestureApp.h"
#include "tree_window/3d_camera/OrthoProjection.h"

#include <cfloat>

namespace
{

class OrthoProjection : public testing::Test
{
protected:
    OrthoProjection()
    {
        // The view is 40 by 20 units on 200 by 100 pixels, so one unit is 5 pixels on both axes.
        m_cPlane.SetSize(200, 100);
        m_cGrid.SetView({-20, -10, 20, 10});
    }

    /// A left drag from one pixel to another.
    void DragLeft(int x0, int y0, int x1, int y1)
    {
        bool reseat = false;
        // The move handler is told only positions and deltas, so the held button has to come from
        // the app. It is cleared again before the release, as it would be when the button has gone
        // up.
        m_cApp.Hold({KivMouseButton::Left});
        m_cPlane.OnLeftPress(x0, y0, m_cMouse, true, false);
        m_cPlane.OnMouseMove(x1, y1, x1 - x0, y1 - y0, m_cMouse, true, reseat);
        m_cApp.Hold({});
        m_cPlane.OnLeftRelease(x1, y1, m_cMouse, true);
    }

    CGestureApp m_cApp;
    KivGrid m_cGrid;
    SViewRecord m_sView;
    // Declared after the grid and the view record because members are constructed in declaration
    // order and this one is built from both.
    CXZPlane m_cPlane{m_cGrid, m_sView};
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(OrthoProjection, TheWheelZoomsByHalfItsDeltaUnlessReversedOnce)
{
    struct SCase
    {
        int m_iDelta;
        bool m_bReversed;
        KivControlScheme m_eScheme;
        int m_iZoom; ///< What the grid is asked to zoom by vertically.
    };
    // The division truncates towards zero: -1 gives 0 and -121 gives -60, where rounding down
    // would give -1 and -61. The Maya scheme flips the sign just as the reverse setting does. With
    // Max and the setting together the two flips cancel, so 120 gives 60 again.
    for (const auto& [delta, reversed, scheme, zoom] :
         {SCase{120, false, KivControlScheme::Default, 60},
          {-1, false, KivControlScheme::Default, 0},
          {-121, false, KivControlScheme::Default, -60},
          {120, true, KivControlScheme::Default, -60},
          {120, false, KivControlScheme::Maya, -60},
          {120, true, KivControlScheme::Max, 60}})
    {
        SCOPED_TRACE(testing::Message() << delta << reversed << static_cast<int>(scheme));
        Kiv3dCamera::SetReverseNavigation({.m_bZooming = reversed});
        m_cApp.m_eScheme = scheme;
        // Zooming accumulates in the grid, so each case starts again from the same view.
        m_cGrid.SetView({-20, -10, 20, 10});
        KivGrid expected = m_cGrid;
        expected.Zoom(0, zoom);
        EXPECT_TRUE(m_cPlane.OnWheel(0, 0, delta, m_cMouse, true));
        EXPECT_EQ(m_cGrid.GetView(), expected.GetView());
    }
    // The reverse settings are static and outlive the fixture; left set, they would turn gestures
    // round in later tests.
    Kiv3dCamera::SetReverseNavigation({});
}

TEST_F(OrthoProjection, PanAndZoomGesturesMoveTheGrid)
{
    bool reseat = false;
    m_cApp.Hold({KivMouseButton::Middle});
    KivGrid expected = m_cGrid;
    expected.Pan(10, 5);
    EXPECT_TRUE(m_cPlane.OnMouseMove(10, 5, 10, 5, m_cMouse, true, reseat));
    EXPECT_EQ(m_cGrid.GetView(), expected.GetView());

    Kiv3dCamera::SetReverseNavigation({.m_bPanning = true});
    // The expected grid still holds the first pan, so the reversed one is added to it, with both
    // deltas negated.
    expected.Pan(-10, -5);
    m_cPlane.OnMouseMove(20, 10, 10, 5, m_cMouse, true, reseat);
    EXPECT_EQ(m_cGrid.GetView(), expected.GetView());
    Kiv3dCamera::SetReverseNavigation({});

    m_cApp.Hold({KivMouseButton::Left, KivMouseButton::Middle});
    // Left and middle held together zoom instead of panning, and the move's deltas reach the grid
    // as they are.
    expected.Zoom(3, 7);
    m_cPlane.OnMouseMove(23, 17, 3, 7, m_cMouse, true, reseat);
    EXPECT_EQ(m_cGrid.GetView(), expected.GetView());

    // Without a gesture nothing moves, and the view reports no change.
    m_cApp.Hold({KivMouseButton::Right});
    EXPECT_FALSE(m_cPlane.OnMouseMove(30, 30, 7, 13, m_cMouse, true, reseat));
    EXPECT_EQ(m_cGrid.GetView(), expected.GetView());
}

TEST_F(OrthoProjection, ASelectionBandGivesABoxAcrossTheDepth)
{
    struct SCase
    {
        std::array<int, 4> m_aiDrag;
        bool m_bReversed;
    };
    // The four drags span the same rectangle from its four corners, so the box must come out the
    // same. Only the drag with x rising and y falling counts as not reversed.
    for (const auto& [drag, reversed] : {SCase{{50, 80, 150, 20}, false},
                                         {{150, 20, 50, 80}, true},
                                         {{50, 20, 150, 80}, true},
                                         {{150, 80, 50, 20}, true}})
    {
        DragLeft(drag[0], drag[1], drag[2], drag[3]);
        KivBox box;
        bool isReversed = false;
        ASSERT_TRUE(m_cPlane.GetDragBox(box, isReversed));
        EXPECT_EQ(isReversed, reversed);
        // Pixels 50 to 150 of 200 across a view 40 wide; 20 to 80 of 100 across 20 high.
        EXPECT_FLOAT_EQ(box.m_vecMin.x, -10.0f);
        EXPECT_FLOAT_EQ(box.m_vecMax.x, 10.0f);
        // Pixel 20 of 100 is a fifth of the 20 units, so -10 + 4 = -6.
        EXPECT_FLOAT_EQ(box.m_vecMin.z, -6.0f);
        EXPECT_FLOAT_EQ(box.m_vecMax.z, 6.0f);
        // The plane shows x and z, so the band says nothing about y and the box is unbounded
        // there.
        EXPECT_EQ(box.m_vecMin.y, -FLT_MAX);
        EXPECT_EQ(box.m_vecMax.y, FLT_MAX);
    }

    // A click makes no band, and a new press forgets the last one.
    DragLeft(60, 60, 62, 61);
    KivBox box;
    bool isReversed = false;
    EXPECT_FALSE(m_cPlane.GetDragBox(box, isReversed));
}

TEST_F(OrthoProjection, AZoomBandTooNarrowReturnsToTheViewOfThePress)
{
    // With Shift held, a left drag zooms to the band instead of selecting.
    m_cApp.m_bShiftDown = true;
    const KivRect start = m_cGrid.GetView();
    // The view is changed after the fixture set it, so that going back to the view of the press
    // can be told from going back to an older one.
    m_cGrid.SetView({-40, -20, 40, 20});
    const KivRect pressed = m_cGrid.GetView();
    // The band is 40 pixels tall but only 9 wide, which is enough to make it count as too narrow.
    DragLeft(50, 50, 59, 10);
    EXPECT_EQ(m_cGrid.GetView(), pressed);
    EXPECT_EQ(m_cGrid.GetDragMode(), KivGrid::EDragMode::None);

    DragLeft(50, 50, 150, 10);
    // A band 100 pixels wide covers half of the 200, so this time the view does close in.
    EXPECT_LT(m_cGrid.GetView().GetWidth(), pressed.GetWidth());
    EXPECT_NE(m_cGrid.GetView(), start);
}

TEST_F(OrthoProjection, TheMiddleButtonHeldStartsNoBand)
{
    m_cPlane.OnMiddlePress(10, 10, m_cMouse, true);
    m_cPlane.OnLeftPress(10, 10, m_cMouse, true, false);
    EXPECT_EQ(m_cGrid.GetDragMode(), KivGrid::EDragMode::None);

    // And pressing it cancels one in progress.
    m_cPlane.OnMiddleRelease(10, 10, m_cMouse, true);
    // Both buttons are let go first, so that the next left press starts from a clean state.
    m_cPlane.OnLeftRelease(10, 10, m_cMouse, true);
    m_cPlane.OnLeftPress(10, 10, m_cMouse, true, false);
    EXPECT_EQ(m_cGrid.GetDragMode(), KivGrid::EDragMode::Select);
    m_cPlane.OnMiddlePress(10, 10, m_cMouse, true);
    EXPECT_EQ(m_cGrid.GetDragMode(), KivGrid::EDragMode::None);
}

TEST_F(OrthoProjection, TheClipDepthReachesFourTimesAsFarAsTheSceneAlongTheView)
{
    struct SCase
    {
        std::unique_ptr<COrthoProjection> m_pPlane;
        float m_fDepth;
    };
    // The depth follows the largest distance from the origin along the viewing axis, not the size
    // of the box. Along y that is |-7|, so 4 x 7 = 28, although the box is 12 deep there; along z
    // it is 4 x 4 = 16 and along x 4 x 3 = 12.
    const KivBox box{{-1, -7, 2}, {3, 5, 4}};
    SCase cases[] = {{std::make_unique<CXYPlane>(m_cGrid, m_sView), 16.0f},
                     {std::make_unique<CXZPlane>(m_cGrid, m_sView), 28.0f},
                     {std::make_unique<CYZPlane>(m_cGrid, m_sView), 12.0f}};
    for (const auto& [plane, depth] : cases)
    {
        plane->SetExtents(box);
        EXPECT_FLOAT_EQ(plane->GetClipDepth(), depth) << plane->GetName();
    }
}

TEST_F(OrthoProjection, FramingShowsTheBoxOnThePlanesAxes)
{
    // The view's vertical axis is world z, so the y range of 50 to 60 must not show up in the
    // result. The bounds are inequalities because the view may be larger than the box, to keep its
    // proportions.
    m_cPlane.SetExtents({{-100, 50, -1}, {-90, 60, 1}});
    m_cPlane.FrameExtents({}, {}, 1.0f);
    const KivRect view = m_cGrid.GetView();
    EXPECT_LE(view.x0, -100.0f);
    EXPECT_GE(view.x1, -90.0f);
    EXPECT_LE(view.y0, -1.0f);
    EXPECT_GE(view.y1, 1.0f);
    EXPECT_LT(view.GetWidth(), 40.0f);

    // A box scaled about its centre.
    m_cPlane.FrameBox({{0, 0, 0}, {2, 2, 2}}, {}, {}, 10.0f);
    EXPECT_LE(m_cGrid.GetView().y0, -9.0f);
    EXPECT_GE(m_cGrid.GetView().y1, 11.0f);
}
