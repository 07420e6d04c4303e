// The passes that hide and move leaves, and that hide proxies.

#include "core/KivPrint.h"
#include "model/LeafCollision.h"
#include "model/LeafSpreading.h"
#include "model/Progress.h"
#include "model/TreeModel.h"
#include "nodes/CullOctree.h"
#include "nodes/Node.h"

#include <algorithm>

namespace
{

/// Always the same, so that culling a tree again hides the same leaves.
constexpr uint32_t c_uiCullSeed = 444;

/// Up to here the best guess is the classic style.
constexpr size_t c_uiMaxClassicLeaves = 3000;

// Record i stands for leaf i, so no leaf may be skipped here: CullLeaves writes the flags back by
// index. The cull distance is a product, so a radius of 2 with a tolerance of 0.5 and a scalar of
// 1.5 gives 1.5, and a tolerance of 0 gives 0.
std::vector<SCullRecord> MakeCullRecords(const std::vector<CNode*>& leaves, float tolerance,
                                         bool accelerated)
{
    CRandomStream random(c_uiCullSeed);
    std::vector<SCullRecord> records;
    records.reserve(leaves.size());
    for (const CNode* leaf : leaves)
    {
        const auto [position, radius] = leaf->GetAnchorPoint(false);
        const float scalar = leaf->GetCullScalar();
        // One number is drawn for each leaf, in list order. A leaf added or dropped early in the
        // list therefore shifts the factors of those after it.
        records.push_back(
            {.m_vecPosition = position,
             .m_fCullDistance = radius * tolerance * scalar,
             .m_bCulled = leaf->IsPruned() && (!accelerated || leaf->HasValidPosition()),
             .m_fFactor = random.Next(),
             .m_fSize = scalar,
             .m_bKeep = leaf->IsEdited()});
    }
    return records;
}

// The octree is given pointers into the vector, which must not grow or move until Cull has
// returned.
void CullCellByCell(std::vector<SCullRecord>& records, const KivBox& bounds)
{
    CCullOctree octree(bounds);
    for (SCullRecord& record : records)
    {
        octree.Insert(&record);
    }
    octree.Cull();
}

void CullAllAtOnce(std::vector<SCullRecord>& records, const CProgress& progress)
{
    std::vector<SCullRecord*> contenders(records.size());
    std::ranges::transform(records, contenders.begin(), [](SCullRecord& one) { return &one; });

    const int count = static_cast<int>(records.size());
    const auto report = [&](size_t turn)
    {
        const int leaf = static_cast<int>(turn);
        return progress.Update(leaf, KivFormat("Iteration 1, leaf %d of %d\n", leaf, count));
    };
    // The contenders point at the caller's records, so the outcome is found there and the pointer
    // list can be dropped.
    CullCrowdedRecords(contenders, report);
}

/// The model's own box follows the last frame drawn, which would make the result depend on it.
KivBox BoundsOf(const std::vector<SCullRecord>& records)
{
    KivBox bounds;
    for (const SCullRecord& record : records)
    {
        // A single infinite or NaN position would spoil the box for all the others.
        if (record.m_vecPosition.IsFinite())
        {
            bounds.Extend(record.m_vecPosition);
        }
    }
    return bounds;
}

// Both tests must pass. The distance test is strict: with parameters 2 and 3 the reach is 5, so
// proxies exactly 5 apart do not collide.
bool Collide(const CNode& candidate, const CNode& kept, float scale)
{
    const float reach = candidate.GetProxyParamA() + kept.GetProxyParamA();
    return candidate.IsCollidable(kept, scale) &&
           Distance(candidate.GetOrigin(), kept.GetOrigin()) < reach;
}

/// Each proxy in turn is kept unless it collides with one that is. Nothing when the user cancels.
std::optional<std::vector<CNode*>> ChooseProxies(const std::vector<CNode*>& proxies, float scale)
{
    const int count = static_cast<int>(proxies.size());
    const CProgress progress("Culling Proxies", count);
    std::vector<CNode*> kept;
    for (int i = 0; i < count; ++i)
    {
        CNode& candidate = *proxies[i];
        if (!candidate.IsPlaced())
        {
            // It never enters the kept list, so it stays culled as CullProxies left it.
            continue;
        }
        if (!progress.Update(i, KivFormat("Pass %d of %d", i, count)))
        {
            // The proxies kept so far are dropped, so that a cancel does not show an arbitrary
            // part of them.
            return std::nullopt;
        }
        const auto collides = [&](const CNode* other) { return Collide(candidate, *other, scale); };
        // The candidate is tested against kept proxies only, since a rejected one takes up no
        // room. If A overlaps B and B overlaps C, but A and C are apart, then A and C are kept.
        // The order of the list thus decides the result.
        if (std::ranges::none_of(kept, collides))
        {
            kept.push_back(&candidate);
        }
    }
    return kept;
}

} // namespace

