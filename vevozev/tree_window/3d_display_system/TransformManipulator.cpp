// Taking the selection, placing the gizmo and finding its handles on the screen.

#include "tree_window/3d_display_system/TransformManipulator.h"

#include "core/KivPrint.h"
#include "nodes/ControlPoint.h"
#include "scene/KivDisplaySystem.h"
#include "scene/KivLight.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"
#include "wind/Fan.h"

#include <numbers>

namespace
{

constexpr float c_fScreenLength = 100.0f; ///< Pixels, at a size scale of 1.
// The rings' radius as a share of the arrows' length. `HitTest` uses the same factor for the
// tumble area, so the two must stay in step.
constexpr float c_fRotateSize = 0.7f;
constexpr float c_fOverlaySize = 0.5f;
constexpr float c_fHitDistance = 5.0f; ///< Pixels.
// Points near the eye plane can project to huge coordinates; this bound keeps the lengths and
// distances computed from them usable.
constexpr float c_fScreenLimit = 100000.0f;
constexpr int c_iOverlayInset = 32;   ///< Pixels from the viewport's top right corner.
constexpr int c_iFanOverlayDrop = 65; ///< The wind source's gizmo sits below the light's.
constexpr int c_iRingSegments = 30;

// Indexed by `EManipulatorHandle`, so the order must follow that enum. A new handle needs its name
// at the same place, or the later names shift and a missing last entry is null.
constexpr std::array<const char*, HANDLE_COUNT> c_aszHandleNames = {"none",
                                                                    "translate [x]",
                                                                    "translate [y]",
                                                                    "translate [z]",
                                                                    "translate [xy]",
                                                                    "translate [yz]",
                                                                    "translate [xz]",
                                                                    "rotate [x]",
                                                                    "rotate [y]",
                                                                    "rotate [z]",
                                                                    "rotate [tumble]",
                                                                    "scale [x]",
                                                                    "scale [y]",
                                                                    "scale [z]",
                                                                    "scale [xy]",
                                                                    "scale [yz]",
                                                                    "scale [xz]",
                                                                    "scale [xyz]",
                                                                    "undo"};

// One axis in whichever mode: X is 0x001 | 0x008 | 0x040 = 0x049. The gizmo code can thus ask
// whether an axis is on without knowing the mode.
constexpr unsigned c_uiAnyX = MANIPULATE_TRANSLATE_X | MANIPULATE_ROTATE_X | MANIPULATE_SCALE_X;
constexpr unsigned c_uiAnyY = MANIPULATE_TRANSLATE_Y | MANIPULATE_ROTATE_Y | MANIPULATE_SCALE_Y;
constexpr unsigned c_uiAnyZ = MANIPULATE_TRANSLATE_Z | MANIPULATE_ROTATE_Z | MANIPULATE_SCALE_Z;

// The X property stands for all three axes here, as it does in the two tests below.
bool CanTranslate(const KivDisplayObject& object)
{
    return object.GetTransformProperty(KivTransform::TRANS_X) != nullptr;
}

bool CanRotate(const KivDisplayObject& object)
{
    return object.GetTransformProperty(KivTransform::ROTATE_X) != nullptr;
}

bool CanScale(const KivDisplayObject& object)
{
    return object.GetTransformProperty(KivTransform::SCALE_X) != nullptr;
}

/// What the object's local matrix is placed in: the identity for a root.
KivMatrix4 ComputeParentFrame(const KivDisplayObject& object)
{
    // World is local times parent frame, so the inverse of the local matrix times the world matrix
    // yields the frame. A local matrix without an inverse, such as one with a zero scale, falls
    // back to the parent's world matrix.
    if (!object.GetParent())
    {
        return {};
    }
    KivMatrix4 inverseLocal = object.GetMatrix();
    if (!inverseLocal.Invert())
    {
        return object.GetParent()->GetWorldMatrix();
    }
    return inverseLocal * object.GetWorldMatrix();
}

// Lights and fans get their gizmo in a corner of the viewport instead of at their own position.
bool IsOverlayObject(const KivDisplayObject* object)
{
    return dynamic_cast<const KivLight*>(object) || dynamic_cast<const CFan*>(object);
}

// These four elements produce the clip-space w. An orthographic projection gives w = 1 for every
// point, while a usual perspective one has -1 at 11 and 0 at 15.
bool IsOrthographic(const KivMatrix4& projection)
{
    return projection[3] == 0.0f && projection[7] == 0.0f && projection[11] == 0.0f &&
           projection[15] == 1.0f;
}

KivVector2 ClampToScreen(const KivVec3& point)
{
    return {std::clamp(point.x, -c_fScreenLimit, c_fScreenLimit),
            std::clamp(point.y, -c_fScreenLimit, c_fScreenLimit)};
}

} // namespace

