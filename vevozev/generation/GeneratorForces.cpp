// Keeping a generator's force weights, and its nodes' force entries, in step with the model.

#include "core/KivSysApp.h"
#include "generation/CascadedCurves.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

// Keeps one force group for each of the model's forces, in the same order, and a matching entry at
// the same index in every listed node. A rebuild first drops the groups that no longer fit, then
// refreshes names, and finally appends groups for the remaining forces. Because groups and entries
// are tied by index alone, a change to one list has to be carried over to the other.
void CGenerator::RebuildForceGroup(std::span<CForceObject* const> forces)
{
    // No update may find the groups and the entries at odds.
    UpdateIfPending();
    const bool allowed = m_sShared.m_pAllowForces->GetBool();

    DropStaleForceGroups(forces);
    RenameForceGroups();
    for (CForceObject* force : forces.subspan(m_vForceGroups.size()))
    {
        AddForceGroup(*force, allowed);
    }
}

/// Leaves groups for the first so many of the forces.
void CGenerator::DropStaleForceGroups(std::span<CForceObject* const> forces)
{
    std::vector<CForceGroup> kept;
    for (int index = 0; index < std::ssize(m_vForceGroups); ++index)
    {
        CForceGroup& group = m_vForceGroups[index];
        // Groups are matched in order. With groups A, B, C and forces A, C, D, B goes, A and C
        // stay, and the rebuild adds D. Swapping two forces therefore drops one group and makes it
        // anew.
        if (kept.size() < forces.size() && group.IsFor(*forces[kept.size()]))
        {
            kept.push_back(group);
            continue;
        }
        for (CNode* node : m_vNodes)
        {
            // The index is still the old one here, so the nodes must hear of it before their
            // entries are synced below.
            node->OnForcePropertyChanged(index);
        }
        group.Remove();
    }

    if (kept.size() < m_vForceGroups.size())
    {
        m_vForceGroups = std::move(kept);
        for (CNode* node : m_vNodes)
        {
            node->SyncForceProperties(forces.first(m_vForceGroups.size()));
        }
    }
}

void CGenerator::RenameForceGroups()
{
    for (int index = 0; index < std::ssize(m_vForceGroups); ++index)
    {
        if (m_vForceGroups[index].RefreshName())
        {
            for (CNode* node : m_vNodes)
            {
                node->RenameForceProperty(index, m_vForceGroups[index].GetForce()->GetName());
            }
        }
    }
}

void CGenerator::AddForceGroup(CForceObject& force, bool allowed)
{
    const int index = static_cast<int>(m_vForceGroups.size());
    const CSplineProperty& weight = *m_vForceGroups.emplace_back(*this, force).GetProperty();
    const bool enabled = allowed && weight.IsSwitchedOn();
    for (CNode* node : m_vNodes)
    {
        node->AddForceProperty(&force, enabled);
        // Fills the entry that the line above appended, so the two calls cannot be swapped.
        node->SetForceEntry(index, enabled, EvaluateForParent(*node, weight, nullptr),
                            weight.GetProfileSpline());
    }
}

void CGenerator::OnForceChanged(CForceObject* force)
{
    const auto group = std::ranges::find(m_vForceGroups, force, &CForceGroup::GetForce);
    if (group == m_vForceGroups.end())
    {
        return;
    }

    for (CNode* node : m_vNodes)
    {
        node->OnForcePropertyChanged(static_cast<int>(group - m_vForceGroups.begin()));
    }
    // Tested after the nodes were notified, since that may be what makes their placement dirty.
    if (std::ranges::any_of(m_vNodes, &CNode::IsPlacementDirty))
    {
        m_pModel->InvalidateGenerators(this);
    }
}

void CGenerator::EnableForceGroups()
{
    const bool allowed = m_sShared.m_pAllowForces->GetBool();
    for (const CForceGroup& group : m_vForceGroups)
    {
        group.GetProperty()->SetEnabled(allowed);
    }
}

bool CGenerator::IsAnyForceSelected() const
{
    return std::ranges::any_of(
        m_vForceGroups, [](const CForceGroup& group)
        { return group.GetProperty()->IsSwitchedOn() && group.GetForce()->IsSelected(); });
}

void CGenerator::FlagEnabledForces() const
{
    for (const CForceGroup& group : m_vForceGroups)
    {
        // The flag is only ever raised, so that several generators can report in turn; clearing it
        // is up to the caller.
        group.GetForce()->m_bInUse |= group.GetProperty()->IsSwitchedOn();
    }
}
