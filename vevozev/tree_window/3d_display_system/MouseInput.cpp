// C3dDisplaySystem: mouse input. The separators, the manipulators, the stroke and the projection's
// navigation get their chance at an event in that order.

#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "tree_window/3d_display_system/SceneBounds.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "scene/Kiv3dCamera.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/3d_camera/Projection.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/ScreenSpaceTranslation.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "tree_window/3d_display_system/ViewportCursors.h"

#include <QCursor>
#include <QWidget>

namespace
{

/// A move longer than this, in pixels, is the pointer jumping.
constexpr float c_fMaxMoveX = 300.0f;

/// The name label at the top left of a viewport.
constexpr int c_iLabelHeight = 14;

// The transform manipulator's handle ids.
constexpr int c_iFirstRotationHandle = 7;
constexpr int c_iLastRotationHandle = 10;
constexpr int c_iLastHandle = 17;

// Returns a copy of the lent cursor, or Qt's own shape when none has been lent, so callers needn't
// test for null.
QCursor SizeAllCursor()
{
    const QCursor* const lent = GetViewportCursors().m_pSizeAll;
    return lent ? *lent : QCursor(Qt::SizeAllCursor);
}

QCursor RotateCursor()
{
    const QCursor* const lent = GetViewportCursors().m_pRotate;
    return lent ? *lent : QCursor(Qt::OpenHandCursor);
}

constexpr char c_cViewKey = 'V';
constexpr char c_cFrameKey = 'F';

// The right button counts only together with the navigation modifier. Without it, a right drag
// takes the hover branch of MouseMove.
bool IsAnyNavigationButtonDown(const KivMouseState& mouse)
{
    const bool left = mouse.IsButtonDown(KivMouseButton::Left);
    const bool middle = mouse.IsButtonDown(KivMouseButton::Middle);
    const bool right = mouse.IsButtonDown(KivMouseButton::Right);
    return left || middle || (right && KivSysApp::Get().IsNavigationModifierDown());
}

} // namespace

// ---- Where the mouse is

SSplit C3dDisplaySystem::GetSplit() const
{
    return ComputeSplit(m_uiWidth, m_uiHeight, m_fSplitX, m_fSplitY, m_iSeparatorHalfWidth);
}

// Only these two layouts have a movable horizontal divide. The others get half the window height,
// so 600 pixels give 300.
float C3dDisplaySystem::GetSplitHeight() const
{
    if (m_eLayout == ELayout::LO_FOUR || m_eLayout == ELayout::LO_TWO_HORIZONTAL)
    {
        return static_cast<float>(GetSplit().m_aiSplit[1]);
    }
    return 0.5f * static_cast<float>(m_uiHeight);
}

// Always yields a usable viewport index: a position outside all viewports is reported and counted
// as the upper right one.
int C3dDisplaySystem::DetermineProjection(const KivMouseState& mouse) const
{
    if (const auto viewport =
            FindViewportAt(m_eLayout, m_iSingleViewport, GetSplit(), mouse.GetX(), mouse.GetY()))
    {
        return *viewport;
    }
    ReportError("Default reached in DetermineProjection( )\n");
    return VIEWPORT_UPPER_RIGHT;
}

// The position is relative to m_iCurrentViewport, not to the viewport under the mouse. Callers
// that switch viewports must set that member first. If no position can be found, the error names
// the layout and a default position is returned.
PixelPosition
C3dDisplaySystem::ConvertMouseToProjectionCoordinates(const KivMouseState& mouse) const
{
    if (const auto position = ToViewportPosition(m_eLayout, m_iCurrentViewport, GetSplit(),
                                                 mouse.GetX(), mouse.GetY()))
    {
        return *position;
    }
    switch (m_eLayout)
    {
    case ELayout::LO_FOUR:
        ReportError("Default reached in ConvertMouseToProjectionCoordinates( ) (LO_FOUR)\n");
        break;
    case ELayout::LO_TWO_HORIZONTAL:
        ReportError(
            "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_HORIZONTAL)\n");
        break;
    case ELayout::LO_TWO_VERTICAL:
        ReportError(
            "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_VERTICAL)\n");
        break;
    default:
        ReportError("Default reached in ConvertMouseToProjectionCoordinates( )\n");
        break;
    }
    return {};
}

