// The mouse, the keys and asset drops: selection, moving and re-parenting generators, collapsing.

#include "generation_editor/GenerationEditor.h"

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/AssetDrops.h"
#include "model/HandDrawing.h"
#include "model/ModelHost.h"
#include "model/Selection.h"
#include "model/TreeModel.h"
#include "model/Visibility.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "scene/Kiv3dCamera.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <deque>

namespace
{

// SetCursorShape is a member declared outside this namespace, so it cannot name this type and gets
// the plain number instead. The enum is unscoped for that conversion, and the values must stay in
// step with what that method expects.
enum ECursor
{
    Arrow = 0,
    Point = 1,
    Grab = 2,
    Forbidden = 3,
};

// The inverse of the row formula y = c_fSpacing * level, shifted down by 2. Level n therefore
// starts 2 units below its row line, the same lower edge that BuildDropZones gives its bands.
// Truncation goes toward zero, so a point slightly below -2 still yields level 0 and not -1.
int LevelAtHeight(float height)
{
    return static_cast<int>(std::trunc((height + 2.0f) / CGenerationEditor::c_fSpacing));
}

bool HeldModifier()
{
    return KivSysApp::Get().IsControlDown() || KivSysApp::Get().IsShiftDown();
}

} // namespace

KivVector2 CGenerationEditor::MouseLayoutPoint() const
{
    return ToLayout(m_cGrid.GetMousePosition());
}

// Each axis is compared on its own and the comparison is strict, so a movement of exactly
// c_iDragThreshold on both axes still counts as a click.
bool CGenerationEditor::HasMovedSincePress(const KivMouseState& mouse) const
{
    return std::abs(mouse.GetX() - m_cPressState.GetX()) > c_iDragThreshold ||
           std::abs(mouse.GetY() - m_cPressState.GetY()) > c_iDragThreshold;
}

bool CGenerationEditor::IsOnRowIcon(const KivVector2& point, const KivVector2& icon) const
{
    return point.Distance(icon) < c_fRowIconRadius;
}

// ---- Pressing

void CGenerationEditor::MousePress(const KivMouseState& mouse)
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    // Runs before anything else uses the stored generator pointers, because the tree may have
    // changed since the last mouse event. MouseMove and MouseRelease begin the same way.
    ForgetVanishedGenerators();
    m_cPressState = mouse;
    m_cMouseState = mouse;
    const bool middleHeld = mouse.GetButton(KivMouseButton::Middle);
    switch (mouse.GetMode())
    {
    case KivMouseButton::Left:
    {
        m_cGrid.SetMousePosition(mouse.GetX(), mouse.GetY());
        const KivVector2 point = MouseLayoutPoint();
        // The row icons are tested before the generators, so a press on one opens its menu and
        // neither arms a move nor starts a drag in the grid.
        if (IsOnRowIcon(point, m_vecForcesIcon))
        {
            ShowForceMenu();
        }
        else if (IsOnRowIcon(point, m_vecMeshForcesIcon))
        {
            ShowMeshForceMenu();
        }
        else if (!middleHeld)
        {
            ArmMove(point);
            // ArmMove decides who owns the drag. If it gripped a generator, the grid drag is not
            // started, and MouseMove later turns the armed state into a move. Otherwise the grid
            // draws a selection band, or zooms while Alt is down.
            if (!m_bMoveDrag)
            {
                m_cGrid.BeginDrag(mouse.GetX(), mouse.GetY(),
                                  KivSysApp::Get().IsAltDown() ? KivGrid::EDragMode::Zoom
                                                               : KivGrid::EDragMode::Select);
            }
        }
        break;
    }
    case KivMouseButton::Middle:
        m_cGrid.SetMousePosition(mouse.GetX(), mouse.GetY());
        m_cGrid.SetDragMode(KivGrid::EDragMode::None);
        break;
    case KivMouseButton::Right:
    {
        if (KivSysApp::Get().IsNavigationModifierDown())
        {
            break;
        }
        m_cGrid.SetMousePosition(mouse.GetX(), mouse.GetY());
        const KivVector2 point = MouseLayoutPoint();
        if (IsOnRowIcon(point, m_vecForcesIcon))
        {
            ShowForceMenu();
        }
        else if (IsOnRowIcon(point, m_vecMeshForcesIcon))
        {
            ShowMeshForceMenu();
        }
        else
        {
            // The selection is settled and a redraw requested before the menu opens, so the menu
            // is shown for the generator or link that was just clicked.
            ClickSelect(true);
            KivSysApp::Get().RequestRedrawAll(false);
            ShowContextMenu();
        }
        break;
    }
    case KivMouseButton::None:
        break;
    }
    m_vecPressPosition = m_cGrid.GetMousePosition();
}

