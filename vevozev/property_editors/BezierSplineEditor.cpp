/*
 * Edits one spline through a working copy, in which each point and its two handles are held as
 * positions. RebuildPoints reads the stored curve into these records. Most commands change the
 * records and call ApplyPoints, which builds a candidate from them, and StoreCandidate writes it
 * only if it is valid. A refused candidate leaves the stored curve as it was, so reading it again
 * with RebuildPoints also takes the edit out of the records. All positions are in curve units,
 * with the curve running from x = 0 to x = 1; ValueScale converts y for the panel's fields.
 */
#include "property_editors/BezierSplineEditor.h"

#include "property_editors/CurveClipboard.h"
#include "property_editors/SplineEditorDialog.h"

#include "core/KivSysApp.h"
#include "nodes/SplineProperty.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace
{
// BuildToggleCandidate tests a toggle with this handle length and ToggleHandles lays the handles
// out with it, so both must use the same value.
constexpr float c_fExpandedHandle = 0.05f;
constexpr float c_fViewMargin = 0.01f;
// Limits for the width and height of the view in ZoomAboutCentre. The lower one stays above zero
// because ToPixel divides by both extents.
constexpr float c_fSmallestExtent = 1e-4f;
constexpr float c_fLargestExtent = 1e4f;
} // namespace

SCurveEditorOptions& SCurveEditorOptions::Get()
{
    // Created at the first call and handed out by reference, so an option switched in one editor's
    // menu holds for the others too.
    static SCurveEditorOptions options;
    return options;
}

CBezierSplineEditor::CBezierSplineEditor(QWidget* parent, CSplineEditorDialog* bar)
    : QWidget(parent), m_pBar(bar)
{
    // The widget handles keys itself and so has to be able to take the focus. Mouse tracking
    // delivers moves while no button is held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(300, 200);
}

CBezierSplineEditor::~CBezierSplineEditor() = default;

// The pointer is used unchecked, so a property must be set before this is called. Callers write
// through the returned reference.
KivBezierSpline& CBezierSplineEditor::GetCurve() const
{
    return m_pSplineProperty->GetSpline(m_bProfile);
}

// Gives three items for each point, in the order point, incoming handle, outgoing handle: index 4
// is the incoming handle of the second point. The pointers lead into the records, so they must not
// be kept once a point has been deleted.
std::vector<SEditorItem*> CBezierSplineEditor::GetItems() const
{
    std::vector<SEditorItem*> items;
    items.reserve(3 * m_vPoints.size());
    for (const auto& point : m_vPoints)
    {
        items.push_back(&point->m_sPoint);
        items.push_back(&point->m_sIn);
        items.push_back(&point->m_sOut);
    }
    return items;
}

// Either source is enough, the modifiers of the last event or the key state held by the
// application. IsControl and IsAlt work the same way.
bool CBezierSplineEditor::IsShift() const
{
    return m_eModifiers.testFlag(Qt::ShiftModifier) || KivSysApp::Get().IsShiftDown();
}

bool CBezierSplineEditor::IsControl() const
{
    return m_eModifiers.testFlag(Qt::ControlModifier) || KivSysApp::Get().IsControlDown();
}

bool CBezierSplineEditor::IsAlt() const
{
    return m_eModifiers.testFlag(Qt::AltModifier) || KivSysApp::Get().IsAltDown();
}

// Switches the curve and resets the state of any gesture, but does not load the new points. Until
// RebuildPoints runs, the records still hold the former curve.
void CBezierSplineEditor::SetProperty(CSplineProperty* property, bool profile)
{
    m_pSplineProperty = property;
    m_bProfile = profile;
    m_fScaleFactor = 1.0f;
    m_iHover = -1;
    m_iActive = -1;
    m_bMoved = m_bGhost = m_bApplying = m_bBand = m_bScaleMode = false;
    m_bSkipNextMove = m_bLeftDown = m_bPanning = false;
    // RebuildPoints reuses records by index, so a selection left here would pass to the points of
    // the new curve.
    for (SEditorItem* item : GetItems())
    {
        item->m_bSelected = false;
    }
}