// Tells whether the mouse is over a separator and sets the matching cursor. With hoverOnly the
// drag state is left untouched. Otherwise the result is stored, even if it is None, and MouseMove
// uses it to decide whether to move the split.
bool C3dDisplaySystem::SeparatorHover(const KivMouseState& mouse, bool hoverOnly)
{
    const ESeparatorDrag drag = FindSeparatorAt(m_eLayout, GetSplit(), mouse.GetX(), mouse.GetY());
    if (!hoverOnly)
    {
        m_eSeparatorDrag = drag;
    }
    QWidget* widget = m_pOwner ? m_pOwner->GetHostWidget() : nullptr;
    if (widget && drag != ESeparatorDrag::None)
    {
        const std::array<QCursor, 3> cursors = {SizeAllCursor(), QCursor(Qt::SplitVCursor),
                                                QCursor(Qt::SplitHCursor)};
        // The enum value is the index, so the three cursors must stay in the order of the enum's
        // first three values. None has been ruled out above.
        widget->setCursor(cursors[static_cast<size_t>(drag)]);
    }
    return drag != ESeparatorDrag::None;
}

// Handle 0 means that no handle is hit. So 0 and 18 give the arrow, 8 gives the rotation cursor,
// and 3 or 12 give the move cursor.
void C3dDisplaySystem::SetCursorShape(int handle) const
{
    QWidget* widget = m_pOwner ? m_pOwner->GetHostWidget() : nullptr;
    if (!widget)
    {
        return;
    }
    if (handle <= 0 || handle > c_iLastHandle)
    {
        widget->setCursor(Qt::ArrowCursor);
    }
    else if (handle >= c_iFirstRotationHandle && handle <= c_iLastRotationHandle)
    {
        widget->setCursor(RotateCursor());
    }
    else
    {
        widget->setCursor(SizeAllCursor());
    }
}

bool C3dDisplaySystem::HitTestViewportLabel(const KivMouseState* mouse) const
{
    // Without a mouse argument the last stored mouse state is tested.
    const KivMouseState& at = mouse ? *mouse : m_cMouseState;
    const auto& [x0, y0, width, height] = m_aViews[m_iCurrentViewport].m_aiOverlayViewport;
    const int labelWidth = m_apProjections[m_iCurrentViewport]->GetLabelWidth();
    const int x = at.GetX();
    const int y = at.GetY();
    // The viewport's y counts upwards, so the label lies just below y0 + height. With y0 = 300 and
    // height = 300 it covers y from 586 to 600, both ends included.
    return x0 <= x && x <= x0 + labelWidth && y0 + height - c_iLabelHeight <= y && y <= y0 + height;
}

// No key is read here: the answer comes from the model's host, and is false without a tree model.
bool C3dDisplaySystem::IsDrawingKeyHeld() const
{
    return m_pTreeModel && m_pTreeModel->GetHost().IsChoosingStrokeParent();
}

// ---- Layouts

void C3dDisplaySystem::SetLayout(ELayout layout)
{
    const ELayout old = m_eLayout;
    m_ePreviousLayout = old;
    m_eLayout = layout;
    // Choosing the active layout again only resets where a later middle double-click leads: from a
    // single view to four, from any other layout to a single view. The single view also takes over
    // the current viewport.
    if (layout == old)
    {
        if (layout == ELayout::LO_ONE)
        {
            m_ePreviousLayout = ELayout::LO_FOUR;
            m_iSingleViewport = m_iCurrentViewport;
            m_bViewChanged = true;
            return;
        }
        m_ePreviousLayout = ELayout::LO_ONE;
    }
    if (layout == ELayout::LO_ONE)
    {
        m_iSingleViewport = m_iCurrentViewport;
    }
    else
    {
        // The viewport that was current may not exist in the new layout, so the upper right one is
        // made current.
        m_iCurrentViewport = VIEWPORT_UPPER_RIGHT;
    }
    m_bViewChanged = true;
}

// ---- The events

void C3dDisplaySystem::RefreshSnapSettings()
{
    // The steps come from the current viewport's grid, so MousePress calls this only after it has
    // settled which viewport is current. MouseMove then passes the stored settings to the
    // transform manipulator.
    const KivGrid& grid = m_aGrids[m_iCurrentViewport];
    const KivGrid::SSnap translation = grid.GetTranslationSnap();
    const KivGrid::SSnap rotation = grid.GetRotationSnap();
    const KivGrid::SSnap scale = grid.GetScaleSnap();
    *m_pSnap = {.m_bTranslation = translation.m_bEnabled,
                .m_fTranslationStep = translation.m_fStep,
                .m_bRotation = rotation.m_bEnabled,
                .m_fRotationStep = rotation.m_fStep,
                .m_bScale = scale.m_bEnabled,
                .m_fScaleStep = scale.m_fStep};
}

