/*
 * Fills the context menu of the curve editor and carries out its entries. The insert entries are
 * worked out while the menu is being filled: each candidate is built for the mouse position of
 * that moment and tested, and the result decides whether its entry is enabled. Choosing one hands
 * the finished candidate to StoreMenuCandidate. The scale entries likewise fix their origin in
 * advance and only start the scaling, while the other entries call the editor's commands, which
 * work on the selection and curve at the time of the click.
 */
#include "property_editors/BezierSplineEditor.h"

#include "property_editors/CurveClipboard.h"
#include "property_editors/SplineEditorDialog.h"

#include "nodes/SplineProperty.h"

#include <QMenu>

#include <algorithm>
#include <limits>

namespace
{
// A pulse is four points, at 0.01 and 0.0075 on either side of the mouse. The outer distance must
// stay the larger one, or the points would be out of order in x.
constexpr float c_fPulseOuter = 0.01f;
constexpr float c_fPulseInner = 0.0075f;
constexpr float c_fPulseSample = 0.005f;
constexpr float c_fStepHalfWidth = 0.0025f;
constexpr float c_fPointHandle = 0.05f;

// A point with a horizontal tangent. With the default length of 0 it has no handles; a positive
// length gives it handles to the left and right.
KivBezierControlPoint Collapsed(float x, float y, float length = 0.0f)
{
    KivBezierControlPoint point;
    point.m_vecPosition = {x, y};
    point.m_vecTangent = {1.0f, 0.0f};
    point.m_fTangentLength = length;
    return point;
}
} // namespace

void CBezierSplineEditor::StoreMenuCandidate(const Candidate& points)
{
    if (!IsValid(points))
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    GetCurve().SetControlPoints(points);
    // The candidate went straight to the curve, so the records are read from it before ApplyPoints
    // builds from them; otherwise the old points would be stored over it. ApplyPoints is still
    // needed, as it tells the panel about the change.
    RebuildPoints();
    ApplyPoints();
}

void CBezierSplineEditor::FillContextMenu(QMenu& menu)
{
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    const auto add = [this, &menu](const QString& text, bool enabled, auto action)
    {
        QAction* entry = menu.addAction(text);
        entry->setEnabled(enabled);
        // The repaint is done here for all entries because some actions, such as ZoomToFit, do not
        // ask for one.
        connect(entry, &QAction::triggered, this,
                [this, action]
                {
                    action();
                    update();
                });
    };
    add("Select all control points\tCtrl-A", true, [this] { SelectAllPoints(); });
    add("Copy curve\tCtrl-C", true, [this] { CopyCurve(); });
    add("Paste curve\tCtrl-V", SCurveClipboard::Get().m_cCurve.IsMonotonic(),
        [this] { PasteCurve(); });
    menu.addSeparator();
    add("Zoom all\tA", true, [this] { ZoomToFit(false); });
    add("Zoom selected\tZ", true, [this] { ZoomToFit(true); });
    menu.addSeparator();
    const bool pointSelected = std::any_of(m_vPoints.begin(), m_vPoints.end(),
                                           [](const auto& p) { return p->m_sPoint.m_bSelected; });
    // The test for a selected point is needed because BuildToggleCandidate also returns a
    // candidate when none is selected.
    const bool toggled = pointSelected && BuildToggleCandidate().has_value();
    add(toggled ? "Collapse/expand handles\tH" : "Cannot collapse/expand handles\tH", toggled,
        [this] { ToggleHandles(); });
    add("Make cyclical", true, [this] { MakeCyclical(); });
    add("Flip curve horizontally", true, [this] { FlipHorizontally(); });
    add("Flip curve vertically", true, [this] { FlipVertically(); });
    AddScaleMenu(menu);
    menu.addSeparator();
    // The ends cannot be deleted, so they do not count. The size is tested first because stepping
    // inwards from both ends is not valid on an empty list.
    const bool innerSelected =
        m_vPoints.size() > 2 && std::any_of(m_vPoints.begin() + 1, m_vPoints.end() - 1,
                                            [](const auto& p) { return p->m_sPoint.m_bSelected; });
    add("Delete selected control points\tDEL", innerSelected, [this] { DeleteSelectedPoints(); });
    menu.addSeparator();
    AddInsertEntries(menu);
}

