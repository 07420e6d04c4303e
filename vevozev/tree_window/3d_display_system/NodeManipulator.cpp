// Collecting the node handles, hovering and dragging them.

#include "tree_window/3d_display_system/NodeManipulator.h"

#include "core/KivPrint.h"
#include "core/KivProperty.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

namespace
{

constexpr const char* c_pUndoLabel = "node manipulation";
// Squared like the distances UpdateHover compares it with. The test there is strict, so a segment
// exactly 5 pixels away gives 25 and is not picked.
constexpr float c_fHoverDistanceSquared = 25.0f; ///< Closer than 5 pixels.
constexpr float c_fSlowFactor = 0.25f;
constexpr float c_fFastFactor = 4.0f;

// A spline property takes the delta on its own value, is flagged as changed and is then clamped,
// so the clamp works on the sum. Other properties go through their real value.
void AddToProperty(KivProperty& property, float delta)
{
    if (auto* curve = dynamic_cast<CSplineProperty*>(&property))
    {
        curve->SetValue(curve->GetValue() + delta);
        curve->SetChanged(true);
        curve->ClampAndNotify();
    }
    else
    {
        property.SetReal(property.GetReal() + delta);
    }
}

} // namespace

void CNodeManipulator::UpdateFromSelection(const std::vector<KivDisplayObject*>& selected)
{
    m_vHandles.clear();
    m_pFocusObject = nullptr;
    for (KivDisplayObject* object : selected)
    {
        auto* node = dynamic_cast<CNode*>(object);
        if (node && node->IsPlaced())
        {
            node->CollectManipulatorHandles(m_vHandles);
        }
    }
    if (!selected.empty())
    {
        // Just the end of the list decides the focus. If something other than a placed node comes
        // last, the focus stays null, and IsDrawn then hides the handles collected above.
        auto* last = dynamic_cast<CNode*>(selected.back());
        if (last && last->IsPlaced())
        {
            m_pFocusObject = last;
        }
    }
}

void CNodeManipulator::Clear()
{
    m_bDragging = false;
    m_oHoverIndex.reset();
    m_pFocusObject = nullptr;
    m_vHandles.clear();
}

void CNodeManipulator::RemoveObject(const KivDisplayObject* object)
{
    // The cast brings both pointers to the same base type before they are compared. The object
    // itself is not dereferenced, which matters since it is going away.
    std::erase_if(m_vHandles, [object](const SManipulatorHandle& handle)
                  { return static_cast<const KivDisplayObject*>(handle.m_pNode) == object; });
    if (m_pFocusObject == object)
    {
        m_pFocusObject = nullptr;
    }
    if (m_vHandles.empty())
    {
        m_bDragging = false;
        m_oHoverIndex.reset();
        m_pFocusObject = nullptr;
    }
}

// Disabling drops the hover but leaves the drag flag alone. BeginDrag, Drag and UpdateHover
// therefore check m_bEnabled themselves.
void CNodeManipulator::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    if (!enabled)
    {
        m_oHoverIndex.reset();
    }
}

// The index is checked against the list on every call, so callers need to test for null alone. The
// pointer leads into m_vHandles and holds until that list changes.
const SManipulatorHandle* CNodeManipulator::GetHoverHandle() const
{
    if (!m_oHoverIndex || *m_oHoverIndex >= m_vHandles.size())
    {
        return nullptr;
    }
    return &m_vHandles[*m_oHoverIndex];
}

std::string CNodeManipulator::GetHoverText() const
{
    const SManipulatorHandle* handle = GetHoverHandle();
    if (!handle || !handle->m_pProperty || m_bDragging)
    {
        return {};
    }
    return handle->m_pProperty->GetName();
}

