#pragma once

#include "generation/ChildPlacement.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

class CGenerator;
class CNode;

/// What `node` holds, in units of the kilobyte or so of a leaf, as its generator's template judges
/// it (`CNode::WeighChild`): a branch keeps its own rings and faces, which take tens of kilobytes
/// even in a twig, and as many more as its segment settings ask for.
size_t WeighNode(const CNode& node);

/// Weighs node after node as `WeighNode` does, but judges a run of nodes of one generator on one
/// parent only once: `CNode::WeighChild` takes nothing else, and judging a branch's segment
/// settings costs far more than adding its weight. One weigher for each thread.
class CNodeWeigher
{
public:
    size_t Weigh(const CNode& node);

private:
    const CGenerator* m_pGenerator = nullptr; ///< Of the run; null before the first node.
    const CNode* m_pParent = nullptr;
    size_t m_uiWeight = 0; ///< Of each node of the run.
};

/// The least that a branch weighs: a twig of the samples holds some 30 to 70 kilobytes.
inline constexpr size_t c_uiBranchWeight = 64;

/// The weight of skins that hold `vertices` in all, with their companion records, the render
/// batches' copies and their share of the indices; never less than 1.
size_t WeighVertices(double vertices);

/// The weight of a branch whose skins hold `vertices` in all; never less than `c_uiBranchWeight`.
size_t WeighSkinVertices(double vertices);

/// The children that the generators linked below a node want on it, one run a link, drawn before
/// any child changes.
struct SChildPlan
{
    struct SRun
    {
        CGenerator* m_pGenerator = nullptr;
        std::vector<SChildPlacement> m_vPlacements{};
    };

    std::vector<SRun> m_vRuns{}; ///< Empty too when the links lead nowhere.
    bool m_bLinked = false;      ///< Without links, the node loses all its children.
    bool m_bFailed = false;      ///< An algorithm failed, or the node has no model.

    /// How much weight the plan would add to `parent`, beyond what its children weigh now; 0 when
    /// it adds none.
    size_t WeighGrowth(const CNode& parent) const;
};

/// How much weight (see `WeighNode`) a compute may still add to the tree. A level that would take
/// more gets no new children at all, which keeps the cut the same on any number of threads.
struct SNodeBudget
{
    size_t m_uiRoom = 0;
    /// The tree weighs more than the budget already, as a document may have stored it: no node
    /// gets its children placed, which would grow what it holds.
    bool m_bFull = false;
    bool m_bExceeded = false; ///< Some level was left without the children that it asked for.
};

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

    /// Null when the nodes may have all the children that they ask for.
    SNodeBudget* m_pBudget = nullptr;
};

/// Computes nodes of which none lies below another, with the same result on any number of threads.
/// All shapes are finished before any children are placed.
void ComputeLevel(std::span<CNode* const> level, const SLevelOptions& options = {});