// Only remembers which generator was gripped. Nothing is marked as dragged until MouseMove sees
// the threshold passed and calls BeginMove, so a plain click leaves the layout alone. Roots and
// generators hidden by a collapse cannot be gripped. The loop does not stop at a hit, so where
// grips overlap the last one in list order wins.
void CGenerationEditor::ArmMove(const KivVector2& point)
{
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (generator->m_bHiddenByCollapse || generator->IsRoot())
        {
            continue;
        }
        if (PositionOf(generator).Distance(point) < c_fMoveGrip)
        {
            m_bMoveDrag = true;
            m_pMoveGenerator = generator;
        }
    }
}

// ---- Moving

bool CGenerationEditor::MouseMove(const KivMouseState& mouse, float dx, float dy, bool& /*reseat*/)
{
    if (m_pTreeModel == nullptr)
    {
        return false;
    }
    ForgetVanishedGenerators();
    m_cMouseState = mouse;
    // A jump this wide returns before the grid position, the hover and the drag level are updated,
    // so all three keep their earlier values until the next accepted move.
    if (std::abs(dx) > 300.0f)
    {
        return false;
    }
    m_cGrid.SetMousePosition(mouse.GetX(), mouse.GetY());
    // Kept because UpdateHover overwrites m_pHoverGenerator, while the selection code further down
    // needs the generator that was under the mouse before this event.
    CGenerator* const previousHover = m_pHoverGenerator;
    const bool hoverChanged = UpdateHover();
    bool changed = false;

    // The buttons as the event carries them, which is what the user holds.
    const bool left = mouse.GetButton(KivMouseButton::Left);
    const bool middle = mouse.GetButton(KivMouseButton::Middle);
    const bool right = mouse.GetButton(KivMouseButton::Right);
    const KivSysApp& app = KivSysApp::Get();
    if (right && !left && !middle && !app.IsNavigationModifierDown())
    {
        m_cGrid.UpdateDrag(mouse.GetX(), mouse.GetY());
        changed = true;
    }
    else if (left && !middle && !right)
    {
        // A left drag is in one of three states: armed but still under the threshold, moving
        // generators, or dragging in the grid. An armed press stays in the first state until
        // m_mapDragged is filled, so small jitters neither move a generator nor start a band.
        if (m_bMoveDrag && m_mapDragged.empty())
        {
            if (HasMovedSincePress(mouse))
            {
                BeginMove(MouseLayoutPoint());
            }
        }
        else if (!m_mapDragged.empty())
        {
            changed = true;
        }
        else
        {
            m_cGrid.UpdateDrag(mouse.GetX(), mouse.GetY());
            changed = true;
            std::vector<CGenerator*> selected = SelectedGenerators();
            // With two or more selected and no modifier held, the selection shrinks to the
            // generator the mouse was over. With Ctrl or Shift the selection is kept and only the
            // hover is dropped.
            if (previousHover != nullptr && selected.size() >= 2)
            {
                if (HeldModifier())
                {
                    m_pHoverGenerator = nullptr;
                }
                else
                {
                    m_pTreeModel->SetAllSelected(false, true);
                    previousHover->SetSelected(true);
                }
            }
        }
    }
    else if (left || middle || right)
    {
        const SReverseNavigation reverse = Kiv3dCamera::GetReverseNavigation();
        if (app.IsPanGesture(true))
        {
            const int sign = reverse.m_bPanning ? -1 : 1;
            m_cGrid.Pan(sign * static_cast<int>(dx), sign * static_cast<int>(dy));
            changed = true;
        }
        else if (app.IsZoomGesture(true))
        {
            const int sign = reverse.m_bZooming ? -1 : 1;
            // The control scheme flips the vertical part only, and the reverse setting then flips
            // both. With dx 4 and dy 5, scheme and reverse both on, vertical is -5 and the call
            // becomes Zoom(-4, 5).
            const int vertical =
                app.IsMaxControlScheme() ? -static_cast<int>(dy) : static_cast<int>(dy);
            m_cGrid.Zoom(sign * static_cast<int>(dx), sign * vertical);
            changed = true;
        }
    }
    // Called on a line of its own because it has a side effect: it rebuilds the drop zones. Inside
    // the || chain below it would be skipped whenever changed is already true, which is the case
    // throughout a move.
    const bool levelChanged = UpdateDragLevel();
    return changed || hoverChanged || levelChanged;
}

