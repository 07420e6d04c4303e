// The settings, the order of the passes, and taking their effect back.

#include "model/LeafCollision.h"

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "model/Progress.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"

#include <deque>

namespace
{

// The kind is asked of each generator's template, not of each node, so a generator gives either
// all its nodes or none.
std::vector<CNode*> ListNodesOfKind(const CTreeModel& model, bool (CNode::*isKind)() const)
{
    std::vector<CNode*> nodes;
    for (const CGenerator* generator : model.GetGenerators())
    {
        if ((generator->GetTemplate()->*isKind)())
        {
            nodes.insert(nodes.end(), generator->GetNodes().begin(), generator->GetNodes().end());
        }
    }
    return nodes;
}

void Uncull(CNode& node)
{
    node.SetCulled(false);
}

/// Reports "`verb` 3 of 10" at every node. The node whose report is cancelled is restored, and the
/// rest are left as they are.
void RestoreEach(const std::vector<CNode*>& nodes, const char* title, const char* verb,
                 const std::function<void(CNode&)>& restore)
{
    const int count = static_cast<int>(nodes.size());
    const CProgress progress(title, count);
    for (int i = 0; i < count; ++i)
    {
        // The count shown starts at zero, so ten nodes run from "0 of 10" to "9 of 10".
        const bool goOn = progress.Update(i, KivFormat("%s %d of %d", verb, i, count));
        restore(*nodes[i]);
        if (!goOn)
        {
            return;
        }
    }
}

/// Breadth first through the tree, reporting only that it is busy; a cancel leaves the nodes not
/// yet reached as they are.
void ResetLeafOffsets(CNode* root)
{
    const CProgress progress("Restoring leaf positions", 0);
    std::deque<CNode*> queue;
    if (root)
    {
        queue.push_back(root);
    }
    while (!queue.empty())
    {
        CNode& node = *queue.front();
        queue.pop_front();
        const bool goOn = progress.Update(0, "");
        node.ResetCollisionOffset();
        if (!goOn)
        {
            return;
        }
        // Children are queued only after the cancel check, and a parent is therefore always reset
        // before them.
        for (const auto& child : node.GetChildNodes())
        {
            queue.push_back(child.get());
        }
    }
}

} // namespace

std::vector<CNode*> CLeafCollision::ListLeaves() const
{
    return ListNodesOfKind(m_cModel, &CNode::IsLeafNode);
}

std::vector<CNode*> CLeafCollision::ListProxies() const
{
    return ListNodesOfKind(m_cModel, &CNode::IsProxyNode);
}

// Flags and offsets show only once the batches are rebuilt, so each restore ends here.
void CLeafCollision::FinishPass()
{
    m_cModel.RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
}

void CLeafCollision::SetLeafCollisionEnabled(bool enabled)
{
    // Setting the present value again does nothing, which spares a full pass over the tree.
    if (std::exchange(m_bEnabled, enabled) == enabled)
    {
        return;
    }
    if (enabled)
    {
        ApplyLeafCollision();
    }
    else
    {
        // With the switch already off, the final `ApplyLeafCollision` returns at once, so this
        // only takes the effects back.
        RestoreAndReapply();
    }
}

void CLeafCollision::SetLeafCollisionStyle(ELeafCollisionSequence sequence)
{
    m_eSequence = sequence;
    RestoreAndReapply();
}

void CLeafCollision::SetLeafCollisionAlgorithm(ELeafCullAlgorithm algorithm)
{
    m_eAlgorithm = algorithm;
    RestoreAndReapply();
}

// A new style or algorithm must not build on the results of the old one, so culling and offsets
// are both undone first. This happens even while leaf collision is off, when nothing is applied
// afterwards.
void CLeafCollision::RestoreAndReapply()
{
    RestoreCulledLeaves();
    RestoreLeafPositions();
    ApplyLeafCollision();
}

void CLeafCollision::SetProxyCullingAutomatic(bool automatic)
{
    m_bProxyCullingAutomatic = automatic;
    if (automatic)
    {
        CullProxies();
    }
    else
    {
        RestoreProxies();
    }
}

// Without `cullNow` the value is only stored, for the next pass to use. With it the leaves are
// culled at once, whether or not automatic collision is enabled.
void CLeafCollision::SetCullTolerance(float tolerance, bool cullNow)
{
    m_fCullTolerance = tolerance;
    if (cullNow)
    {
        CullLeaves();
    }
}

void CLeafCollision::SetSpreadFactor(float factor, bool spreadNow)
{
    m_fSpreadFactor = factor;
    if (spreadNow)
    {
        SpreadLeaves();
    }
}

void CLeafCollision::SetProxyCollisionScale(float scale, bool cullNow)
{
    m_fProxyCollisionScale = scale;
    if (cullNow)
    {
        CullProxies();
    }
}

// Runs the passes of the chosen sequence. It is also called when the model goes idle after its
// nodes were recomputed.
void CLeafCollision::ApplyLeafCollision()
{
    if (!m_bEnabled)
    {
        return;
    }

    switch (m_eSequence)
    {
    case ELeafCollisionSequence::None:
        break;
    case ELeafCollisionSequence::Cull:
        CullLeaves();
        break;
    case ELeafCollisionSequence::Spread:
        SpreadLeaves();
        break;
    case ELeafCollisionSequence::SpreadThenCull:
        // Culling from an earlier run is taken back first, so that this run decides afresh which
        // leaves go once they are spread.
        RestoreCulledLeaves();
        SpreadLeaves();
        CullLeaves();
        break;
    case ELeafCollisionSequence::CullThenSpread:
        // Offsets from an earlier spread are taken back first, so that culling judges the leaves
        // where they originally stood.
        RestoreLeafPositions();
        CullLeaves();
        SpreadLeaves();
        break;
    default:
        // An unknown value is reported and no pass runs, so the leaves stay as they are.
        KivPrintf("<error>[INTERNAL ERROR] Invalid leaf auto collision style [%d].\n",
                  static_cast<int>(m_eSequence));
    }
}

void CLeafCollision::RestoreCulledLeaves()
{
    // The flags that a document or an undo step brings are to stand.
    const KivSysApp& app = KivSysApp::Get();
    if (!app.IsReadingDocument() && !app.IsApplyingUndo())
    {
        RestoreEach(ListLeaves(), "Restoring culled leaves", "Restoring", Uncull);
        FinishPass();
    }
}

// Unlike the culling flags, offsets are reset even while a document is read or an undo step
// applied. The walk covers every node below the root, not only leaves.
void CLeafCollision::RestoreLeafPositions()
{
    ResetLeafOffsets(m_cModel.GetRootNode());
    FinishPass();
}

void CLeafCollision::RestoreProxies()
{
    RestoreEach(ListProxies(), "Restoring Proxies", "Proxy", Uncull);
    FinishPass();
}
