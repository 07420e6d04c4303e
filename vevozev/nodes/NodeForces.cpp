// A node's entries for the forces of the model.

#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

namespace
{

// The result is also a lookup key: SyncForceEnableFlags searches the generator for a property of
// exactly this name. A force named "Wind" gives "Forces:Wind".
std::string ForcePropertyName(const std::string& forceName)
{
    return "Forces:" + forceName;
}

} // namespace

// Entries are appended, so they stand in the order of the calls, and SyncForceProperties depends
// on that order. While the node has no m_pEdits, the entry gets no property here.
void CNode::AddForceProperty(CForceObject* force, bool enabled)
{
    m_vForceProperties.push_back({.m_pForce = force, .m_bEnabled = enabled});
    if (m_pEdits)
    {
        InitForceProperty(m_vForceProperties.back());
    }
}

// Needs m_pEdits to exist, since it is dereferenced unchecked. Every entry shares the one
// m_pAllowForces property of the node.
void CNode::InitForceProperty(SForceProperty& entry)
{
    entry.m_pAllowForces = m_pEdits->m_pAllowForces;
    entry.m_pProperty = AddSplineProperty(*this, ForcePropertyName(entry.m_pForce->GetName()),
                                          {.m_bHasProfileCurve = true,
                                           .m_bHasSwitch = true,
                                           .m_bHasEnabledCombo = true,
                                           .m_bNameButton = true});
    entry.m_pProperty->EnsureProfileSpline();
    entry.ClearEdit();
    // Comes last, so that the setup above does not leave the property marked as changed.
    entry.m_pProperty->SetChanged(false);
}

void CNode::RenameForceProperty(int index, const std::string& forceName)
{
    if (CSplineProperty* property = m_vForceProperties[index].m_pProperty)
    {
        property->SetName(ForcePropertyName(forceName));
    }
}

// Drops the entries whose force is not in `forces`, in one pass over both lists. The remaining
// forces must stand in the same order as their entries, and forces without an entry get none here.
// With entries A, B, C and forces A, C, A stays at 0, B loses its property and C moves to 1.
void CNode::SyncForceProperties(std::span<CForceObject* const> forces)
{
    // An entry's force may be gone already, so it is compared but never looked at.
    size_t kept = 0;
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (kept < forces.size() && entry.m_pForce == forces[kept])
        {
            // `kept` never runs ahead of the entry being read, so this overwrites only entries
            // already dealt with.
            m_vForceProperties[kept++] = entry;
        }
        else if (entry.m_pProperty)
        {
            DeleteProperty(entry.m_pProperty);
        }
    }
    // Cuts off the tail, which still holds copies of moved entries and pointers to deleted
    // properties.
    m_vForceProperties.resize(kept);
}

void CNode::SetForceEntry(int index, bool enabled, float value, const KivBezierSpline* curve)
{
    if (index < 0 || index >= std::ssize(m_vForceProperties))
    {
        return;
    }

    SForceProperty& entry = m_vForceProperties[index];
    entry.m_bEnabled = enabled;
    entry.m_fValue = value;
    entry.m_pCurve = curve;

    // A document may hold only the node's switch, which then says how it differs from the
    // generator.
    CSplineProperty* const edit = entry.m_pProperty;
    if (edit && edit->GetEnabledCombo() == EEnabledCombo::Unset)
    {
        const EEnabledCombo own = edit->IsSwitchedOn() ? EEnabledCombo::On : EEnabledCombo::Off;
        // Equal switches mean that the node follows its generator: on with `enabled` true gives
        // Generated, off with `enabled` true gives Off. Only an unset combo is filled in, so a
        // choice already made stays.
        edit->SetEnabledCombo(edit->IsSwitchedOn() == enabled ? EEnabledCombo::Generated : own);
    }
}

void CNode::OnForcePropertyChanged(int index)
{
    if (m_vForceProperties[index].IsEnabled())
    {
        MarkDirty();
    }
}

void CNode::SyncForceEnableFlags()
{
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (!entry.m_pProperty)
        {
            continue;
        }
        const KivProperty* const namesake =
            m_pGenerator->FindProperty(entry.m_pProperty->GetName());
        // The cast of a null pointer is null too, so a missing namesake and one of another type
        // both leave the switch alone.
        if (const auto* generated = dynamic_cast<const CSplineProperty*>(namesake))
        {
            entry.m_pProperty->SetSwitchedOn(generated->IsSwitchedOn());
        }
    }
}

void CNode::ClearAllowForcesEdit()
{
    if (m_pEdits)
    {
        m_pEdits->m_pAllowForces->SetBool(false);
    }
}

bool CNode::IsAffectedByMeshForce(int mesh) const
{
    // IsEnabled is tested first, so the force of a disabled entry is not looked at.
    return std::ranges::any_of(
        m_vForceProperties, [&](const SForceProperty& entry)
        { return entry.IsEnabled() && entry.m_pForce->GetForceMeshIndex() == mesh; });
}