// Keeps the existing records and overwrites their positions, so a point stays selected across a
// rebuild as long as its index stays the same. New records are made only for added points, and
// surplus ones at the end are dropped.
void CBezierSplineEditor::RebuildPoints()
{
    if (m_pSplineProperty == nullptr)
    {
        m_vPoints.clear();
    }
    else if (!m_bApplying)
    {
        // Not reached while StoreCandidate is writing, so a rebuild set off by that write leaves
        // alone the records the candidate came from.
        const std::vector<KivBezierControlPoint> points = GetCurve().GetControlPoints();
        m_vPoints.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            if (!m_vPoints[i])
            {
                m_vPoints[i] = std::make_unique<SEditorPoint>();
            }
            SEditorPoint& record = *m_vPoints[i];
            const KivBezierControlPoint& point = points[i];
            // A tangent length of 0 means collapsed handles, which are then hidden.
            record.m_bExpanded = point.m_fTangentLength > 0.0f;
            record.m_sPoint.m_fX = point.m_vecPosition.x;
            record.m_sPoint.m_fY = point.m_vecPosition.y;
            record.m_sIn.m_fX = point.GetInHandle().x;
            record.m_sIn.m_fY = point.GetInHandle().y;
            record.m_sOut.m_fX = point.GetOutHandle().x;
            record.m_sOut.m_fY = point.GetOutHandle().y;
            record.m_sIn.m_bVisible = record.m_sOut.m_bVisible = record.m_bExpanded;
            for (SEditorItem* item : {&record.m_sPoint, &record.m_sIn, &record.m_sOut})
            {
                // Each record has its own heap allocation, so this pointer stays good when the
                // vector grows, shrinks or is reversed.
                item->m_pOwner = &record;
            }
        }
    }
    UpdateFields();
}

// Only the outgoing handle is read, so code that moves an incoming handle must move its partner
// too or the change is lost. With a point at (0.5, 0.5) and its outgoing handle at (0.53, 0.54),
// the offset is (0.03, 0.04), which gives a length of 0.05 and a tangent of (0.6, 0.8).
CBezierSplineEditor::Candidate CBezierSplineEditor::BuildCandidate(bool honourCollapsed) const
{
    Candidate points;
    points.reserve(m_vPoints.size());
    for (const auto& record : m_vPoints)
    {
        KivBezierControlPoint point;
        point.m_vecPosition = {record->m_sPoint.m_fX, record->m_sPoint.m_fY};
        const KivVector2 offset{record->m_sOut.m_fX - record->m_sPoint.m_fX,
                                record->m_sOut.m_fY - record->m_sPoint.m_fY};
        const float length = offset.Length();
        // A zero offset cannot be divided by its length. A collapsed record can still hold its
        // former handle positions, as it does just after ToggleHandles, so the flag decides and
        // not the distance.
        if (length > 0.0f && !(honourCollapsed && !record->m_bExpanded))
        {
            point.m_vecTangent = offset / length;
            point.m_fTangentLength = length;
        }
        else
        {
            point.m_vecTangent = {0.0f, 0.0f};
            point.m_fTangentLength = 0.0f;
        }
        points.push_back(point);
    }
    return points;
}

// Tests the points on a scratch curve, so the property's own curve is untouched until they have
// passed.
bool CBezierSplineEditor::IsValid(const Candidate& points)
{
    KivBezierSpline curve;
    curve.SetControlPoints(points);
    return curve.IsMonotonic(KivBezierSpline::c_uiValiditySteps);
}

