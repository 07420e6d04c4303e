#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

class CNode;

/// What generating one node's children means for the rest of the model. Workers only note it here,
/// so that they need no lock and their timing leaves no trace in the tree.
struct SChildChanges
{
    SChildChanges();
    SChildChanges(SChildChanges&&) noexcept;
    ~SChildChanges();

    std::vector<CNode*> m_vAdded;                   ///< In the tree, but not yet with a generator.
    std::vector<std::unique_ptr<CNode>> m_vRemoved; ///< Out of the tree, but not yet destroyed.
};

/// Destroys the removed nodes and lists the added ones. Not for worker threads.
void CommitChildChanges(std::span<SChildChanges> changes);

struct SLevelOptions
{
    /// Each node is finished, `OnComputed` included, before the next begins, as nodes need that
    /// feed a collection to which their siblings react.
    bool m_bSerial = false;
    bool m_bNoComputedCallback = false;

    /// Runs before each node, on that node's thread. False leaves the node as it is.
    std::function<bool(CNode&)> m_fnBeforeNode{};
};

/// Computes nodes of which none lies below another, with the same result on any number of threads.
/// All shapes are finished before any children are placed.
void ComputeLevel(std::span<CNode* const> level, const SLevelOptions& options = {});