// Finds the generator under the mouse and picks the cursor to match. The result matters beyond
// drawing: EndMove takes m_pHoverGenerator as the new parent, and MouseDoubleClick collapses it.
// The return value tells the caller whether the hover, the hand cursor or the row icon state
// changed.
bool CGenerationEditor::UpdateHover()
{
    const KivVector2 point = MouseLayoutPoint();
    const bool wasHand = m_bHandCursor;
    const bool wasOverRow = m_bOverRowIcon;
    CGenerator* const previous = m_pHoverGenerator;
    m_bHandCursor = false;

    CGenerator* candidate = nullptr;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (!generator->m_bHiddenByCollapse && PositionOf(generator).Distance(point) < c_fBox)
        {
            candidate = generator;
        }
    }
    // BeginMove marks the whole moved branch as dragged, so this keeps a generator from being
    // offered itself or one of its own descendants as parent. EndMove relies on it, as it does not
    // check for such a cycle itself.
    if (candidate != nullptr && candidate->m_bDragged)
    {
        candidate = nullptr;
    }
    const bool moving = !m_mapDragged.empty();
    if (candidate != nullptr && (!moving || candidate->GetTemplate()->CanParentGenerators()))
    {
        SetCursorShape(Point);
        m_bHandCursor = true;
    }
    m_pHoverGenerator = candidate;

    if (!moving)
    {
        if (candidate == nullptr)
        {
            SetCursorShape(Arrow);
        }
    }
    else if (m_bMoveStarted && candidate != nullptr)
    {
        CTreeModel::Generators parents;
        m_pTreeModel->GetLinkSources(m_pMoveGenerator, parents);
        // Refuses a generator that cannot be a parent, and the present parent, since linking to it
        // again would change nothing. EndMove repeats both conditions before it creates a link, so
        // the cursor and the outcome agree only as long as the two tests match.
        if (!candidate->GetTemplate()->CanParentGenerators() ||
            (!parents.empty() && parents.front() == candidate))
        {
            SetCursorShape(Forbidden);
            m_bHandCursor = false;
        }
        else
        {
            SetCursorShape(Grab);
            m_bHandCursor = true;
        }
    }
    else
    {
        // Over empty space the drop zones decide. BuildDropZones leaves the list empty when the
        // level under the mouse is not allowed, and that shows as the forbidden cursor.
        SetCursorShape(m_vDropZones.empty() ? Forbidden : Grab);
    }
    m_bOverRowIcon = IsOnRowIcon(point, m_vecForcesIcon) ||
                     IsOnRowIcon(point, m_vecMeshForcesIcon) ||
                     IsOnRowIcon(point, m_vecCollisionIcon);
    return previous != m_pHoverGenerator || wasHand != m_bHandCursor ||
           wasOverRow != m_bOverRowIcon;
}

// The drop zones cover only the level under the mouse, so they are rebuilt when that level changes
// and not on each mouse move. The level is tracked without a drag too, and a change is reported
// either way.
bool CGenerationEditor::UpdateDragLevel()
{
    const int level = LevelAtHeight(MouseLayoutPoint().y);
    if (level == m_nDragLevel)
    {
        return false;
    }
    m_nDragLevel = level;
    if (!m_mapDragged.empty())
    {
        BuildDropZones();
    }
    return true;
}

