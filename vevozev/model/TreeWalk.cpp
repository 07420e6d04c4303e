#include "model/TreeWalk.h"

#include "generation/Generator.h"
#include "model/Progress.h"
#include "model/TreeModel.h"
#include "nodes/NodeLevel.h"
#include "nodes/StartNode.h"

#include <omp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <vector>

namespace
{

/// How many parents one thread takes at a time when the next level is listed.
constexpr size_t c_uiParentsPerSlice = 64;

/// Generator by generator, as they stand in the editor, and then by number.
void SortForCompute(std::vector<CNode*>& nodes)
{
    std::ranges::stable_sort(
        nodes, {},
        [](const CNode* node)
        { return std::pair(node->GetGenerator()->m_nOrderValue, node->GetNumber()); });
}

bool FeedsAndReadsCollections(const CNode& node, const std::set<int>& collections)
{
    return node.GetGenerator()->IsInAnyCollection() &&
           std::ranges::any_of(
               collections, [&node](int mesh)
               { return node.GetMeshAsset() == mesh || node.IsAffectedByMeshForce(mesh); });
}

/// Branches that one thread weighs at least; fewer are not worth waking the others for.
constexpr size_t c_uiBranchesPerThread = 1024;

/// A node that has lost its place may still hold the box that it had.
void ExtendByBoxOf(KivBox& bounds, const CNode& node)
{
    if (node.IsPlaced() && node.GetBoundingBox().IsValid())
    {
        bounds.Extend(node.GetBoundingBox());
    }
}

} // namespace