// A separator gets the press first, then a node handle, then a transform handle, and the
// projection last. The first to accept it keeps the rest from seeing it.
void C3dDisplaySystem::MousePress(const KivMouseState& mouse)
{
    m_cMouseState = mouse;
    m_bMouseMoved = false;
    // Ends a drag that may be left over if its release never arrived here.
    m_pTransformManipulator->EndDrag();

    if (!SeparatorHover(mouse, false))
    {
        // A press may come before any move has told where the mouse is.
        m_iCurrentViewport = DetermineProjection(mouse);
        m_iMouseViewport = m_iCurrentViewport;
        // This must follow the assignment of m_iCurrentViewport, because the conversion is
        // relative to that viewport.
        const auto [x, y] = ConvertMouseToProjectionCoordinates(mouse);
        SViewRecord& view = GetCurrentViewRecord();
        CProjection& projection = *m_apProjections[m_iCurrentViewport];
        if (mouse.GetMode() == KivMouseButton::Left)
        {
            // Node handles are hit and followed in window pixels, as they are drawn.
            if (m_pNodeManipulator->BeginDrag(view, mouse.GetX(), mouse.GetY()) ||
                m_pTransformManipulator->BeginDrag(view, mouse))
            {
                // A press that grabs a handle starts a drag and must not also pick what lies
                // beneath it.
                m_bClickPick = false;
            }
            else
            {
                const bool drawing = IsDrawingKeyHeld();
                // Drawing a stroke, or holding the middle button as well, means that the press is
                // no pick. The projection still hears of it.
                if (!drawing && !mouse.IsButtonDown(KivMouseButton::Middle))
                {
                    m_bClickPick = true;
                }
                projection.OnLeftPress(x, y, m_cMouseState, true, drawing);
            }
        }
        else if (mouse.GetMode() == KivMouseButton::Middle)
        {
            projection.OnMiddlePress(x, y, m_cMouseState, true);
        }
    }

    KivSysApp::Get().RequestRedraw();
    RefreshSnapSettings();
    UpdateManipulatorSelection();
}

void C3dDisplaySystem::MouseDoubleClick(const KivMouseState& mouse)
{
    m_cMouseState = mouse;
    m_bMouseMoved = false;
    switch (mouse.GetMode())
    {
    case KivMouseButton::Left:
        // Without a picked point the current viewport is framed. With Alt held, a picked node is
        // handed to the model for a focused compute, and any other picked object is left alone.
        // Otherwise the pivot moves to the picked point.
        if (!m_bHasPickPoint)
        {
            ZoomAll(false);
        }
        else if (KivSysApp::Get().IsAltDown())
        {
            if (auto* node = dynamic_cast<CNode*>(m_pPicked); node && m_pTreeModel)
            {
                KivSysApp::Get().SelectAll(false);
                CNode* const nodes[] = {node};
                m_pTreeModel->FocusCompute(nodes);
            }
        }
        else
        {
            FocusOnPickPoint();
        }
        break;
    case KivMouseButton::Middle:
    {
        const int viewport = DetermineProjection(mouse);
        m_iCurrentViewport = viewport;
        // The middle double-click toggles between a single view and the layout that was in use
        // before it. The viewport under the mouse is the one that fills the window.
        if (m_eLayout == ELayout::LO_ONE)
        {
            SetLayout(m_ePreviousLayout);
        }
        else
        {
            m_ePreviousLayout = m_eLayout;
            m_eLayout = ELayout::LO_ONE;
            m_iSingleViewport = viewport;
            m_bViewChanged = true;
        }
        break;
    }
    default:
        return;
    }
    KivSysApp::Get().RequestRedraw();
}

