// The dirty marks of a node, and the three stages that clear them.

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/NodeLevel.h"

void CNode::RequestCompute() const
{
    if (CTreeModel* model = GetModel())
    {
        model->RequestCompute();
    }
}

void CNode::MarkDirty()
{
    m_bPlacementDirty = true;
    m_bGeometryDirty = true;
    m_bChildrenDirty = true;
    RequestCompute();
}

// A mark that is already set ends the call before the walk and the request, so repeated changes
// cost one walk until the geometry is computed.
void CNode::MarkGeometryDirty()
{
    if (m_bGeometryDirty)
    {
        return;
    }

    m_bGeometryDirty = true;
    for (const auto& child : m_vChildNodes)
    {
        child->MarkDependentGeometry();
    }
    RequestCompute();
}

// Stops at the first node that does not depend on its parent's geometry, and whatever hangs below
// that node keeps its marks. The request for a compute is left to the caller.
void CNode::MarkDependentGeometry()
{
    if (!DependsOnParentGeometry())
    {
        return;
    }

    m_bGeometryDirty = true;
    for (const auto& child : m_vChildNodes)
    {
        child->MarkDependentGeometry();
    }
}

void CNode::MarkChildrenDirty()
{
    m_bChildrenDirty = true;

    // Children cut holes into the cage, which is therefore built anew.
    if (CNode* cage = FindSubDivAncestor())
    {
        cage->MarkDirty();
    }
    RequestCompute();
}

bool CNode::IsComputable() const
{
    if (m_bPruned || IsHidden() || !m_pGenerator)
    {
        return false;
    }
    // A hidden generator still has its nodes computed if it has descendants or belongs to a
    // collection. The null test above has to come first.
    return !m_pGenerator->IsHidden() || m_pGenerator->m_bHasDescendants ||
           m_pGenerator->IsInAnyCollection();
}

void CNode::Compute(bool noComputedCallback)
{
    CNode* const self = this;
    ComputeLevel({&self, 1}, {.m_bSerial = true, .m_bNoComputedCallback = noComputedCallback});
}

void CNode::UpdatePlacement()
{
    if (IsComputable() && (m_bPlacementDirty || GetModelSettings().m_bDegradationEnded))
    {
        RunPlacementStage();
    }
}

void CNode::RunPlacementStage()
{
    m_iGrowthStart = 0;
    ComputePlacement();
    m_bPlacementDirty = false;

    if (!m_bGeometryDirty)
    {
        MarkDependentGeometry();
    }
    m_bHasSkin = false;
    m_bGeometryDirty = true;
    m_bChildrenDirty = true;
}

bool CNode::ComputeShape()
{
    if (!IsComputable())
    {
        return false;
    }

    // Subdivision branches were placed beforehand, one at a time.
    const bool redoAll = GetModelSettings().m_bDegradationEnded;
    if (m_bPlacementDirty || (redoAll && !IsSubDivNode()))
    {
        RunPlacementStage();
    }

    // A placement run just above has set the geometry mark, so new placement is always followed by
    // new geometry in the same call.
    const bool didWork = m_bGeometryDirty || redoAll;
    if (didWork)
    {
        ComputeGeometry();
        m_bGeometryDirty = false;
    }
    m_bComputed = true;
    return didWork;
}

// With a level limit of 3, the children of a node whose generator is at level 3 wait and those at
// level 2 do not, unless the node is highlighted or being edited. Reads the generator unchecked,
// so WantsChildren asks IsComputable first.
bool CNode::MustChildrenWait() const
{
    const SDegradationSettings& settings = GetModelSettings();
    return settings.LimitsPropagation() && (IsHighlighted() || settings.m_pEditedNode == this ||
                                            m_pGenerator->GetLevel() >= settings.m_nLevelLimit);
}

bool CNode::WantsChildren() const
{
    return m_bChildrenDirty && IsComputable() && !MustChildrenWait();
}

void CNode::ComputeChildren(SChildChanges& changes)
{
    // A node that has to wait keeps its children mark, so a later pass can still plan them.
    if (WantsChildren())
    {
        ApplyChildPlan(PlanChildren(), changes);
    }
}
