/*
 * Gathers skins into batches by thread, pass and material, and lists the batches for drawing. A
 * fill runs from BeginFill through the Add calls to EndFill, and all of them work on the set that
 * BeginFill chose, so one set is filled at a time. The draw list points into the threads' maps;
 * BeginFill therefore clears it before it erases entries.
 */
#include "model/BatchTable.h"

#include "core/KivSysApp.h"
#include "nodes/Skin.h"

void CBatchTable::BeginFill(EBatchSet set, int threads, bool boundsOnly)
{
    m_eFilling = set;
    m_bBoundsOnly = boundsOnly;

    SSet& target = Get(set);
    target.m_mapDrawList.clear();
    target.m_vThreads.resize(threads);
    for (auto& entries : target.m_vThreads)
    {
        // A batch that the last fill did not use is unlikely to be needed by this one.
        std::erase_if(entries, [](const auto& entry) { return entry.second.m_cBatch.IsEmpty(); });
        for (auto& [key, entry] : entries)
        {
            entry.m_cBatch.Clear();
            entry.m_nProxies = 0;
            entry.m_nBones = 0;
        }
    }
}

void CBatchTable::Add(const SRenderBatchRequest& request)
{
    if (!request.m_pSkin || !request.m_pSkin->HasVertices())
    {
        return;
    }

    // The first request for a key creates its entry. The thread number must be below the count
    // given to BeginFill.
    SEntry& entry =
        Get(m_eFilling).m_vThreads[request.m_iThread][{request.m_ePass, request.m_iMaterial}];
    if (m_bBoundsOnly)
    {
        entry.m_cBatch.AddBounds(*request.m_pSkin);
    }
    else
    {
        entry.m_cBatch.Append(*request.m_pSkin, m_eFilling == EBatchSet::Selected);
    }
    entry.m_nProxies += request.m_nProxies;
    entry.m_nBones += request.m_nBones;
}

void CBatchTable::EndFill()
{
    // Uploaded once here, on the thread that owns the context, for every view that draws them.
    const bool buffered = KivSysApp::Get().UseVertexBuffers();
    SSet& target = Get(m_eFilling);
    for (auto& entries : target.m_vThreads)
    {
        for (auto& [key, entry] : entries)
        {
            // Left over from the previous fill and unused in this one; the next BeginFill erases
            // it.
            if (entry.m_cBatch.IsEmpty())
            {
                continue;
            }
            if (buffered)
            {
                entry.m_cBatch.Upload();
            }
            // Threads are visited by number, so the batches under a key keep that order.
            target.m_mapDrawList[key].push_back(&entry.m_cBatch);
        }
    }
    if (m_eFilling == EBatchSet::All)
    {
        ++m_uiRevision;
    }
}

void CBatchTable::Release()
{
    m_aSets = {};
    // Counts on instead of restarting, so a revision noted earlier does not match the emptied
    // table.
    ++m_uiRevision;
}

SRenderStatistics CBatchTable::Measure(EBatchSet set, uint32_t drawFlags) const
{
    SRenderStatistics statistics;
    std::array<int, c_iRenderPassCount> quads{};
    for (const auto& entries : Get(set).m_vThreads)
    {
        for (const auto& [key, entry] : entries)
        {
            if (drawFlags & GetDrawFlag(key.m_ePass))
            {
                statistics[key.m_ePass].m_nFaces += entry.m_cBatch.GetTriangleCount();
                quads[static_cast<size_t>(key.m_ePass)] += entry.m_cBatch.GetQuadCount();
                statistics.m_cBounds.Extend(entry.m_cBatch.GetBounds());
                statistics.m_nProxies += entry.m_nProxies;
                statistics.m_nBones += entry.m_nBones;
            }
        }
    }

    // A pass that has both kinds of face is counted in triangles.
    for (size_t pass = 0; pass < quads.size(); ++pass)
    {
        SFaceCount& count = statistics.m_aPasses[pass];
        // Until here the face count holds triangles only. No triangles and 10 quads are reported
        // as 10 quads; 4 triangles and 10 quads become 4 + 2 * 10 = 24 triangles.
        count.m_bQuads = quads[pass] > 0 && count.m_nFaces == 0;
        count.m_nFaces += count.m_bQuads ? quads[pass] : 2 * quads[pass];
    }
    return statistics;
}