// Turns the armed generator into a real move. It collects the generator and everything linked
// below it in m_mapDragged, each with its offset from the mouse, so that the branch keeps its
// shape wherever it is dropped.
void CGenerationEditor::BeginMove(const KivVector2& point)
{
    m_nMoveStartLevel = INT_MAX;
    // The level under the mouse may be stale: a move that jumps too far is ignored.
    m_nDragLevel = LevelAtHeight(point.y);
    const int level = std::max(1, m_nDragLevel);
    // The reference takes x from the mouse but y from the row line of its level. With the mouse at
    // x 10 on level 2, a generator at x 12 on that row gets the offset (2, 0), and its child one
    // row up has c_fSpacing as y offset. Level 0 is lifted to 1.
    const KivVector2 reference{point.x, c_fSpacing * static_cast<float>(level)};
    CGenerator* moved = m_pMoveGenerator;
    if (moved != nullptr && moved->GetLevel() == 0)
    {
        moved = nullptr;
    }
    // ClearDrag also resets m_pMoveGenerator, which is why the generator was copied to a local
    // first and is stored again below.
    ClearDrag();
    if (moved == nullptr)
    {
        return;
    }
    m_pMoveGenerator = moved;
    m_bMoveStarted = true;
    m_nMoveStartLevel = moved->GetLevel();

    std::deque<CGenerator*> queue{moved};
    CTreeModel::Generators children;
    while (!queue.empty())
    {
        CGenerator* generator = queue.front();
        queue.pop_front();
        // A generator can be queued twice when two dragged ones link to it. Skipping the known
        // ones also ends the walk if the links form a cycle.
        if (m_mapDragged.contains(generator))
        {
            continue;
        }
        generator->m_bDragged = true;
        m_mapDragged[generator] = PositionOf(generator) - reference;
        children.clear();
        m_pTreeModel->GetLinkTargets(generator, children);
        queue.insert(queue.end(), children.begin(), children.end());
    }
    // Has to come last: the zones are cut around the generators that are not marked as dragged,
    // and the marks are only complete here.
    BuildDropZones();
}

// Lists the places on the current level where the moved generator may be inserted. Each index is
// the number of staying generators to its left: with three of them the zones are 0 before the
// first, 1 and 2 between, and 3 after the last. EndMove uses the index as the insert position.
void CGenerationEditor::BuildDropZones()
{
    m_vDropZones.clear();
    if (m_pMoveGenerator == nullptr || m_mapDragged.empty())
    {
        return;
    }
    CTreeModel::Generators parents;
    m_pTreeModel->GetLinkSources(m_pMoveGenerator, parents);
    // A generator has to stay above its parent's level, and without a parent it may go down to
    // level 1, as level 0 is kept for the start node. Below that limit no zones are made.
    const int lowest = parents.empty() ? 1 : parents.front()->GetLevel() + 1;
    if (m_nDragLevel < lowest)
    {
        return;
    }
    std::vector<float> others;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (generator->GetLevel() == m_nDragLevel && !generator->m_bDragged)
        {
            others.push_back(PositionOf(generator).x);
        }
    }
    const float reach = 2.0f * m_cGrid.GetView().GetWidth() * c_fBox;
    const float middle = c_fSpacing * static_cast<float>(m_nDragLevel);
    const auto zone = [&](float x0, float x1, SDropZone::EKind kind, int index) {
        m_vDropZones.push_back({{x0, middle - 2.0f, x1, middle + 2.0f}, kind, index});
    };
    if (others.empty())
    {
        zone(-reach, reach, SDropZone::EKind::Between, 0);
        return;
    }
    // The zones assume that list order is also order from left to right, which is how Rebuild
    // spreads a row. They stop c_fBox short of each generator, the radius UpdateHover uses, so
    // that dropping on a box means a new parent and dropping beside it means a new place.
    zone(others.front() - reach, others.front() - c_fBox, SDropZone::EKind::Before, 0);
    for (size_t index = 0; index + 1 < others.size(); ++index)
    {
        zone(others[index] + c_fBox, others[index + 1] - c_fBox, SDropZone::EKind::Between,
             static_cast<int>(index) + 1);
    }
    zone(others.back() + c_fBox, others.back() + reach, SDropZone::EKind::After,
         static_cast<int>(others.size()));
}

