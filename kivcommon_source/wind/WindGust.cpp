/*
 * Runs one gust at a time through rise, hold and fall. Start draws the goal and sets the three end
 * times, which Update compares with the present time to choose the phase.
 */
#include "wind/WindGust.h"

#include "math/Scalar.h"
#include "wind/WindEasing.h"
#include "wind/WindParams.h"

#include <random>

bool CWindGust::RollForStart(float time, float chance)
{
    const bool isHolding = m_fRiseEnd < time && time < m_fHoldEnd;
    // A number is drawn only when a gust may begin, so calls during a rise or fall leave the
    // random sequence untouched.
    return (isHolding || time > m_fFallEnd) && DrawBetween(0.0f, 1.0f) < chance;
}

void CWindGust::Start(float time, float baseStrength, const SWindParams& params)
{
    m_fStartTime = time;
    m_fStartValue = m_fValue;
    // With a base strength of 0.7, a draw of 0.5 is cut to 0.3.
    m_fGoal = std::min(DrawBetween(params.gustingStrengthMin, params.gustingStrengthMax),
                       1.0f - baseStrength);

    const float response = WindResponseTime(params.strengthResponse, m_fGoal - baseStrength);
    // A gust that begins during another's hold may have a lower goal; it then moves down at the
    // falling pace.
    const float pace = m_fGoal > m_fValue ? params.gustingRiseScalar : params.gustingFallScalar;
    m_fRiseEnd = time + DrawBetween(response, 2.0f * response) * pace;
    m_fHoldEnd = m_fRiseEnd + DrawBetween(params.gustingDurationMin, params.gustingDurationMax);
    m_fFallEnd =
        m_fHoldEnd + DrawBetween(2.0f * response, 3.0f * response) * params.gustingFallScalar;

    // Update leaves the value alone during the hold, so a rise that takes no time must reach its
    // goal here.
    if (m_fRiseEnd <= time)
    {
        m_fValue = m_fGoal;
    }
}

void CWindGust::Update(float time)
{
    if (time < m_fRiseEnd)
    {
        const float risen = SWindSpan{m_fStartTime, m_fRiseEnd}.Progress(time);
        m_fValue = Lerp(m_fStartValue, m_fGoal, SigmoidBlend(risen, 0.0f));
    }
    else if (time > m_fFallEnd)
    {
        // This also holds before the first gust, when the end times are all 0.
        m_fValue = 0.0f;
    }
    else if (time > m_fHoldEnd)
    {
        const float fallen = SWindSpan{m_fHoldEnd, m_fFallEnd}.Progress(time);
        m_fValue = Lerp(m_fGoal, 0.0f, SigmoidBlend(fallen, 0.5f));
    }
    m_fValue = Clamp01(m_fValue);
}

float CWindGust::DrawBetween(float low, float high)
{
    // This engine's last output is its whole state, which keeps <random> out of the header.
    m_uRandomState = static_cast<uint32_t>(std::minstd_rand(m_uRandomState)());

    // The low 15 bits give 32768 steps, with both ends included.
    constexpr uint32_t largestDraw = 0x7FFF;
    return Lerp(low, high, static_cast<float>(m_uRandomState & largestDraw) / largestDraw);
}
