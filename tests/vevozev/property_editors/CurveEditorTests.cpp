/*
 * Drives the curve editor and its panel with mouse, key and wheel events and checks the stored
 * curves, the recorded undo steps and the drawn pixels. A typical test stores a parent curve,
 * opens it, converts curve coordinates to pixels and hovers there before pressing, so that the
 * editor knows what lies under the pointer. Results are read from the property rather than from
 * the editor, because storing is what an edit is for. With several curves open, one serves as the
 * reference and the others receive its curve. The tests at the end run the same gestures against a
 * document and its undo history.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/BezierSplineEditor.h"
#include "property_editors/NoWheelComboBox.h"
#include "property_editors/SplineEditorDialog.h"

#include "nodes/SplineProperty.h"
#include "widgets/DoubleSpinBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
KivBezierSpline MakeCurve(std::initializer_list<KivBezierControlPoint> points)
{
    KivBezierSpline curve;
    curve.SetControlPoints(points);
    return curve;
}

// With the default length of 0 both handles fall on the point itself, so a curve made of such
// points runs in straight lines. Give a length to get handles that can be hit apart from their
// point.
KivBezierControlPoint Point(float x, float y, float length = 0.0f, KivVector2 tangent = {1, 0})
{
    return {.m_vecPosition = {x, y}, .m_vecTangent = tangent, .m_fTangentLength = length};
}

class CCurveEditorTest : public CPaneTest
{
protected:
    // A fixed size gives the view enough pixels for the tolerances of about 0.01 used below.
    CCurveEditorTest() { m_cDialog.resize(420, 320); }

    // maximumX is the upper end of the range that the X box shows; the curve itself still runs
    // from 0 to 1. Pending events are handled before returning, so that the layout has settled
    // when PixelOf converts positions.
    void Open(std::vector<CSplineProperty*> properties, float maximumX = 1.0f)
    {
        m_cDialog.SetProperties(properties, 1, {50, 50}, 0.0f, maximumX);
        QApplication::processEvents();
    }

    CBezierSplineEditor& Editor() { return m_cDialog.GetEditor(); }

    // Rounds to a whole pixel, so a position that passes through here comes back slightly off.
    // Compare such results with a tolerance.
    QPoint PixelOf(float x, float y) { return Editor().ToPixel({x, y}).toPoint(); }

    void Hover(QPoint pixel)
    {
        SendMouse(Editor(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    }

    /// The menu entry of that text, from a menu opened at the pointer.
    void ChooseFromMenu(const QString& text)
    {
        // Filled anew for each choice, since texts and enabled states depend on the pointer and
        // the selection. A failed assertion in here leaves this helper but not the calling test,
        // which carries on with an unchanged curve.
        QMenu menu;
        Editor().FillContextMenu(menu);
        for (QAction* action : menu.actions())
        {
            if (action->text() == text)
            {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                action->trigger();
                return;
            }
        }
        FAIL() << "no entry " << text.toStdString();
    }

    CSplineEditorDialog m_cDialog{nullptr};
    // Must stay declared before m_cCurve: members are initialised in the order of their
    // declaration, and the curve is added to this container.
    CTestContainer& m_cObject = MakeContainer();
    CSplineProperty& m_cCurve = AddCurve(m_cObject, "Curve");
};

TEST_F(CCurveEditorTest, DoubleClickingOnTheCurveAddsAPoint)
{
    m_cCurve.SetParentSpline(KivCurvePreset::LinearGrowth);
    Open({&m_cCurve});
    // Linear growth passes through (0.5, 0.5), so the pointer is on the curve and the new point
    // lands between the two ends, at index 1.
    const QPoint middle = PixelOf(0.5f, 0.5f);
    Hover(middle);
    QTest::mouseDClick(&Editor(), Qt::LeftButton, {}, middle);

    const auto& points = m_cCurve.GetParentSpline()->GetControlPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].m_vecPosition.x, 0.5f, 0.01f);
    EXPECT_NEAR(points[1].m_vecPosition.y, 0.5f, 0.01f);
    EXPECT_EQ(m_cApp.m_vUndoSteps, (std::vector<CTestApp::SUndoStep>{{&m_cObject, "curve edit"}}));
    SaveScreenshot(m_cDialog, "curve_editor");

    // Away from the curve a double click only zooms.
    QTest::mouseDClick(&Editor(), Qt::LeftButton, {}, PixelOf(0.25f, 0.9f));
    EXPECT_EQ(m_cCurve.GetParentSpline()->GetControlPoints().size(), 3u);
}

TEST_F(CCurveEditorTest, TogglingHandlesWithNoPointSelectedStillStoresAndPassesTheCurveOn)
{
    const KivBezierSpline curve =
        MakeCurve({Point(0, 0, 0, {0, 0}), Point(0.5f, 0.5f, 0.125f), Point(1, 1, 0, {0, 0})});
    CSplineProperty& other = AddCurve(MakeContainer(), "Curve");
    Open({&m_cCurve, &other});
    CSplineProperty& edited = *Editor().GetProperty();
    // Which of the two curves becomes the reference depends on their addresses, so the test asks
    // the editor and calls the remaining one rest.
    CSplineProperty& rest = &edited == &m_cCurve ? other : m_cCurve;
    // The middle point's handles are 0.125 long, which keeps this spot away from the point, so
    // that the double click can select the handle alone.
    const KivVector2 handle = curve.GetControlPoints()[1].GetOutHandle();
    // H, then a double click on a handle, which selects the handle and no point.
    const std::vector<std::function<void()>> gestures = {
        [&] { QTest::keyClick(&Editor(), Qt::Key_H); },
        [&]
        {
            const QPoint pixel = PixelOf(handle.x, handle.y);
            Hover(pixel);
            // As a hand sends it: the first click picks the handle.
            for (const QEvent::Type type :
                 {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            {
                const bool down = type != QEvent::MouseButtonRelease;
                SendMouse(Editor(), type, pixel, Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton);
            }
            EXPECT_TRUE(Editor().GetPoints()[1]->m_sOut.m_bSelected);
        }};
    for (size_t gesture = 0; gesture < gestures.size(); ++gesture)
    {
        // Both curves are set again for each gesture. The rest starts as a different curve, so
        // finding it equal to the edited one afterwards proves that the curve was passed on, even
        // though the gesture changed nothing in it.
        edited.SetParentSpline(curve);
        rest.SetParentSpline(KivCurvePreset::Bell);
        Open({&m_cCurve, &other});
        // Cleared after opening, so that the count of 2 covers the gesture alone, one step for
        // each curve.
        m_cApp.m_vUndoSteps.clear();
        gestures[gesture]();
        EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u) << gesture;
        EXPECT_EQ(*edited.GetParentSpline(), curve) << gesture;
        EXPECT_EQ(*rest.GetParentSpline(), curve) << gesture;
    }

    // The menu entry alone asks for a selected point.
    QMenu menu;
    Editor().ClearSelection();
    Editor().FillContextMenu(menu);
    const QList<QAction*> actions = menu.actions();
    // Searched by a part of the text, because the wording changes with the state. The part after
    // the tab is what Qt shows in the shortcut column.
    const auto entry = std::find_if(actions.begin(), actions.end(),
                                    [](const QAction* action)
                                    { return action->text().contains("collapse/expand"); });
    ASSERT_NE(entry, actions.end());
    EXPECT_EQ((*entry)->text(), "Cannot collapse/expand handles\tH");
    EXPECT_FALSE((*entry)->isEnabled());
}

TEST_F(CCurveEditorTest, DraggingAPointPastTheEndStoresNoFoldedCurve)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0), Point(0.5f, 0.5f), Point(1, 1)}));
    Open({&m_cCurve});
    QPoint pixel = PixelOf(0.5f, 0.5f);
    Hover(pixel);
    SendMouse(Editor(), QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    // The pixels for 0.1 along x. Twelve such moves take the pointer from 0.5 to about 1.7, well
    // past the end point at 1, and the stored curve has to remain monotonic after each of them.
    const int step = (PixelOf(0.6f, 0.5f) - pixel).x();
    for (int move = 0; move < 12; ++move)
    {
        pixel.rx() += step;
        SendMouse(Editor(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(m_cCurve.GetParentSpline()->IsMonotonic()) << move;
    }
    SendMouse(Editor(), QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);

    const auto& stored = m_cCurve.GetParentSpline()->GetControlPoints();
    ASSERT_EQ(stored.size(), 3u);
    // The property keeps a position from before the point crossed the end: past 0.8, but short of
    // 1, although the pointer went much further.
    EXPECT_GT(stored[1].m_vecPosition.x, 0.8f);
    EXPECT_LT(stored[1].m_vecPosition.x, 1.0f);
    // The editor shows what is stored again.
    EXPECT_EQ(Editor().GetPoints()[1]->m_sPoint.m_fX, stored[1].m_vecPosition.x);
    // The whole drag is a single step, however many moves it took.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u);
}

TEST_F(CCurveEditorTest, FlippingTwiceRestoresTheCurve)
{
    const KivBezierSpline start =
        MakeCurve({Point(0, 0.25f), Point(0.25f, 0.75f, 0.125f, {0.6f, 0.8f}), Point(1, 0.5f)});
    m_cCurve.SetParentSpline(start);
    Open({&m_cCurve});

    ChooseFromMenu("Flip curve horizontally");
    // Flipping maps x to 1 - x and reverses the order, so the old last point (1, 0.5) comes first
    // as (0, 0.5), and the middle moves from x 0.25 to 0.75. These values are exact in a float,
    // which allows a comparison without tolerance.
    const auto& flipped = m_cCurve.GetParentSpline()->GetControlPoints();
    EXPECT_EQ(flipped[0].m_vecPosition, (KivVector2{0.0f, 0.5f}));
    EXPECT_EQ(flipped[1].m_vecPosition, (KivVector2{0.75f, 0.75f}));
    ChooseFromMenu("Flip curve horizontally");

    const auto& restored = m_cCurve.GetParentSpline()->GetControlPoints();
    ASSERT_EQ(restored.size(), 3u);
    for (size_t i = 0; i < restored.size(); ++i)
    {
        const KivBezierControlPoint& expected = start.GetControlPoints()[i];
        EXPECT_NEAR(restored[i].m_vecPosition.Distance(expected.m_vecPosition), 0.0f, 1e-6f);
        // Comparing the handles as well shows that the tangents came back in direction and length,
        // which the positions alone would not reveal.
        EXPECT_NEAR(restored[i].GetOutHandle().Distance(expected.GetOutHandle()), 0.0f, 1e-6f);
    }

    ChooseFromMenu("Flip curve vertically");
    // Vertically y becomes 1 - y: the first point's 0.25 turns into 0.75.
    EXPECT_FLOAT_EQ(m_cCurve.GetParentSpline()->GetControlPoints()[0].m_vecPosition.y, 0.75f);
}

TEST_F(CCurveEditorTest, InsertionEntriesNeedAPlaceInsideTheCurve)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0), Point(1, 1)}));
    Open({&m_cCurve});
    // x 1.05 is still in view but beyond the last point at 1, so the entries that insert something
    // must be disabled and say so.
    Hover(PixelOf(1.05f, 0.5f));
    QMenu outside;
    Editor().FillContextMenu(outside);
    int refused = 0;
    for (const QAction* action : outside.actions())
    {
        refused += action->text().startsWith("Cannot insert") && !action->isEnabled() ? 1 : 0;
    }
    EXPECT_EQ(refused, 4);

    Hover(PixelOf(0.5f, 0.5f));
    ChooseFromMenu("Insert step here");
    const auto& points = m_cCurve.GetParentSpline()->GetControlPoints();
    ASSERT_EQ(points.size(), 4u);
    // A step is a pair of points 0.005 apart, the first at y 0 and the second at y 1. With the two
    // ends that makes four points.
    EXPECT_NEAR(points[2].m_vecPosition.x - points[1].m_vecPosition.x, 0.005f, 1e-5f);
    EXPECT_EQ(points[1].m_vecPosition.y, 0.0f);
    EXPECT_EQ(points[2].m_vecPosition.y, 1.0f);
}

TEST_F(CCurveEditorTest, ScalingUpFiftyPixelsDoublesTheDistanceFromTheOrigin)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0.25f), Point(1, 0.75f)}));
    Open({&m_cCurve});
    // The height 0.5 stays fixed while the distances from it grow. At a factor of 2, y 0.25
    // becomes 0.5 - 2 * 0.25 = 0 and 0.75 becomes 0.5 + 2 * 0.25 = 1.
    Editor().BeginScale(0.5f);
    QPoint pixel(100, 100);
    // The move with rise 0 gives the scaling its starting position; the two after it add up to the
    // fifty pixels. Moving up means a smaller pixel y.
    for (const int rise : {0, 25, 25})
    {
        pixel.ry() -= rise;
        SendMouse(Editor(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
        // Every other move is skipped, as scaling moves the pointer back.
        SendMouse(Editor(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    }
    const auto& points = m_cCurve.GetParentSpline()->GetControlPoints();
    EXPECT_FLOAT_EQ(points[0].m_vecPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(points[1].m_vecPosition.y, 1.0f);
}

TEST_F(CCurveEditorTest, TheWheelZoomsWithinBounds)
{
    Open({&m_cCurve});
    const QPoint centre = Editor().rect().center();
    // Twenty notches at once widen the view by 1 + 0.001 * 2400.
    const float fitted = Editor().GetView().Width();
    QWheelEvent fast(centre, Editor().mapToGlobal(centre), {}, {0, 2400}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Editor(), &fast);
    EXPECT_NEAR(Editor().GetView().Width(), fitted * 3.4f, 1e-4f);
    // Without a bound, growing by 3.4 two hundred times would overflow a float long before the
    // loop ends.
    for (int notch = 0; notch < 200; ++notch)
    {
        QWheelEvent out(centre, Editor().mapToGlobal(centre), {}, {0, 2400}, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Editor(), &out);
    }
    EXPECT_LE(Editor().GetView().Width(), 1e4f);
    // The same formula with -2400 gives 1 - 2.4 = -1.4, a factor that would turn the view over, so
    // the width must be kept positive here.
    QWheelEvent in(centre, Editor().mapToGlobal(centre), {}, {0, -2400}, Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Editor(), &in);
    EXPECT_GT(Editor().GetView().Width(), 0.0f);
}

TEST_F(CCurveEditorTest, AFastTwoButtonZoomNeverFlipsTheView)
{
    Open({&m_cCurve});
    const QPoint from(100, 20);
    // Both buttons held, then 150 pixels down in one move: 1 + 0.01 * -150 would turn it over.
    SendMouse(Editor(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Editor(), QEvent::MouseButtonPress, from, Qt::MiddleButton,
              Qt::LeftButton | Qt::MiddleButton);
    SendMouse(Editor(), QEvent::MouseMove, from + QPoint(0, 150), Qt::NoButton,
              Qt::LeftButton | Qt::MiddleButton);
    // Both extents are checked, since a negative factor would mirror the view along x as well as
    // y.
    EXPECT_GT(Editor().GetView().Width(), 0.0f);
    EXPECT_GT(Editor().GetView().Height(), 0.0f);
}

TEST_F(CCurveEditorTest, GridLinesAreWholeUnitsHalvedUntilAHundredPixelsApart)
{
    Open({&m_cCurve});
    const QColor window = Editor().palette().color(QPalette::Window);
    for (const float extent : {0.01f, 1.0f, 5000.0f})
    {
        // High above the curve, so that only the grid is drawn.
        Editor().SetView({0.0f, extent, 1000.0f, 1000.0f + extent});
        const QImage picture = Editor().grab().toImage();
        std::vector<int> lines;
        // The leftmost columns are left out of the count, so the expected number for a filled
        // picture is the width minus 8.
        for (int x = 8; x < picture.width(); ++x)
        {
            int marked = 0;
            for (int y = 0; y < picture.height(); ++y)
            {
                marked += picture.pixelColor(x, y) != window ? 1 : 0;
            }
            // A vertical line marks nearly its whole column, while horizontal grid lines mark just
            // a few pixels of it. The threshold of nine tenths tells the two apart.
            if (marked > picture.height() * 9 / 10)
            {
                lines.push_back(x);
            }
        }
        if (extent > static_cast<float>(picture.width()))
        {
            // Whole units lie closer than a pixel: every column holds a line.
            EXPECT_EQ(lines.size(), static_cast<size_t>(picture.width() - 8)) << extent;
            continue;
        }
        // With fewer than two lines the loop below would compare nothing and pass.
        ASSERT_GE(lines.size(), 2u) << extent;
        for (size_t i = 1; i < lines.size(); ++i)
        {
            // Halving a distance above 100 pixels until it no longer is leaves 50 to 100, and
            // rounding to whole pixels adds one either way. In a view 400 pixels wide, extent 0.01
            // puts whole units 40000 pixels apart, and nine halvings bring that to 78.
            EXPECT_GE(lines[i] - lines[i - 1], 49) << extent;
            EXPECT_LE(lines[i] - lines[i - 1], 101) << extent;
        }
    }
}

TEST_F(CCurveEditorTest, TheViewLeavesTheLeftColumnAndTheBottomRowToTheBackground)
{
    Open({&m_cCurve});
    // The unit square fills the whole view; the curve runs through its middle only.
    Editor().SetView({0.0f, 1.0f, 0.0f, 1.0f});
    const QImage picture = Editor().grab().toImage();
    const QColor window = Editor().palette().color(QPalette::Window);
    const QColor light = window.lighter(150);
    const int middle = picture.height() / 2;
    EXPECT_EQ(picture.pixelColor(0, middle), window);
    EXPECT_EQ(picture.pixelColor(picture.width() / 4, picture.height() - 1), window);
    // The third probe sits in the opposite corner, a few pixels inside, and shows that the square
    // is really drawn in the lighter shade. Otherwise the two checks above would pass on an empty
    // picture.
    EXPECT_EQ(picture.pixelColor(picture.width() - 8, picture.height() - 8), light);
}

TEST_F(CCurveEditorTest, TheVarianceBandLiesAroundTheClampedCurve)
{
    m_cCurve.GetFeatures().m_bClampParentCurve = true;
    m_cCurve.SetValue(1.0f);
    m_cCurve.SetVariance(0.25f);
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 1.5f), Point(1, 1.5f)}));
    Open({&m_cCurve});
    // Both probes lie inside the light unit square and in the same column, so a difference between
    // them comes from the band. Around the unclamped 1.5 the band would lie above both, and they
    // would look alike.
    Editor().SetView({0.0f, 1.0f, 0.0f, 2.0f});
    const QImage picture = Editor().grab().toImage();
    const auto at = [&](float y) { return picture.pixelColor(PixelOf(0.4f, y)); };
    // Drawn at 1, the curve's band reaches down to 0.75; the light square shows below it.
    EXPECT_NE(at(0.9f), at(0.6f));
}

TEST_F(CCurveEditorTest, ThePanelMayMakeTheEditorAsSmallAsItsOtherRowsAllow)
{
    Open({&m_cCurve});
    m_cDialog.show();
    m_cDialog.resize(200, 110);
    QApplication::processEvents();
    SaveScreenshot(m_cDialog, "small_curve_panel");
    // Qt does not let a window with a layout shrink below what the layout needs, so this asks for
    // the smallest size possible. The editor must not be the part that holds it open.
    m_cDialog.resize(1, 1);
    QApplication::processEvents();
    EXPECT_LT(Editor().width(), 100);
    EXPECT_LT(Editor().height(), 60);
}

TEST_F(CCurveEditorTest, ABandFromEmptySpaceSelectsOrTogglesOrZooms)
{
    m_cCurve.SetParentSpline(
        MakeCurve({Point(0, 0), Point(0.3f, 0.3f), Point(0.6f, 0.6f), Point(1, 1)}));
    Open({&m_cCurve});
    const auto selected = [&]
    {
        std::vector<bool> flags;
        for (const auto& point : Editor().GetPoints())
        {
            flags.push_back(point->m_sPoint.m_bSelected);
        }
        return flags;
    };
    // The start must be away from points and curve, or the press would pick something instead of
    // opening a band. Hovering first lets the editor notice that the place is empty.
    const auto band = [&](QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
    {
        const QPoint start = PixelOf(static_cast<float>(from.x()), static_cast<float>(from.y()));
        const QPoint end = PixelOf(static_cast<float>(to.x()), static_cast<float>(to.y()));
        Hover(start);
        SendMouse(Editor(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
                  modifiers);
        // The band starts where the first move goes.
        SendMouse(Editor(), QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton, modifiers);
        SendMouse(Editor(), QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, modifiers);
        SendMouse(Editor(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton,
                  modifiers);
    };

    // The box spans x 0.2 to 0.7 and y 0.1 to 0.4, so it holds the point at 0.3 but not the one at
    // 0.6.
    band({0.2, 0.1}, {0.7, 0.4}, Qt::NoModifier);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false, false}));
    // Now both inner points are inside. Control toggles them: the selected one at 0.3 is dropped
    // and the one at 0.6 is taken. Selecting is no edit, so no undo step follows.
    band({0.2, 0.1}, {0.7, 0.8}, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());

    // With Alt held the band is a zoom box, whichever corner it starts from; a left press
    // with Alt pans, so Alt is taken up only after the press.
    const QPoint start = PixelOf(0.7f, 0.8f);
    const QPoint end = PixelOf(0.2f, 0.4f);
    SendMouse(Editor(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Editor(), QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
    SendMouse(Editor(), QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    SendMouse(Editor(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton,
              Qt::AltModifier);
    const SCurveView& view = Editor().GetView();
    EXPECT_NEAR(view.m_fMinX, 0.2f, 0.01f);
    EXPECT_NEAR(view.m_fMaxX, 0.7f, 0.01f);
    EXPECT_NEAR(view.m_fMinY, 0.4f, 0.01f);
    EXPECT_NEAR(view.m_fMaxY, 0.8f, 0.01f);
}

TEST_F(CCurveEditorTest, ShiftLocksADragToItsMainAxisUntilLetGo)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0), Point(0.5f, 0.5f), Point(1, 1)}));
    Open({&m_cCurve});
    const QPoint press = PixelOf(0.5f, 0.5f);
    const QPoint across = PixelOf(0.6f, 0.5f) - press;
    const QPoint up = PixelOf(0.5f, 0.6f) - press;
    // Returns a copy of the point as stored at that moment, so each call sees the latest move.
    const auto moved = [&] { return m_cCurve.GetParentSpline()->GetControlPoints()[1]; };
    Hover(press);
    SendMouse(Editor(), QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // This first move is purely horizontal and thereby settles the main axis. The next one goes
    // 0.2 across and 0.1 up in total, but just the 0.2 arrives and y keeps its 0.5.
    SendMouse(Editor(), QEvent::MouseMove, press + across, Qt::NoButton, Qt::LeftButton,
              Qt::ShiftModifier);
    SendMouse(Editor(), QEvent::MouseMove, press + 2 * across + up, Qt::NoButton, Qt::LeftButton,
              Qt::ShiftModifier);
    EXPECT_NEAR(moved().m_vecPosition.x, 0.7f, 0.01f);
    EXPECT_FLOAT_EQ(moved().m_vecPosition.y, 0.5f);

    // Letting go of Shift adds the held-back motion at once.
    SendMouse(Editor(), QEvent::MouseMove, press + 2 * across + up, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(moved().m_vecPosition.y, 0.6f, 0.01f);
    SendMouse(Editor(), QEvent::MouseButtonRelease, press + 2 * across + up, Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 1u);
}

TEST_F(CCurveEditorTest, PanningDragsTheViewWithTheMouseAndLeavesTheCurve)
{
    m_cCurve.SetParentSpline(KivCurvePreset::Rise);
    Open({&m_cCurve});
    const KivBezierSpline before = *m_cCurve.GetParentSpline();
    const SCurveView start = Editor().GetView();
    const QPoint from = PixelOf(0.5f, 0.5f);
    const QPoint to = PixelOf(0.3f, 0.4f);
    for (const auto& [button, modifiers] :
         {std::pair{Qt::MiddleButton, Qt::NoModifier}, std::pair{Qt::LeftButton, Qt::AltModifier}})
    {
        // Both ways of panning start from the same view, so the second round does not build on the
        // shift left by the first.
        Editor().SetView(start);
        SendMouse(Editor(), QEvent::MouseButtonPress, from, button, button, modifiers);
        SendMouse(Editor(), QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
        SendMouse(Editor(), QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
        // The curve point under the mouse stays under it.
        EXPECT_NEAR(Editor().GetView().m_fMinX, start.m_fMinX + 0.2f, 0.01f) << button;
        EXPECT_NEAR(Editor().GetView().m_fMinY, start.m_fMinY + 0.1f, 0.01f) << button;
        EXPECT_NEAR(Editor().GetView().Width(), start.Width(), 1e-4f);
    }
    EXPECT_EQ(*m_cCurve.GetParentSpline(), before);
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());
}

TEST_F(CCurveEditorTest, ARightClickOpensTheMenuOnTheHoveredPoint)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0), Point(0.5f, 0.2f), Point(1, 1)}));
    Open({&m_cCurve});
    m_cDialog.show();
    QStringList texts;
    // The menu runs its own event loop and blocks the click below until it closes. The timer
    // therefore has to be set before the click, fires within that loop, and closes the menu with
    // Return.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           ASSERT_NE(menu, nullptr);
                           for (QAction* action : menu->actions())
                           {
                               texts << action->text();
                               if (action->text() == "Delete selected control points\tDEL")
                               {
                                   menu->setActiveAction(action);
                               }
                           }
                           QTest::keyClick(menu, Qt::Key_Return);
                       });
    const QPoint pixel = PixelOf(0.5f, 0.2f);
    Hover(pixel);
    QTest::mouseClick(&Editor(), Qt::RightButton, {}, pixel);
    // The texts were gathered while the menu was open, as it is closed by the time the click
    // returns.
    EXPECT_TRUE(texts.contains("Flip curve horizontally")) << texts.join("|").toStdString();
    // The hovered point was selected by the press, so the entry deleted it.
    EXPECT_EQ(m_cCurve.GetParentSpline()->GetControlPoints().size(), 2u);
}

TEST_F(CCurveEditorTest, EveryPropertyGetsTheReferenceCurveOfTheFirstByIdentity)
{
    CSplineProperty& other = AddCurve(MakeContainer(), "Curve");
    other.SetParentSpline(KivCurvePreset::Bell);
    m_cCurve.SetParentSpline(KivCurvePreset::LinearGrowth);
    // Whichever order the caller gives.
    Open({&other, &m_cCurve, &other});
    // std::less orders pointers to unrelated objects reliably, which the plain operator does not
    // promise. The property with the lowest address is the reference, whatever the order or
    // repetition in the list.
    EXPECT_EQ(Editor().GetProperty(), std::min(&other, &m_cCurve, std::less<>()));
    Open({&m_cCurve, &other});
    EXPECT_EQ(Editor().GetProperty(), std::min(&other, &m_cCurve, std::less<>()));
    EXPECT_EQ(m_cDialog.windowTitle(), "Curve - (2 selected).Parent");

    m_cDialog.GetPresetBox().setCurrentIndex(static_cast<int>(KivCurvePreset::Droop));
    const KivBezierSpline droop(KivCurvePreset::Droop);
    EXPECT_EQ(*m_cCurve.GetParentSpline(), droop);
    EXPECT_EQ(*other.GetParentSpline(), droop);
    // The box goes back to its first entry after applying a preset. If it stayed on the preset,
    // setting the same index again would signal no change and apply nothing.
    EXPECT_EQ(m_cDialog.GetPresetBox().currentIndex(), 0);
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
    EXPECT_FALSE(m_cDialog.GetPresetBox().itemIcon(1).pixmap(24, 16).isNull());
}

TEST_F(CCurveEditorTest, ATypedXOfAZeroWidthRangeKeepsThePointsX)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0), Point(0.5f, 0.5f), Point(1, 1)}));
    // A range from 0 to 0 shows the same X for any point, so the box's value cannot be turned back
    // into a position. The edit has to leave x alone while it still takes y.
    Open({&m_cCurve}, 0.0f);
    const QPoint pixel = PixelOf(0.5f, 0.5f);
    Hover(pixel);
    QTest::mouseClick(&Editor(), Qt::LeftButton, {}, pixel);
    ASSERT_TRUE(Editor().GetPoints()[1]->m_sPoint.m_bSelected);

    m_cDialog.GetYBox().setValue(0.25);
    emit m_cDialog.GetYBox().editingFinished();
    const KivBezierControlPoint& moved = m_cCurve.GetParentSpline()->GetControlPoints()[1];
    EXPECT_FLOAT_EQ(moved.m_vecPosition.x, 0.5f);
    // The Y box works in scaled values, so the typed number is divided by the property's value
    // before it is stored: with a value of 2, 0.25 would become 0.125.
    EXPECT_FLOAT_EQ(moved.m_vecPosition.y, 0.25f / m_cCurve.GetValue());
    // Only a drag on the box records a step.
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());
}

TEST_F(CCurveEditorTest, TheParentListCountsLevelsFromOneAndTheXBoxShowsTheCallersRange)
{
    m_cCurve.SetParentSpline(MakeCurve({Point(0, 0), Point(0.5f, 0.5f), Point(1, 1)}));
    Open({&m_cCurve}, 300.0f);
    auto& parent = *m_cDialog.findChild<QComboBox*>("m_pwParent");
    ASSERT_EQ(parent.count(), 9);
    EXPECT_EQ(parent.itemText(0), "1");
    EXPECT_EQ(parent.itemText(8), "9");
    // Index 2 is the entry that reads 3, and the property stores the index: levels count from zero
    // there.
    parent.setCurrentIndex(2);
    EXPECT_EQ(m_cCurve.GetParentLevel(), 2);

    const QPoint pixel = PixelOf(0.5f, 0.5f);
    Hover(pixel);
    QTest::mouseClick(&Editor(), Qt::LeftButton, {}, pixel);
    auto& x = *m_cDialog.findChild<CDoubleSpinBox*>("m_pwX");
    // In a range of 0 to 300 the point at 0.5 reads 150, and typing 75 puts it at 75 / 300 = 0.25.
    // The box is found by its object name, so renaming it breaks this lookup.
    EXPECT_DOUBLE_EQ(x.value(), 150.0);
    x.setValue(75.0);
    emit x.editingFinished();
    EXPECT_FLOAT_EQ(m_cCurve.GetParentSpline()->GetControlPoints()[1].m_vecPosition.x, 0.25f);
}

TEST_F(CCurveEditorTest, AFinishedCascadeIsAStepForEveryCurveAndReachesThemAll)
{
    CSplineProperty& other = AddCurve(MakeContainer(), "Curve");
    m_cCurve.SetParentCascade(0.5f);
    other.SetParentCascade(-1.0f);
    Open({&m_cCurve, &other});
    auto* cascade = m_cDialog.findChild<CDoubleSpinBox*>("m_pwCascade");
    ASSERT_NE(cascade, nullptr);
    // The box shows the reference curve's cascade, and finishing it unchanged still applies it.
    const float shown = static_cast<float>(cascade->value());
    emit cascade->editingFinished();
    EXPECT_FLOAT_EQ(m_cCurve.GetParentCascade(), shown);
    EXPECT_FLOAT_EQ(other.GetParentCascade(), shown);
    ASSERT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
    EXPECT_EQ(m_cApp.m_vUndoSteps[0].m_strLabel, "curve edit");
}

TEST_F(CCurveEditorTest, ThePanelStaysOnTheScreenAndKeepsItsKeys)
{
    m_cCurve.SetParentSpline(KivCurvePreset::Rise);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    m_cDialog.SetProperties({&m_cCurve}, 1, screen.bottomRight() - QPoint(10, 10), 0.0f, 1.0f);
    EXPECT_TRUE(screen.contains(m_cDialog.frameGeometry()))
        << m_cDialog.frameGeometry().x() << "," << m_cDialog.frameGeometry().y() << " "
        << m_cDialog.frameGeometry().width() << "x" << m_cDialog.frameGeometry().height() << " in "
        << screen.width() << "x" << screen.height();

    // A QDialog closes on Escape by default; this panel has to stay open.
    QTest::keyClick(&m_cDialog, Qt::Key_Escape);
    EXPECT_TRUE(m_cDialog.isVisible());
}

TEST_F(CCurveEditorTest, ReopeningTheSameCurveKeepsTheViewAndAnotherFitsIt)
{
    CSplineProperty& other = AddCurve(MakeContainer(), "Curve");
    Open({&m_cCurve});
    const SCurveView zoomed{0.25f, 0.5f, 0.25f, 0.5f};
    Editor().SetView(zoomed);
    // Clicking elsewhere takes the activation away.
    QEvent deactivation(QEvent::WindowDeactivate);
    QApplication::sendEvent(&m_cDialog, &deactivation);
    ASSERT_FALSE(m_cDialog.isVisible());

    Open({&m_cCurve});
    EXPECT_EQ(Editor().GetView().m_fMinX, zoomed.m_fMinX);
    EXPECT_EQ(Editor().GetView().m_fMaxY, zoomed.m_fMaxY);
    Open({&other});
    // A fitted view leaves a margin left of the curve's start at 0, while the zoomed one began at
    // 0.25, so a negative limit proves that the view was fitted again.
    EXPECT_LT(Editor().GetView().m_fMinX, 0.0f);
}

TEST_F(CCurveEditorTest, CopyingAParentCurveCarriesItsLevel)
{
    m_cCurve.SetParentSpline(KivCurvePreset::Rise);
    m_cCurve.SetParentLevel(3);
    m_cCurve.ClampAndNotify();
    Open({&m_cCurve});
    QTest::keyClick(&Editor(), Qt::Key_C, Qt::ControlModifier);

    CSplineProperty& target = AddCurve(MakeContainer(), "Curve");
    // The panel changes to another curve between copying and pasting, so the copy has to outlive
    // the switch, together with the level of 3.
    Open({&target});
    QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(*target.GetParentSpline(), KivBezierSpline(KivCurvePreset::Rise));
    EXPECT_EQ(target.GetParentLevel(), 3);
}

/// With a document: both generators take the edit, and one undo takes it back from both.
using CCurveDocumentTest = CPaneDocumentTest;

TEST_F(CCurveDocumentTest, AnEditOfTwoGeneratorsIsUndoneInOneStep)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 3);
    CSplineProperty& first = CModelFixture::Curve(trunk, "Spine:Length");
    CSplineProperty& second = CModelFixture::Curve(limbs, "Spine:Length");
    const KivBezierSpline before = first.GetSpline(false);
    CSplineEditorDialog dialog(nullptr);
    dialog.resize(420, 320);
    dialog.SetProperties({&first, &second}, 1, {40, 40}, 0.0f, 1.0f);
    QApplication::processEvents();

    CBezierSplineEditor& editor = dialog.GetEditor();
    // The click has to land on the curve to add a point, so its height is taken from the curve
    // itself.
    const float middle = before.Evaluate(0.5f);
    const QPoint pixel = editor.ToPixel({0.5f, middle}).toPoint();
    SendMouse(editor, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    QTest::mouseDClick(&editor, Qt::LeftButton, {}, pixel);
    // Lets the application finish what the edit set off before the results are read.
    m_cApp.Settle();
    EXPECT_EQ(first.GetParentSpline()->GetControlPoints().size(),
              before.GetControlPoints().size() + 1);
    EXPECT_EQ(*second.GetParentSpline(), *first.GetParentSpline());
    EXPECT_TRUE(Document().IsModified());

    // A single call has to restore both curves. The comparison uses one saved spline for the two,
    // so it relies on both generators starting with the same curve.
    Undo();
    EXPECT_EQ(first.GetSpline(false), before);
    EXPECT_EQ(CModelFixture::Curve(limbs, "Spine:Length").GetSpline(false), before);
}

TEST_F(CCurveDocumentTest, ATypedPositionMarksTheDocumentModifiedWithoutAStep)
{
    CSplineProperty& length =
        *AddSplineProperty(Tree(), "Length", {.m_bHasValue = true, .m_bHasParentCurve = true});
    length.SetParentSpline(KivCurvePreset::LinearGrowth);
    CSplineEditorDialog dialog(nullptr);
    dialog.resize(420, 320);
    dialog.SetProperties({&length}, 1, {40, 40}, 0.0f, 1.0f);
    QApplication::processEvents();
    CBezierSplineEditor& editor = dialog.GetEditor();
    // Aims at the last point of the curve, at the height the curve reaches there, so that the
    // click selects it for the Y box.
    const QPoint end = editor.ToPixel({1.0f, length.GetSpline(false).Evaluate(1.0f)}).toPoint();
    SendMouse(editor, QEvent::MouseMove, end, Qt::NoButton, Qt::NoButton);
    QTest::mouseClick(&editor, Qt::LeftButton, {}, end);
    ASSERT_FALSE(Document().IsModified()) << "Selecting a point is no edit";

    dialog.GetYBox().setValue(0.25);
    emit dialog.GetYBox().editingFinished();
    // The curve changed and the document counts as modified, yet the history has nothing to undo:
    // a typed value is stored without a step of its own.
    EXPECT_NE(length.GetSpline(false), KivBezierSpline(KivCurvePreset::LinearGrowth));
    EXPECT_FALSE(Document().GetUndoHistory().CanUndo());
    EXPECT_TRUE(Document().IsModified());
}
} // namespace
