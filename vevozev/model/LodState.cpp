/*
 * Turns a camera distance or the slider's value into a position from 0 to 1, and that into a level
 * and a fade. Choose sets all three and reports a change of level, while HoldCurrent works back
 * from the level to a position.
 */
#include "model/LodState.h"

#include "math/Saturate.h"
#include "math/Scalar.h"

#include <algorithm>

namespace
{

/// How far the way is from the next coarser level, which is 0, to the end of the transition.
float ComputeFade(float value, int levels, float transition)
{
    const float detail = 1.0f - value;
    if (transition == 0.0f)
    {
        return 1.0f;
    }
    if (levels == 1)
    {
        return std::min(detail / transition, 1.0f);
    }

    // With 3 levels and a value of 0.3, detail is 0.7 and level 1.4. The fraction 0.4 over a
    // transition of 0.5 gives a fade of 0.8.
    const float level = detail * static_cast<float>(levels - 1);
    const float fraction = level - std::trunc(level);
    return detail >= 1.0f || fraction == 0.0f ? 1.0f : std::min(fraction / transition, 1.0f);
}

} // namespace

bool SLodState::Choose(float cameraDistance)
{
    if (m_ePreviewStyle != ELodPreviewStyle::NearAndFar)
    {
        m_fValue = m_ePreviewStyle == ELodPreviewStyle::Manual ? Clamp01(m_fManualValue) : 0.0f;
    }
    else if (m_fNear == m_fFar)
    {
        // Equal distances would divide by zero below.
        m_fValue = 1.0f;
    }
    else
    {
        m_fDistance = cameraDistance;
        m_fValue = Clamp01((cameraDistance - m_fNear) / (m_fFar - m_fNear));
    }

    const int previous = m_nCurrent;
    m_nCurrent = SaturateToInt(static_cast<float>(m_nInUse - 1) * m_fValue);
    m_fFade = ComputeFade(m_fValue, m_nInUse, m_fTransition);
    return m_nCurrent != previous;
}

void SLodState::HoldCurrent()
{
    // Level 1 of 3 gives 0.5.
    m_fValue =
        m_nInUse > 1 ? static_cast<float>(m_nCurrent) / static_cast<float>(m_nInUse - 1) : 0.0f;
    m_fFade = 1.0f;
}

bool SLodState::AreDistancesValid() const
{
    const bool billboardsValid = m_fBillboardStart > m_fFar && m_fBillboardEnd > m_fBillboardStart;
    return m_fFar > m_fNear && (m_ePreviewStyle == ELodPreviewStyle::Manual || billboardsValid);
}
