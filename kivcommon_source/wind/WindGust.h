#pragma once

#include <cstdint>

struct SWindParams;

/// Random gusts on top of a steady wind. Each rises to a goal, holds it and falls back to nothing;
/// the next may begin during the hold or after the fall. The same seed gives the same gusts.
class CWindGust
{
public:
    explicit CWindGust(uint32_t seed) : m_uRandomState(seed) {}

    /// Whether a gust should begin now, given a `chance` of 0 to 1 for each call.
    bool RollForStart(float time, float chance);

    /// Begins a gust from the present value. With `baseStrength` it stays within full strength.
    void Start(float time, float baseStrength, const SWindParams& params);

    void Update(float time);

    /// The strength that the gust adds, 0 to 1.
    float Value() const { return m_fValue; }

    /// The state of the random draws, for a stream of them that outlives this gust.
    uint32_t GetDrawState() const { return m_uRandomState; }
    void SetDrawState(uint32_t state) { m_uRandomState = state; }

    /// The goal until the hold ends, then the falling value.
    float Approached(float time) const { return time <= m_fHoldEnd ? m_fGoal : m_fValue; }

private:
    float DrawBetween(float low, float high);

    uint32_t m_uRandomState;
    float m_fValue = 0.0f;
    float m_fStartValue = 0.0f;
    float m_fGoal = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fRiseEnd = 0.0f;
    float m_fHoldEnd = 0.0f;
    float m_fFallEnd = 0.0f;
};
