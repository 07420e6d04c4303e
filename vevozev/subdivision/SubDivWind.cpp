// What the wind wizard and the wind's origin take from a subdivision branch.

#include "generation/Generator.h"
#include "nodes/NodeRequests.h"
#include "nodes/SplineProperty.h"
#include "subdivision/SubDivNode.h"

using enum SSubDivSlot::E;

bool CSubDivNode::GetWindFlag(const CGenerator& generator) const
{
    return generator.GetProperty(WindApply)->GetBool();
}

void CSubDivNode::SetWindFlag(CGenerator& generator, bool on) const
{
    generator.GetProperty(WindApply)->SetBool(on);
}

int CSubDivNode::GetWindPropertyIndex() const
{
    return WindWeight;
}

void CSubDivNode::ResetWindProperties(CGenerator& generator) const
{
    const auto reset = [&](int slot, float value, float variance) -> CSplineProperty*
    {
        CSplineProperty* property = generator.GetCurveProperty(slot);
        if (!property)
        {
            return nullptr;
        }
        // Each notifies only when it changes the number.
        property->SetValue(value);
        property->SetVariance(variance);
        property->SetParentSpline(KivCurvePreset::Max);
        return property;
    };

    // Stiff at the base and giving way towards the tip; the longer among siblings, the more.
    if (CSplineProperty* weight = reset(WindWeight, 1.0f, 0.0f))
    {
        KivBezierSpline profile;
        profile.Clear();
        profile.AddControlPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        profile.AddControlPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
        weight->SetProfileSpline(profile);
        if (CSplineProperty* length = generator.GetCurveProperty(SpineLength))
        {
            weight->SetParentSpline(length->EnsureParentSpline());
        }
    }
    reset(WindRotation, 0.0f, 1.0f);
}

void CSubDivNode::RefreshPropertyValues()
{
    for (const int slot : {WindWeight, WindRotation})
    {
        RefreshPropertyValue(slot);
    }
    CNode::RefreshPropertyValues();
}

void CSubDivNode::AddOrigin(SOriginSum& sum) const
{
    // A branch that is not placed hides its children from the wind's origin too.
    if (!IsPlaced())
    {
        return;
    }
    if (m_iWindLevel == 1)
    {
        sum.m_vecSum += GetOrigin();
        ++sum.m_iCount;
        sum.m_fLongest = std::max(sum.m_fLongest, m_fSpineLength);
    }
    CNode::AddOrigin(sum);
}
