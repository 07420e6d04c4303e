/*
 * Thins out records that stand too close together. `CullCrowdedRecords` sorts the candidates along
 * x and gives each surviving record a turn in `ContestPlace`, which writes the outcome straight
 * into the records. `CCullOctree` runs that same pass once for each cell. The cells hold pointers,
 * so a record culled in one cell is out of the contests in later ones.
 */
#include "nodes/CullOctree.h"

#include "math/Scalar.h"
#include "nodes/RayBoxOverlap.h"

#include <algorithm>

namespace
{

/// A record beside a copy of its position, so that a search reads adjacent memory.
struct SNeighbour
{
    KivVec3 m_vecPosition;
    SCullRecord* m_pRecord;
};

/// The order in which a record meets its neighbours does not matter, so they can be sorted to make
/// those near it in x one run.
std::vector<SNeighbour> SortedAlongX(std::span<SCullRecord* const> records)
{
    std::vector<SNeighbour> neighbours;
    neighbours.reserve(records.size());
    for (SCullRecord* record : records)
    {
        // A NaN coordinate would break the ordering that the sort and the binary search rely on.
        if (!record->m_bCulled && record->m_vecPosition.IsFinite())
        {
            neighbours.push_back({record->m_vecPosition, record});
        }
    }
    std::ranges::sort(neighbours, {}, [](const SNeighbour& one) { return one.m_vecPosition.x; });
    return neighbours;
}

void ContestPlace(SCullRecord& record, const std::vector<SNeighbour>& neighbours)
{
    const KivVec3 position = record.m_vecPosition;
    // The reach is that of the record whose turn it is, so a neighbour with a shorter reach may
    // not see this record in its own turn.
    const float reach = record.m_fCullDistance;
    const auto isBeforeReach = [&](const SNeighbour& neighbour)
    { return position.x - neighbour.m_vecPosition.x > reach; };

    // With x = 10 and a reach of 2, the search starts at the first neighbour with x of at least 8
    // and stops beyond 12.
    for (auto neighbour = std::ranges::partition_point(neighbours, isBeforeReach);
         neighbour != neighbours.end() && neighbour->m_vecPosition.x - position.x <= reach;
         ++neighbour)
    {
        const KivVec3 offset = neighbour->m_vecPosition - position;
        SCullRecord& rival = *neighbour->m_pRecord;
        const bool isNear = std::abs(offset.y) <= reach && std::abs(offset.z) <= reach;
        // The list was made before the first contest, so the flag is read again for losers since
        // then.
        if (isNear && &rival != &record && !rival.m_bCulled)
        {
            // Sizes 3 and 1 make the record lose for factors below 0.75; equal sizes put the limit
            // at 0.5.
            const bool loses = record.m_fSize > (record.m_fSize + rival.m_fSize) * record.m_fFactor;
            SCullRecord& loser = loses ? record : rival;
            // A loser that must be kept stays, and so does its rival. A record that loses here
            // still contests the rest of its run.
            loser.m_bCulled = !loser.m_bKeep;
        }
    }
}

} // namespace

void CullCrowdedRecords(std::span<SCullRecord* const> records,
                        const std::function<bool(size_t)>& progress)
{
    const std::vector<SNeighbour> neighbours = SortedAlongX(records);
    for (size_t turn = 0; turn < records.size() && (!progress || progress(turn)); ++turn)
    {
        if (!records[turn]->m_bCulled)
        {
            ContestPlace(*records[turn], neighbours);
        }
    }
}

CCullOctree::CCullOctree(const KivBox& box) : m_cRoot(MakeBox(box.m_vecMin, box.m_vecMax)) {}

void CCullOctree::Insert(SCullRecord* record)
{
    // The comparison is strict: a record with a cull distance of 0 reaches no box.
    const auto reaches = [](const SCullRecord* held, const KivBox& box)
    { return DistanceSquared(held->m_vecPosition, box) < Square(held->m_fCullDistance); };
    m_cRoot.Insert(record, reaches);
}

void CCullOctree::Cull()
{
    m_cRoot.Walk(
        [](const Cell& cell)
        {
            CullCrowdedRecords(cell.GetItems());
            return true;
        });
}
