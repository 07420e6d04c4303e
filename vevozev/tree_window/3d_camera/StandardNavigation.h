#pragma once

#include "tree_window/3d_camera/Navigation.h"

/// Orbits the pivot with world Z up, dollies toward it, and pans or trucks pivot and camera
/// together. The pivot stays straight ahead of the camera.
class CStandardNavigation : public CNavigation
{
public:
    using CNavigation::CNavigation;

    EType GetType() const override { return EType::Standard; }
    std::unique_ptr<CNavigation> Clone(KivDisplayObject* camera) const override;

    void OnWheel(const KivMouseState& mouse, int delta) override;
    void OnDrag(const KivMouseState& mouse, float dx, float dy, bool& reseat) override;
    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up) override;
    void Realign() override;

    /// A cross through the pivot, faint where it is hidden.
    void DrawPivot(float size) const override;

protected:
    /// The rotation of a drag that orbits; the trackball turns about the camera's own axes.
    virtual KivMatrix3 Orbit(const KivMatrix3& rotation, float yaw, float pitch) const;

    /// Whether the zoom gesture trucks rather than dollies.
    virtual bool IsTrucking() const;

    void UpdatePivot(const KivVec3& position, const KivMatrix3& rotation) override;
};
