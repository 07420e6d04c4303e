// Selecting, hiding and measuring a generator's nodes.

#include "core/KivNumberText.h"
#include "generation/Generator.h"
#include "nodes/Node.h"

// The generator's own selected flag carries the answer over to RestoreNodeSelection: it is set
// when at least one node was selected, and the indices are stored just then.
void CGenerator::RememberNodeSelection()
{
    const bool anySelected = std::ranges::any_of(m_vNodes, &CNode::IsSelected);
    if (anySelected)
    {
        AddSelectedNodeIndices();
    }
    SetSelected(anySelected);
}

void CGenerator::RestoreNodeSelection()
{
    if (IsSelected())
    {
        Objects nodes;
        CollectRememberedNodes(nodes);
        for (KivDisplayObject* node : nodes)
        {
            node->SetSelected(true);
        }
    }
    // The flag has done its work as a marker, so the generator does not stay selected beside its
    // nodes.
    SetSelected(false);
}

void CGenerator::AddSelectedNodeIndices()
{
    // The model asks at every change of the selection, and only the latest one counts.
    m_vRememberedSelection.clear();
    for (int index = 0; index < GetNodeCount(); ++index)
    {
        if (m_vNodes[index]->IsSelected())
        {
            m_vRememberedSelection.push_back(index);
        }
    }
}

// Indices are positions in m_vNodes, so they outlive the nodes they were taken from. With no nodes
// the modulo below would divide by zero, hence the early return.
void CGenerator::CollectRememberedNodes(std::vector<KivDisplayObject*>& nodes) const
{
    if (m_vNodes.empty())
    {
        return;
    }
    for (const int index : m_vRememberedSelection)
    {
        // Wraps when there are fewer nodes than before: index 7 among 5 nodes picks node 2. Two
        // indices can then land on the same node, which is added twice.
        nodes.push_back(m_vNodes[index % GetNodeCount()]);
    }
}

void CGenerator::SelectNodesWithEdits()
{
    for (CNode* node : m_vNodes)
    {
        node->SetSelected(node->IsEdited());
    }
}

void CGenerator::RevealAndSelectHiddenNodes()
{
    for (CNode* node : m_vNodes)
    {
        if (node->IsHidden())
        {
            node->SetHidden(false);
            node->SetIsolateHidden(false);
            node->SetSelected(true);
        }
    }
    // The list of visible nodes is a filtered copy, so it has to be rebuilt once the flags have
    // changed.
    UpdateVisibleNodes();
}

void CGenerator::HideAllNodes()
{
    if (m_bTemplateIsRoot)
    {
        return;
    }
    for (CNode* node : m_vNodes)
    {
        node->SetHidden(true);
    }
}

void CGenerator::ShowAllNodes()
{
    if (m_bTemplateIsRoot)
    {
        return;
    }
    for (CNode* node : m_vNodes)
    {
        node->SetHidden(false);
        node->SetIsolateHidden(false);
    }
}

void CGenerator::SaveHiddenState()
{
    m_bSavedHidden = IsHidden();
}

void CGenerator::RestoreHiddenState()
{
    SetHidden(m_bSavedHidden);
}

// Extends what the box already holds and does not reset it. Nodes without a valid box are passed
// over, and with no nodes the box comes back as it was.
void CGenerator::GetNodesBounds(KivBox& box) const
{
    for (const CNode* node : m_vNodes)
    {
        if (node->GetBoundingBox().IsValid())
        {
            box.Extend(node->GetBoundingBox());
        }
    }
}

int CGenerator::CountEditedNodes() const
{
    return static_cast<int>(std::ranges::count_if(
        m_vNodes, [](const CNode* node) { return node->IsEdited() && !node->IsDeleted(); }));
}

std::string CGenerator::GetNodeCountText() const
{
    return FormatThousands(GetNodeCount());
}
