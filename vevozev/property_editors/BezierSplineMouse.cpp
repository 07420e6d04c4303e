/*
 * Turns mouse input on the spline editor into hovering, picking, dragging, rubber-band selection,
 * panning and zooming. A press only sets flags and start pixels; mouseMoveEvent reads the flags
 * and chooses the action for each step. Picking waits for the first move or, if there was none,
 * for the release, and m_bMoved tells these apart. EndDrag carries out the band and clears the
 * drag flags, so both release paths have to reach it. m_iHover and m_iActive are indices into
 * GetItems(), with -1 for none, and a drag relies on the hover found before the press.
 */
#include "property_editors/BezierSplineEditor.h"

#include "property_editors/SplineEditorDialog.h"

#include "core/KivSysApp.h"
#include "nodes/SplineProperty.h"
#include "scene/Kiv3dCamera.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace
{
// Compared with squared distances in Hover, so the reach is 10 pixels.
constexpr float c_fHoverPixelsSquared = 100.0f;
constexpr float c_fInsertDistance = 0.05f;
// In curve units. It also keeps a thin band from becoming a view of zero width or height, by which
// the conversions divide.
constexpr float c_fSmallestZoomBox = 0.001f;
// Curve units along the longer side of the view; a single step may still end below it.
constexpr float c_fZoomLimit = 0.1f;

/// The pixel with y counted up from the bottom, as the view's y runs.
QPointF UpwardPixel(const QWidget& widget, QPointF pixel)
{
    return {pixel.x(), widget.height() - pixel.y()};
}
} // namespace

void CBezierSplineEditor::mousePressEvent(QMouseEvent* event)
{
    m_eModifiers = event->modifiers();
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    m_cMouse = ToCurve(event->position());
    m_cLastPixel = UpwardPixel(*this, event->position());
    if (m_bScaleMode)
    {
        // Any press ends scaling; the curve keeps the last scale.
        m_bScaleMode = false;
        update();
        return;
    }
    const bool alt = IsAlt();
    if (event->button() == Qt::LeftButton && !alt)
    {
        OnLeftPress(m_cLastPixel);
    }
    else if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)
    {
        if (event->button() == Qt::LeftButton)
        {
            m_cPressPixel = m_cLastPixel;
        }
        OnPanPress();
    }
    else if (event->button() == Qt::RightButton)
    {
        // The hovered item is selected before the loop clears the handles, so a hovered handle
        // ends up unselected and the menu meets selected points only.
        if (m_iHover >= 0)
        {
            GetItems()[static_cast<size_t>(m_iHover)]->m_bSelected = true;
        }
        for (SEditorItem* item : GetItems())
        {
            if (item->m_bIsHandle)
            {
                item->m_bSelected = false;
            }
        }
        update();
        ShowContextMenu(event->globalPosition().toPoint());
    }
}

void CBezierSplineEditor::OnLeftPress(QPointF pixel)
{
    m_cPressPixel = pixel;
    m_cLockAccumulator = {};
    m_bLeftDown = true;
    m_bBandAllowed = true;
    m_bMoved = false;
}

// One flag serves two actions: a move pans while m_bPanning is set alone and zooms when the left
// button went down through OnLeftPress as well. Alt with the left button sets only this flag, so
// it pans.
void CBezierSplineEditor::OnPanPress()
{
    setFocus(Qt::MouseFocusReason);
    m_bPanning = true;
}

// Withholds movement across the locked axis and keeps it in m_cLockAccumulator. Letting go of
// Shift pays the sum back in one step, so the dragged items catch up with the mouse.
void CBezierSplineEditor::LockAxes(float& dx, float& dy, QPointF pixel)
{
    if (!IsShift())
    {
        m_bHorizontalLock = m_bVerticalLock = false;
        dx += static_cast<float>(m_cLockAccumulator.x());
        dy += static_cast<float>(m_cLockAccumulator.y());
        m_cLockAccumulator = {};
        return;
    }
    if (m_bHorizontalLock)
    {
        m_cLockAccumulator.ry() += dy;
        dy = 0.0f;
        return;
    }
    if (m_bVerticalLock)
    {
        m_cLockAccumulator.rx() += dx;
        dx = 0.0f;
        return;
    }
    const QPointF travel = pixel - m_cPressPixel;
    if (std::abs(travel.y()) < std::abs(travel.x()))
    {
        m_bHorizontalLock = true;
        // Takes back what earlier steps already moved off the axis. With a view 1 high on 200
        // pixels and 10 pixels of upward travel, sincePress is 0.05; if this step brought 4 of
        // them, dy turns from 0.02 into -0.03 and undoes the first 6.
        const float sincePress = m_sView.Height() * static_cast<float>(travel.y()) /
                                 static_cast<float>(std::max(1, height()));
        m_cLockAccumulator.ry() += sincePress;
        dy -= sincePress;
    }
    else
    {
        m_bVerticalLock = true;
        const float sincePress = m_sView.Width() * static_cast<float>(travel.x()) /
                                 static_cast<float>(std::max(1, width()));
        m_cLockAccumulator.rx() += sincePress;
        dx -= sincePress;
    }
}