bool CBezierSplineEditor::StoreCandidate(const Candidate& points)
{
    if (m_pSplineProperty == nullptr || !IsValid(points))
    {
        return false;
    }
    m_bApplying = true;
    GetCurve().SetControlPoints(points);
    m_bApplying = false;
    if (m_pBar != nullptr)
    {
        m_pBar->PropagateEdit(false);
    }
    update();
    return true;
}

// On false the records still hold the refused edit; a caller that gives the edit up has to call
// RebuildPoints.
bool CBezierSplineEditor::ApplyPoints()
{
    return StoreCandidate(BuildCandidate(true));
}

float CBezierSplineEditor::ValueScale() const
{
    const float value = m_pSplineProperty != nullptr ? m_pSplineProperty->GetValue() : 0.0f;
    return value != 0.0f ? value : 1.0f;
}

// The order of GetItems decides which item is first, so a selected point comes before its own
// handles.
float CBezierSplineEditor::GetSelectedX() const
{
    for (const SEditorItem* item : GetItems())
    {
        if (item->m_bSelected)
        {
            return item->m_fX;
        }
    }
    return 0.0f;
}

void CBezierSplineEditor::UpdateFields()
{
    if (m_pBar == nullptr)
    {
        return;
    }
    const float scale = ValueScale();
    std::vector<const SEditorItem*> selected;
    for (const SEditorItem* item : GetItems())
    {
        if (item->m_bSelected)
        {
            selected.push_back(item);
        }
    }
    if (selected.empty())
    {
        // With nothing selected the fields follow the mouse, whose position is held in curve units
        // as well.
        m_pBar->ShowPointValues(false, static_cast<float>(m_cMouse.x()), false,
                                static_cast<float>(m_cMouse.y()) * scale);
        return;
    }
    const SEditorItem& first = *selected.front();
    // The ends of the curve stay at x = 0 and x = 1, so their x is not open to typing. A handle
    // may lie at 0 or 1 without being an end, hence the test for handles.
    const bool endPoint = !first.m_bIsHandle && (first.m_fX == 0.0f || first.m_fX == 1.0f);
    m_pBar->ShowPointValues(selected.size() == 1 && !endPoint, first.m_fX, true,
                            first.m_fY * scale);
}

void CBezierSplineEditor::ClearSelection()
{
    for (SEditorItem* item : GetItems())
    {
        item->m_bSelected = false;
        item->m_bHighlighted = false;
    }
    m_iHover = -1;
    m_iActive = -1;
    m_bBandAllowed = false;
}

