// Grabbing a handle and turning the mouse's motion into new transforms.

#include "tree_window/3d_display_system/TransformManipulator.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "scene/Kiv3dCamera.h"
#include "scene/KivDisplaySystem.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

namespace
{

// A horizontal drag of 100 pixels turns the free rotation by 100 * 0.3 = 30 degrees.
constexpr float c_fTumbleDegreesPerPixel = 0.3f;
// The result is added to the scale, not multiplied in: 15 pixels make 1.5, which takes a scale of
// 2 to 3.5.
constexpr float c_fScalePerPixel = 0.1f;

// This test and the two below compare against the first and last handle of a group. They therefore
// depend on the handle constants of a group being consecutive, and a new handle has to be placed
// inside its group's range for Drag() to dispatch it.
bool IsTranslateHandle(int handle)
{
    return handle >= HANDLE_TRANSLATE_X && handle <= HANDLE_TRANSLATE_XZ;
}

bool IsRotateHandle(int handle)
{
    return handle >= HANDLE_ROTATE_X && handle <= HANDLE_TUMBLE;
}

bool IsScaleHandle(int handle)
{
    return handle >= HANDLE_SCALE_X && handle <= HANDLE_SCALE_XYZ;
}

std::string FormatVector(const char* prefix, const KivVec3& values)
{
    return KivFormat("%s[%4.2f, %4.2f, %4.2f]", prefix, values.x, values.y, values.z);
}

std::string FormatRotation(const char* prefix, float degrees, const KivVec3& axis)
{
    return KivFormat("%s[%g deg (%4.2f, %4.2f, %4.2f)]", prefix, degrees, axis.x, axis.y, axis.z);
}

KivVec3 SnapComponents(const KivVec3& values, float step)
{
    return {SnapToStep(values.x, step), SnapToStep(values.y, step), SnapToStep(values.z, step)};
}

/// The lengths of a frame's axes.
KivVec3 AxisLengths(const KivMatrix4& frame)
{
    return {frame.GetRow(0).Length(), frame.GetRow(1).Length(), frame.GetRow(2).Length()};
}

// Takes its argument by value, so a frame stored in m_vObjects keeps its own contents while the
// copy is inverted.
KivMatrix4 Inverted(KivMatrix4 matrix)
{
    matrix.Invert();
    return matrix;
}

} // namespace

// Passing m_matGizmo as the object matrix makes the ray come out in the gizmo's own space. There
// is no ray when the combined matrix cannot be inverted or the viewport has no area.
std::optional<KivRay> CTransformManipulator::ComputeMouseRay(const SViewRecord& view,
                                                             const KivVector2& position) const
{
    return CWindowMapping(view, m_matGizmo).UnprojectRay(position.x, position.y);
}

// The point is in gizmo space, like the ray and like the planes from ChooseDragPlane(), which pass
// through the gizmo's origin. Empty when there is no ray or the ray does not meet the plane.
std::optional<KivVec3> CTransformManipulator::HitDragPlane(const SViewRecord& view,
                                                           const KivVector2& position) const
{
    const std::optional<KivRay> ray = ComputeMouseRay(view, position);
    KivVec3 point;
    float distance = 0.0f;
    if (!ray || !m_sDragPlane.IntersectRay(*ray, point, distance))
    {
        return std::nullopt;
    }
    return point;
}

// Returns true only when a handle was grabbed and the drag may go on. What the previous drag left
// behind is cleared first, so even a failed press leaves no old readout, tumble or delta.
bool CTransformManipulator::BeginDrag(const SViewRecord& view, const KivMouseState& mouse)
{
    m_nActiveHandle = HANDLE_NONE;
    m_vecDragDelta = {};
    m_vecPressPosition = mouse.GetPosition();
    m_vHandles.clear();
    m_matTumble = {};
    m_strRelativeReadout.clear();
    m_strAbsoluteReadout.clear();
    if (m_vObjects.empty())
    {
        return false;
    }

    // The handles were cleared above and are built again for this view before HitTest() looks for
    // one under the mouse.
    ComputeWorldSize(view);
    ComputeScreenHandles(view);
    const SWindowRegion& region = KivDisplaySystem::GetWindowRegion();
    m_nActiveHandle = HitTest(m_vecPressPosition.x + static_cast<float>(region.m_iOriginX),
                              m_vecPressPosition.y + static_cast<float>(region.m_iOriginY), true);
    m_nHoverHandle = m_nActiveHandle;
    if (m_nActiveHandle <= HANDLE_NONE || m_nActiveHandle > HANDLE_SCALE_XYZ)
    {
        m_nActiveHandle = HANDLE_NONE;
        return false;
    }

    // Only a translation follows the mouse across a plane; turning and scaling go by the
    // mouse's motion on the screen, so they work whichever way the view looks.
    if (IsTranslateHandle(m_nActiveHandle))
    {
        m_sDragPlane = ChooseDragPlane(m_nActiveHandle, view.m_vecDirection);
        const std::optional<KivVec3> pressPoint = HitDragPlane(view, m_vecPressPosition);
        if (!pressPoint)
        {
            // Without a press point there is nothing to measure the motion from, so the grab is
            // given up.
            m_nActiveHandle = HANDLE_NONE;
            return false;
        }
        m_vecPressPoint = *pressPoint;
    }

    // Comes after the last way to fail, so a press that grabs nothing leaves no undo step, and
    // before Drag() has changed any object.
    RecordUndoSteps();
    return true;
}

