#pragma once

#include "scene/KivDisplayObject.h"

class KivMouseState;

/// The ways of navigating whose direction the user has chosen to reverse.
struct SReverseNavigation
{
    bool m_bPanning = false;
    bool m_bRotating = false;
    bool m_bZooming = false;
};

/// What a viewport asks of the camera it looks through. The defaults are those of a camera that
/// cannot be steered.
class Kiv3dCamera : public KivDisplayObject
{
public:
    /// The numbers of both are stored in documents.
    enum class EFreezeMode
    {
        Normal = 0,
        Frozen = 1,
        Locked = 2
    };

    enum class EProjectionMode
    {
        Perspective = 0,
        Orthographic = 1
    };

    void ApplyIconColor() override;

    /// Puts the camera's matrices and field of view into the record.
    virtual void SetupView(SViewRecord& view) = 0;

    /// Which kind of projection a view through this camera uses.
    EProjectionMode GetIndex() const { return m_eProjectionMode; }
    void SetIndex(EProjectionMode mode) { m_eProjectionMode = mode; }

    virtual EFreezeMode GetFreezeMode() const { return EFreezeMode::Normal; }

    /// Whether it is tied to an object that it keeps looking at.
    virtual bool HasTarget() const { return false; }

    /// Half the size of the ground grid.
    virtual float GetGridStep() const { return 10.0f; }

    // Navigation

    virtual void OnButtonPress(const KivMouseState& /*mouse*/) {}
    virtual void OnButtonRelease(const KivMouseState& /*mouse*/) {}
    virtual void Wheel(const KivMouseState& /*mouse*/, int /*delta*/) {}

    /// `reseat` is that of `KivDisplaySystem::MouseMove`.
    virtual void MouseMove(const KivMouseState&, float /*dx*/, float /*dy*/, bool& /*reseat*/) {}

    /// Moves so that a box in world space, scaled by `factor`, fills the view.
    virtual void FrameBox(const KivBox& /*box*/, const KivVec3& /*right*/, const KivVec3& /*up*/,
                          float /*factor*/)
    {
    }

    /// Turns toward the middle of the parent's bounds.
    virtual void FrameParent() {}

    /// Selects the parent, if that is a focal point.
    virtual void SelectFocalPoint() {}

    virtual void CopyNavigationFrom(const Kiv3dCamera& /*other*/) {}
    virtual KivProperty* GetNavigationTypeProperty() const { return nullptr; }

    /// Appends the properties that tune navigation.
    virtual void GetNavigationProperties(std::vector<KivProperty*>& /*properties*/) const {}

    /// One setting for the whole program, which the flat editors obey too.
    static void SetReverseNavigation(const SReverseNavigation& reverse);
    static SReverseNavigation GetReverseNavigation();

private:
    EProjectionMode m_eProjectionMode = EProjectionMode::Perspective;
};