// Selected points go before handles. Only when no point is selected is a handle moved, and then
// just one: the first selected incoming handle or, failing that, the first selected outgoing one.
void CBezierSplineEditor::SetSelectedXY(float x, float y)
{
    if (m_pSplineProperty == nullptr || m_vPoints.empty())
    {
        return;
    }
    y /= ValueScale();
    const size_t last = m_vPoints.size() - 1;
    const auto selectedPoints = std::count_if(
        m_vPoints.begin(), m_vPoints.end(), [](const auto& p) { return p->m_sPoint.m_bSelected; });
    if (selectedPoints > 0)
    {
        if (m_pBar != nullptr)
        {
            m_pBar->AddUndoSteps();
        }
        for (size_t i = 0; i < m_vPoints.size(); ++i)
        {
            SEditorPoint& record = *m_vPoints[i];
            if (!record.m_sPoint.m_bSelected)
            {
                continue;
            }
            // The first and last points are pinned to 0 and 1 whatever was typed. An inner point
            // takes the typed x only when it is the sole selected point; with several selected
            // each keeps its own x, as they would otherwise land on the same spot, and they share
            // only the typed y.
            float newX = record.m_sPoint.m_fX;
            if (i == 0)
            {
                newX = 0.0f;
            }
            else if (i == last)
            {
                newX = 1.0f;
            }
            else if (selectedPoints == 1)
            {
                newX = x;
            }
            const float dx = newX - record.m_sPoint.m_fX;
            const float dy = y - record.m_sPoint.m_fY;
            // The handles move by the same amount as their point, which leaves the tangent and its
            // length unchanged.
            for (SEditorItem* item : {&record.m_sPoint, &record.m_sIn, &record.m_sOut})
            {
                item->m_fX += dx;
                item->m_fY += dy;
            }
        }
    }
    else
    {
        // Puts the other handle opposite the moved one. With the point at (0.5, 0.5) and a handle
        // typed to (0.4, 0.3), the other goes to (0.6, 0.7). BuildCandidate relies on this when
        // the incoming handle is the one moved.
        const auto mirror = [&](SEditorPoint& record, SEditorItem& moved, SEditorItem& other)
        {
            if (m_pBar != nullptr)
            {
                m_pBar->AddUndoSteps();
            }
            moved.m_fX = x;
            moved.m_fY = y;
            other.m_fX = 2.0f * record.m_sPoint.m_fX - x;
            other.m_fY = 2.0f * record.m_sPoint.m_fY - y;
        };
        const auto in = std::find_if(m_vPoints.begin(), m_vPoints.end(),
                                     [](const auto& p) { return p->m_sIn.m_bSelected; });
        const auto out = std::find_if(m_vPoints.begin(), m_vPoints.end(),
                                      [](const auto& p) { return p->m_sOut.m_bSelected; });
        if (in != m_vPoints.end())
        {
            mirror(**in, (*in)->m_sIn, (*in)->m_sOut);
        }
        else if (out != m_vPoints.end())
        {
            mirror(**out, (*out)->m_sOut, (*out)->m_sIn);
        }
        else
        {
            return;
        }
    }
    if (!ApplyPoints())
    {
        // The stored curve has not changed, so reading it again puts the records back to where
        // they were before the edit.
        RebuildPoints();
    }
}

// For the whole curve the view covers at least 0 to 1 both ways. A curve with y from 0 to 1
// becomes -0.01 to 1.01 with the margin, and a tenth of that height, 0.102, on either side makes
// it -0.112 to 1.112. The caller has to repaint.
void CBezierSplineEditor::ZoomToFit(bool selectedOnly)
{
    float minX = 100.0f;
    float maxX = -100.0f;
    float minY = 100.0f;
    float maxY = -100.0f;
    bool counted = false;
    for (const SEditorItem* item : GetItems())
    {
        if (!item->m_bVisible || (selectedOnly && !item->m_bSelected))
        {
            continue;
        }
        // A handle can reach past the ends of the curve. Such a handle is left out altogether, its
        // y included.
        if (item->m_bIsHandle && (item->m_fX < 0.0f || item->m_fX > 1.0f))
        {
            continue;
        }
        minX = std::min(minX, item->m_fX);
        maxX = std::max(maxX, item->m_fX);
        minY = std::min(minY, item->m_fY);
        maxY = std::max(maxY, item->m_fY);
        counted = true;
    }
    // With nothing counted the minima are still above the maxima, so the current view is kept.
    if (selectedOnly && !counted)
    {
        return;
    }
    if (!selectedOnly)
    {
        minX = 0.0f;
        maxX = 1.0f;
    }
    // A single selected point has no extent of its own; the margin gives it a box 0.02 wide and
    // high.
    minX -= c_fViewMargin;
    minY -= c_fViewMargin;
    maxX += c_fViewMargin;
    maxY += c_fViewMargin;
    SCurveView view{minX, maxX, minY, maxY};
    if (!selectedOnly)
    {
        view = {std::min(minX, 0.0f), std::max(maxX, 1.0f), std::min(minY, 0.0f),
                std::max(maxY, 1.0f)};
    }
    const float width = view.Width();
    const float height = view.Height();
    view.m_fMinX -= width / 10.0f;
    view.m_fMaxX += width / 10.0f;
    view.m_fMinY -= height / 10.0f;
    view.m_fMaxY += height / 10.0f;
    m_sView = view;
}