void CBezierSplineEditor::AddInsertEntries(QMenu& menu)
{
    const float x = static_cast<float>(m_cMouse.x());
    const float y = static_cast<float>(m_cMouse.y());
    Candidate pulse;
    Candidate step;
    Candidate point;
    Candidate collapsed;
    // Nothing can be inserted at or beyond the ends. The four candidates then stay empty, and
    // their entries are shown disabled with the refusing text.
    if (x > 0.0f && x < 1.0f)
    {
        // One sample of the curve, taken just left of the mouse, serves both feet of the pulse, so
        // it returns to the level it rose from. Its top is at the height of the mouse.
        const float base = GetCurve().Evaluate(x - c_fPulseSample);
        pulse = InsertAt(x, {Collapsed(x - c_fPulseOuter, base), Collapsed(x - c_fPulseInner, y),
                             Collapsed(x + c_fPulseInner, y), Collapsed(x + c_fPulseOuter, base)});
        const auto& points = GetCurve().GetControlPoints();
        const auto after = std::find_if(points.begin(), points.end(),
                                        [x](const auto& p) { return p.m_vecPosition.x > x; });
        // Both neighbours must exist, as the step takes its two levels from them. Between points
        // at y = 0.2 and y = 0.8, a step at x = 0.5 gets (0.4975, 0.2) and (0.5025, 0.8).
        if (after != points.begin() && after != points.end())
        {
            step = InsertAt(x, {Collapsed(x - c_fStepHalfWidth, (after - 1)->m_vecPosition.y),
                                Collapsed(x + c_fStepHalfWidth, after->m_vecPosition.y)});
        }
        point = InsertAt(x, {Collapsed(x, y, c_fPointHandle)});
        collapsed = InsertAt(x, {Collapsed(x, y)});
    }
    const auto add = [this, &menu](const char* text, const char* refused, const Candidate& points)
    {
        const bool valid = !points.empty() && IsValid(points);
        QAction* entry = menu.addAction(valid ? text : refused);
        entry->setEnabled(valid);
        // The points are captured by value because the local candidates are gone by the time the
        // entry is clicked.
        connect(entry, &QAction::triggered, this,
                [this, points]
                {
                    StoreMenuCandidate(points);
                    update();
                });
    };
    add("Insert pulse to here", "Cannot insert pulse to here", pulse);
    add("Insert step here", "Cannot insert step point here", step);
    add("Insert point here", "Cannot insert point here", point);
    add("Insert collapsed point here", "Cannot insert collapsed point here", collapsed);
}

void CBezierSplineEditor::AddScaleMenu(QMenu& menu)
{
    QMenu* scale = menu.addMenu("Scale curve");
    SCurveEditorOptions& options = SCurveEditorOptions::Get();
    QAction* handles = scale->addAction("Apply scale to handles");
    handles->setCheckable(true);
    handles->setChecked(options.m_bScaleHandles);
    // Writes to the shared options, so the choice holds for every curve editor and for later
    // scalings.
    connect(handles, &QAction::toggled, this,
            [](bool on) { SCurveEditorOptions::Get().m_bScaleHandles = on; });
    QAction* negative = scale->addAction("Allow negative scaling");
    negative->setCheckable(true);
    negative->setChecked(options.m_bAllowNegativeScaling);
    connect(negative, &QAction::toggled, this,
            [](bool on) { SCurveEditorOptions::Get().m_bAllowNegativeScaling = on; });
    scale->addSeparator();

    float lowest = 100000.0f;
    float highest = -10000.0f;
    float sum = 0.0f;
    float extremeLow = 100000.0f;
    float extremeHigh = -100000.0f;
    // Only the control points count, not the handles or the curve between the points. For values
    // of 0.2, 0.3 and 1.0 the middle is 0.6 and the average 0.5.
    for (const auto& record : m_vPoints)
    {
        const float y = record->m_sPoint.m_fY;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        extremeLow = std::min(extremeLow, y);
        extremeHigh = std::max(extremeHigh, y);
        sum += y;
    }
    // Without points there is no average, and 0 stands in to avoid a division by zero.
    const float average = m_vPoints.empty() ? 0.0f : sum / static_cast<float>(m_vPoints.size());
    // The first three origins are fixed values, whatever the curve looks like; the following four
    // come from its points, and the last is the height of the mouse as the menu is filled.
    const std::pair<const char*, float> origins[] = {
        {"From min", 0.0f},
        {"From middle", 0.5f},
        {"From max", 1.0f},
        {"From curve min", lowest},
        {"From curve middle", (extremeLow + extremeHigh) / 2.0f},
        {"From curve average", average},
        {"From curve max", highest},
        {"From here", static_cast<float>(m_cMouse.y())},
    };
    for (const auto& [text, origin] : origins)
    {
        QAction* entry = scale->addAction(text);
        // The origin is copied into the action, since the array it comes from ends with this
        // function.
        connect(entry, &QAction::triggered, this, [this, origin = origin] { BeginScale(origin); });
    }
}