void CTransformManipulator::RecordUndoSteps() const
{
    for (const SManipulatedObject& entry : m_vObjects)
    {
        // A control point's step is recorded on its owner, not on the point itself.
        if (const auto* point = dynamic_cast<const CControlPoint*>(entry.m_pObject))
        {
            KivSysApp::Get().AddUndoStep(point->GetOwner(), "cp manipulation");
        }
        else
        {
            KivSysApp::Get().AddUndoStep(entry.m_pObject, "manipulation");
        }
    }
}

// Keeps a motion from being applied twice, once through the ancestor and once directly. With
// mustTranslate an ancestor counts only if it has a TRANS_X property, because one that cannot be
// translated would not carry the object along. Rotation and scaling pass false, so there a
// selected ancestor is enough.
bool CTransformManipulator::HasSelectedAncestor(const KivDisplayObject& object,
                                                bool mustTranslate) const
{
    for (const KivDisplayObject* ancestor : object.GetAncestors())
    {
        if (ancestor->IsSelected() &&
            (!mustTranslate || ancestor->GetTransformProperty(KivTransform::TRANS_X)))
        {
            return true;
        }
    }
    return false;
}

// Translation, rotation about an axis and object scaling measure from the press and start again
// from the values in m_vObjects at each event, so those must stay as they were at the press. The
// free rotation and the control points use moveDelta, the motion of this event alone.
void CTransformManipulator::Drag(const SViewRecord& view, const KivMouseState& mouse,
                                 const KivVector2& moveDelta, const SSnapSettings& snap)
{
    if (IsTranslateHandle(m_nActiveHandle))
    {
        DragTranslate(view, mouse, snap);
    }
    else if (IsRotateHandle(m_nActiveHandle))
    {
        DragRotate(view, mouse, moveDelta, snap);
    }
    else if (IsScaleHandle(m_nActiveHandle))
    {
        DragScale(mouse, moveDelta, snap);
    }
}

void CTransformManipulator::EndDrag()
{
    // Drawing puts m_vecDragDelta in front of the gizmo's matrix, so a value left here would keep
    // the gizmo displaced after the drag.
    m_nActiveHandle = HANDLE_NONE;
    m_vecDragDelta = {};
}

void CTransformManipulator::DragTranslate(const SViewRecord& view, const KivMouseState& mouse,
                                          const SSnapSettings& snap)
{
    const std::optional<KivVec3> current = HitDragPlane(view, mouse.GetPosition());
    if (!current)
    {
        // The objects keep the place the last event gave them.
        return;
    }
    // Both points are in gizmo space, so their difference means something only while m_matGizmo is
    // the one used at the press.
    const KivVec3 delta = ConstrainToHandle(m_nActiveHandle, *current - m_vecPressPoint);
    m_vecDragDelta = delta;
    m_strRelativeReadout = FormatVector("r", delta);

    for (const SManipulatedObject& entry : m_vObjects)
    {
        KivDisplayObject& object = *entry.m_pObject;
        const bool hasParent = object.GetParent() != nullptr;
        if (m_eCoordinateSystem == EManipulatorSpace::Local)
        {
            const auto* camera = dynamic_cast<const Kiv3dCamera*>(&object);
            if (camera && camera->HasTarget())
            {
                KivPrintf("<warning> Cameras that orient based on position can not be transformed "
                          "with manipulators in \"Local\" mode.\n");
                continue;
            }
        }
        // It moves with the ancestor.
        if (HasSelectedAncestor(object, true))
        {
            continue;
        }

        // The offset has to be in the frame of the object's translation, which is the parent's.
        // The delta can be used as it is in parent space, or in global space without a parent.
        // With a parent scaled by 2, a global motion of 1 becomes an offset of 0.5, which the
        // parent's scale turns back into 1.
        KivVec3 offset = delta;
        if (m_eCoordinateSystem == EManipulatorSpace::Local)
        {
            offset = MakeRotationMatrix(entry.m_vecRotation).TransformDirection(delta);
        }
        else if (m_eCoordinateSystem == EManipulatorSpace::Global && hasParent)
        {
            // The world motion, seen in the parent's frame.
            offset = Inverted(entry.m_matParentFrame).TransformDirection(delta);
        }

        KivVec3 translation = entry.m_vecTranslation + offset;
        if (snap.m_bTranslation)
        {
            // Snaps the resulting position, not the motion, so components the handle does not move
            // land on the grid too: with a step of 0.5, an x of 0.3 becomes 0.5 even when dragging
            // along Y.
            translation = SnapComponents(translation, snap.m_fTranslationStep);
        }
        m_strAbsoluteReadout = FormatVector("a", translation);
        object.SetTranslation(translation);

        // The gizmo is drawn in unscaled axes, so it moves by the parent's scale.
        if (m_eCoordinateSystem != EManipulatorSpace::Global)
        {
            m_vecDragDelta = delta * AxisLengths(entry.m_matParentFrame);
        }
    }
}

