// What the wind wizard and the wind's reset do to a generator of branches.

#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

namespace
{

/// The answers of the wind wizard that matter here.
constexpr int c_iFruitRole = 1;
constexpr int c_iStationaryRole = 3;

CSplineProperty& ResetCurve(CGenerator& generator, int slot, float value, float variance)
{
    CSplineProperty& property = *generator.GetCurveProperty(slot);
    property.SetValue(value);
    property.SetVariance(variance);
    return property;
}

/// Wood is stiff at its base, whereas a frond that moves as a leaf gives way evenly.
KivBezierSpline MakeWeightProfile(bool leafStyle)
{
    KivBezierSpline profile(KivCurvePreset::LinearGrowth);
    if (!leafStyle)
    {
        profile.Clear();
        profile.AddControlPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        profile.AddControlPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
    }
    return profile;
}

} // namespace

bool CSpineNode::UsesWind(const CGenerator& generator) const
{
    return generator.GetProperty(GeometryFrond)->GetBool() &&
           generator.GetProperty(GeometryLeafStyleFronds)->GetBool();
}

bool CSpineNode::GetWindFlag(const CGenerator& generator) const
{
    return generator.GetProperty(WindApply)->GetBool();
}

void CSpineNode::SetWindFlag(CGenerator& generator, bool on) const
{
    generator.GetProperty(WindApply)->SetBool(on);
}

void CSpineNode::ResetWindProperties(CGenerator& generator) const
{
    // The longer a branch is among its siblings, the more it sways.
    CSplineProperty& weight = ResetCurve(generator, WindWeight, 1.0f, 0.0f);
    weight.SetParentSpline(generator.GetCurveProperty(SpineLength)->EnsureParentSpline());
    weight.SetProfileSpline(
        MakeWeightProfile(generator.GetProperty(GeometryLeafStyleFronds)->GetBool()));

    ResetCurve(generator, WindRotation, 0.0f, 1.0f).SetParentSpline(KivCurvePreset::Max);

    CSplineProperty& ripple = ResetCurve(generator, WindRippleScale, 1.0f, 0.0f);
    ripple.SetParentSpline(KivCurvePreset::Max);
    ripple.SetProfileSpline(KivCurvePreset::Max);
}

void CSpineNode::ApplyWindWizard(CGenerator& generator, int group, bool resetWeight) const
{
    CSplineProperty& weight = *generator.GetCurveProperty(WindWeight);
    if (group >= c_iStationaryRole)
    {
        weight.SetValue(0.0f);
        return;
    }

    generator.GetProperty(WindGroup)->SetInt(group);
    if (group == c_iFruitRole || resetWeight)
    {
        weight.SetProfileSpline(KivCurvePreset::Max);
    }
}

void CSpineNode::RefreshPropertyValues()
{
    for (const int slot : {WindWeight, WindRotation, WindRippleScale})
    {
        RefreshPropertyValue(slot);
    }
    CNode::RefreshPropertyValues();
}