const char* GetManipulatorHandleName(int handle)
{
    return handle >= 0 && handle < HANDLE_COUNT ? c_aszHandleNames[handle] : "";
}

bool IsTranslateMode(unsigned modeFlags)
{
    return (modeFlags & MANIPULATE_TRANSLATE) != 0;
}

bool IsRotateMode(unsigned modeFlags)
{
    return (modeFlags & MANIPULATE_ROTATE) != 0;
}

bool IsScaleMode(unsigned modeFlags)
{
    // 0x100 is not among these bits, so a stored value with that bit alone does not switch scaling
    // on.
    return (modeFlags & (MANIPULATE_SCALE_X | MANIPULATE_SCALE_Y | MANIPULATE_SCALE_Z)) != 0;
}

// The shifts work because the translate, rotate and scale blocks of the enum list their axes in
// the same order. In rotate mode 2 becomes 8, and 4 to 6 and 17 become none; in scale mode 4
// becomes 14, and 17 stays. When several modes are set, rotation wins over scaling, and scaling
// over translation.
int MapHandleToMode(int rawHandle, unsigned modeFlags)
{
    if (IsRotateMode(modeFlags))
    {
        if (rawHandle >= HANDLE_TRANSLATE_X && rawHandle <= HANDLE_TRANSLATE_Z)
        {
            return rawHandle - HANDLE_TRANSLATE_X + HANDLE_ROTATE_X;
        }
        if ((rawHandle >= HANDLE_TRANSLATE_XY && rawHandle <= HANDLE_TRANSLATE_XZ) ||
            rawHandle == HANDLE_SCALE_XYZ)
        {
            return HANDLE_NONE;
        }
        return rawHandle;
    }
    if (IsScaleMode(modeFlags) && rawHandle >= HANDLE_TRANSLATE_X &&
        rawHandle <= HANDLE_TRANSLATE_XZ)
    {
        return rawHandle - HANDLE_TRANSLATE_X + HANDLE_SCALE_X;
    }
    return rawHandle;
}

CTransformManipulator::CTransformManipulator() = default;

void CTransformManipulator::SetSizeScale(float scale)
{
    m_fSizeScale = scale * 0.75f;
}

// One active mode that the object supports is enough, even if it lacks the properties for the
// others.
bool CTransformManipulator::CanManipulate(const KivDisplayObject& object) const
{
    return (IsTranslateMode() && CanTranslate(object)) || (IsRotateMode() && CanRotate(object)) ||
           (IsScaleMode() && CanScale(object));
}

// Looks at the objects already taken, so `m_vObjects` must be filled first. A light or fan
// selected along with other objects shares their common gizmo.
bool CTransformManipulator::IsOverlay() const
{
    return m_vObjects.size() == 1 && IsOverlayObject(m_vObjects.front().m_pObject);
}