// The release goes to whoever owned the drag: the node manipulator, the transform manipulator or
// the projection. A pick that is still pending afterwards is left to a draw pass.
void C3dDisplaySystem::MouseRelease(const KivMouseState& mouse)
{
    m_cMouseState = mouse;
    m_bMouseMoved = false;
    // Released sorts after Vertical in the enum, so the next MouseMove no longer moves the split.
    m_eSeparatorDrag = ESeparatorDrag::Released;

    const auto [x, y] = ConvertMouseToProjectionCoordinates(mouse);
    CProjection& projection = *m_apProjections[m_iCurrentViewport];
    const bool nodeHandleDragged = m_pNodeManipulator->EndDrag();
    if (!nodeHandleDragged)
    {
        if (m_pTransformManipulator->GetActiveHandle() != 0)
        {
            m_bViewChanged = true;
            m_pTransformManipulator->EndDrag();
            UpdateManipulatorSelection();
        }
        else if (mouse.GetMode() == KivMouseButton::Left)
        {
            projection.OnLeftRelease(x, y, m_cMouseState, true);
            const KivSysApp& app = KivSysApp::Get();
            // Tested before m_bStroking is cleared below, since the end of a stroke must still be
            // recognised here.
            if (m_bStroking || m_pStrokeNode || m_pScreenTranslation->HasMoved() ||
                app.IsKeyDown(c_cViewKey) || app.IsKeyDown(c_cFrameKey))
            {
                // Such a release is no click.
                projection.SetPickPending(false);
            }
            if (!IsDrawingKeyHeld())
            {
                m_bStroking = false;
            }
            KivBox box;
            bool fromUpperLeft = false;
            // Asked only after OnLeftRelease, so the projection has already seen the end of the
            // drag when it is asked for the box.
            if (projection.GetDragBox(box, fromUpperLeft))
            {
                SelectInBox(box);
                UpdateManipulatorSelection();
            }
        }
        else if (mouse.GetMode() == KivMouseButton::Middle)
        {
            projection.OnMiddleRelease(x, y, m_cMouseState, true);
        }
    }

    if (projection.IsPickPending())
    {
        KivSysApp::Get().RequestDrawPass();
    }
    if (nodeHandleDragged)
    {
        m_pNodeManipulator->Clear();
        UpdateManipulatorSelection();
        KivSysApp::Get().RequestRedraw();
    }
    KivSysApp::Get().RequestRedraw();
    // Must stay behind the HasMoved() test above, which needs to know whether this translation
    // moved anything.
    m_pScreenTranslation->End();
}