void CBezierSplineEditor::Hover()
{
    m_iHover = -1;
    float nearest = c_fHoverPixelsSquared;
    const QPointF mouse = ToPixel(m_cMouse);
    const std::vector<SEditorItem*> items = GetItems();
    for (size_t i = 0; i < items.size(); ++i)
    {
        SEditorItem& item = *items[i];
        // Cleared before the visibility test, so that an item hidden since the last call does not
        // stay highlighted.
        item.m_bHighlighted = false;
        if (!item.m_bVisible)
        {
            continue;
        }
        const QPointF offset = ToPixel({item.m_fX, item.m_fY}) - mouse;
        const float distance = static_cast<float>(QPointF::dotProduct(offset, offset));
        if (distance < nearest)
        {
            nearest = distance;
            m_iHover = static_cast<int>(i);
        }
    }
    if (m_iHover >= 0)
    {
        items[static_cast<size_t>(m_iHover)]->m_bHighlighted = true;
    }
    update();
}

// A selection survives if Ctrl is held or the hovered item already belongs to it, which lets a
// drag on one selected point move them all. If the hovered or the last active item is a handle,
// everything is deselected first.
void CBezierSplineEditor::PickHovered(bool toggle)
{
    const std::vector<SEditorItem*> items = GetItems();
    const auto at = [&](int index) -> SEditorItem*
    {
        return index >= 0 && static_cast<size_t>(index) < items.size()
                   ? items[static_cast<size_t>(index)]
                   : nullptr;
    };
    SEditorItem* hovered = at(m_iHover);
    const SEditorItem* active = at(m_iActive);
    const bool keep = IsControl() || (hovered != nullptr && hovered->m_bSelected);
    const bool handleInvolved =
        (hovered != nullptr && hovered->m_bIsHandle) || (active != nullptr && active->m_bIsHandle);
    if (!keep || handleInvolved)
    {
        for (SEditorItem* item : items)
        {
            item->m_bSelected = false;
        }
    }
    if (hovered != nullptr)
    {
        hovered->m_bSelected = toggle ? !hovered->m_bSelected : true;
    }
    m_iActive = m_iHover;
    UpdateFields();
}

void CBezierSplineEditor::DragSelected(float dx, float dy)
{
    SEditorItem* active = GetItems()[static_cast<size_t>(m_iActive)];
    // The ghost shows the curve as the first step of the drag left it.
    const auto keepGhost = [this]
    {
        if (!m_bGhost)
        {
            m_cBackup = GetCurve();
            m_bGhost = true;
        }
    };
    if (active->m_bIsHandle)
    {
        // The two handles shift by opposite amounts, so their midpoint stays. With m_sIn at x 0.4
        // and m_sOut at 0.6, a dx of 0.05 on m_sOut gives 0.35 and 0.65.
        SEditorPoint& record = *active->m_pOwner;
        SEditorItem& moved = record.m_sOut.m_bSelected ? record.m_sOut : record.m_sIn;
        SEditorItem& sibling = &moved == &record.m_sOut ? record.m_sIn : record.m_sOut;
        moved.m_fX += dx;
        moved.m_fY += dy;
        sibling.m_fX -= dx;
        sibling.m_fY -= dy;
        // A refused step is taken back at once. Dragged points below are not: they keep following
        // the mouse, and OnLeftRelease settles what becomes of them.
        if (!ApplyPoints())
        {
            moved.m_fX -= dx;
            moved.m_fY -= dy;
            sibling.m_fX += dx;
            sibling.m_fY += dy;
        }
        keepGhost();
        return;
    }
    bool anyMoved = false;
    const size_t last = m_vPoints.size() - 1;
    for (size_t i = 0; i < m_vPoints.size(); ++i)
    {
        SEditorPoint& record = *m_vPoints[i];
        if (!record.m_sPoint.m_bSelected)
        {
            continue;
        }
        // The ends stay at 0 and 1.
        const float moveX = i == 0 || i == last ? 0.0f : dx;
        // Both handles move with their point, so the bend around it keeps its shape; at the ends
        // they get no x movement either.
        for (SEditorItem* item : {&record.m_sPoint, &record.m_sIn, &record.m_sOut})
        {
            item->m_fX += moveX;
            item->m_fY += dy;
        }
        anyMoved = true;
    }
    if (anyMoved)
    {
        ApplyPoints();
    }
    keepGhost();
}