// Takes a snapshot of each usable object, then places the gizmo, and last computes its size and
// screen shapes, which depend on that place. An empty `m_vObjects` afterwards means that there is
// no gizmo; the matrices may then still hold an earlier selection.
void CTransformManipulator::UpdateFromSelection(const SViewRecord& view,
                                                const std::vector<KivDisplayObject*>& selected)
{
    m_vObjects.clear();
    m_vHandles.clear();
    m_vecCenter = {};
    m_vecDragDelta = {};
    m_fWorldSize = 0.0f;
    if (m_uiModeFlags == MANIPULATE_NONE)
    {
        return;
    }

    KivVec3 centerSum;
    KivMatrix4 lastFrame;
    for (KivDisplayObject* object : selected)
    {
        if (!object || !CanManipulate(*object))
        {
            continue;
        }
        // A spine's base point is fixed, and what the user selected after it belongs to it.
        const auto* point = dynamic_cast<const CControlPoint*>(object);
        if (point && point->GetIndex() < 1)
        {
            break;
        }

        const SManipulatedObject entry = {.m_pObject = object,
                                          .m_vecTranslation = object->GetTranslation(),
                                          .m_vecScale = object->GetScale(),
                                          .m_vecRotation = object->GetRotation(),
                                          .m_matParentFrame = ComputeParentFrame(*object)};
        // Local axes include the object's own rotation. Scaling uses them whatever space is
        // chosen, because scale factors act along the object's own axes. Otherwise the object
        // contributes its position alone, and the axes are those of the parent frame.
        KivMatrix4 frame =
            (m_eCoordinateSystem == EManipulatorSpace::Local || IsScaleMode())
                ? object->GetMatrix() * entry.m_matParentFrame
                : KivMatrix4::Translation(entry.m_vecTranslation) * entry.m_matParentFrame;
        centerSum += frame.GetTranslation();
        if (m_eCoordinateSystem == EManipulatorSpace::Global && !IsScaleMode())
        {
            // The running sum equals the position while there is one object. With positions
            // (2,0,0) and (4,0,0) it reaches (6,0,0), but the branch for several objects below
            // replaces it with the center (3,0,0).
            frame = KivMatrix4::Translation(centerSum);
        }
        lastFrame = frame;
        m_matGizmo = frame;
        m_matGizmoOrthonormal = frame;
        m_matGizmoOrthonormal.Orthonormalize();
        m_vObjects.push_back(entry);
    }
    if (m_vObjects.empty())
    {
        return;
    }
    // A tangent point that moves lines its partner up with its anchor where that is then, so
    // anchors move first, or the curve bends.
    std::stable_partition(m_vObjects.begin(), m_vObjects.end(),
                          [](const SManipulatedObject& entry)
                          {
                              const auto* point =
                                  dynamic_cast<const CControlPoint*>(entry.m_pObject);
                              return point && point->IsAnchor();
                          });

    m_vecCenter = centerSum / static_cast<float>(m_vObjects.size());
    // Must follow the mean, which it overrides, and precede the placing for several objects, which
    // reads `m_vecCenter`.
    PlaceOnControlPoint();
    if (IsOverlay())
    {
        PlaceOverlayGizmo(view, lastFrame, dynamic_cast<const CFan*>(m_vObjects[0].m_pObject));
    }
    else if (m_vObjects.size() > 1)
    {
        // Several objects share one gizmo along the world axes, whatever coordinate system is set,
        // since their own axes may differ.
        m_matGizmo = KivMatrix4::Translation(m_vecCenter);
        m_matGizmoOrthonormal = m_matGizmo;
    }
    else if (IsRotateMode())
    {
        // Tangent points only move and scale.
        const auto* point = dynamic_cast<const CControlPoint*>(m_vObjects[0].m_pObject);
        if (point && !point->IsAnchor())
        {
            // Dropping the object leaves no gizmo at all. This concerns a tangent point selected
            // alone; among several objects it stays in the list.
            m_vObjects.clear();
            return;
        }
    }

    // The size comes first, since the handles are laid out in multiples of it.
    ComputeWorldSize(view);
    ComputeScreenHandles(view);
}