void CLeafCollision::CullLeaves()
{
    // The flags that a document or an undo step brings are to stand.
    const KivSysApp& app = KivSysApp::Get();
    if (app.IsReadingDocument() || app.IsApplyingUndo())
    {
        return;
    }

    const std::vector<CNode*> leaves = ListLeaves();
    // The count includes hidden and culled leaves, as ListLeaves does. With the best guess 3000
    // leaves still go all at once, and 3001 go cell by cell.
    const bool accelerated =
        m_eAlgorithm == ELeafCullAlgorithm::Accelerated ||
        (m_eAlgorithm == ELeafCullAlgorithm::BestGuess && leaves.size() > c_uiMaxClassicLeaves);
    std::vector<SCullRecord> records = MakeCullRecords(leaves, m_fCullTolerance, accelerated);

    if (const CProgress progress("Culling leaves", 0); accelerated)
    {
        CullCellByCell(records, BoundsOf(records));
    }
    else
    {
        CullAllAtOnce(records, progress);
    }

    for (size_t i = 0; i < leaves.size(); ++i)
    {
        // The flag is set both ways, so a leaf culled by an earlier pass comes back if this one
        // spares it.
        leaves[i]->SetCulled(records[i].m_bCulled);
    }
    FinishPass();
}

void CLeafCollision::SpreadLeaves()
{
    std::vector<CNode*> leaves = ListLeaves();
    // Leaves out of sight neither push nor move. They are removed before the records are made, so
    // that both lists share their indices.
    std::erase_if(leaves, [](const CNode* leaf) { return leaf->IsHidden() || leaf->IsCulled(); });

    std::vector<SSpreadRecord> records;
    records.reserve(leaves.size());
    for (const CNode* leaf : leaves)
    {
        const auto [anchor, radius] = leaf->GetAnchorPoint(true);
        records.push_back({anchor, radius, leaf->GetSpreadScalar(), anchor});
    }

    {
        const CProgress progress("Spreading out leaves", c_iMaxSpreadIterations);
        const int count = static_cast<int>(leaves.size());
        const auto report = [&](int iteration, int leaf)
        {
            return progress.Update(iteration,
                                   KivFormat("Iteration %d of %d, leaf %d of %d\n", iteration,
                                             c_iMaxSpreadIterations, leaf, count));
        };
        // When the user cancels, the records hold the positions reached by then, and the loop
        // below still hands those to the leaves.
        SpreadRecords(records, m_fSpreadFactor, report);
    }

    for (size_t i = 0; i < leaves.size(); ++i)
    {
        leaves[i]->UpdateCullState(records[i].m_vecPosition);
    }
    FinishPass();
}

void CLeafCollision::CullProxies()
{
    // Every proxy starts culled, and a cancel leaves them so: a restore brings them back.
    std::vector<CNode*> proxies = ListProxies();
    for (CNode* proxy : proxies)
    {
        proxy->SetCulled(true);
    }
    // Proxies with the larger parameter choose first. The sort is stable, so equal ones stay in
    // tree order and the result can be repeated.
    std::ranges::stable_sort(proxies, std::greater(), &CNode::GetProxyParamB);

    if (const auto kept = ChooseProxies(proxies, m_fProxyCollisionScale))
    {
        for (CNode* proxy : *kept)
        {
            proxy->SetCulled(false);
        }
    }
    FinishPass();
}