void CBezierSplineEditor::mouseMoveEvent(QMouseEvent* event)
{
    m_eModifiers = event->modifiers();
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    const QPointF pixel = UpwardPixel(*this, event->position());
    const QPointF pixelDelta = pixel - m_cLastPixel;
    // Moves on even if this step is skipped below, so the next delta covers only its own step.
    m_cLastPixel = pixel;
    float dx = m_sView.Width() * static_cast<float>(pixelDelta.x()) /
               static_cast<float>(std::max(1, width()));
    float dy = m_sView.Height() * static_cast<float>(pixelDelta.y()) /
               static_cast<float>(std::max(1, height()));
    // Runs ahead of the branches, so Shift also holds a pan to one axis. Zooming and scaling use
    // the raw pixelDelta.
    LockAxes(dx, dy, pixel);
    m_cMouse = ToCurve(event->position());
    if (m_bSkipNextMove)
    {
        m_bSkipNextMove = false;
        return;
    }

    const bool leftDown = event->buttons().testFlag(Qt::LeftButton) && m_bLeftDown;
    if (!leftDown || m_bMenuSkip)
    {
        if (m_bPanning)
        {
            const SReverseNavigation reverse = Kiv3dCamera::GetReverseNavigation();
            const float sign = reverse.m_bPanning ? -1.0f : 1.0f;
            // The view moves against the mouse, so the curve follows it: a dx of 0.1 takes a view
            // from 0..1 to -0.1..0.9, or to 0.1..1.1 with panning reversed.
            m_sView.m_fMinX -= sign * dx;
            m_sView.m_fMaxX -= sign * dx;
            m_sView.m_fMinY -= sign * dy;
            m_sView.m_fMaxY -= sign * dy;
            update();
        }
        else if (m_bScaleMode)
        {
            ScaleStep(static_cast<float>(pixelDelta.y()));
        }
        else
        {
            Hover();
        }
    }
    else if (m_bPanning)
    {
        float pixelDy = static_cast<float>(pixelDelta.y());
        if (Kiv3dCamera::GetReverseNavigation().m_bZooming)
        {
            pixelDy = -pixelDy;
        }
        // Factors above 1 pass at once; the others pass only while the view is larger than the
        // limit. A pixelDy of -10 gives 0.9, one of 10 gives 1.1.
        if (pixelDy > 0.0f || std::max(m_sView.Width(), m_sView.Height()) > c_fZoomLimit)
        {
            ZoomAboutCentre(1.0f + 0.01f * pixelDy);
        }
        m_bButtonsZoomed = true;
    }
    else
    {
        if (!m_bMoved)
        {
            PickHovered(false);
        }
        if (m_iActive < 0)
        {
            if (m_bBandAllowed)
            {
                // The first corner is where the first move ended, not the press. The second may
                // lie on any side of it; EndDrag normalizes the rectangle.
                if (!m_bBand)
                {
                    m_bBand = true;
                    m_cBand.setTopLeft(m_cMouse);
                }
                m_cBand.setBottomRight(QPointF(
                    std::clamp(static_cast<float>(m_cMouse.x()), m_sView.m_fMinX, m_sView.m_fMaxX),
                    std::clamp(static_cast<float>(m_cMouse.y()), m_sView.m_fMinY,
                               m_sView.m_fMaxY)));
                update();
            }
        }
        else
        {
            // One undo step per drag, taken before DragSelected first changes the curve.
            if (!m_bMoved && m_pBar != nullptr)
            {
                m_pBar->AddUndoSteps();
            }
            DragSelected(dx, dy);
        }
    }
    if (hasFocus())
    {
        UpdateFields();
    }
    m_bMoved = true;
    m_bMenuSkip = false;
    update();
}

void CBezierSplineEditor::mouseReleaseEvent(QMouseEvent* event)
{
    m_eModifiers = event->modifiers();
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    if (event->button() == Qt::LeftButton)
    {
        OnLeftRelease();
    }
    else if (event->button() == Qt::MiddleButton)
    {
        m_bPanning = false;
        EndDrag();
    }
}