// Passes the move to the first taker: the separator, the screen translation, a node handle, a
// transform handle, the stroke, then navigation. With no navigation button down it updates the
// hover state instead.
bool C3dDisplaySystem::MouseMove(const KivMouseState& mouse, float dx, float dy, bool& cursorMoved,
                                 float speed)
{
    const bool drawing = IsDrawingKeyHeld();
    if (!mouse.IsButtonDown(KivMouseButton::Left) && !drawing)
    {
        m_bStroking = false;
    }
    m_bHover = false;
    // The jump is dropped before the mouse state is stored, so nothing is dragged by it. A move of
    // 300 pixels still counts and one of 301 doesn't.
    if (std::abs(dx) > c_fMaxMoveX)
    {
        cursorMoved = true;
        return false;
    }

    m_cMouseState = mouse;
    const bool left = mouse.IsButtonDown(KivMouseButton::Left);
    const bool middle = mouse.IsButtonDown(KivMouseButton::Middle);
    const bool right = mouse.IsButtonDown(KivMouseButton::Right);
    if (IsAnyNavigationButtonDown(mouse))
    {
        m_bMouseMoved = true;
    }
    // While a navigation button is held the current viewport doesn't follow the mouse, so a drag
    // that leaves its viewport goes on in the one where it began. The viewport found on the next
    // line is the one under the mouse.
    const auto [x, y] = ConvertMouseToProjectionCoordinates(mouse);
    const int viewport = DetermineProjection(mouse);
    SViewRecord& view = GetCurrentViewRecord();
    CProjection& projection = *m_apProjections[m_iCurrentViewport];

    bool redraw = false;
    // This relies on the enum's order: the three separator values come up to Vertical, and None
    // and Released come after it.
    if (left && m_eSeparatorDrag <= ESeparatorDrag::Vertical)
    {
        DragSplit(m_eSeparatorDrag, dx, dy, m_uiWidth, m_uiHeight, m_fSplitX, m_fSplitY);
    }
    else if (left && !middle && m_pScreenTranslation->IsActive())
    {
        projection.SetMousePosition(x, y);
        m_pScreenTranslation->Drag(view, {mouse.GetX(), mouse.GetY()});
    }
    else if (IsAnyNavigationButtonDown(mouse))
    {
        // The empty body is intended. Drag has done its work when it returns true, and the
        // branches below must then be skipped.
        if (m_pNodeManipulator->Drag(view, mouse.GetX(), mouse.GetY(), dx, dy))
        {
        }
        else if (m_pTransformManipulator->GetActiveHandle() != 0)
        {
            m_pTransformManipulator->Drag(view, mouse, {dx, dy}, *m_pSnap);
            SetCursorShape(m_pTransformManipulator->GetActiveHandle());
            KivSysApp::Get().RefreshPropertyBar(false, false);
        }
        else
        {
            m_pTransformManipulator->RebuildHandles(view);
            if (EnsureProjectionNavigable())
            {
                // EnsureProjectionNavigable may have replaced the projection, which destroys the
                // object that the reference above names. It has to be looked up again.
                CProjection& navigated = *m_apProjections[m_iCurrentViewport];
                if (m_bStroking)
                {
                    // During a stroke the move adds a point instead of turning the view. If a
                    // stroke parent is being chosen but no stroke has begun, the move does
                    // neither.
                    AddStrokePoint(x, y);
                }
                else if (!drawing)
                {
                    navigated.SetMouseMoveScale(speed);
                    navigated.OnMouseMove(x, y, static_cast<int>(dx), static_cast<int>(dy),
                                          m_cMouseState, true, cursorMoved);
                    if (m_bHoverEnabled)
                    {
                        navigated.SetMousePosition(x, y);
                        redraw = true;
                        m_bHover = true;
                    }
                }
            }
        }
    }
    else
    {
        redraw = m_pNodeManipulator->UpdateHover(mouse.GetX(), mouse.GetY(), view);
        // The handles depend on the view they are shown in, so they are rebuilt when the mouse
        // enters another viewport or the view has changed since the last move. This comes before
        // the hover test that uses them.
        if (viewport != m_iMouseViewport || m_bViewChanged)
        {
            m_pTransformManipulator->RebuildHandles(m_aViews[viewport]);
        }
        if (viewport != m_iCurrentViewport)
        {
            m_iCurrentViewport = viewport;
            UpdateManipulatorSelection();
            redraw = true;
        }
        // A node handle under the mouse takes precedence, and the transform handles aren't tested
        // then.
        if (m_pNodeManipulator->HasHoverHandle())
        {
            if (QWidget* widget = m_pOwner ? m_pOwner->GetHostWidget() : nullptr)
            {
                widget->setCursor(SizeAllCursor());
            }
        }
        else if (m_pTransformManipulator->m_uiModeFlags > 0)
        {
            // Read before UpdateHover replaces it, so that a redraw is asked for only when the
            // handle under the mouse changes.
            const int previous = m_pTransformManipulator->GetHoverHandle();
            const int handle =
                m_pTransformManipulator->UpdateHover(mouse.GetX(), mouse.GetY(), false);
            redraw = redraw || handle != previous;
            SetCursorShape(handle);
        }
        if (m_bHoverEnabled)
        {
            // The position in the viewport that has just become current.
            const auto [hoverX, hoverY] = ConvertMouseToProjectionCoordinates(mouse);
            m_apProjections[m_iCurrentViewport]->SetMousePosition(hoverX, hoverY);
            redraw = true;
            m_bHover = true;
        }
    }

    // Runs after the handle tests so that a separator's cursor replaces the one they set. As it
    // only hovers, no drag begins.
    if (m_eSeparatorDrag > ESeparatorDrag::Vertical && !left && !middle)
    {
        SeparatorHover(mouse, true);
    }
    m_iMouseViewport = viewport;
    // The change has been taken into account by now. SetLayout, MouseWheel and the zooms set the
    // flag again for the next move.
    m_bViewChanged = false;
    if (m_pNodeManipulator->IsDragging() && m_pTreeModel)
    {
        m_pTreeModel->RequestCompute();
        KivSysApp::Get().RequestRedraw();
    }
    // Any held button counts here, even a right button without the modifier, which navigates
    // nothing.
    return left || middle || right || m_bHover || redraw;
}

void C3dDisplaySystem::MouseWheel(const KivMouseState& mouse, int16_t delta)
{
    m_cMouseState = mouse;
    // The order matters: while a stroke parent is being chosen the second test isn't reached, so
    // the wheel can't replace a frozen scene camera's view.
    if (IsDrawingKeyHeld() || !EnsureProjectionNavigable())
    {
        return;
    }
    const auto [x, y] = ConvertMouseToProjectionCoordinates(mouse);
    m_apProjections[m_iCurrentViewport]->OnWheel(x, y, delta, m_cMouseState, true);
    m_bViewChanged = true;
    KivSysApp::Get().RequestRedraw();
}

