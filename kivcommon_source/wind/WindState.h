#pragma once

#include "wind/WindEasing.h"
#include "wind/WindGust.h"
#include "wind/WindSettings.h"
#include "wind/WindShaderValues.h"

class KivXMLInterface;

/// A strength on its way somewhere, as the viewport's wind bars show it.
struct SWindLevels
{
    float m_fTarget = 0.0f;
    float m_fCurrent = 0.0f;
};

/// The live wind of one model. It follows the wind source's strength and direction with a lag,
/// adds gusts, and gives the shaders their values once a frame.
class CWindState
{
public:
    /// Seeds the gusts from the clock.
    CWindState();
    explicit CWindState(uint32_t seed);

    /// Transitions, gusts and oscillations carry on under the new parameters.
    void SetParams(const SWindParams& params);
    const SWindParams& GetParams() const { return m_sSettings; }

    void SetEffectOptions(const WindOptions& options) { m_sSettings.effectOptions = options; }
    const WindOptions& GetEffectOptions() const { return m_sSettings.effectOptions; }

    /// The name that shaders test for the option, such as "GLOBAL_WIND".
    static const char* GetEffectOptionName(int option);

    /// These start a transition at the time of the last frame. The direction has unit length.
    void SetStrength(float strength);
    void SetDirection(const KivVec3& direction);

    void SetAnchor(const KivVec3& footOfTree) { m_sSettings.windAnchor = footOfTree; }
    void SetMaxLevel1Length(float length) { m_sSettings.maxLevel1Length = length; }
    float GetMaxLevel1Length() const { return m_sSettings.maxLevel1Length; }

    /// Makes the next frame with wind start a gust, whatever is going on.
    void TriggerGust() { m_bGustRequested = true; }

    /// Moves on to `time`, in seconds. While the wind is not `enabled` only the clock runs.
    void Advance(bool enabled, float time, SWindShaderValues& values);

    /// The time of the last frame; negative before the first.
    float GetTime() const { return m_fTime; }

    /// Steady strength plus gust, 0 to 1.
    float GetEffectiveStrength() const { return m_fEffectiveStrength; }

    SWindLevels GetStrengths() const { return {m_cStrength.Target(), m_cStrength.Current()}; }
    SWindLevels GetGustLevels() const { return {m_cGust.Approached(m_fTime), m_cGust.Value()}; }
    KivVec3 GetAnchorPosition() const;

    /// Appends the "Wind" section, with the target strength and direction, to the current element.
    void WriteXml(KivXMLInterface& xml) const;

private:
    void UpdateGust(float elapsed);

    SWindSettings m_sSettings;
    CEasedStrength m_cStrength;
    CEasedDirection m_cDirection;
    CWindGust m_cGust;
    WindPhases m_afPhases = {};
    float m_fTime = -1.0f;
    float m_fEffectiveStrength = 0.0f;
    bool m_bGustRequested = false;
};
