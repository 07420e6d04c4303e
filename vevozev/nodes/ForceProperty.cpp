/*
 * Merges what the generator says about a force with the node's own edits, which win or add up
 * where `m_pProperty` is set.
 */
#include "nodes/ForceProperty.h"

#include "nodes/SplineProperty.h"

bool SForceProperty::IsEnabled() const
{
    if (!m_pProperty)
    {
        return m_bEnabled;
    }

    switch (m_pProperty->GetEnabledCombo())
    {
    case EEnabledCombo::On:
        return true;
    case EEnabledCombo::Off:
        return false;
    default:
        // `m_pAllowForces` must be set whenever `m_pProperty` is.
        return m_bEnabled && m_pAllowForces->GetBool();
    }
}

float SForceProperty::Evaluate(float position) const
{
    if (m_pProperty)
    {
        // The edit adds to the generator's value: 0.5 and 0.2 scale the curve by 0.7.
        return m_pProperty->Evaluate(position, nullptr, true, m_pCurve) *
               (m_pProperty->GetValue() + m_fValue);
    }
    return m_pCurve ? m_pCurve->Evaluate(position) * m_fValue : 0.0f;
}

bool SForceProperty::IsEdited() const
{
    return m_pProperty &&
           (m_pProperty->GetValue() != 0.0f || !m_pProperty->GetProfileSpline()->IsFlatZero() ||
            m_pProperty->GetEnabledCombo() != EEnabledCombo::Generated);
}

void SForceProperty::ClearEdit() const
{
    if (IsEdited())
    {
        // These resets mirror the tests in `IsEdited`, and the two must change together.
        m_pProperty->SetValue(0.0f);
        m_pProperty->SetEnabledCombo(EEnabledCombo::Generated);
        m_pProperty->SetProfileSpline(KivCurvePreset::Min);
    }
}