size_t CTreeWalk::GetMostWeight()
{
    static const size_t most = []
    {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        // Where the system does not say, three gigabytes.
        double bytes =
            pages > 0 && pageSize > 0 ? double(pages) * double(pageSize) : 3.0 * (1 << 30);
        if (rlimit limit{}; getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        {
            bytes = std::min(bytes, double(limit.rlim_cur));
        }
        return size_t(bytes / 2.0 / 1024.0);
    }();
    return most;
}

size_t CTreeWalk::WeighTree() const
{
    // Other nodes of a generator weigh the same, however many there are; a branch by its own
    // parent.
    size_t weight = 0;
    std::vector<std::span<CNode* const>> branchRuns;
    size_t branches = 0;
    for (const CGenerator* generator : m_cModel.GetGenerators())
    {
        const std::vector<CNode*>& nodes = generator->GetNodes();
        if (!generator->GetTemplate()->IsBranchType())
        {
            weight += nodes.empty() ? 0 : nodes.size() * WeighNode(*nodes.front());
            continue;
        }
        branchRuns.emplace_back(nodes);
        branches += nodes.size();
    }

    // Every level asks for this of the whole tree, so the threads share it, in one team for all
    // generators; the sum is the same on any number of threads.
#pragma omp parallel reduction(+ : weight) if (branches > c_uiBranchesPerThread)
    {
        CNodeWeigher weigher;
        for (const std::span<CNode* const> nodes : branchRuns)
        {
#pragma omp for schedule(static) nowait
            for (size_t i = 0; i < nodes.size(); ++i)
            {
                weight += weigher.Weigh(*nodes[i]);
            }
        }
    }
    return weight;
}

CTreeWalk::CTreeWalk(CTreeModel& model, const SOptions& options)
    : m_cModel(model), m_sOptions(options),
      m_bVisitAll(options.m_bRebuildAll || options.m_bRebuildLeaves || options.m_pCollections ||
                  model.GetDegradationSettings().m_bDegradationEnded)
{
}

bool CTreeWalk::Run()
{
    return RunPass(0) && (!m_sOptions.m_pCollections || RunPass(1));
}

bool CTreeWalk::RunPass(int pass)
{
    m_cBounds = {};
    SLevel level{.m_vNodes = {m_cModel.GetRootNode()}, .m_bHasWork = true};
    while (!level.m_vNodes.empty())
    {
        if (level.m_bHasWork)
        {
            ComputeNodes(level, pass);
        }
        if (m_bCancelled)
        {
            return false;
        }

        level = GatherChildren(level.m_vNodes);
        m_cBounds.Extend(level.m_cBounds);
        const bool touchesCollections =
            m_sOptions.m_pCollections && PrepareForCollections(level, pass);
        if (touchesCollections || level.m_bHasSubdivision)
        {
            SortForCompute(level.m_vNodes);
        }
    }
    return true;
}

void CTreeWalk::ComputeNodes(const SLevel& level, int pass)
{
    // The other threads may take all nodes of a small level.
    PollProgress();

    // Placing a subdivision branch opens its parent's cage.
    if (level.m_bHasSubdivision)
    {
        std::ranges::for_each(level.m_vNodes, &CNode::UpdatePlacement);
    }

    const auto beginNode = [&](CNode& node)
    {
        // Only in a serial level: the forces take in what the nodes before have gathered.
        if (level.m_bFeedsOwnForces)
        {
            m_cModel.FlushPendingMeshUpdates();
        }
        return BeginNode(node);
    };
    const size_t most = GetMostWeight();
    const size_t weight = WeighTree();
    m_sBudget.m_uiRoom = most - std::min(weight, most);
    m_sBudget.m_bFull = weight > most;
    ComputeLevel(level.m_vNodes, {.m_bSerial = level.m_bSerial,
                                  .m_bNoComputedCallback = pass != 0,
                                  .m_fnBeforeNode = beginNode,
                                  .m_pBudget = &m_sBudget});
    m_cModel.FlushPendingMeshUpdates();
}

void CTreeWalk::PollProgress()
{
    if (m_sOptions.m_pProgress && !m_sOptions.m_pProgress->Update(0, "Computing..."))
    {
        m_bCancelled = true;
    }
}

bool CTreeWalk::BeginNode(CNode& node)
{
    // Thread 0 is the GUI thread.
    if (omp_get_thread_num() == 0)
    {
        PollProgress();
    }
    if (m_bCancelled.load(std::memory_order_relaxed))
    {
        return false;
    }

    if (m_sOptions.m_bRebuildAll || (m_sOptions.m_bRebuildLeaves && node.IsLeafNode()))
    {
        node.MarkGeometryDirty();
    }
    return true;
}

CTreeWalk::SLevel CTreeWalk::GatherChildren(std::span<CNode* const> parents) const
{
    std::vector<SLevel> slices((parents.size() + c_uiParentsPerSlice - 1) / c_uiParentsPerSlice);

#pragma omp parallel for schedule(dynamic, 4) if (slices.size() > 4)
    for (size_t i = 0; i < slices.size(); ++i)
    {
        const std::span<CNode* const> rest = parents.subspan(i * c_uiParentsPerSlice);
        SLevel slice;
        GatherSlice(rest.first(std::min(rest.size(), c_uiParentsPerSlice)), slice);
        slices[i] = std::move(slice);
    }

    SLevel level;
    for (const SLevel& slice : slices)
    {
        level.m_vNodes.insert(level.m_vNodes.end(), slice.m_vNodes.begin(), slice.m_vNodes.end());
        level.m_cBounds.Extend(slice.m_cBounds);
        level.m_bHasWork = level.m_bHasWork || slice.m_bHasWork;
        level.m_bHasSubdivision = level.m_bHasSubdivision || slice.m_bHasSubdivision;
    }
    return level;
}

void CTreeWalk::GatherSlice(std::span<CNode* const> parents, SLevel& level) const
{
    for (const CNode* parent : parents)
    {
        const bool isAttached = parent->AreAncestorsPlaced();
        if (isAttached)
        {
            ExtendByBoxOf(level.m_cBounds, *parent);
        }
        if (!DescendsInto(*parent))
        {
            continue;
        }

        for (const std::unique_ptr<CNode>& child : parent->GetChildNodes())
        {
            const bool isSubdivision = child->IsSubDivNode();
            level.m_bHasSubdivision = level.m_bHasSubdivision || isSubdivision;
            const bool hasWork = isSubdivision || HasWork(*child);
            level.m_bHasWork = level.m_bHasWork || hasWork;

            // Most nodes of a tree are clean leaves, which are thus looked at only once.
            if (hasWork || !child->GetChildNodes().empty())
            {
                level.m_vNodes.push_back(child.get());
            }
            else if (isAttached && parent->IsPlaced())
            {
                ExtendByBoxOf(level.m_cBounds, *child);
            }
        }
    }
}

bool CTreeWalk::DescendsInto(const CNode& node) const
{
    if (node.GetChildNodes().empty() || node.IsHidden() || node.HasChildGenerationFailed())
    {
        return false;
    }
    return !(m_cModel.GetDegradationSettings().LimitsPropagation() && node.IsHighlighted());
}

bool CTreeWalk::HasWork(const CNode& node) const
{
    return m_bVisitAll || node.IsPlacementDirty() || node.IsGeometryDirty() ||
           node.AreChildrenDirty() || !node.IsComputed();
}

/// Drops the nodes that wait for the second pass. True when the level feeds or uses a collection.
bool CTreeWalk::PrepareForCollections(SLevel& level, int pass)
{
    std::set<int>& collections = *m_sOptions.m_pCollections;
    const size_t knownCount = collections.size();

    bool touches = false;
    for (const CNode* node : level.m_vNodes)
    {
        touches =
            touches || node->CollectCollectionGeometry2(m_sOptions.m_bRebuildAll, collections);
        node->AddToCollections(collections);
    }
    const bool foundNew = collections.size() != knownCount;
    m_bFoundNewCollections = m_bFoundNewCollections || foundNew;

    std::erase_if(level.m_vNodes,
                  [pass](const CNode* node) { return !node->NeedsForceUpdate(pass); });

    // The second pass gathers nothing, so its nodes never wait for each other.
    if (pass == 0)
    {
        level.m_bFeedsOwnForces = std::ranges::any_of(level.m_vNodes, &CNode::FeedsOwnMeshForce);
        level.m_bSerial =
            level.m_bFeedsOwnForces ||
            std::ranges::any_of(level.m_vNodes, [&collections](const CNode* node)
                                { return FeedsAndReadsCollections(*node, collections); });
    }
    return touches || foundNew;
}