// Among the selected anchors the one with the lowest index sets the center. Without an anchor the
// mean stays.
void CTransformManipulator::PlaceOnControlPoint()
{
    const CControlPoint* lowest = nullptr;
    for (const SManipulatedObject& entry : m_vObjects)
    {
        const auto* point = dynamic_cast<const CControlPoint*>(entry.m_pObject);
        if (point && point->IsAnchor() && (!lowest || point->GetIndex() < lowest->GetIndex()))
        {
            lowest = point;
        }
    }
    if (lowest)
    {
        m_vecCenter = lowest->GetTranslation();
    }
}

// In an 800 by 600 viewport at (0,0) the gizmo lands at pixel (768, 568), or at (768, 503) for a
// fan. Window y counts from the bottom, so the drop is subtracted.
void CTransformManipulator::PlaceOverlayGizmo(const SViewRecord& view, const KivMatrix4& frame,
                                              bool isFan)
{
    const auto [x, y, width, height] = view.m_aiViewport;
    const float windowX = static_cast<float>(x + width - c_iOverlayInset);
    const float windowY =
        static_cast<float>(y + height - c_iOverlayInset - (isFan ? c_iFanOverlayDrop : 0));

    const CWindowMapping mapping(view);
    const std::optional<KivVec3> nearPoint = mapping.Unproject(windowX, windowY, 0.0f);
    const std::optional<KivVec3> farPoint = mapping.Unproject(windowX, windowY, 1.0f);
    if (!nearPoint || !farPoint)
    {
        KivPrintf("<error>Failed to compute overlay manipulator position\n");
    }
    const KivVec3 start = nearPoint.value_or(KivVec3());
    const KivVec3 end = farPoint.value_or(KivVec3());

    // In perspective the gizmo sits about halfway between the clip planes, away from both: near 1
    // and far 1001 give 501. `ComputeWorldSize` later makes up for the distance, so the depth does
    // not change the size on screen.
    const float depth =
        IsOrthographic(view.m_matProjection) ? 0.0f : (view.m_fNear + view.m_fFar) * 0.5f;
    m_vecCenter = ClosestPointOnRayLine(KivRay{start, end - start},
                                        view.m_vecPosition + view.m_vecDirection * depth);

    KivMatrix4 axes = frame;
    axes.Orthonormalize();
    // Only the rotation of the object's frame is kept; its position gives way to the corner point.
    m_matGizmo = MakeRotationMatrix(axes.ToAxisAngle()) * KivMatrix4::Translation(m_vecCenter);
    m_matGizmoOrthonormal = m_matGizmo;
}

// For a change of view without a new selection: size and shapes are recomputed, while the center
// and axes stay as `UpdateFromSelection` left them.
void CTransformManipulator::RebuildHandles(const SViewRecord& view)
{
    if (m_vObjects.empty())
    {
        return;
    }
    ComputeWorldSize(view);
    ComputeScreenHandles(view);
}

// Measures how many pixels a small sideways step covers at the center and divides the wanted pixel
// length by that. With near 1 and far 1001 the step is 1; if it covers 20 pixels, a size scale
// field of 0.75 gives 75 / 20 = 3.75 world units.
void CTransformManipulator::ComputeWorldSize(const SViewRecord& view)
{
    const float step = (view.m_fFar - view.m_fNear) / 1000.0f;
    const CWindowMapping mapping(view);
    const std::optional<KivVec3> center = mapping.Project(m_vecCenter);
    const std::optional<KivVec3> aside = mapping.Project(m_vecCenter + view.m_vecRight * step);

    float pixelsPerUnit = 0.0f;
    if (center && aside && step != 0.0f)
    {
        pixelsPerUnit = (ClampToScreen(*aside) - ClampToScreen(*center)).Length() / step;
    }
    m_fWorldSize = m_fSizeScale * c_fScreenLength;
    // If the center cannot be projected or the step covers no pixels, the division is skipped and
    // the pixel length serves as the world length.
    if (pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit))
    {
        m_fWorldSize /= pixelsPerUnit;
    }
    if (IsRotateMode())
    {
        m_fWorldSize *= c_fRotateSize;
    }
    if (IsOverlay())
    {
        m_fWorldSize *= c_fOverlaySize;
    }
    // Derived after the rotate and overlay factors, so that brackets and cones shrink along with
    // the gizmo.
    m_fBracketLength = 0.1f * m_fWorldSize;
    m_fConeLength = 0.2f * m_fWorldSize;
    m_fConeRadius = 0.025f * m_fWorldSize;
}

