#pragma once

#include "math/KivMatrix4.h"
#include "math/KivPlane.h"
#include "math/KivRay.h"
#include "math/KivVector2.h"

#include <optional>
#include <string>
#include <vector>

class CWindowMapping;
class KivDisplayObject;
class KivMouseState;
struct SViewRecord;

/// Bits of `CTransformManipulator::m_uiModeFlags`, one for each mode and axis.
enum EManipulatorModeFlag : unsigned
{
    MANIPULATE_TRANSLATE_X = 0x001,
    MANIPULATE_TRANSLATE_Y = 0x002,
    MANIPULATE_TRANSLATE_Z = 0x004,
    MANIPULATE_ROTATE_X = 0x008,
    MANIPULATE_ROTATE_Y = 0x010,
    MANIPULATE_ROTATE_Z = 0x020,
    MANIPULATE_SCALE_X = 0x040,
    MANIPULATE_SCALE_Y = 0x080,
    MANIPULATE_SCALE_Z = 0x200, ///< 0x100 stays free: documents store these numbers.

    MANIPULATE_NONE = 0,
    MANIPULATE_TRANSLATE = 0x007,
    MANIPULATE_ROTATE = 0x038,
    MANIPULATE_SCALE = 0x2c0,
};

/// The frame in which the manipulator's axes lie. The numbers are the tree window's items.
enum class EManipulatorSpace
{
    Global = 0,
    Parent = 1,
    Local = 2
};

/// The handles that a user can grab. The numbers are shown to tools and cursors.
enum EManipulatorHandle : int
{
    HANDLE_NONE = 0,
    HANDLE_TRANSLATE_X = 1,
    HANDLE_TRANSLATE_Y = 2,
    HANDLE_TRANSLATE_Z = 3,
    HANDLE_TRANSLATE_XY = 4,
    HANDLE_TRANSLATE_YZ = 5,
    HANDLE_TRANSLATE_XZ = 6,
    HANDLE_ROTATE_X = 7,
    HANDLE_ROTATE_Y = 8,
    HANDLE_ROTATE_Z = 9,
    HANDLE_TUMBLE = 10,
    HANDLE_SCALE_X = 11,
    HANDLE_SCALE_Y = 12,
    HANDLE_SCALE_Z = 13,
    HANDLE_SCALE_XY = 14,
    HANDLE_SCALE_YZ = 15,
    HANDLE_SCALE_XZ = 16,
    HANDLE_SCALE_XYZ = 17,
    HANDLE_UNDO = 18, ///< Named, never produced.
    HANDLE_COUNT = 19
};

/// "translate [x]" and so on; "" for a number outside the table.
const char* GetManipulatorHandleName(int handle);

bool IsTranslateMode(unsigned modeFlags);
bool IsRotateMode(unsigned modeFlags);
bool IsScaleMode(unsigned modeFlags);

/// Turns a hit on the translate and scale shapes (1 to 6 and 17) or the rotate shapes (7 to 10)
/// into the handle that the mode means.
int MapHandleToMode(int rawHandle, unsigned modeFlags);

/// The grid's snapping as the display system hands it to every drag step.
struct SSnapSettings
{
    bool m_bTranslation = false;
    float m_fTranslationStep = 1.0f;
    bool m_bRotation = false;
    float m_fRotationStep = 1.0f; ///< Degrees.
    bool m_bScale = false;
    float m_fScaleStep = 1.0f;
};

/// An object as it stood when the selection was taken. Every drag step starts from this.
struct SManipulatedObject
{
    KivDisplayObject* m_pObject = nullptr;
    KivVec3 m_vecTranslation;
    KivVec3 m_vecScale{1.0f, 1.0f, 1.0f};
    KivVec4 m_vecRotation;       ///< A unit axis with the angle in degrees.
    KivMatrix4 m_matParentFrame; ///< What the local matrix was placed in, then.
};

/// A pickable shape of the gizmo in window pixels; a point when both ends agree.
struct SManipulatorScreenHandle
{
    KivVector2 m_vecStart;
    KivVector2 m_vecEnd;
    int m_nHandle = HANDLE_NONE;
};

/// The arrows, rings and boxes through which the user moves, turns and scales the selected objects
/// of a tree window.
///
/// It keeps no transform of its own. At each selection it remembers the objects' transforms, and
/// every drag step writes transforms computed from those and the whole mouse motion since the
/// press, so a drag never accumulates error; only the free tumble builds up from event to event.
/// The press records one undo step per object before anything changes. The handles of a view are
/// rebuilt for that view, so one manipulator serves all viewports. For the GUI thread only.
class CTransformManipulator
{
public:
    CTransformManipulator();

    // ---- Settings, written by the tree window

    unsigned m_uiModeFlags = MANIPULATE_NONE;
    EManipulatorSpace m_eCoordinateSystem = EManipulatorSpace::Global;
    bool m_bShowText = false;
    bool m_bSmoothLines = true;

    /// The window's "Size scale"; the gizmo is 75 pixels long at 1.
    void SetSizeScale(float scale);