// ---- Releasing

void CGenerationEditor::MouseRelease(const KivMouseState& mouse)
{
    SetCursorShape(Arrow);
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    ForgetVanishedGenerators();
    if (mouse.GetMode() == KivMouseButton::Left)
    {
        bool picked = false;
        // A filled m_mapDragged means a move is under way, and it excludes the click. Without one,
        // a release within the threshold is a click, unless Alt was held for zooming.
        if (!m_mapDragged.empty())
        {
            m_cGrid.SetMousePosition(mouse.GetX(), mouse.GetY());
            EndMove(MouseLayoutPoint());
        }
        else if (!HasMovedSincePress(mouse) && !KivSysApp::Get().IsAltDown())
        {
            picked = ClickSelect(true);
        }
        if (m_cGrid.GetDragMode() == KivGrid::EDragMode::Zoom)
        {
            m_cGrid.UpdateDrag(mouse.GetX(), mouse.GetY());
            m_cGrid.EndDrag();
        }
        else
        {
            if (!picked && m_cGrid.GetDragMode() == KivGrid::EDragMode::Select &&
                HasMovedSincePress(mouse))
            {
                m_cGrid.SetMousePosition(mouse.GetX(), mouse.GetY());
                BoxSelect(mouse);
            }
            m_cGrid.SetDragMode(KivGrid::EDragMode::None);
        }
    }
    else if (mouse.GetMode() == KivMouseButton::Middle)
    {
        m_cGrid.SetDragMode(KivGrid::EDragMode::None);
    }
    // Needed even when EndMove has already cleared the drag: a press that armed a move and was
    // released without moving would otherwise leave m_bMoveDrag set for the next drag.
    ClearDrag();
}

