// The stroke that is being drawn, and the control points that are on show.

#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "scene/KivDisplaySystem.h"

#include <array>

namespace
{

// A null neighbour counts as not selected, which ShrinkControlPointSelection relies on.
bool IsSelectedPoint(const CControlPoint* point)
{
    return point && point->IsSelected();
}

/// The points before and after a point along its chain: the neighbouring anchors of an anchor.
/// A handle is linked only to its anchor, so it has neither.
std::array<CControlPoint*, 2> ChainNeighbours(const CControlPoint& point)
{
    if (!point.IsAnchor())
    {
        return {nullptr, nullptr};
    }
    return {point.GetPreviousAnchor(), point.GetNextAnchor()};
}

} // namespace

// Passes the node's own scalar and style back in, so a caller supplies only points. Without a node
// being drawn, the points are dropped.
void CTreeModel::AddHandDrawnPoints(std::span<const KivVec3> points)
{
    if (CNode* const node = m_sHandDrawing.m_pHandDrawnNode)
    {
        node->UpdateStroke(points, node->GetHandDrawnScalar(), node->GetHandDrawnStyle());
        MarkRootDirty();
    }
}

void CTreeModel::EndHandDrawing()
{
    if (CNode* const node = m_sHandDrawing.m_pHandDrawnNode)
    {
        KivSysApp::Get().SelectAll(false);
        node->FitLengthCurve();
    }
    // The record is reset even when no node was being drawn.
    m_sHandDrawing = {};
}

// Without an active view the point is not listed either, so the list holds only points that were
// given to a view.
void CTreeModel::AddControlPoint(CControlPoint* point)
{
    if (KivDisplaySystem* const view = KivSysApp::Get().GetActiveDisplaySystem())
    {
        m_vControlPoints.push_back(point);
        view->AddObject(point);
    }
}

// Nodes may ask from several threads at once. The named section only excludes code under the same
// name, so other parallel access to this list would need that name too.
void CTreeModel::RequestControlPoints(CNode* node)
{
#pragma omp critical(ControlPointRequests)
    m_vControlPointRequests.push_back(node);
}

void CTreeModel::RemoveControlPointsOf(const CNode* node)
{
    // The points to remove are still needed below, so they are moved to the back intact;
    // std::remove_if would leave unspecified values there. The points that stay keep their order.
    const auto removed = std::stable_partition(m_vControlPoints.begin(), m_vControlPoints.end(),
                                               [node](const CControlPoint* point)
                                               { return point->GetOwner() != node; });
    for (auto point = removed; point != m_vControlPoints.end(); ++point)
    {
        RemoveFromView(*point);
        ForgetObject(*point);
    }
    m_vControlPoints.erase(removed, m_vControlPoints.end());
}

// Unless forced, one selected point keeps all of the node's points in place. With no points listed
// at all, the node is not updated either.
void CTreeModel::DetachNodeManipulators(CNode* node, bool force)
{
    if (m_vControlPoints.empty() || !node)
    {
        return;
    }

    const auto isInUse = [node](const CControlPoint* point)
    { return point->GetOwner() == node && point->IsSelected(); };
    if (!force && std::ranges::any_of(m_vControlPoints, isInUse))
    {
        return;
    }

    KivDisplaySystem* const view = KivSysApp::Get().GetActiveDisplaySystem();
    if (force && view)
    {
        // Comes before the removal, while the points that a manipulation may hold are still in the
        // view.
        view->ResetManipulation();
    }
    RemoveControlPointsOf(node);
    node->UpdateControlPoints();
}

void CTreeModel::AddManipulatorNode(CNode* node)
{
    if (std::ranges::find(m_vManipulatorNodes, node) == m_vManipulatorNodes.end())
    {
        m_vManipulatorNodes.push_back(node);
    }
}

void CTreeModel::DetachDeselectedManipulators()
{
    // Emptying the member first lets the loop run on its own copy, whatever gets added meanwhile.
    // Nodes that are still selected leave the list too, and need AddManipulatorNode again to be
    // looked at next time.
    for (CNode* node : std::exchange(m_vManipulatorNodes, {}))
    {
        if (!node->IsSelected())
        {
            DetachNodeManipulators(node, false);
        }
    }
}

// Keeps one edit per node, the latest: anchor 2 and then anchor 5 of the same node leave a single
// entry with 5.
void CTreeModel::SetControlPointEdit(CNode* node, int anchorIndex)
{
    const auto found = std::ranges::find(m_vControlPointEdits, node, &SControlPointEdit::m_pNode);
    if (found != m_vControlPointEdits.end())
    {
        found->m_iAnchorIndex = anchorIndex;
    }
    else
    {
        m_vControlPointEdits.push_back({node, anchorIndex});
    }
    RequestCompute();
}

// Handles are left out. The count is also stored in the selection record, which is only as fresh
// as the last call.
int CTreeModel::CountSelectedControlPoints()
{
    m_sSelection.m_nAnchorPoints = static_cast<int>(
        std::ranges::count_if(m_vControlPoints, [](const CControlPoint* point)
                              { return point->IsSelected() && point->IsAnchor(); }));
    return m_sSelection.m_nAnchorPoints;
}

bool CTreeModel::IsAnyControlPointSelected() const
{
    return std::ranges::any_of(m_vControlPoints, &CControlPoint::IsSelected);
}

void CTreeModel::UpdateControlPointVisibility()
{
    for (CControlPoint* point : m_vControlPoints)
    {
        point->SetHidden(!m_sDraw.m_bSelectionHighlight);
    }
}

void CTreeModel::GrowControlPointSelection()
{
    // Collected first and selected afterwards, so the selection grows by one step. With anchor 2
    // of 1 to 5 selected, this adds 1 and 3; selecting inside the loop could run on to 5. A point
    // between two selected ones is listed twice, which does no harm.
    std::vector<CControlPoint*> neighbours;
    for (const CControlPoint* point : m_vControlPoints)
    {
        if (!point->IsSelected())
        {
            continue;
        }
        for (CControlPoint* neighbour : ChainNeighbours(*point))
        {
            if (neighbour && !neighbour->IsSelected())
            {
                neighbours.push_back(neighbour);
            }
        }
    }
    for (CControlPoint* neighbour : neighbours)
    {
        neighbour->SetSelected(true);
    }
    m_bGrowControlPoints = false;
}

// Drops each selected point that lacks a selected neighbour on either side: of 2, 3 and 4 only 3
// stays. Handles have no neighbours, so a selected handle is dropped as well. The changes wait for
// a second loop, or deselecting 2 would make 3 look like an end.
void CTreeModel::ShrinkControlPointSelection()
{
    std::vector<CControlPoint*> ends;
    for (CControlPoint* point : m_vControlPoints)
    {
        const auto [previous, next] = ChainNeighbours(*point);
        if (point->IsSelected() && !(IsSelectedPoint(previous) && IsSelectedPoint(next)))
        {
            ends.push_back(point);
        }
    }
    for (CControlPoint* end : ends)
    {
        end->SetSelected(false);
    }
    m_bShrinkControlPoints = false;
}
