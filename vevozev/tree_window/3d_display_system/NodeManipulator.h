#pragma once

#include "nodes/ManipulatorHandle.h"

#include <optional>
#include <string>
#include <vector>

class KivDisplayObject;
struct SViewRecord;

/// The rings, arrows and lines on selected nodes through which the user drags one property each: a
/// length, a radius, an angle.
///
/// The node classes decide which handles exist and where they lie; this hovers, drags, records the
/// undo steps and draws. Only the handles of the focus object (the node under the mouse) are drawn,
/// and only drawn handles can be hovered. A drag adds the motion of each event to the property,
/// and to the same property of every selected node of the same kind, once for a property that
/// several of them share. For the GUI thread only.
class CNodeManipulator
{
public:
    /// Every placed node of the list adds its handles; the last one, when it is a placed node,
    /// becomes the focus object.
    void UpdateFromSelection(const std::vector<KivDisplayObject*>& selected);

    /// Forgets all handles, the hover, the drag and the focus object.
    void Clear();

    /// The object is going away.
    void RemoveObject(const KivDisplayObject* object);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_bEnabled; }

    /// Whose handles are drawn. The display system sets every object picked under the mouse.
    void SetFocusObject(KivDisplayObject* object) { m_pFocusObject = object; }
    KivDisplayObject* GetFocusObject() const { return m_pFocusObject; }

    /// The next draw asks every node for fresh handle geometry, as after a compute.
    void RequestRebuild() { m_bRebuildRequested = true; }

    // ---- Mouse, in window pixels from the lower left

    /// True when the hover handle changed.
    bool UpdateHover(int x, int y, const SViewRecord& view);

    /// True when a handle was grabbed; the press is then the manipulator's alone.
    bool BeginDrag(const SViewRecord& view, int x, int y);

    /// `dx` and `dy` are the motion of this event. False lets the press go on to others.
    bool Drag(const SViewRecord& view, int x, int y, float dx, float dy);

    /// Whether a drag was under way.
    bool EndDrag();

    void Draw(const SViewRecord& view, bool activeViewport);

    // ---- Queries

    bool IsDragging() const { return m_bDragging; }
    bool HasHoverHandle() const { return GetHoverHandle() != nullptr; }

    /// The name of the property under the mouse, while nothing is dragged; else "".
    std::string GetHoverText() const;

    const std::vector<SManipulatorHandle>& GetHandles() const { return m_vHandles; }
    std::vector<SManipulatorHandle>& GetHandles() { return m_vHandles; }

private:
    /// Null when the remembered position lies beyond a list that has shrunk.
    const SManipulatorHandle* GetHoverHandle() const;
    bool IsDrawn(const SManipulatorHandle& handle) const;

    KivVec3 ProjectMouseOnHandle(const SViewRecord& view, int x, int y) const;
    void RecordUndoSteps() const;
    /// Adds to the hover handle's property, and to the same one of the same kind of node.
    void ApplyDrag(float alongHandle, float onScreen);

    void RebuildGeometry();
    void DrawDiscs(const SViewRecord& view) const;
    void DrawHandles(const SViewRecord& view, bool activeViewport);
    void DrawRing(SManipulatorHandle& handle, const SViewRecord& view, bool record) const;
    void DrawArrow(SManipulatorHandle& handle, const SViewRecord& view, bool record) const;
    void DrawLine(const SManipulatorHandle& handle) const;
    bool IsHover(const SManipulatorHandle& handle) const;
    void SetHandleColor(const SManipulatorHandle& handle) const;

    std::vector<SManipulatorHandle> m_vHandles;

    /// A position in the list, so that handles collected anew for the same nodes keep it.
    std::optional<size_t> m_oHoverIndex;
    bool m_bDragging = false;
    bool m_bRebuildRequested = false;
    KivVec3 m_vecPreviousDragPoint;
    KivVec3 m_vecActiveLineStart; ///< The world segment of the hover handle under the mouse.
    KivVec3 m_vecActiveLineEnd;
    KivDisplayObject* m_pFocusObject = nullptr;
    bool m_bEnabled = true;
    bool m_bOutlinePass = false;
};