// A segment with an end that cannot be projected is left out. So is one that shrinks to a point,
// such as an arrow aimed at the viewer, which gives no direction to drag along. The tumble handle
// is a point on purpose and is kept.
void CTransformManipulator::AddSegment(const std::optional<KivVec3>& start,
                                       const std::optional<KivVec3>& end, int handle)
{
    if (!start || !end)
    {
        return;
    }
    const SManipulatorScreenHandle segment = {ClampToScreen(*start), ClampToScreen(*end), handle};
    if (segment.m_vecStart != segment.m_vecEnd || handle == HANDLE_TUMBLE)
    {
        m_vHandles.push_back(segment);
    }
}

void CTransformManipulator::ComputeScreenHandles(const SViewRecord& view)
{
    m_vHandles.clear();
    // The orthonormal matrix keeps the object's scale out, so the shapes have the length that
    // `ComputeWorldSize` worked out.
    const CWindowMapping mapping(view, m_matGizmoOrthonormal);
    if (IsTranslateMode() || IsScaleMode())
    {
        AddLinearHandles(mapping);
    }
    if (IsRotateMode())
    {
        AddRotateHandles(view, mapping);
    }
}

// Scale mode uses the translate numbers for its shapes too, and `MapHandleToMode` converts them on
// a hit. Since `HitTest` takes the first match, the order of adding is a priority: axes come
// before corners where they overlap.
void CTransformManipulator::AddLinearHandles(const CWindowMapping& mapping)
{
    const float length = m_fWorldSize;
    const float inner = length - m_fBracketLength;
    const bool x = (m_uiModeFlags & c_uiAnyX) != 0;
    const bool y = (m_uiModeFlags & c_uiAnyY) != 0;
    const bool z = (m_uiModeFlags & c_uiAnyZ) != 0;
    const auto project = [&](float px, float py, float pz) {
        return mapping.Project({px, py, pz});
    };

    const std::optional<KivVec3> origin = project(0.0f, 0.0f, 0.0f);
    if (x)
    {
        AddSegment(origin, project(length, 0.0f, 0.0f), HANDLE_TRANSLATE_X);
    }
    if (y)
    {
        AddSegment(origin, project(0.0f, length, 0.0f), HANDLE_TRANSLATE_Y);
    }
    if (z)
    {
        AddSegment(origin, project(0.0f, 0.0f, length), HANDLE_TRANSLATE_Z);
    }
    // Uniform scaling needs all three axes switched on. Its handle is three short edges that meet
    // at the far corner of the cube.
    if (IsScaleMode() && x && y && z)
    {
        const std::optional<KivVec3> corner = project(length, length, length);
        AddSegment(corner, project(inner, length, length), HANDLE_SCALE_XYZ);
        AddSegment(corner, project(length, inner, length), HANDLE_SCALE_XYZ);
        AddSegment(corner, project(length, length, inner), HANDLE_SCALE_XYZ);
    }
    // A plane handle is an L of two short segments under one number, so either edge grabs it.
    if (x && y)
    {
        const std::optional<KivVec3> corner = project(length, length, 0.0f);
        AddSegment(corner, project(length, inner, 0.0f), HANDLE_TRANSLATE_XY);
        AddSegment(corner, project(inner, length, 0.0f), HANDLE_TRANSLATE_XY);
    }
    if (y && z)
    {
        const std::optional<KivVec3> corner = project(0.0f, length, length);
        AddSegment(corner, project(0.0f, inner, length), HANDLE_TRANSLATE_YZ);
        AddSegment(corner, project(0.0f, length, inner), HANDLE_TRANSLATE_YZ);
    }
    if (x && z)
    {
        const std::optional<KivVec3> corner = project(length, 0.0f, length);
        AddSegment(corner, project(inner, 0.0f, length), HANDLE_TRANSLATE_XZ);
        AddSegment(corner, project(length, 0.0f, inner), HANDLE_TRANSLATE_XZ);
    }
}

