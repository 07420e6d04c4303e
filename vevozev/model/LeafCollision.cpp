// The settings, the order of the passes, and taking their effect back.

#include "model/LeafCollision.h"

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "model/Progress.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

/// Formatting a report takes far longer than restoring a node.
constexpr int c_iNodesPerReport = 1024;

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

/// Reports "`verb` 3 of 10" as it goes; without a verb, only that it is busy.
void RestoreEach(const std::vector<CNode*>& nodes, const char* title, const char* verb,
                 const std::function<void(CNode&)>& restore)
{
    const int count = static_cast<int>(nodes.size());
    const CProgress progress(title, verb ? count : 0);
    for (int i = 0; i < count; ++i)
    {
        restore(*nodes[i]);
        if (i % c_iNodesPerReport == 0 &&
            !progress.Update(verb ? i : 0, verb ? KivFormat("%s %d of %d", verb, i, count) : ""))
        {
            return;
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

void CLeafCollision::FinishPass()
{
    m_cModel.RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
}

void CLeafCollision::SetLeafCollisionEnabled(bool enabled)
{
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
        RestoreCulledLeaves();
        SpreadLeaves();
        CullLeaves();
        break;
    case ELeafCollisionSequence::CullThenSpread:
        RestoreLeafPositions();
        CullLeaves();
        SpreadLeaves();
        break;
    default:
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

void CLeafCollision::RestoreLeafPositions()
{
    RestoreEach(ListLeaves(), "Restoring leaf positions", nullptr, &CNode::ResetCollisionOffset);
    FinishPass();
}

void CLeafCollision::RestoreProxies()
{
    RestoreEach(ListProxies(), "Restoring Proxies", "Proxy", Uncull);
    FinishPass();
}
