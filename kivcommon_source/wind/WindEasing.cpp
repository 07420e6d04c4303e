/*
 * Eases wind strength and direction over time. SetTarget fixes the start, the target and the time
 * span; Update then computes the present value from the time alone, so the rate of the calls does
 * not alter the course.
 */
#include "wind/WindEasing.h"

#include "math/Scalar.h"

float SigmoidBlend(float progress, float linearity)
{
    const float logistic = 1.0f / (1.0f + std::exp(-(12.0f * progress - 6.0f)));
    return Lerp(logistic, progress, linearity);
}

float SWindSpan::Progress(float time) const
{
    // The test for equal ends also avoids dividing by zero.
    return m_fStart == m_fEnd ? 1.0f : Clamp01((time - m_fStart) / (m_fEnd - m_fStart));
}

float WindResponseTime(float response, float change)
{
    // With a response of 5 s, a change of 0.4 takes 3.5 s; a falling strength counts like a rising
    // one.
    return Lerp(response * 0.5f, response, std::abs(change));
}

void CEasedStrength::SetTarget(float target, float time, float response)
{
    // Coming back to where the strength stands leaves a running transition to finish.
    if (target == m_fCurrent)
    {
        return;
    }
    m_fStart = m_fCurrent;
    m_fTarget = target;
    m_sSpan = {time, time + WindResponseTime(response, target - m_fCurrent)};
}

void CEasedStrength::Update(float time)
{
    m_fCurrent = Lerp(m_fStart, m_fTarget, SigmoidBlend(m_sSpan.Progress(time), 0.0f));
}

void CEasedDirection::SetTarget(const KivVec3& target, float time, float response)
{
    if (target == m_vecCurrent)
    {
        return;
    }
    m_vecStart = m_vecCurrent;
    m_vecTarget = target;
    // For unit vectors this is 0 for no turn, 0.5 for a right angle and 1 for a reversal.
    const float turn = (1.0f - Dot(m_vecCurrent, target)) * 0.5f;
    m_sSpan = {time, time + WindResponseTime(response, turn)};
}

void CEasedDirection::Update(float time)
{
    // Going by way of the bisector keeps a wide turn from rushing through its middle.
    const KivVec3 bisector = (m_vecStart + m_vecTarget).Normalized();
    // From 0 to 1 it covers the way to the bisector, from 1 to 2 the way on to the target.
    const float halves = 2.0f * SigmoidBlend(m_sSpan.Progress(time), 0.5f);
    m_vecCurrent = halves < 1.0f ? LerpVec3(m_vecStart, bisector, halves)
                                 : LerpVec3(bisector, m_vecTarget, halves - 1.0f);
    // Blending shortens the vector, and the dot product in SetTarget needs unit length.
    m_vecCurrent.Normalize();
}
