// What the model knows of its selection.

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/Axis.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "nodes/Link.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"

namespace
{

/// Returns how many were appended.
template <typename T, typename TList>
int AppendSelected(const std::vector<T*>& candidates, TList& selected)
{
    // The list may already hold other objects, so only the growth is counted: three entries before
    // and five after give 2.
    const size_t before = selected.size();
    std::ranges::copy_if(candidates, std::back_inserter(selected), &T::IsSelected);
    return static_cast<int>(selected.size() - before);
}

// Adds a node before its children, and goes on below unselected nodes too, so the result is in
// tree order from the top down.
void AppendSelectedNodes(CNode& node, std::vector<CNode*>& selected)
{
    if (node.IsSelected())
    {
        selected.push_back(&node);
    }
    for (const std::unique_ptr<CNode>& child : node.GetChildNodes())
    {
        AppendSelectedNodes(*child, selected);
    }
}

// Flags are only ever raised here, so one matching node among many is enough. GatherSelection
// resets them before each round.
void NoteKind(const CNode& node, SSelectionCounts& counts)
{
    counts.m_bHasSubdivision = counts.m_bHasSubdivision || node.IsSubDivNode();
    counts.m_bHasCage = counts.m_bHasCage || node.IsCageNode();
}

} // namespace

void CTreeModel::SetAllSelected(bool select, bool deselectSelfFirst)
{
    const auto setAll = [select](const auto& objects)
    {
        // A copy, since selecting may add control points.
        for (KivDisplayObject* object : std::vector(objects))
        {
            object->SetSelected(select);
        }
    };

    if (deselectSelfFirst)
    {
        SetSelected(false);
    }
    SetSelectedRecursive(select);
    setAll(GetGenerators());
    setAll(GetLinks());
    setAll(GetForces());
    setAll(GetCollisionObjects());
    // The control points come last, so that any which the calls above added to this list are
    // covered as well.
    setAll(m_vControlPoints);

    // The light, the wind source and the axis belong to the model too; a plain click on empty
    // space must clear them. Selecting everything leaves them out: they are not part of the tree.
    if (!select)
    {
        // The casts give the three pointers one common type, which the braced list needs.
        for (KivDisplayObject* object : {static_cast<KivDisplayObject*>(m_pLight.get()),
                                         static_cast<KivDisplayObject*>(m_pFan.get()),
                                         static_cast<KivDisplayObject*>(m_pAxis.get())})
        {
            if (object)
            {
                object->SetSelected(false);
            }
        }
    }
}

// Rebuilds the counts from nothing and appends the selected objects. Generators must come before
// nodes: GatherGenerators clears m_bHasSelectedNodes on each generator, and GatherNodes raises it
// again where a node is selected. In the other order the flags would be lost. With
// generatorsAndNodesOnly, the counts of the skipped kinds stay zero even if such objects are
// selected.
void CTreeModel::GatherSelection(Objects& objects, bool generatorsAndNodesOnly)
{
    m_sSelection = {};
    if (!generatorsAndNodesOnly)
    {
        GatherForces(objects);
        m_sSelection.m_nLinks = AppendSelected(GetLinks(), objects);
        m_sSelection.m_nCollisionObjects = AppendSelected(GetCollisionObjects(), objects);
        m_sSelection.m_nControlPoints = AppendSelected(m_vControlPoints, objects);
        CountSelectedControlPoints();
    }
    GatherGenerators(objects);
    GatherNodes(objects);
}

void CTreeModel::GatherForces(Objects& objects)
{
    for (CForceObject* force : GetForces())
    {
        // Cleared for every force, selected or not, before GatherGenerators calls
        // FlagEnabledForces on the selected generators.
        force->m_bInUse = false;
        ++m_sSelection.m_nTotalForces;
        m_sSelection.m_nTotalMeshForces += force->IsMeshForce() ? 1 : 0;
        if (force->IsSelected())
        {
            // The conditional picks which counter to raise. Of three forces, two of them mesh
            // forces, with one mesh force selected, the totals become 3 and 2, m_nMeshForces 1 and
            // m_nOtherForces 0.
            ++(force->IsMeshForce() ? m_sSelection.m_nMeshForces : m_sSelection.m_nOtherForces);
        }
    }
    m_sSelection.m_nForces = AppendSelected(GetForces(), objects);
}

void CTreeModel::GatherGenerators(Objects& objects)
{
    for (CGenerator* generator : GetGenerators())
    {
        generator->m_bHasSelectedNodes = false;
        if (generator->IsSelected())
        {
            generator->FlagEnabledForces();
            // The template stands for the generator's kind, so the flags are right even when none
            // of its nodes is selected.
            NoteKind(*generator->GetTemplate(), m_sSelection);
        }
    }
    m_sSelection.m_nGenerators = AppendSelected(GetGenerators(), objects);
}

