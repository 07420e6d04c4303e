#pragma once

#include "tree_window/3d_camera/StandardNavigation.h"

/// Like the standard scheme, but turns the camera about its own axes, so it rolls freely about
/// the pivot. Framing takes the orientation that it is given.
class CTrackballNavigation final : public CStandardNavigation
{
public:
    using CStandardNavigation::CStandardNavigation;

    EType GetType() const override { return EType::Trackball; }
    std::unique_ptr<CNavigation> Clone(KivDisplayObject* camera) const override;

    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up) override;

    /// Keeps the camera as it is.
    void Realign() override {}

private:
    KivMatrix3 Orbit(const KivMatrix3& rotation, float yaw, float pitch) const override;
    bool IsTrucking() const override;
};
