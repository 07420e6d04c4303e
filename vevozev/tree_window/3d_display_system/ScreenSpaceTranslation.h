#pragma once

#include "math/KivPlane.h"

#include <array>
#include <optional>
#include <vector>

class KivDisplayObject;
struct SViewRecord;

/// Moves objects by dragging them straight in the viewport, without a handle: they follow the
/// mouse in the plane parallel to the screen through the point where the drag began, so that the
/// grabbed point stays under the cursor.
///
/// Undo steps are recorded once, at `Begin`, before anything moves, and every step writes the
/// start translation plus the whole motion, so the motion does not gather error. For the GUI
/// thread only.
class CScreenSpaceTranslation
{
public:
    /// `position` in window pixels from the lower left, `depth` the window depth (0 near, 1 far)
    /// of the picked point. An anchor control point takes its two tangent points along.
    void Begin(const SViewRecord& view, const std::array<int, 2>& position, float depth,
               const std::vector<KivDisplayObject*>& objects);

    void Drag(const SViewRecord& view, const std::array<int, 2>& position);

    void End();

    bool IsActive() const { return m_bActive; }

    /// A release after a move is no click.
    bool HasMoved() const { return m_bMoved; }

private:
    struct SEntry
    {
        KivDisplayObject* m_pObject = nullptr;
        KivVec3 m_vecStartTranslation;
    };

    void Add(KivDisplayObject& object, bool recordUndo);

    /// Where the mouse ray meets the drag plane; nothing when it runs away from it.
    std::optional<KivVec3> HitPlane(const SViewRecord& view,
                                    const std::array<int, 2>& position) const;

    std::vector<SEntry> m_vEntries;
    bool m_bActive = false;
    bool m_bMoved = false;
    KivVec3 m_vecAnchor;   ///< The world point under the cursor at the start.
    KivVec3 m_vecPressHit; ///< The same, as the mouse ray finds it on the plane.
    KivPlane m_sPlane;
};