void CTreeModel::GatherNodes(Objects& objects)
{
    std::vector<CNode*> nodes;
    CollectSelectedNodes(nodes);
    m_sSelection.m_nNodes = static_cast<int>(nodes.size());
    objects.insert(objects.end(), nodes.begin(), nodes.end());

    for (const CNode* node : nodes)
    {
        NoteKind(*node, m_sSelection);
        // The exchange returns the old value, so the indices are added at the first selected node
        // of each generator: five selected nodes of one generator cause one call.
        if (!std::exchange(node->GetGenerator()->m_bHasSelectedNodes, true))
        {
            node->GetGenerator()->AddSelectedNodeIndices();
        }
    }
}

// The counts date from the last GatherSelection, while the light, the fan and the axis are asked
// at the time of the call.
int CTreeModel::GetSelectedObjectCount() const
{
    const SSelectionCounts& counts = m_sSelection;
    return counts.m_nGenerators + counts.m_nLinks + counts.m_nNodes + counts.m_nForces +
           counts.m_nCollisionObjects + counts.m_nControlPoints + counts.m_nAnchorPoints +
           (m_pLight->IsSelected() ? 1 : 0) + (m_pFan->IsSelected() ? 1 : 0) +
           (m_pAxis->IsSelected() ? 1 : 0);
}

void CTreeModel::CollectSelectedNodes(std::vector<CNode*>& nodes) const
{
    if (m_pRootNode)
    {
        AppendSelectedNodes(*m_pRootNode, nodes);
    }
}

void CTreeModel::GetSelectedGenerators(Generators& generators) const
{
    AppendSelected(GetGenerators(), generators);
}

// One box is passed to each selected generator in turn. Without any, the box comes back as it was
// constructed.
KivBox CTreeModel::GetSelectedGeneratorBounds() const
{
    KivBox bounds;
    for (const CGenerator* generator : GetGenerators())
    {
        if (generator->IsSelected())
        {
            generator->GetNodesBounds(bounds);
        }
    }
    return bounds;
}

void CTreeModel::OnSelectionChanged()
{
    // Control points show with the highlight, as when the user switches it on.
    if (!KivSysApp::Get().IsWritingDocument() &&
        !std::exchange(m_sDraw.m_bSelectionHighlight, true))
    {
        UpdateControlPointVisibility();
    }
    // These are marked on each change, even when the highlight was already on or a document is
    // being written.
    m_sDraw.m_bSelectionBatchesDirty = true;
    m_sDraw.m_bHintsDirty = true;
    m_sDraw.m_nHandleRevision = 1;
}

// Returns whether the preference is on, not whether the highlight was showing before.
bool CTreeModel::OnNodePropertyChanged()
{
    // While the preference highlights the selected generators' nodes, an edit clears the
    // highlight so that its result shows unmasked.
    const bool hidesHighlight = KivSysApp::Get().GetHighlightSelectedGeneratorsNodes();
    if (hidesHighlight)
    {
        m_sDraw.m_bSelectionHighlight = false;
    }
    return hidesHighlight;
}

void CTreeModel::ToggleNodeEditing()
{
    if (m_bNodeEditing)
    {
        // The selection has to be remembered before the next line clears it, or there would be
        // nothing left to restore on the next entry into node editing.
        std::ranges::for_each(GetGenerators(), &CGenerator::RememberNodeSelection);
        m_pRootNode->SetSelectedRecursive(false);
        m_bNodeEditing = false;
    }
    else
    {
        m_bNodeEditing = true;
        std::ranges::for_each(GetGenerators(), &CGenerator::RestoreNodeSelection);
    }

    SetEditFocusObject(nullptr);
    RequestBatchRebuild();
    KivSysApp::Get().SelectionChanged();
}

void CTreeModel::SetEditFocusObject(KivDisplayObject* object)
{
    // While a stroke parent is being chosen, only a node that supports curve editing and comes
    // from a hand-drawn generator can take the focus. Anything else is turned into null, which
    // clears the focus and does not keep the old one.
    if (object && GetHost().IsChoosingStrokeParent())
    {
        const auto* const node = dynamic_cast<const CNode*>(object);
        if (!node || !node->SupportsCurveEditing() || !node->GetGenerator()->m_bHandDrawnSource)
        {
            object = nullptr;
        }
    }
    // Setting the same object again raises no flag.
    if (std::exchange(m_pEditFocus, object) != object)
    {
        m_sDraw.m_bEditFocusChanged = true;
    }
}