void CBezierSplineEditor::ZoomAboutCentre(float factor)
{
    // A fast gesture must neither flip the view nor blow it up without end: the extents stay
    // within bounds whatever the factor.
    const float centreX = (m_sView.m_fMinX + m_sView.m_fMaxX) / 2.0f;
    const float centreY = (m_sView.m_fMinY + m_sView.m_fMaxY) / 2.0f;
    const float halfWidth =
        std::clamp(m_sView.Width() * factor, c_fSmallestExtent, c_fLargestExtent) / 2.0f;
    const float halfHeight =
        std::clamp(m_sView.Height() * factor, c_fSmallestExtent, c_fLargestExtent) / 2.0f;
    m_sView = {centreX - halfWidth, centreX + halfWidth, centreY - halfHeight,
               centreY + halfHeight};
    update();
}

// Pixels count down from the top and curve values up from the bottom, so y is turned over: in a
// widget 200 pixels high showing 0 to 1, pixel 50 is y = 0.75. A widget of no size counts as one
// pixel, which avoids a division by zero.
QPointF CBezierSplineEditor::ToCurve(QPointF pixel) const
{
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    return {m_sView.m_fMinX + m_sView.Width() * pixel.x() / w,
            m_sView.m_fMinY + m_sView.Height() * (h - pixel.y()) / h};
}

// The inverse of ToCurve. It divides by the extents of the view, so neither may be zero.
QPointF CBezierSplineEditor::ToPixel(QPointF curve) const
{
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    return {(curve.x() - m_sView.m_fMinX) / m_sView.Width() * w,
            h - (curve.y() - m_sView.m_fMinY) / m_sView.Height() * h};
}

void CBezierSplineEditor::CopyCurve()
{
    if (m_pSplineProperty != nullptr)
    {
        CopyCurveToClipboard(*m_pSplineProperty, m_bProfile);
    }
}

void CBezierSplineEditor::PasteCurve()
{
    if (m_pSplineProperty == nullptr || SCurveClipboard::Get().IsEmpty())
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    PasteCurveFromClipboard(*m_pSplineProperty, m_bProfile);
    // The paste goes to the property and not to the records, so they have to be read again.
    RebuildPoints();
    if (m_pBar != nullptr)
    {
        m_pBar->PropagateEdit(true);
    }
    update();
}

// Works on a copy, so a refused toggle alters neither the records nor the curve. Each selected
// point goes by its own state: in a mixed selection the expanded ones collapse and the collapsed
// ones expand.
std::optional<CBezierSplineEditor::Candidate> CBezierSplineEditor::BuildToggleCandidate() const
{
    // With no point selected the candidate is the curve itself, which H and a double click
    // still store and pass on to the other properties; only the menu entry asks for a point.
    Candidate points = BuildCandidate(true);
    for (size_t i = 0; i < m_vPoints.size(); ++i)
    {
        const SEditorPoint& record = *m_vPoints[i];
        if (!record.m_sPoint.m_bSelected)
        {
            continue;
        }
        if (record.m_bExpanded)
        {
            points[i].m_fTangentLength = 0.0f;
        }
        else
        {
            points[i].m_vecTangent = {1.0f, 0.0f};
            points[i].m_fTangentLength = c_fExpandedHandle;
        }
    }
    if (!IsValid(points))
    {
        return std::nullopt;
    }
    return points;
}