// Ends a move in one of three ways. A drop in a zone changes level and order, a drop on a suitable
// generator links the branch below it, and anything else sends the branch back. Zones are tested
// first.
void CGenerationEditor::EndMove(const KivVector2& point)
{
    const auto zone = std::ranges::find_if(m_vDropZones, [&](const SDropZone& candidate)
                                           { return candidate.Contains(point); });
    CGenerator* const moved = m_pMoveGenerator;
    KivSysApp& app = KivSysApp::Get();
    if (zone != m_vDropZones.end() && moved != nullptr)
    {
        // A move within the levels takes no undo step, though the levels and order are saved.
        m_pTreeModel->GetHost().MarkModified();
        // The same shift goes to the whole branch, so the distances between its levels stay. Moved
        // from level 2 to 4, the shift is 2 and a child on level 3 ends on 5.
        const int shift = m_nDragLevel - m_nMoveStartLevel;
        for (const auto& [generator, offset] : m_mapDragged)
        {
            generator->SetLevel(generator->GetLevel() + shift);
            generator->SetEditorPosition(point + offset, true);
        }
        CTreeModel::Generators order;
        CTreeModel::Generators others;
        size_t insertAt = 0;
        // Splits the list in two: others holds the generators that already stand on the target
        // level, order holds the rest. insertAt remembers where the last generator taken out would
        // have stood in order, and the finished row goes back in there. The levels were shifted
        // above, so moved itself already counts as on the level.
        for (CGenerator* generator : m_pTreeModel->GetGenerators())
        {
            const bool onLevel = generator->GetLevel() == m_nDragLevel;
            if (onLevel && generator != moved)
            {
                others.push_back(generator);
            }
            if (onLevel || generator == moved)
            {
                insertAt = order.size();
                continue;
            }
            order.push_back(generator);
        }
        if (others.empty())
        {
            order.push_back(moved);
        }
        else
        {
            // With A, B and C on the level and zone index 1, the row becomes A, moved, B, C. The
            // clamp covers a zone index beyond the row as it is counted now, since the zones were
            // built earlier.
            const size_t before =
                std::min<size_t>(static_cast<size_t>(zone->m_iIndex), others.size());
            others.insert(others.begin() + static_cast<std::ptrdiff_t>(before), moved);
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(insertAt), others.begin(),
                         others.end());
        }
        m_pTreeModel->ReorderGenerators(order);
        // Sorts the row above by its parents' new order. The call is needed even if that row is
        // empty, because it ends in Rebuild, which sets the new positions.
        ReorderLevelByParents(m_nDragLevel + 1);
        SetCursorShape(Arrow);
        ClearDrag();
        StartAnimation();
        app.RequestRedrawAll(false);
        return;
    }

    CGenerator* const parent = m_pHoverGenerator;
    CTreeModel::Generators parents;
    if (moved != nullptr)
    {
        m_pTreeModel->GetLinkSources(moved, parents);
    }
    const bool reparent = moved != nullptr && m_bMoveStarted && parent != nullptr &&
                          parent->GetTemplate()->CanParentGenerators() &&
                          (parents.empty() || parents.front() != parent);
    bool linked = false;
    if (reparent)
    {
        // Asks first when node edits would be lost; declined, nothing has changed.
        CLink* link = CreateLink(m_pTreeModel, parent, moved);
        if (link != nullptr)
        {
            // Only the link is recorded: undo takes it back and leaves the levels as they are now.
            app.AddUndoStep(link, "link creation", true);
            // A collapsed parent is opened while the branch is attached and closed again once the
            // levels and m_bHasDescendants are set, so it ends in the state it started in.
            const bool collapsed = parent->m_bCollapsed;
            if (collapsed)
            {
                parent->ToggleCollapsed(1.0f);
            }
            // Places the moved generator one level above its new parent and takes the branch
            // along. With the parent on level 3 and a move begun on level 1 the shift is 3, so
            // moved lands on 4 and its child goes from 2 to 5.
            const int shift = parent->GetLevel() + 1 - m_nMoveStartLevel;
            for (const auto& [generator, offset] : m_mapDragged)
            {
                generator->SetLevel(generator->GetLevel() + shift);
                generator->SetEditorPosition(point + offset, true);
            }
            parent->MarkNodesDirty();
            parent->m_bHasDescendants = true;
            if (collapsed)
            {
                parent->ToggleCollapsed(1.0f);
            }
            m_pTreeModel->InvalidateGenerators(parent);
            // Recounts the links for the whole tree, because a former parent may have lost its
            // last child and must then lose its flag too.
            UpdateDescendantFlags();
            ReorderLevelByParents(m_nMoveStartLevel + 1);
            linked = true;
        }
    }
    if (!linked)
    {
        FlyBack(point);
    }
    StartAnimation();
    // Only now may the drag be cleared: the shift loop and FlyBack both read the offsets from
    // m_mapDragged.
    ClearDrag();
    app.RequestRedrawAll(true);
}

// Gives the dragged generators two positions in turn, first the drop point and then their home, so
// that the animation started by EndMove has a way to travel. Home is read before either call
// touches the position.
void CGenerationEditor::FlyBack(const KivVector2& point)
{
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        generator->SetEditorPosition(PositionOf(generator), false);
    }
    for (const auto& [generator, offset] : m_mapDragged)
    {
        const KivVector2 home = PositionOf(generator);
        generator->SetEditorPosition(point + offset, true);
        generator->SetEditorPosition(home, false);
    }
}

// ---- Selecting

bool CGenerationEditor::ClickSelect(bool clearFirst)
{
    if (m_pTreeModel == nullptr)
    {
        return false;
    }
    KivSysApp& app = KivSysApp::Get();
    if (clearFirst && !HeldModifier())
    {
        app.SelectAll(false);
    }
    const KivVector2 point = MouseLayoutPoint();
    if (CGenerator* generator = PickGenerator(point))
    {
        if (app.IsKeyDown(' '))
        {
            SetDrawTarget(*m_pTreeModel, generator);
        }
        app.SelectionChanged();
        return generator->IsSelected() && m_mapDragged.empty();
    }
    if (PickLink(point))
    {
        app.SelectionChanged();
    }
    return false;
}