// Tells whether the current view may be navigated. Views that don't look through a scene camera
// may, and so may a scene camera that is neither frozen nor locked. A locked one refuses. A frozen
// one stays as it is, and the viewport gets a perspective view instead, so callers must fetch the
// projection again afterwards.
bool C3dDisplaySystem::EnsureProjectionNavigable()
{
    CProjection& projection = *m_apProjections[m_iCurrentViewport];
    Kiv3dCamera* camera = projection.GetCamera();
    if (projection.GetProjectionType() != EProjectionType::SceneCamera || !camera)
    {
        return true;
    }
    switch (camera->GetFreezeMode())
    {
    case Kiv3dCamera::EFreezeMode::Frozen:
    {
        // Navigation goes on in a new perspective view, from where the scene camera looked.
        const KivMatrix4 placement = camera->GetMatrix();
        SetViewportProjection(m_iCurrentViewport, EProjectionType::Perspective);
        CProjection& perspective = *m_apProjections[m_iCurrentViewport];
        // Framing moves the new view's camera, so it has to come before the scene camera's matrix
        // is set below, or the placement would be lost.
        perspective.FrameExtents(c_vecUnitX, c_vecUnitZ, 1.0f);
        if (Kiv3dCamera* own = perspective.GetCamera())
        {
            own->SetMatrix(placement);
            own->CopyNavigationFrom(*camera);

            // The copied navigation turns about a pivot of its own; put it ahead of the view, as
            // far as the middle of the scene, so that the first step starts from the placement.
            const KivVec3 position = placement.GetTranslation();
            // The camera looks along its negative z axis, which is row 2 of the matrix with its
            // sign turned.
            const KivVec3 ahead = -placement.GetRow(2).Normalized();
            // The distance to the scene's centre is measured along the view direction. From (0, 0,
            // 10) looking down -z at a scene around the origin it is 10, and the pivot lands on
            // the origin. A centre behind the camera gives a negative value, and the minimum of 1
            // keeps the pivot in front.
            const float reach =
                std::max(Dot(m_boxSceneExtents.GetCenter() - position, ahead), 1.0f);
            perspective.SetPivot(position + ahead * reach);
        }
        return true;
    }
    case Kiv3dCamera::EFreezeMode::Locked:
        return false;
    default:
        return true;
    }
}

// ---- Box selection

void C3dDisplaySystem::SelectInBox(const KivBox& box)
{
    // With Ctrl held the objects in the box are added to the selection; otherwise they replace it.
    if (!KivSysApp::Get().IsControlDown())
    {
        KivSysApp::Get().SelectAll(false);
    }
    for (KivDisplayObject* object : m_vObjects)
    {
        // Top-level objects have no parent, so the walk starts from a default matrix.
        SelectInBox(object, {}, box);
    }
    // Announced once after the whole walk, not for each object.
    KivSysApp::Get().SelectionChanged();
}

void C3dDisplaySystem::SelectInBox(KivDisplayObject* object, const KivMatrix4& parent,
                                   const KivBox& box)
{
    assert(object && "pNode");
    // The object's own matrix comes first and the parent's second, the order for row vectors.
    // Swapping them would misplace every child of a rotated or scaled parent.
    const KivMatrix4 world = object->GetMatrix() * parent;
    // A hidden object isn't selected itself, but its children are still visited below.
    if (!object->IsHidden())
    {
        KivBox bounds = object->GetBoundingBox();
        if (HasBounds(bounds))
        {
            bounds.Transform(world);
            // The object must lie wholly inside, and touching a side isn't enough. In a box with x
            // from 0 to 10, bounds from 1 to 5 pass and bounds from 0 to 5 don't.
            const bool inside =
                bounds.m_vecMin.x > box.m_vecMin.x && bounds.m_vecMin.y > box.m_vecMin.y &&
                bounds.m_vecMin.z > box.m_vecMin.z && bounds.m_vecMax.x < box.m_vecMax.x &&
                bounds.m_vecMax.y < box.m_vecMax.y && bounds.m_vecMax.z < box.m_vecMax.z;
            if (inside)
            {
                object->SetSelected(true);
            }
        }
    }
    for (KivDisplayObject* child : object->GetChildren())
    {
        // Children get this object's world matrix as their parent, so each level adds only its own
        // matrix. They are tested even if this object was outside the box.
        SelectInBox(child, world, box);
    }
}