// Looks through the outlines that RecordOutline stored while drawing and keeps the nearest
// segment. The limit shrinks with each hit: a segment 4 pixels away passes 16 < 25, and one 3
// pixels away then replaces it with 9 < 16.
bool CNodeManipulator::UpdateHover(int x, int y, const SViewRecord& view)
{
    // During a drag the hover stays frozen, so the grabbed handle and its active segment cannot
    // change under the mouse.
    if (m_bDragging || !m_bEnabled)
    {
        return false;
    }

    const KivVector2 mouse(static_cast<float>(x), static_cast<float>(y));
    float best = c_fHoverDistanceSquared;
    std::optional<size_t> found;
    for (size_t index = 0; index < m_vHandles.size(); ++index)
    {
        const SManipulatorHandle& handle = m_vHandles[index];
        if (!handle.m_pProperty)
        {
            continue;
        }
        // World and screen points are pairs by index. Handles that are not drawn have empty lists;
        // writing k + 1 < count instead of subtracting from count keeps the unsigned arithmetic
        // from wrapping at zero.
        const size_t count = std::min(handle.m_vScreenPoints.size(), handle.m_vWorldPoints.size());
        for (size_t k = 0; k + 1 < count; ++k)
        {
            const KivVec3& start = handle.m_vScreenPoints[k];
            const KivVec3& end = handle.m_vScreenPoints[k + 1];
            const float distance = DistanceToSegment(mouse, {start.x, start.y}, {end.x, end.y});
            if (distance * distance >= best)
            {
                continue;
            }
            // Of a ring only the half that faces the viewer can be picked.
            if (handle.m_eKind != EHandleKind::Arrow &&
                Dot(handle.m_vWorldPoints[k] - handle.m_vecCenter, view.m_vecDirection) > 0.0f)
            {
                continue;
            }
            best = distance * distance;
            found = index;
            // The world segment is kept beside the index because ProjectMouseOnHandle later slides
            // the mouse along its line.
            m_vecActiveLineStart = handle.m_vWorldPoints[k];
            m_vecActiveLineEnd = handle.m_vWorldPoints[k + 1];
        }
    }

    // Moving from one segment to the next on the same ring updates the active segment but counts
    // as no change, since the handle's index is the same.
    const bool changed = found != m_oHoverIndex;
    m_oHoverIndex = found;
    return changed;
}