// Not a pure query: it changes the selection of the first generator hit and leaves node editing if
// that is on. The modifier toggles only without the right button, so a right click with Ctrl or
// Shift selects the generator its menu is for and cannot deselect it.
CGenerator* CGenerationEditor::PickGenerator(const KivVector2& point)
{
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (generator->m_bHiddenByCollapse || PositionOf(generator).Distance(point) >= c_fBox)
        {
            continue;
        }
        if (m_pTreeModel->IsNodeEditing())
        {
            m_pTreeModel->ToggleNodeEditing();
        }
        if (HeldModifier() && !m_cMouseState.GetButton(KivMouseButton::Right))
        {
            generator->SetSelected(!generator->IsSelected());
        }
        else
        {
            generator->SetSelected(true);
        }
        return generator;
    }
    return nullptr;
}

bool CGenerationEditor::PickLink(const KivVector2& point)
{
    // Five pixels in layout units, so a link is equally easy to hit at each zoom. At 0.01 units
    // per pixel the reach is 0.05, and the fixed radius of 0.2 around the middle of the link is
    // then the larger target.
    const float reach = 5.0f * m_cGrid.GetUnitsPerPixel();
    for (CLink* link : m_pTreeModel->GetLinks())
    {
        if (link->GetSource() == nullptr || link->GetTarget() == nullptr)
        {
            continue;
        }
        const KivVector2 from = PositionOf(link->GetSource());
        const KivVector2 to = PositionOf(link->GetTarget());
        if (point.DistanceToSegment({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}) < reach ||
            point.Distance((from + to) * 0.5f) < 0.2f)
        {
            link->SetSelected(true);
            return true;
        }
    }
    return false;
}

void CGenerationEditor::BoxSelect(const KivMouseState& /*mouse*/)
{
    KivRect band;
    m_cGrid.EndDrag(&band);
    if (!HeldModifier())
    {
        m_pTreeModel->SetAllSelected(false, false);
    }
    // Generators are tested by their centre, so the band is widened by most of a box. One whose
    // centre lies just outside the band is still taken.
    constexpr float inflation = 0.7f * c_fBox;
    KivRect area = band.Grown(inflation, inflation);
    if (m_bLandscape)
    {
        // Turns the band from the landscape view into layout axes by (x, y) -> (-y, x). The y ends
        // swap places so that the lower bound stays the smaller one: {1, 2, 3, 5} becomes {-5, 1,
        // -2, 3}.
        area = {-area.y1, area.x0, -area.y0, area.x1};
    }
    bool any = false;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        const KivVector2 at = PositionOf(generator);
        if (at.x > area.x0 && at.x < area.x1 && at.y > area.y0 && at.y < area.y1)
        {
            if (!any && m_pTreeModel->IsNodeEditing())
            {
                m_pTreeModel->ToggleNodeEditing();
            }
            generator->SetSelected(true);
            any = true;
        }
    }
    // Links are considered only when the band caught no generator, and then by their middle point,
    // so a band around generators does not pick up the links between them.
    if (!any)
    {
        for (CLink* link : m_pTreeModel->GetLinks())
        {
            if (link->GetSource() == nullptr || link->GetTarget() == nullptr)
            {
                continue;
            }
            const KivVector2 middle =
                (PositionOf(link->GetSource()) + PositionOf(link->GetTarget())) * 0.5f;
            if (middle.x > area.x0 && middle.x < area.x1 && middle.y > area.y0 &&
                middle.y < area.y1)
            {
                link->SetSelected(true);
            }
        }
    }
    KivSysApp::Get().SelectionChanged();
}

// ---- Double clicks and keys

void CGenerationEditor::MouseDoubleClick(const KivMouseState& /*mouse*/)
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    if (m_pHoverGenerator != nullptr)
    {
        ToggleCollapse(m_pHoverGenerator);
    }
    else
    {
        Zoom(EZoom::All);
    }
}

