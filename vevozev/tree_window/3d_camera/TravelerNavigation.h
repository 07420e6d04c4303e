#pragma once

#include "tree_window/3d_camera/Navigation.h"

/// Walks and looks around like a visitor. The pivot travels at a fixed distance in front of the
/// camera. No reversal switch applies.
class CTravelerNavigation final : public CNavigation
{
public:
    using CNavigation::CNavigation;

    EType GetType() const override { return EType::Traveler; }
    std::unique_ptr<CNavigation> Clone(KivDisplayObject* camera) const override;

    void OnWheel(const KivMouseState& mouse, int delta) override;
    void OnDrag(const KivMouseState& mouse, float dx, float dy, bool& reseat) override;
    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up) override;
    void Realign() override;

private:
    void UpdatePivot(const KivVec3& position, const KivMatrix3& rotation) override;
    void ResetSteps();
};
