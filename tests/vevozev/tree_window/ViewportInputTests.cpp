/*
 * Drives a painted viewport window with synthetic mouse events and checks which viewport,
 * separator, cursor or handle responds. Typically a test sets a layout, paints so that the view
 * records match it, and then presses, moves or hovers at positions counted from the lower left
 * corner of the window, which ToWidget turns into widget positions. The expected numbers rest on a
 * window of 800 by 600 pixels. The last two tests reach the manipulators: one reads the cursor
 * over their handles, the other drags an arrow and reads the property that it edits.
 */
#include "generation/ForceObject.h"
#include "nodes/ObjectManager.h"
#include "tests/vevozev/tree_window/ViewportWindow.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "tree_window/3d_display_system/ViewportCursors.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QTest>

namespace
{

class ViewportInput : public CViewportTest
{
protected:
    /// As the window system sends one: a click, then a double click and its release.
    void DoubleClick(Qt::MouseButton button, int x, int y)
    {
        QTest::mouseClick(m_pWidget.get(), button, {}, ToWidget(x, y));
        QTest::mouseDClick(m_pWidget.get(), button, {}, ToWidget(x, y));
        QTest::mouseRelease(m_pWidget.get(), button, {}, ToWidget(x, y));
    }
};

TEST_F(ViewportInput, APositionInTheFourWayLayoutReachesThePerspectiveInItsOwnPixels)
{
    View().SetLayout(ELayout::LO_FOUR);
    Paint();
    // The split lies at 400, 300 and its band reaches two pixels to either side, so this viewport
    // begins at 403, 303 and has 800 - 403 = 397 by 600 - 303 = 297 pixels left.
    EXPECT_EQ(View().GetViewRecord(VIEWPORT_UPPER_RIGHT).m_aiViewport,
              (SViewRecord::Viewport{403, 303, 397, 297}));
    EXPECT_EQ(View().GetViewRecord(VIEWPORT_LOWER_LEFT).m_aiViewport,
              (SViewRecord::Viewport{0, 0, 397, 297}));

    QTest::mousePress(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(500, 400));
    EXPECT_EQ(View().GetCurrentViewport(), VIEWPORT_UPPER_RIGHT);
    // The origin of the viewport is taken off: 500 - 403 = 97 and 400 - 303 = 97.
    EXPECT_EQ(View().GetProjection(VIEWPORT_UPPER_RIGHT).GetMousePosition(),
              (std::array<int, 2>{97, 97}));
    QTest::mouseRelease(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(500, 400));

    QTest::mousePress(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(100, 100));
    EXPECT_EQ(View().GetCurrentViewport(), VIEWPORT_LOWER_LEFT);
    QTest::mouseRelease(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(100, 100));
}

TEST_F(ViewportInput, TheSplitHeightIsTheHorizontalSeparatorsOrHalfTheWindow)
{
    View().SetLayout(ELayout::LO_FOUR);
    Paint();
    const float separator = static_cast<float>(View().GetSplit().m_aiSplit[1]);
    // The first entry names std::pair so that the type of the list can be deduced; the braced ones
    // after it convert to that type. This is also why the separator was cast to float.
    for (const auto& [layout, height] : {std::pair{ELayout::LO_FOUR, separator},
                                         {ELayout::LO_TWO_HORIZONTAL, separator},
                                         {ELayout::LO_TWO_VERTICAL, 0.5f * c_iHeight},
                                         {ELayout::LO_ONE, 0.5f * c_iHeight}})
    {
        View().SetLayout(layout);
        EXPECT_EQ(View().GetSplitHeight(), height) << static_cast<int>(layout);
    }
}

TEST_F(ViewportInput, AMiddleDoubleClickFillsTheWindowWithAViewportAndAnotherReturns)
{
    View().SetLayout(ELayout::LO_FOUR);
    Paint();

    DoubleClick(Qt::MiddleButton, 100, 100);
    Paint();
    EXPECT_EQ(View().GetLayout(), ELayout::LO_ONE);
    // The position 100, 100 lies in the lower left of the four viewports, so that is the one to
    // fill the window.
    EXPECT_EQ(View().GetSingleViewport(), VIEWPORT_LOWER_LEFT);
    EXPECT_EQ(View().GetViewRecord(VIEWPORT_LOWER_LEFT).m_aiViewport,
              (SViewRecord::Viewport{0, 0, c_iWidth, c_iHeight}));

    DoubleClick(Qt::MiddleButton, 700, 100);
    Paint();
    EXPECT_EQ(View().GetLayout(), ELayout::LO_FOUR);
    // In the four-way layout 700, 100 would lie in the lower right viewport, yet the return makes
    // the upper right one current: the second double click only switches back and does not pick a
    // viewport by its position.
    EXPECT_EQ(View().GetCurrentViewport(), VIEWPORT_UPPER_RIGHT);
    EXPECT_EQ(View().GetViewRecord(VIEWPORT_LOWER_LEFT).m_aiViewport,
              (SViewRecord::Viewport{0, 0, 397, 297}));
}

TEST_F(ViewportInput, SettingTheSingleLayoutAgainRemembersTheFourWayOneForTheDoubleClick)
{
    View().SetLayout(ELayout::LO_TWO_VERTICAL);
    View().SetLayout(ELayout::LO_ONE);
    EXPECT_EQ(View().GetPreviousLayout(), ELayout::LO_TWO_VERTICAL);
    View().SetLayout(ELayout::LO_ONE);
    EXPECT_EQ(View().GetLayout(), ELayout::LO_ONE);
    // With the single layout set twice, the layout before it would be the single one as well, and
    // a double click could not lead out of it. The four-way layout takes its place.
    EXPECT_EQ(View().GetPreviousLayout(), ELayout::LO_FOUR);
}

TEST_F(ViewportInput, ASeparatorFollowsTheDragOfItsBandAndStopsShortOfTheEdge)
{
    View().SetLayout(ELayout::LO_FOUR);
    Paint();
    // Column 399 is within the band of the upright separator, 398 to 402, and row 100 is far from
    // the band across, so only the upright one moves and the rows of the viewport stay at 303 and
    // 297.
    QTest::mousePress(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(399, 100));
    // The moves go to 300, 200, 100 and 0. The last one lies beyond the limit of 80, where the
    // separator has to stay behind the mouse.
    for (int x = 300; x >= 0; x -= 100)
    {
        QTest::mouseMove(m_pWidget.get(), ToWidget(x, 100));
    }
    QTest::mouseRelease(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(0, 100));
    Paint();

    // At a tenth of the width the split is at 80, and the upper right viewport begins at 83.
    EXPECT_EQ(View().GetViewRecord(VIEWPORT_UPPER_RIGHT).m_aiViewport,
              (SViewRecord::Viewport{83, 303, 717, 297}));
}

TEST_F(ViewportInput, ALengthProjectsToSoManyPixelsUpTheScreenAndNoMoreThanAMillion)
{
    Paint();
    EXPECT_EQ(View().GetProjectedSize({}, 0.0f), 0);
    const int one = View().GetProjectedSize({1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_GT(one, 0);
    // Sizes are whole pixels, so the fraction lost in the first one counts twice here: 10.9 cut to
    // 10 doubles to 20, while twice the length gives 21.8, cut to 21.
    EXPECT_NEAR(View().GetProjectedSize({1.0f, 0.0f, 0.0f}, 2.0f), 2 * one, 2);
    // A length like this one would project to more pixels than an int can hold, so the result is
    // capped.
    EXPECT_EQ(View().GetProjectedSize({1.0f, 0.0f, 0.0f}, 1e12f), 1000000);
}

TEST_F(ViewportInput, TheCursorShowsWhichSeparatorsADragWouldMove)
{
    View().SetLayout(ELayout::LO_FOUR);
    Paint();
    struct SCase
    {
        int m_iX;
        int m_iY;
        Qt::CursorShape m_eShape;
    };
    // The first position is in both bands, the second on the lower edge of the upright band, the
    // third on the upper edge of the band across.
    const SCase cases[] = {
        {400, 300, Qt::SizeAllCursor},
        {398, 100, Qt::SplitHCursor},
        {100, 302, Qt::SplitVCursor},
    };
    for (const SCase& test : cases)
    {
        // Fifty pixels down and to the left is outside both bands for all three cases, so the
        // mouse enters the band with the next move.
        Hover(test.m_iX - 50, test.m_iY - 50);
        Hover(test.m_iX, test.m_iY);
        EXPECT_EQ(m_pWidget->cursor().shape(), test.m_eShape) << test.m_iX << ", " << test.m_iY;
        // Off the separators the cursor is left as it is.
        Hover(test.m_iX - 50, test.m_iY - 50);
        EXPECT_EQ(m_pWidget->cursor().shape(), test.m_eShape);
    }
}

TEST_F(ViewportInput, TheManipulatorsHandlesShowTheCursorsThatTheMainWindowLends)
{
    // Two stock shapes that differ from each other, so that the shape on the widget tells which
    // cursor was taken. They are lent by pointer and must outlive the loan: giveBack is declared
    // after them and so is destroyed before them.
    const QCursor sizeAll(Qt::CrossCursor);
    const QCursor rotate(Qt::PointingHandCursor);
    CForceObject* const force = CreateForceObject(&Model());
    force->SetSelected(true);
    View().AddObject(force);
    // The view and the cursors go back as they were, however the test ends.
    struct SGiveBack
    {
        C3dDisplaySystem& m_cView;
        KivDisplayObject* m_pObject;
        // A failed ASSERT returns from the test body at once, and this still runs then.
        ~SGiveBack()
        {
            LendViewportCursors({});
            m_cView.RemoveObject(m_pObject);
        }
    } giveBack{View(), force};
    LendViewportCursors({.m_pSizeAll = &sizeAll, .m_pRotate = &rotate});
    CTransformManipulator& manipulator = View().GetTransformManipulator();

    struct SCase
    {
        unsigned m_uiMode;
        Qt::CursorShape m_eShape;
    };
    for (const auto& [mode, shape] : {SCase{MANIPULATE_ROTATE, Qt::PointingHandCursor},
                                      SCase{MANIPULATE_TRANSLATE, Qt::CrossCursor}})
    {
        manipulator.m_uiModeFlags = mode;
        View().OnSelectionChanged();
        // The handles are read from the manipulator only after the selection was announced and the
        // view painted in the new mode, so that their screen positions belong to this mode.
        Paint();
        // The first segment that takes the hover; a ring's back half may not.
        for (const SManipulatorScreenHandle& handle : manipulator.GetScreenHandles())
        {
            // The middle of the segment, rounded to a whole pixel: from 10 to 21 it is 15.5, which
            // gives 16.
            Hover(static_cast<int>(std::lround(0.5f * (handle.m_vecStart.x + handle.m_vecEnd.x))),
                  static_cast<int>(std::lround(0.5f * (handle.m_vecStart.y + handle.m_vecEnd.y))));
            if (manipulator.GetHoverHandle() != HANDLE_NONE)
            {
                break;
            }
        }
        // The loop may also end without a hit. The cursor would then say nothing about the handle,
        // so the test stops here.
        ASSERT_NE(manipulator.GetHoverHandle(), HANDLE_NONE) << mode;
        EXPECT_EQ(m_pWidget->cursor().shape(), shape) << mode;
    }
}

} // namespace

TEST_F(ViewportInput, ANodeArrowDraggedInTheFourWayPerspectiveFollowsTheMouseAlongIt)
{
    CGenerator& zones = Add("Zone", Tree());
    ASSERT_TRUE(Compute());
    Model().SetNodeEditing(true);
    ASSERT_TRUE(Compute());
    Model().GetDrawState().m_fHandleScale = 8.0f;
    Node(zones).SetSelected(true);
    View().OnSelectionChanged();
    View().SetLayout(ELayout::LO_FOUR);
    Paint();
    ASSERT_EQ(View().GetCurrentViewport(), VIEWPORT_UPPER_RIGHT);

    // The longest arrow that the perspective view shows; the view is brought close to the zone's
    // handles first.
    const SManipulatorHandle* arrow = nullptr;
    // Looks the arrow up afresh, as the pointer leads into the manipulator's own handles and
    // should not be kept across a Paint. Clearing it first lets the assertion after the call
    // notice that nothing was found.
    const auto findArrow = [&]
    {
        arrow = nullptr;
        const auto screenLength = [](const SManipulatorHandle& handle)
        { return (handle.m_vScreenPoints[1] - handle.m_vScreenPoints[0]).Length(); };
        for (const SManipulatorHandle& handle : View().GetNodeManipulator().GetHandles())
        {
            // Only an arrow with a property can show an edited value, and the drag below needs
            // exactly a foot and a tip on the screen. The longest one gives the finest measure.
            if (handle.m_eKind == EHandleKind::Arrow && handle.m_pProperty &&
                !handle.m_bUseScreenDistance && handle.m_vScreenPoints.size() == 2 &&
                (!arrow || screenLength(handle) > screenLength(*arrow)))
            {
                arrow = &handle;
            }
        }
    };
    findArrow();
    ASSERT_NE(arrow, nullptr);
    KivBox near;
    for (const KivVec3& point : arrow->m_vWorldPoints)
    {
        near.Extend(point);
    }
    const SViewRecord& view = View().GetViewRecord(VIEWPORT_UPPER_RIGHT);
    View().GetProjection(VIEWPORT_UPPER_RIGHT).FrameBox(near, view.m_vecRight, view.m_vecUp, 3.0f);
    Paint();
    // Framing the box changed the view, so the screen points have to be taken again after the
    // paint; another arrow may be the longest now.
    findArrow();
    ASSERT_NE(arrow, nullptr);
    KivProperty& edited = *arrow->m_pProperty;
    // Half the arrow's size, turned into the property's units: a size of 6 with a value scale of 2
    // gives 1.5.
    const float expected = 0.5f * arrow->m_fSize / arrow->m_fValueScale;
    const KivVec3 foot = arrow->m_vScreenPoints[0];
    const KivVec3 tip = arrow->m_vScreenPoints[1];
    // On an arrow of 20 pixels the drag covers 10, and rounding its ends to whole pixels already
    // costs about a tenth of that. A shorter one would use up the tolerance at the end.
    ASSERT_GT((tip - foot).Length(), 20.0f);
    const auto at = [](float share, const KivVec3& from, const KivVec3& to)
    {
        // A share of 0.25 between 100 and 180 is 120, and one of 0.75 is 160.
        const KivVec3 point = from + (to - from) * share;
        return std::array{static_cast<int>(std::lround(point.x)),
                          static_cast<int>(std::lround(point.y))};
    };
    // From a quarter of the way to three quarters is half the arrow, nearly, in perspective.
    const auto [fromX, fromY] = at(0.25f, foot, tip);
    const auto [toX, toY] = at(0.75f, foot, tip);

    const double before = edited.GetReal();
    // A first move from afar is taken as a jump of the pointer.
    Hover(fromX + 1, fromY);
    Hover(fromX, fromY);
    ASSERT_TRUE(View().GetNodeManipulator().HasHoverHandle());
    QTest::mousePress(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(fromX, fromY));
    QTest::mouseMove(m_pWidget.get(), ToWidget(toX, toY));
    QTest::mouseRelease(m_pWidget.get(), Qt::LeftButton, {}, ToWidget(toX, toY));
    // Half the length on the screen is not quite half the length in the scene, hence the quarter
    // of tolerance. The magnitude is taken because the expected change may be negative.
    EXPECT_NEAR(edited.GetReal() - before, expected, 0.25 * std::abs(expected));
}
