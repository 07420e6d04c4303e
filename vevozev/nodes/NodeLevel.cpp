#include "nodes/NodeLevel.h"

#include "generation/Generator.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"

#include <algorithm>
#include <atomic>
#include <omp.h>
#include <optional>
#include <utility>

namespace
{

/// What is left to do for a node once its shape is computed.
struct SFollowUp
{
    bool m_bChildren = false;
    bool m_bCallback = false;
};

SFollowUp ComputeShapeOf(CNode& node, const SLevelOptions& options)
{
    if (options.m_fnBeforeNode && !options.m_fnBeforeNode(node))
    {
        return {};
    }

    const bool didWork = node.ComputeShape();
    return {.m_bChildren = node.AreChildrenDirty(),
            .m_bCallback = didWork && !options.m_bNoComputedCallback};
}

void ComputeSerially(std::span<CNode* const> level, const SLevelOptions& options)
{
    SChildChanges changes;
    SNodeBudget* const budget = options.m_pBudget;
    size_t asked = 0;
    // From the first node that the budget cannot hold to the end; from the start in a full tree.
    bool refused = budget != nullptr && budget->m_bFull;
    for (CNode* node : level)
    {
        const SFollowUp followUp = ComputeShapeOf(*node, options);
        if (followUp.m_bChildren && node->WantsChildren())
        {
            if (budget == nullptr)
            {
                node->ApplyChildPlan(node->PlanChildren(), changes);
            }
            else if (refused)
            {
                budget->m_bExceeded = true;
                node->RefuseChildren();
            }
            else if (const SChildPlan plan = node->PlanChildren();
                     (asked += plan.WeighGrowth(*node)) > budget->m_uiRoom)
            {
                refused = budget->m_bExceeded = true;
                node->RefuseChildren();
            }
            else
            {
                node->ApplyChildPlan(plan, changes);
            }
        }
        if (followUp.m_bCallback)
        {
            node->OnComputed();
        }
    }
    CommitChildChanges({&changes, 1});
}

/// The nodes' children in two steps, so that a level that asks for more than the budget holds
/// can be turned down whole. Once the level is known to ask too much, the plans still to come are
/// not drawn, which bounds what the plans take to about the budget. `parents` are the nodes whose
/// children are dirty; a level of leaves has none, and then costs nothing here.
void ComputeChildrenInParallel(std::span<CNode* const> parents, SNodeBudget* budget,
                               std::vector<SChildChanges>& changes, size_t share)
{
    if (parents.empty())
    {
        return;
    }
    std::vector<std::optional<SChildPlan>> plans(parents.size());
    std::vector<char> wanted(parents.size(), 0);
    std::atomic<size_t> asked = 0;
    const size_t room = budget != nullptr ? budget->m_uiRoom : SIZE_MAX;
    const bool full = budget != nullptr && budget->m_bFull;

#pragma omp parallel if (parents.size() > 1)
    {
#pragma omp for schedule(dynamic, share)
        for (size_t i = 0; i < parents.size(); ++i)
        {
            wanted[i] = parents[i]->WantsChildren();
            if (wanted[i] && !full && asked.load(std::memory_order_relaxed) <= room)
            {
                plans[i] = parents[i]->PlanChildren();
                // In a regeneration nearly every plan keeps the children that the node has, and
                // adding nothing to the shared sum spares the threads from passing it around.
                if (const size_t growth = plans[i]->WeighGrowth(*parents[i]); growth != 0)
                {
                    asked.fetch_add(growth, std::memory_order_relaxed);
                }
            }
        }

        // Whether any plan was left undrawn or not, the sum says the same.
        const bool refused = full || asked.load() > room;
#pragma omp for schedule(dynamic, share) nowait
        for (size_t i = 0; i < parents.size(); ++i)
        {
            if (!wanted[i])
            {
                continue;
            }
            if (refused)
            {
                parents[i]->RefuseChildren();
            }
            else
            {
                parents[i]->ApplyChildPlan(*plans[i], changes[omp_get_thread_num()]);
                plans[i].reset();
            }
        }
    }
    if (budget != nullptr &&
        (asked.load() > room || (full && std::ranges::find(wanted, 1) != wanted.end())))
    {
        budget->m_bExceeded = true;
    }
}

void ComputeInParallel(std::span<CNode* const> level, const SLevelOptions& options)
{
    // Nodes differ widely in cost, so each thread takes many small shares.
    const size_t threads = omp_get_max_threads();
    // Read by the schedule clauses, which the analyser does not see.
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
    const size_t share = std::clamp<size_t>(level.size() / (threads * 32), 1, 256);

    std::vector<SFollowUp> followUps(level.size());
    std::vector<SChildChanges> changes(threads);

#pragma omp parallel for schedule(dynamic, share) if (level.size() > 1)
    for (size_t i = 0; i < level.size(); ++i)
    {
        followUps[i] = ComputeShapeOf(*level[i], options);
    }

    // Placing children may measure the parent against its siblings, hence the wait for all.
    std::vector<CNode*> parents;
    parents.reserve(std::ranges::count_if(followUps, &SFollowUp::m_bChildren));
    for (size_t i = 0; i < level.size(); ++i)
    {
        if (followUps[i].m_bChildren)
        {
            parents.push_back(level[i]);
        }
    }
    ComputeChildrenInParallel(parents, options.m_pBudget, changes,
                              std::clamp<size_t>(parents.size() / (threads * 32), 1, 256));

    CommitChildChanges(changes);
    for (size_t i = 0; i < level.size(); ++i)
    {
        if (followUps[i].m_bCallback)
        {
            level[i]->OnComputed();
        }
    }
}

} // namespace

SChildChanges::SChildChanges() = default;
SChildChanges::SChildChanges(SChildChanges&&) noexcept = default;
SChildChanges::~SChildChanges() = default;

void CommitChildChanges(std::span<SChildChanges> changes)
{
    CNode::ChildList removed;
    for (SChildChanges& change : changes)
    {
        std::ranges::move(change.m_vRemoved, std::back_inserter(removed));
        change.m_vRemoved.clear();
    }
    DestroyDetachedNodes(std::move(removed));

    std::vector<CGenerator*> grown;
    for (SChildChanges& change : changes)
    {
        for (CNode* node : std::exchange(change.m_vAdded, {}))
        {
            CGenerator* const generator = node->GetGenerator();
            generator->AddNode(node);
            if (std::ranges::find(grown, generator) == grown.end())
            {
                grown.push_back(generator);
            }
        }
    }

    // The order in which the nodes arrived depends on the threads; their order in the tree does
    // not.
    std::ranges::for_each(grown, &CGenerator::SortNodes);
}

void ComputeLevel(std::span<CNode* const> level, const SLevelOptions& options)
{
    if (options.m_bSerial)
    {
        ComputeSerially(level, options);
    }
    else
    {
        ComputeInParallel(level, options);
    }
}
