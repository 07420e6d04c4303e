/*
 * Copies the state of properties into plain records and writes it back to properties of the same
 * name. A dynamic cast separates curve properties from all others, and each kind fills and reads
 * its own group of snapshot fields. Matching on restore goes by name alone, so one snapshot can
 * serve several properties.
 */
#include "nodes/PropertySnapshot.h"

#include "core/KivMultiProperty.h"
#include "nodes/SplineProperty.h"

namespace
{

void CaptureCurve(CSplineProperty& property, SPropertySnapshot& snapshot)
{
    snapshot.m_bIsCurve = true;
    snapshot.m_fValue = property.GetValue();
    snapshot.m_fVariance = property.GetVariance();
    snapshot.m_cParentCurve = property.EnsureParentSpline();
    snapshot.m_cProfileCurve = property.EnsureProfileSpline();
    snapshot.m_bSwitchedOn = property.IsSwitchedOn();
    snapshot.m_fParentCascade = property.GetParentCascade();
    snapshot.m_iParentLevel = property.GetParentLevel();
}

// Row count and column templates are recorded for tables only; for other properties they keep
// their defaults. Restoring applies just the value.
void CapturePlain(const KivProperty& property, SPropertySnapshot& snapshot)
{
    snapshot.m_cValue = property.GetValue();
    snapshot.m_eType = property.GetType();
    if (const auto* table = dynamic_cast<const KivMultiProperty*>(&property))
    {
        snapshot.m_iChildCount = static_cast<int>(table->GetInstanceCount());
        snapshot.m_vColumns = table->GetColumnTemplates();
    }
}

} // namespace

// `m_bIsCurve` is not checked here. The caller must pass a snapshot of a curve, or the property
// receives the default fields, such as a value of 0.
void RestoreCurve(const SPropertySnapshot& snapshot, CSplineProperty& property)
{
    property.SetValue(snapshot.m_fValue);
    property.SetVariance(snapshot.m_fVariance);
    property.SetParentSpline(snapshot.m_cParentCurve);
    property.SetProfileSpline(snapshot.m_cProfileCurve);
    property.SetSwitchedOn(snapshot.m_bSwitchedOn);
    property.SetParentCascade(snapshot.m_fParentCascade);
    property.SetParentLevel(snapshot.m_iParentLevel);
}

void CapturePropertySnapshot(KivProperty* property, std::vector<SPropertySnapshot>& snapshots)
{
    if (!property)
    {
        return;
    }

    // This reference stays valid only until the vector grows again, so the snapshot is filled
    // before anything else is appended.
    SPropertySnapshot& snapshot = snapshots.emplace_back();
    snapshot.m_strName = property->GetName();
    if (auto* curve = dynamic_cast<CSplineProperty*>(property))
    {
        CaptureCurve(*curve, snapshot);
    }
    else
    {
        CapturePlain(*property, snapshot);
    }
}

void RestorePropertySnapshot(const SPropertySnapshot& snapshot,
                             std::span<KivProperty* const> properties)
{
    // The target's own type picks the fields to apply, so a namesake must be of the kind that was
    // captured. The entries are dereferenced unchecked and must not be null.
    for (KivProperty* property : properties)
    {
        if (property->GetName() != snapshot.m_strName)
        {
            continue;
        }
        if (auto* curve = dynamic_cast<CSplineProperty*>(property))
        {
            RestoreCurve(snapshot, *curve);
        }
        else
        {
            property->SetValue(snapshot.m_cValue);
        }
    }
}