KivVec3 CNodeManipulator::ProjectMouseOnHandle(const SViewRecord& view, int x, int y) const
{
    // Window depths 0 and 1 give the two ends of the mouse's ray through the view volume. The
    // result is the point on the active line that lies closest to this ray, or the segment's start
    // when there is no such point.
    const CWindowMapping mapping(view);
    const auto nearPoint = mapping.Unproject(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const auto farPoint = mapping.Unproject(static_cast<float>(x), static_cast<float>(y), 1.0f);
    if (!nearPoint || !farPoint)
    {
        KivPrintf("<warning> Failed to compute property manipulation data %d %d\n",
                  nearPoint ? 1 : 0, farPoint ? 1 : 0);
        return {};
    }
    return ClosestPointOnLine(m_vecActiveLineStart, m_vecActiveLineEnd,
                              KivRay{*nearPoint, *farPoint - *nearPoint})
        .value_or(m_vecActiveLineStart);
}

// Does no hit test of its own: it grabs whatever the last UpdateHover found.
bool CNodeManipulator::BeginDrag(const SViewRecord& view, int x, int y)
{
    if (!m_bEnabled)
    {
        m_bDragging = false;
        return false;
    }
    m_bDragging = GetHoverHandle() != nullptr;
    if (m_bDragging)
    {
        // Taken at the press, so that the first Drag measures its motion from here. The undo steps
        // follow before a value has changed.
        m_vecPreviousDragPoint = ProjectMouseOnHandle(view, x, y);
        RecordUndoSteps();
    }
    return m_bDragging;
}

void CNodeManipulator::RecordUndoSteps() const
{
    // Each node once for every handle of its own, and a generator once for all the handles that
    // edit its properties.
    std::vector<const CGenerator*> generators;
    for (const SManipulatorHandle& handle : m_vHandles)
    {
        KivSysApp::Get().AddUndoStep(handle.m_pNode, c_pUndoLabel);
        // A handle without a property passes null to the cast, which yields null, so it adds no
        // generator.
        auto* const generator = dynamic_cast<CGenerator*>(
            handle.m_pProperty ? handle.m_pProperty->GetContainer() : nullptr);
        if (generator && std::ranges::count(generators, generator) == 0)
        {
            generators.push_back(generator);
            KivSysApp::Get().AddUndoStep(generator, c_pUndoLabel);
        }
    }
}

bool CNodeManipulator::Drag(const SViewRecord& view, int x, int y, float dx, float dy)
{
    const SManipulatorHandle* hover = GetHoverHandle();
    if (!m_bDragging || !hover || !hover->m_pProperty || !m_bEnabled)
    {
        return false;
    }
    // The event still counts as used while the drag flag is set, but without the left button no
    // value moves.
    if (!KivSysApp::Get().IsMouseButtonDown(KivMouseButton::Left))
    {
        return true;
    }

    const KivVec3 point = ProjectMouseOnHandle(view, x, y);
    const KivVec3 motion = point - m_vecPreviousDragPoint;
    float alongHandle = motion.Length();
    float onScreen = std::sqrt(dx * dx + dy * dy);
    // Both lengths take their sign from the direction of the active segment. For dx = 3 and dy =
    // 4, onScreen is 5 along the segment and -5 against it.
    if (Dot(motion, m_vecActiveLineEnd - m_vecActiveLineStart) < 0.0f)
    {
        alongHandle = -alongHandle;
        onScreen = -onScreen;
    }
    // A handle without a scale would make the value infinite.
    if (hover->m_fValueScale != 0.0f)
    {
        alongHandle /= hover->m_fValueScale;
        onScreen /= hover->m_fValueScale;
    }
    const KivSysApp& app = KivSysApp::Get();
    // Shift wins when both keys are down. A motion worth 8 becomes 2 with Shift and 32 with Alt
    // alone.
    const float speed =
        app.IsShiftDown() ? c_fSlowFactor : (app.IsAltDown() ? c_fFastFactor : 1.0f);
    ApplyDrag(alongHandle * speed, onScreen * speed);

    // Moved forward after every applied event, so that the next one adds its own motion and not
    // the whole way from the press.
    m_vecPreviousDragPoint = point;
    KivSysApp::Get().RefreshPropertyBar(false, false);
    return true;
}

// Needs a hover handle with a property, which Drag has checked before it calls.
void CNodeManipulator::ApplyDrag(float alongHandle, float onScreen)
{
    const SManipulatorHandle& hover = *GetHoverHandle();
    const std::string& name = hover.m_pProperty->GetName();
    const std::string typeName = hover.m_pNode ? hover.m_pNode->GetTypeName() : std::string();

    // The same property on every selected node of the same kind. Nodes of one generator share
    // its properties, which move once however many of their handles are selected.
    std::vector<const KivProperty*> moved;
    for (SManipulatorHandle& handle : m_vHandles)
    {
        const bool takesPart = &handle == &hover || (handle.m_pProperty && handle.m_pNode &&
                                                     handle.m_pProperty->GetName() == name &&
                                                     handle.m_pNode->GetTypeName() == typeName);
        if (!takesPart || !handle.m_pProperty)
        {
            continue;
        }
        // Compared by address: two handles on one shared property add a delta of 2 once, while
        // equally named properties of two nodes each get their 2.
        if (std::ranges::count(moved, handle.m_pProperty) == 0)
        {
            moved.push_back(handle.m_pProperty);
            AddToProperty(*handle.m_pProperty,
                          handle.m_bUseScreenDistance ? onScreen : alongHandle);
        }
        // Outside the test above, so that a node is marked even when its shared property was
        // already moved through another handle.
        if (handle.m_pNode)
        {
            handle.m_pNode->MarkEdited();
        }
    }
}

// The hover goes as well, so if the mouse still rests on the handle, the next UpdateHover finds it
// anew and reports a change.
bool CNodeManipulator::EndDrag()
{
    const bool wasDragging = m_bDragging;
    m_bDragging = false;
    m_oHoverIndex.reset();
    return wasDragging;
}
