#pragma once

#include "math/KivBox.h"
#include "nodes/NodeLevel.h"

#include <atomic>
#include <set>
#include <span>
#include <vector>

class CNode;
class CProgress;
class CTreeModel;

/// One compute's way down a model's tree. The nodes of a level are computed in parallel, and their
/// children form the next level, in an order that no thread's timing affects.
///
/// With collection meshes the tree is walked twice: first to gather them, passing over the nodes
/// that use them, and then for those nodes.
class CTreeWalk
{
public:
    /// The most weight (see `WeighNode`) that a tree may have. A unit stands for about a kilobyte,
    /// and a tree may take half of what this process can hold: the machine's memory, or less under
    /// a limit on its address space.
    static size_t GetMostWeight();

    struct SOptions
    {
        bool m_bRebuildAll = false;
        bool m_bRebuildLeaves = false;

        /// The collection meshes being gathered, to which the walk adds; null when there are none.
        std::set<int>* m_pCollections = nullptr;
        const CProgress* m_pProgress = nullptr; ///< Null shows none.
    };

    CTreeWalk(CTreeModel& model, const SOptions& options);

    /// False when the user cancels. The nodes that were not reached stay dirty.
    bool Run();

    const KivBox& GetBounds() const { return m_cBounds; }

    /// Whether new nodes turned out to feed a collection that was not being gathered.
    bool FoundNewCollections() const { return m_bFoundNewCollections; }

    /// Whether a level asked for more weight than the tree may have, and got no new children.
    bool WasCutBack() const { return m_sBudget.m_bExceeded; }

private:
    /// What the nodes of the tree hold now, by `WeighNode`.
    size_t WeighTree() const;

    struct SLevel
    {
        std::vector<CNode*> m_vNodes{};
        KivBox m_cBounds{};      ///< Of the level above, and of children that need no visit.
        bool m_bHasWork = false; ///< Otherwise the walk only passes through.
        bool m_bHasSubdivision = false;

        bool m_bSerial = false;         ///< Some nodes read what others of the level gather.
        bool m_bFeedsOwnForces = false; ///< They do so through a mesh force.
    };

    bool RunPass(int pass);
    void ComputeNodes(const SLevel& level, int pass);
    void PollProgress();
    bool BeginNode(CNode& node);

    SLevel GatherChildren(std::span<CNode* const> parents) const;
    void GatherSlice(std::span<CNode* const> parents, SLevel& level) const;
    bool DescendsInto(const CNode& node) const;
    bool HasWork(const CNode& node) const;
    bool PrepareForCollections(SLevel& level, int pass);

    CTreeModel& m_cModel;
    SOptions m_sOptions;
    bool m_bVisitAll;
    std::atomic<bool> m_bCancelled = false;
    KivBox m_cBounds;
    bool m_bFoundNewCollections = false;
    SNodeBudget m_sBudget;
};