void CTransformManipulator::AddRotateHandles(const SViewRecord& view, const CWindowMapping& mapping)
{
    // Only the half of each ring that faces the viewer can be grabbed.
    const KivPlane cut = MakeViewerHalfPlane(view, m_vecCenter);
    // The order must be X, Y, Z, as the index is added to `HANDLE_ROTATE_X` below.
    constexpr std::array<unsigned, 3> axisBits = {c_uiAnyX, c_uiAnyY, c_uiAnyZ};
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_uiModeFlags & axisBits[axis]) == 0)
        {
            continue;
        }
        // Each of the 30 segments spans 12 degrees.
        for (int k = 0; k < c_iRingSegments; ++k)
        {
            const float step = 2.0f * std::numbers::pi_v<float> / c_iRingSegments;
            const KivVec3 start = RingPoint(axis, m_fWorldSize, k * step);
            const KivVec3 end = RingPoint(axis, m_fWorldSize, (k + 1) * step);
            // The ring points are in gizmo space and the cutting plane is in world space, hence
            // the transform. Both ends must face the viewer, so a segment that crosses the cut is
            // dropped.
            if (cut.SignedDistance(m_matGizmoOrthonormal.TransformPoint(start)) >= 0.0f &&
                cut.SignedDistance(m_matGizmoOrthonormal.TransformPoint(end)) >= 0.0f)
            {
                AddSegment(mapping.Project(start), mapping.Project(end), HANDLE_ROTATE_X + axis);
            }
        }
    }
    const std::optional<KivVec3> origin = mapping.Project({});
    // Added last because its area covers the rings. With a size scale field of 0.75 it reaches
    // 0.75 * 100 * 0.7 + 5 = 57.5 pixels, and placed earlier it would take the hits meant for
    // them.
    AddSegment(origin, origin, HANDLE_TUMBLE);
}

int CTransformManipulator::HitTest(float x, float y, bool captureTangent)
{
    const KivVector2 mouse(x, y);
    const float tumbleRadius = m_fSizeScale * c_fScreenLength * c_fRotateSize + c_fHitDistance;
    // The first shape within reach wins, not the nearest, so the result depends on the order in
    // which the handles were added.
    for (const SManipulatorScreenHandle& handle : m_vHandles)
    {
        const float distance = DistanceToSegment(mouse, handle.m_vecStart, handle.m_vecEnd);
        const bool hit =
            handle.m_nHandle == HANDLE_TUMBLE ? distance < tumbleRadius : distance < c_fHitDistance;
        if (hit)
        {
            // A miss leaves the last tangent untouched. For a ring the vector points the way the
            // ring's angle grows.
            if (captureTangent)
            {
                m_vecScreenTangent = handle.m_vecEnd - handle.m_vecStart;
            }
            return MapHandleToMode(handle.m_nHandle, m_uiModeFlags);
        }
    }
    return HANDLE_NONE;
}

int CTransformManipulator::UpdateHover(float x, float y, bool captureTangent)
{
    // A miss stores `HANDLE_NONE`, which clears the earlier hover.
    m_nHoverHandle = HitTest(x, y, captureTangent);
    return m_nHoverHandle;
}
