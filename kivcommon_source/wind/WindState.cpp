/*
 * Keeps one model's wind moving from frame to frame. The setters only change settings or start
 * transitions; Advance moves the clock, updates gust, direction and strength in that order, then
 * advances the phases and evaluates the shader values from the combined strength.
 */
#include "wind/WindState.h"

#include "math/Scalar.h"
#include "wind/WindSection.h"

#include <ctime>
#include <utility>

CWindState::CWindState() : CWindState(static_cast<uint32_t>(std::time(nullptr))) {}

CWindState::CWindState(uint32_t seed) : m_cGust(seed)
{
    // The settings start with all parameters at 0, so this puts the defaults of SWindParams in
    // their place.
    SetParams({});
}

void CWindState::SetParams(const SWindParams& params)
{
    // Assigns only the base part, leaving the effect options, anchor and branch length as they
    // were.
    static_cast<SWindParams&>(m_sSettings) = params;
}

const char* CWindState::GetEffectOptionName(int option)
{
    return c_asWindOptionNames[option].m_szDefine;
}

void CWindState::SetStrength(float strength)
{
    m_cStrength.SetTarget(strength, m_fTime, m_sSettings.strengthResponse);
}

void CWindState::SetDirection(const KivVec3& direction)
{
    m_cDirection.SetTarget(direction, m_fTime, m_sSettings.directionResponse);
}

void CWindState::Advance(bool enabled, float time, SWindShaderValues& values)
{
    const float previousTime = std::exchange(m_fTime, std::max(0.0f, time));
    // The clock starts at -1, so a first frame at time 12 counts as 0 seconds elapsed, not 13.
    const float elapsed = previousTime < 0.0f ? 0.0f : m_fTime - previousTime;
    if (!enabled)
    {
        values = {};
        return;
    }

    UpdateGust(elapsed);
    m_cDirection.Update(m_fTime);
    m_cStrength.Update(m_fTime);
    m_fEffectiveStrength = Clamp01(m_cStrength.Current() + m_cGust.Value());

    AdvanceWindPhases(m_afPhases, m_sSettings, m_fEffectiveStrength, elapsed);
    values = EvaluateWind(m_sSettings, m_afPhases, m_fEffectiveStrength, m_cDirection.Current());
}

KivVec3 CWindState::GetAnchorPosition() const
{
    return ComputeWindAnchor(m_sSettings, m_cDirection.Current());
}

void CWindState::WriteXml(KivXMLInterface& xml) const
{
    SWindSettings settings = m_sSettings;
    // The live targets sit in the easing members, so they are copied into the settings just before
    // writing.
    settings.vevozevStrength = m_cStrength.Target();
    settings.vevozevDirection = m_cDirection.Target();
    WriteWindSection(xml, settings);
}

void CWindState::UpdateGust(float elapsed)
{
    // A redraw at the same time, or scrubbing the timeline backward, starts no gust.
    const float chance = elapsed > 0.0f ? 0.1f * Square(m_sSettings.gustingFrequency) : 0.0f;
    // A request is cleared as it is read, and it skips the random roll.
    if (std::exchange(m_bGustRequested, false) || m_cGust.RollForStart(m_fTime, chance))
    {
        m_cGust.Start(m_fTime, m_cStrength.Current(), m_sSettings);
    }
    m_cGust.Update(m_fTime);
}
