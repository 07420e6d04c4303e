#pragma once

#include "model/RenderBatch.h"
#include "model/RenderStatistics.h"

#include <map>

struct SRenderBatchKey
{
    // The compiler's own comparison of the ordering with 0 is what the check takes for a null.
    auto operator<=>(const SRenderBatchKey&) const = default; // NOLINT(modernize-use-nullptr)

    ERenderPass m_ePass = ERenderPass::Branches;
    int m_iMaterial = 0;
};

/// A model has two sets of batches, so that a new selection leaves the larger one alone.
enum class EBatchSet
{
    All,
    Selected
};

/// The render batches of a model's current level of detail.
///
/// Each filling thread has batches of its own and takes no lock. Threads fill from consecutive
/// stretches of the tree, so the order of drawing does not depend on how many there were.
class CBatchTable
{
public:
    /// By pass and then by material, each with the batches of all threads.
    using DrawList = std::map<SRenderBatchKey, std::vector<CRenderBatch*>>;

    /// Empties the set. With `boundsOnly` it is measured, but will hold nothing to draw.
    void BeginFill(EBatchSet set, int threads, bool boundsOnly);
    void Add(const SRenderBatchRequest& request);
    void EndFill();

    /// Also frees the memory.
    void Release();

    const DrawList& GetDrawList(EBatchSet set) const { return Get(set).m_mapDrawList; }

    /// Of the passes that the flags show.
    SRenderStatistics Measure(EBatchSet set, uint32_t drawFlags) const;

    /// Changes whenever the set of all geometry does.
    unsigned GetRevision() const { return m_uiRevision; }

private:
    struct SEntry
    {
        CRenderBatch m_cBatch;
        int m_nProxies = 0;
        int m_nBones = 0;
    };

    struct SSet
    {
        std::vector<std::map<SRenderBatchKey, SEntry>> m_vThreads;
        DrawList m_mapDrawList;
    };

    SSet& Get(EBatchSet set) { return m_aSets[static_cast<size_t>(set)]; }
    const SSet& Get(EBatchSet set) const { return m_aSets[static_cast<size_t>(set)]; }

    std::array<SSet, 2> m_aSets;
    EBatchSet m_eFilling = EBatchSet::All;
    bool m_bBoundsOnly = false;
    unsigned m_uiRevision = 0;
};