    bool IsTranslateMode() const { return ::IsTranslateMode(m_uiModeFlags); }
    bool IsRotateMode() const { return ::IsRotateMode(m_uiModeFlags); }
    bool IsScaleMode() const { return ::IsScaleMode(m_uiModeFlags); }

    // ---- Calls from the display system

    /// Takes the objects that can be manipulated in the current mode, in the order given (parents
    /// before children), and places the gizmo. Never while a handle is dragged.
    void UpdateFromSelection(const SViewRecord& view,
                             const std::vector<KivDisplayObject*>& selected);

    /// The gizmo's size and shapes for another view.
    void RebuildHandles(const SViewRecord& view);

    /// The handle under a window position, as the mode maps it; also kept as the hover handle.
    /// `captureTangent` keeps the direction of the segment hit, which a rotation drags along.
    int UpdateHover(float x, float y, bool captureTangent);

    /// True when the press grabbed a handle; the press is then the manipulator's alone.
    bool BeginDrag(const SViewRecord& view, const KivMouseState& mouse);

    /// One step of the drag. `moveDelta` is the motion of this event alone.
    void Drag(const SViewRecord& view, const KivMouseState& mouse, const KivVector2& moveDelta,
              const SSnapSettings& snap);

    void EndDrag();

    /// In the current GL state of the viewport; with the readouts in the active one.
    void Draw(const SViewRecord& view, bool activeViewport);

    // ---- Queries

    int GetActiveHandle() const { return m_nActiveHandle; }
    int GetHoverHandle() const { return m_nHoverHandle; }
    bool HasObjects() const { return !m_vObjects.empty(); }
    const std::vector<SManipulatedObject>& GetObjects() const { return m_vObjects; }
    const std::vector<SManipulatorScreenHandle>& GetScreenHandles() const { return m_vHandles; }
    const KivVec3& GetCenter() const { return m_vecCenter; }
    const KivMatrix4& GetGizmoMatrix() const { return m_matGizmo; }
    float GetWorldSize() const { return m_fWorldSize; }
    const std::string& GetRelativeReadout() const { return m_strRelativeReadout; }
    const std::string& GetAbsoluteReadout() const { return m_strAbsoluteReadout; }

private:
    bool CanManipulate(const KivDisplayObject& object) const;
    void PlaceOnControlPoint();
    void PlaceOverlayGizmo(const SViewRecord& view, const KivMatrix4& frame, bool isFan);
    bool IsOverlay() const;

    void ComputeWorldSize(const SViewRecord& view);
    void ComputeScreenHandles(const SViewRecord& view);
    void AddLinearHandles(const CWindowMapping& mapping);
    void AddRotateHandles(const SViewRecord& view, const CWindowMapping& mapping);
    void AddSegment(const std::optional<KivVec3>& start, const std::optional<KivVec3>& end,
                    int handle);
    int HitTest(float x, float y, bool captureTangent);

    /// In gizmo space.
    std::optional<KivRay> ComputeMouseRay(const SViewRecord& view,
                                          const KivVector2& position) const;
    std::optional<KivVec3> HitDragPlane(const SViewRecord& view, const KivVector2& position) const;
    void RecordUndoSteps() const;
    bool HasSelectedAncestor(const KivDisplayObject& object, bool mustTranslate) const;

    void DragTranslate(const SViewRecord& view, const KivMouseState& mouse,
                       const SSnapSettings& snap);
    void DragRotate(const SViewRecord& view, const KivMouseState& mouse,
                    const KivVector2& moveDelta, const SSnapSettings& snap);
    void DragScale(const KivMouseState& mouse, const KivVector2& moveDelta,
                   const SSnapSettings& snap);

    void DrawLinearGizmo() const;
    void DrawRotateGizmo(const SViewRecord& view) const;
    void DrawReadouts(const SViewRecord& view);
    bool IsLit(int handle) const;
    bool IsAxisHighlighted(int axis) const;

    std::vector<SManipulatedObject> m_vObjects;
    std::vector<SManipulatorScreenHandle> m_vHandles;

    int m_nActiveHandle = HANDLE_NONE;
    int m_nHoverHandle = HANDLE_NONE;

    KivPlane m_sDragPlane;         ///< In gizmo space.
    KivVector2 m_vecScreenTangent; ///< Of the last segment hit with tangent capture.
    KivVec3 m_vecPressPoint;       ///< On the drag plane, in gizmo space.
    KivVec3 m_vecCenter;           ///< In world space.
    KivVec3 m_vecDragDelta;        ///< What the gizmo is drawn moved by.
    KivVector2 m_vecPressPosition; ///< Window pixels from the lower left.
    KivMatrix4 m_matGizmo;
    KivMatrix4 m_matGizmoOrthonormal;
    KivMatrix4 m_matTumble;

    float m_fWorldSize = 0.0f; ///< The gizmo's length in world units in the view last handled.
    float m_fSizeScale = 1.0f;
    float m_fBracketLength = 0.0f;
    float m_fConeLength = 0.0f;
    float m_fConeRadius = 0.0f;

    std::string m_strRelativeReadout;
    std::string m_strAbsoluteReadout;
};