void CGenerationEditor::ToggleCollapse(CGenerator* generator)
{
    // The folds are saved with the model but take no undo step.
    m_pTreeModel->GetHost().MarkModified();
    generator->ToggleCollapsed(m_fAnimProgress);
    // Must follow the toggle, as Rebuild lays out only the generators that are not hidden by a
    // collapse and the toggle changes which ones those are.
    Rebuild();
    StartAnimation();
    KivSysApp::Get().RequestRedrawAll(false);
}

void CGenerationEditor::KeyPress(QKeyEvent* event)
{
    KivSysApp& app = KivSysApp::Get();
    if (m_pTreeModel == nullptr)
    {
        app.RequestRedrawAll(false);
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key())
    {
    case Qt::Key_A:
        Zoom(EZoom::All);
        break;
    case Qt::Key_C:
        if (control)
        {
            SlotCopy();
        }
        break;
    case Qt::Key_D:
        if (control)
        {
            SlotDuplicate();
        }
        break;
    case Qt::Key_H:
        SlotToggleVisibility();
        break;
    case Qt::Key_I:
        VisibilityAction(*m_pTreeModel, EVisibilityAction::ToggleIsolation);
        break;
    case Qt::Key_L:
        ToggleLockSelected(*m_pTreeModel);
        break;
    case Qt::Key_T:
        ToggleDrawTarget(*m_pTreeModel);
        break;
    case Qt::Key_V:
        // Ctrl+Shift is tested first, because the plain Ctrl branch would match it as well.
        if (control && shift)
        {
            SlotPasteInto();
        }
        else if (control)
        {
            SlotPaste();
        }
        break;
    case Qt::Key_X:
        if (control)
        {
            SlotCut();
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        SlotDelete();
        break;
    // Levels grow upward in the layout, so Down leads to the parent and Up to a child.
    case Qt::Key_Down:
        SelectRelative(*m_pTreeModel, ERelative::Parent);
        break;
    case Qt::Key_Right:
        SelectRelative(*m_pTreeModel, ERelative::NextSibling);
        break;
    case Qt::Key_Left:
        SelectRelative(*m_pTreeModel, ERelative::PreviousSibling);
        break;
    case Qt::Key_Up:
        SelectRelative(*m_pTreeModel, ERelative::Child);
        break;
    case Qt::Key_F2:
        app.RenameSelected();
        break;
    default:
        break;
    }
    app.RequestRedrawAll(false);
}

// ---- Asset drops

void CGenerationEditor::SetMouseFromEvent(const QPointF& position)
{
    // Events come in widget pixels from the top; the grid takes device pixels from the bottom.
    const double ratio = m_pwView != nullptr ? m_pwView->devicePixelRatioF() : 1.0;
    const int height = GetSize()[1];
    m_cGrid.SetMousePosition(static_cast<int>(position.x() * ratio),
                             height - static_cast<int>(position.y() * ratio));
}

void CGenerationEditor::DragMove(QDragMoveEvent* event)
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    SetMouseFromEvent(event->position());
    const bool hover = UpdateHover();
    // UpdateDragLevel stands on the left of || so that it runs each time, whatever the hover
    // reported.
    if (UpdateDragLevel() || hover)
    {
        RequestRedraw();
    }
}

void CGenerationEditor::Drop(QDropEvent* event)
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    SetMouseFromEvent(event->position());
    CGenerator* target = nullptr;
    const KivVector2 point = MouseLayoutPoint();
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (!generator->m_bHiddenByCollapse && PositionOf(generator).Distance(point) < c_fBox)
        {
            target = generator;
            break;
        }
    }
    const QMimeData* data = event->mimeData();
    if (target == nullptr || data == nullptr || data->formats().isEmpty())
    {
        return;
    }
    // Only the first format of the drop is read. If its bytes do not decode to an asset, the drop
    // is ignored.
    const QByteArray bytes = data->data(data->formats().front());
    const std::optional<SAssetDragData> asset =
        DecodeAssetDragBytes({bytes.constData(), static_cast<size_t>(bytes.size())});
    if (!asset)
    {
        return;
    }
    if (asset->m_eKind == EAssetKind::Mask)
    {
        DropMask(target, asset->m_iId);
    }
    else
    {
        DropOnMaterialRows(target, static_cast<int>(asset->m_eKind), asset->m_iId);
    }
}