void CBezierSplineEditor::OnLeftRelease()
{
    if (m_bPanning)
    {
        m_bPanning = false;
        EndDrag();
    }
    const bool wasDown = m_bLeftDown;
    m_bLeftDown = false;
    // A click without movement picks now. wasDown is false after a press with Alt or a double
    // click, so those pick nothing.
    if (wasDown && !m_bMoved)
    {
        PickHovered(IsControl());
    }
    else if (wasDown && !m_bBand && !m_bButtonsZoomed && m_iActive >= 0)
    {
        // A drag that ended on a folded curve goes back to the stored one.
        if (!ApplyPoints())
        {
            RebuildPoints();
        }
    }
    m_bButtonsZoomed = false;
    // Comes after the tests above, which read m_bBand before it is cleared here.
    EndDrag();
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

void CBezierSplineEditor::EndDrag()
{
    if (m_bBand)
    {
        const QRectF band = m_cBand.normalized();
        if (IsAlt())
        {
            if (band.width() > c_fSmallestZoomBox && band.height() > c_fSmallestZoomBox)
            {
                m_sView = {static_cast<float>(band.left()), static_cast<float>(band.right()),
                           static_cast<float>(band.top()), static_cast<float>(band.bottom())};
            }
        }
        else
        {
            const bool control = IsControl();
            for (const auto& record : m_vPoints)
            {
                // A band selects points only. Without Ctrl it replaces the selection; with Ctrl it
                // flips the points inside and leaves the others.
                record->m_sIn.m_bSelected = record->m_sOut.m_bSelected = false;
                SEditorItem& point = record->m_sPoint;
                const bool inside = point.m_fX >= band.left() && point.m_fX <= band.right() &&
                                    point.m_fY >= band.top() && point.m_fY <= band.bottom();
                if (inside)
                {
                    point.m_bSelected = control ? !point.m_bSelected : true;
                }
                else if (!control)
                {
                    point.m_bSelected = false;
                }
            }
            UpdateFields();
        }
    }
    m_bBand = false;
    m_bGhost = false;
    m_bBandAllowed = false;
    m_bHorizontalLock = m_bVerticalLock = false;
    update();
}

void CBezierSplineEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_eModifiers = event->modifiers();
    if (m_pSplineProperty == nullptr || event->button() != Qt::LeftButton)
    {
        return;
    }
    m_cMouse = ToCurve(event->position());
    OnDoubleClick();
}

void CBezierSplineEditor::OnDoubleClick()
{
    if (m_iActive >= 0)
    {
        ToggleHandles();
    }
    else
    {
        const float x = static_cast<float>(m_cMouse.x());
        const float value = GetCurve().Evaluate(x);
        bool inserted = false;
        // The ends at 0 and 1 are left out. With a curve value of 0.5, a click at 0.54 inserts a
        // point at 0.5, on the curve; one at 0.56 fits the view instead.
        if (x > 0.0f && x < 1.0f &&
            std::abs(static_cast<float>(m_cMouse.y()) - value) <= c_fInsertDistance)
        {
            KivBezierControlPoint point;
            point.m_vecPosition = {x, value};
            const Candidate candidate = InsertAt(x, {point});
            if (IsValid(candidate))
            {
                if (m_pBar != nullptr)
                {
                    m_pBar->AddUndoSteps();
                }
                GetCurve().SetControlPoints(candidate);
                RebuildPoints();
                ApplyPoints();
                inserted = true;
            }
        }
        if (!inserted)
        {
            ZoomToFit(false);
        }
    }
    update();
    m_bMoved = false;
}

// Works on a copy and stores nothing, so the caller can test the result with IsValid first. The
// new points go in front of the first one with a larger x, which keeps the order by x: 0.5 put
// into 0, 0.5, 1 lands behind the old 0.5.
CBezierSplineEditor::Candidate
CBezierSplineEditor::InsertAt(float x, std::vector<KivBezierControlPoint> inserted) const
{
    Candidate points = BuildCandidate(false);
    const auto after = std::find_if(points.begin(), points.end(),
                                    [x](const auto& point) { return point.m_vecPosition.x > x; });
    points.insert(after, inserted.begin(), inserted.end());
    return points;
}

void CBezierSplineEditor::wheelEvent(QWheelEvent* event)
{
    if (m_pSplineProperty == nullptr)
    {
        return;
    }
    float delta = static_cast<float>(event->angleDelta().y());
    if (Kiv3dCamera::GetReverseNavigation().m_bZooming)
    {
        delta = -delta;
    }
    // Tested after the reversal, so it is the effective direction that counts. A wheel notch of
    // 120 gives a factor of 1.12, or 0.88 the other way.
    if (delta <= 0.0f && std::max(m_sView.Width(), m_sView.Height()) <= c_fZoomLimit)
    {
        return;
    }
    ZoomAboutCentre(1.0f + 0.001f * delta);
    event->accept();
}

void CBezierSplineEditor::ShowContextMenu(QPoint globalPosition)
{
    QMenu menu(this);
    FillContextMenu(menu);
    m_bMenuSkip = true;
    menu.exec(globalPosition);
    update();
}