void CBezierSplineEditor::ToggleHandles()
{
    // The toggle is tried out before the undo steps are recorded, so a refused one leaves none
    // behind.
    if (m_pSplineProperty == nullptr || !BuildToggleCandidate())
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    for (const auto& record : m_vPoints)
    {
        if (!record->m_sPoint.m_bSelected)
        {
            continue;
        }
        // Collapsing changes only the flags here. ApplyPoints then stores the point without
        // handles, and RebuildPoints brings the handle positions into line.
        record->m_bExpanded = !record->m_bExpanded;
        record->m_sIn.m_bVisible = record->m_sOut.m_bVisible = record->m_bExpanded;
        if (record->m_bExpanded)
        {
            record->m_sIn.m_fX = record->m_sPoint.m_fX - c_fExpandedHandle;
            record->m_sOut.m_fX = record->m_sPoint.m_fX + c_fExpandedHandle;
            record->m_sIn.m_fY = record->m_sOut.m_fY = record->m_sPoint.m_fY;
        }
    }
    ApplyPoints();
    RebuildPoints();
}

void CBezierSplineEditor::DeleteSelectedPoints()
{
    // Two points are the least a curve keeps. The test also keeps the subtraction below from
    // wrapping around when there are no points.
    if (m_vPoints.size() <= 2)
    {
        return;
    }
    bool deleted = false;
    // Runs from back to front, so that erasing a point does not shift those still to be visited.
    // Neither end is reached: with five points, i takes the values 3, 2 and 1.
    for (size_t i = m_vPoints.size() - 2; i >= 1; --i)
    {
        if (!m_vPoints[i]->m_sPoint.m_bSelected)
        {
            continue;
        }
        if (!deleted && m_pBar != nullptr)
        {
            m_pBar->AddUndoSteps();
        }
        deleted = true;
        m_vPoints.erase(m_vPoints.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (deleted)
    {
        m_iHover = m_iActive = -1;
        ApplyPoints();
        RebuildPoints();
    }
}

void CBezierSplineEditor::SelectAllPoints()
{
    for (const auto& record : m_vPoints)
    {
        record->m_sPoint.m_bSelected = true;
        record->m_sIn.m_bSelected = record->m_sOut.m_bSelected = false;
    }
    UpdateFields();
}

void CBezierSplineEditor::FlipHorizontally()
{
    if (m_pSplineProperty == nullptr || m_vPoints.size() < 2)
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    // Mirroring x alone would leave the points in descending order, so the list is reversed as
    // well. An inner point at x = 0.25 with an outgoing offset of (0.05, 0.02) ends at x = 0.75
    // with an offset of (0.05, -0.02).
    std::reverse(m_vPoints.begin(), m_vPoints.end());
    const size_t last = m_vPoints.size() - 1;
    for (size_t i = 0; i <= last; ++i)
    {
        SEditorPoint& record = *m_vPoints[i];
        const float offsetX = record.m_sOut.m_fX - record.m_sPoint.m_fX;
        const float offsetY = record.m_sOut.m_fY - record.m_sPoint.m_fY;
        // The ends are set to exactly 0 and 1 instead of being computed.
        if (i == 0)
        {
            record.m_sPoint.m_fX = 0.0f;
        }
        else if (i == last)
        {
            record.m_sPoint.m_fX = 1.0f;
        }
        else
        {
            record.m_sPoint.m_fX = 1.0f - record.m_sPoint.m_fX;
        }
        // Mirrored, the outgoing handle keeps its reach forward and turns its slope over.
        record.m_sOut.m_fX = record.m_sPoint.m_fX + offsetX;
        record.m_sOut.m_fY = record.m_sPoint.m_fY - offsetY;
        record.m_sIn.m_fX = record.m_sPoint.m_fX - offsetX;
        record.m_sIn.m_fY = record.m_sPoint.m_fY + offsetY;
    }
    ApplyPoints();
    RebuildPoints();
}

void CBezierSplineEditor::FlipVertically()
{
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    // Points and handles are all mirrored about y = 0.5, so the handles stay opposite each other:
    // a point at 0.2 with a handle at 0.3 goes to 0.8 and 0.7.
    for (SEditorItem* item : GetItems())
    {
        item->m_fY = 1.0f - item->m_fY;
    }
    ApplyPoints();
    RebuildPoints();
}

void CBezierSplineEditor::MakeCyclical()
{
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    if (GetCurve().MakeCyclical())
    {
        // This change was made on the curve itself, so the records must be read before
        // ApplyPoints. The other way round, the old records would overwrite the cyclical curve.
        RebuildPoints();
        ApplyPoints();
    }
}

void CBezierSplineEditor::BeginScale(float origin)
{
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    if (m_pBar != nullptr)
    {
        m_pBar->AddUndoSteps();
    }
    m_fScaleOrigin = origin;
    m_fScaleFactor = 1.0f;
    // Each ScaleStep starts from this copy, so the factor always refers to the curve as it was
    // when scaling began.
    m_cBackup = GetCurve();
    m_bSkipFirstScaleMove = true;
    m_bScaleMode = true;
    update();
}

// Adds the motion to a running factor and applies the whole factor to the backup, so steps do not
// compound and a return to factor 1 brings the point values back.
void CBezierSplineEditor::ScaleStep(float pixelDy)
{
    if (m_bSkipFirstScaleMove)
    {
        m_bSkipFirstScaleMove = false;
        m_bSkipNextMove = true;
        return;
    }
    const SCurveEditorOptions& options = SCurveEditorOptions::Get();
    // Fifty pixels change the factor by 1. After 10 pixels it is 1.2, and with an origin of 0.5 a
    // point at 0.8 moves to 0.5 + 1.2 * 0.3 = 0.86.
    m_fScaleFactor += 0.02f * pixelDy;
    if (!options.m_bAllowNegativeScaling)
    {
        // Below 0 the curve would turn over about the origin; at 0 the points all lie on it.
        m_fScaleFactor = std::max(m_fScaleFactor, 0.0f);
    }
    const auto& backup = m_cBackup.GetControlPoints();
    const float origin = m_fScaleOrigin;
    const auto scaled = [&](float y) { return origin + m_fScaleFactor * (y - origin); };
    for (size_t i = 0; i < m_vPoints.size() && i < backup.size(); ++i)
    {
        SEditorPoint& record = *m_vPoints[i];
        const KivBezierControlPoint& before = backup[i];
        const float newY = scaled(before.m_vecPosition.y);
        const float shift = newY - record.m_sPoint.m_fY;
        record.m_sPoint.m_fY = newY;
        if (options.m_bScaleHandles)
        {
            // The vertical reach of the handle in the backup. Scaling both handle ends from it
            // changes the slope along with the values.
            const float reach = before.m_fTangentLength * before.m_vecTangent.y;
            record.m_sIn.m_fY = scaled(before.m_vecPosition.y - reach);
            record.m_sOut.m_fY = scaled(before.m_vecPosition.y + reach);
        }
        else
        {
            // Here the handles only ride along with their point and keep their slope.
            record.m_sIn.m_fY += shift;
            record.m_sOut.m_fY += shift;
        }
    }
    ApplyPoints();
    RebuildPoints();
    m_bSkipNextMove = true;
}

void CBezierSplineEditor::keyPressEvent(QKeyEvent* event)
{
    // Stored even when no property is set, so that IsShift, IsControl and IsAlt reflect the latest
    // event.
    m_eModifiers = event->modifiers();
    if (m_pSplineProperty == nullptr)
    {
        update();
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key())
    {
    case Qt::Key_A:
        if (control)
        {
            SelectAllPoints();
        }
        else
        {
            ZoomToFit(false);
        }
        break;
    case Qt::Key_C:
        if (control)
        {
            CopyCurve();
        }
        break;
    case Qt::Key_V:
        if (control)
        {
            PasteCurve();
        }
        break;
    case Qt::Key_H:
        ToggleHandles();
        break;
    case Qt::Key_Z:
        ZoomToFit(true);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelectedPoints();
        break;
    default:
        break;
    }
    // Keys without a command are accepted too, so they do not go on to the parent widget.
    event->accept();
    update();
}