void CTransformManipulator::DragRotate(const SViewRecord& view, const KivMouseState& mouse,
                                       const KivVector2& moveDelta, const SSnapSettings& snap)
{
    // One pixel along the handle's tangent on the screen is one degree; motion across the tangent
    // counts for nothing.
    float degrees =
        LengthAlongTangent(mouse.GetPosition() - m_vecPressPosition, m_vecScreenTangent);
    if (snap.m_bRotation)
    {
        degrees = SnapToStep(degrees, snap.m_fRotationStep);
    }

    const bool tumble = m_nActiveHandle == HANDLE_TUMBLE;
    // Zero for HANDLE_TUMBLE, whose branch below does not use it.
    const KivVec3 axis = RotationAxis(m_nActiveHandle);
    KivMatrix4 dragRotation;
    if (tumble)
    {
        // The free rotation builds up from each event's motion.
        KivMatrix4 step;
        step.RotateAxisAngle({view.m_vecUp, moveDelta.x * c_fTumbleDegreesPerPixel});
        step.RotateAxisAngle({view.m_vecRight, moveDelta.y * -c_fTumbleDegreesPerPixel});
        // With row vectors the new step on the right applies after the turns so far, so it works
        // about the view's axes and not about axes already turned. BeginDrag() resets the sum.
        m_matTumble = m_matTumble * step;
        dragRotation = m_matTumble;
        m_strRelativeReadout = "r[free rotate]";
    }
    else
    {
        dragRotation = MakeRotationMatrix({axis, degrees});
        m_strRelativeReadout = FormatRotation("r", degrees, axis);
    }

    for (const SManipulatedObject& entry : m_vObjects)
    {
        KivDisplayObject& object = *entry.m_pObject;
        if (HasSelectedAncestor(object, false))
        {
            continue;
        }
        KivMatrix4 rotation = MakeRotationMatrix(entry.m_vecRotation);
        const bool hasParent = object.GetParent() != nullptr;
        if (m_eCoordinateSystem == EManipulatorSpace::Global)
        {
            // About the gizmo's centre, the object's position included.
            KivMatrix4 world = rotation;
            world.Scale(entry.m_vecScale);
            world = world * KivMatrix4::Translation(entry.m_vecTranslation);
            if (hasParent)
            {
                world = world * entry.m_matParentFrame;
            }
            // Moves the centre to the origin, turns, and moves it back. The steps apply from left
            // to right.
            world = world * KivMatrix4::Translation(-m_vecCenter) * dragRotation *
                    KivMatrix4::Translation(m_vecCenter);
            if (hasParent)
            {
                // SetMatrix() is given a matrix relative to the parent, so the parent's frame
                // multiplied in above is taken out again.
                world = world * Inverted(entry.m_matParentFrame);
            }
            object.SetMatrix(world);
            // This path writes no absolute readout, so for a single object only the relative label
            // appears.
            continue;
        }

        if (m_eCoordinateSystem == EManipulatorSpace::Local && !tumble)
        {
            // The drag's turn comes first here and so acts about the object's own axes. In the
            // branch below it comes second and acts about the parent's. The free rotation takes
            // that branch in local space too, because it is built from the view's axes.
            rotation = MakeRotationMatrix({axis, degrees}) * rotation;
        }
        else
        {
            rotation = rotation * dragRotation;
        }
        const KivVec4 axisAngle = rotation.ToAxisAngle();
        object.SetRotation(axisAngle);
        m_strAbsoluteReadout = FormatRotation("a", axisAngle.w, axisAngle.Xyz());
    }
}

void CTransformManipulator::DragScale(const KivMouseState& mouse, const KivVector2& moveDelta,
                                      const SSnapSettings& snap)
{
    // Only vertical motion counts, and upward enlarges.
    const float amount = (mouse.GetPosition().y - m_vecPressPosition.y) * c_fScalePerPixel;
    KivVec3 amounts = ScaleAmounts(m_nActiveHandle, amount);
    if (snap.m_bScale)
    {
        // Unlike in DragTranslate(), it is the change that snaps, not the result: a scale of 1.3
        // with a step of 0.5 goes to 1.8, then 2.3.
        amounts = SnapComponents(amounts, snap.m_fScaleStep);
    }
    m_strRelativeReadout = FormatVector("r", amounts);

    for (const SManipulatedObject& entry : m_vObjects)
    {
        KivDisplayObject& object = *entry.m_pObject;
        if (HasSelectedAncestor(object, false))
        {
            continue;
        }
        if (auto* point = dynamic_cast<CControlPoint*>(&object))
        {
            // A control point is given this event's motion instead of the total since the press,
            // and neither the handle's axes nor the snapping affect it.
            point->ScaleHandles(moveDelta.y * c_fScalePerPixel);
            continue;
        }
        const KivVec3 scale = entry.m_vecScale + amounts;
        object.SetScale(scale);
        m_strAbsoluteReadout = FormatVector("a", scale);
    }
}
