#pragma once

#include "math/RandomStream.h"
#include "scene/Kiv3dCamera.h"

/// A camera that flies by itself around a box along random four-second paths. A press in its
/// view starts a new path at the next step.
class CDemoCamera final : public Kiv3dCamera
{
public:
    /// A path's length, in seconds.
    static constexpr float c_fPathDuration = 4.0f;

    CDemoCamera();

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Demo camera"; }

    /// Always true, so that the idle loop keeps going while a view shows it.
    bool IdleStep() override { return true; }

    void SetupView(SViewRecord& view) override;
    void OnButtonPress(const KivMouseState& mouse) override;

    /// Moves on to `time`, in seconds, around `box`.
    void Animate(float time, KivBox box);

    /// One point of the flight: it oscillates about a base point that drifts.
    struct SOscillator
    {
        KivVec3 m_vecBase;
        float m_fRadius = 0.0f;
        KivVec3 m_vecVelocity;
        KivVec3 m_vecFrequencies;

        KivVec3 At(float time) const;
    };

    const SOscillator& GetViewpoint() const { return m_sViewpoint; }
    const SOscillator& GetTargetPoint() const { return m_sTarget; }

    /// Seeds the stream of the paths, which starts from the clock.
    void Seed(uint32_t seed) { m_cRandom.Seed(seed); }

private:
    void StartPath(float time, const KivBox& box);

    float m_fLastTime = 0.0f;
    SOscillator m_sViewpoint;
    SOscillator m_sTarget;
    float m_fNextPathTime = 0.0f;
    CRandomStream m_cRandom;
};
