/*
 * Resets a curve property to a described starting state, from its features and range to its value
 * and its parent and profile curves.
 */
#include "generation/CurveSetup.h"

void SCurveSetup::ApplyTo(CSplineProperty& property) const
{
    using enum EProfileUse;

    // The features are replaced as a whole, so a flag that is not named here returns to its
    // default.
    property.GetFeatures() = {
        .m_bHasVariance = m_bHasVariance,
        .m_bHasParentCurve = true,
        .m_bHasProfileCurve = m_eProfile != None,
        .m_bInteger = m_bInteger,
        .m_bClampProfileCurve = m_eProfile == ClampedFactor || m_eProfile == ClampedDistribution,
        .m_bDistribution = m_eProfile == Distribution || m_eProfile == ClampedDistribution};
    property.SetBasic(m_bBasic);
    property.SetValueRange(m_sRange);
    property.SetValue(m_fValue);
    property.SetVariance(0.0f);
    property.SetParentLevel(0);
    property.SetParentCascade(m_fCascade);
    property.SetParentSpline(KivCurvePreset::Max);
    if (m_eProfile != None)
    {
        // An addend is neutral at 0, a factor at 1.
        property.SetProfileSpline(m_eProfile == Addend ? KivCurvePreset::Min : KivCurvePreset::Max);
    }
}
