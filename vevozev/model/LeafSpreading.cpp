#include "model/LeafSpreading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

constexpr float c_fRepulsion = 0.15f;
constexpr float c_fSpring = 0.1f;
constexpr float c_fDamping = 0.5f;
constexpr float c_fRestingEnergy = 0.01f;

/// Parts two leaves that stand on the same spot.
constexpr float c_fNudge = 0.01f;

/// Leaves whose pushes are summed together, on all cores.
constexpr int c_iLeavesPerBlock = 8192;

/// The leaves sorted by the cube of space they are in, so that those near a point are a few runs.
class CNeighbourGrid
{
public:
    CNeighbourGrid(std::span<const SSpreadRecord> records, float reach) : m_fCellSize(reach)
    {
        m_vEntries.reserve(records.size());
        for (int i = 0; i < std::ssize(records); ++i)
        {
            const KivVec3& position = records[i].m_vecPosition;
            if (position.IsFinite())
            {
                const auto [x, y, z] = CellOf(position);
                m_vEntries.push_back({Key(x, y, z), position, i});
            }
        }
        std::ranges::sort(m_vEntries, {}, &SEntry::m_iKey);
    }

    /// The leaves within the reach of a point, in the order of the list.
    void FindNear(const KivVec3& point, std::vector<int>& found) const
    {
        found.clear();
        if (!point.IsFinite())
        {
            return;
        }
        const auto [x, y, z] = CellOf(point);
        for (int column = 0; column < 9; ++column)
        {
            const int64_t middle = Key(x + column / 3 - 1, y + column % 3 - 1, z);
            for (auto entry = std::ranges::lower_bound(m_vEntries, middle - 1, {}, &SEntry::m_iKey);
                 entry != m_vEntries.end() && entry->m_iKey <= middle + 1; ++entry)
            {
                const KivVec3 offset = entry->m_vecPosition - point;
                if (Dot(offset, offset) <= m_fCellSize * m_fCellSize)
                {
                    found.push_back(entry->m_iLeaf);
                }
            }
        }
        std::ranges::sort(found);
    }

private:
    static constexpr int64_t c_iCellsPerAxis = 1 << 21;
    static constexpr int64_t c_iCentreCell = c_iCellsPerAxis / 2; ///< That of the origin.

    struct SEntry
    {
        int64_t m_iKey;
        KivVec3 m_vecPosition;
        int m_iLeaf;
    };

    static int64_t Key(int64_t x, int64_t y, int64_t z)
    {
        return (x * c_iCellsPerAxis + y) * c_iCellsPerAxis + z;
    }

    /// The outermost cells take all that lies beyond them.
    std::array<int64_t, 3> CellOf(const KivVec3& point) const
    {
        const auto along = [&](double coordinate)
        {
            const double cell = std::floor(coordinate / m_fCellSize) + c_iCentreCell;
            return static_cast<int64_t>(std::clamp(cell, 1.0, c_iCellsPerAxis - 2.0));
        };
        return {along(point.x), along(point.y), along(point.z)};
    }

    float m_fCellSize;
    std::vector<SEntry> m_vEntries;
};

/// No two leaves push each other from further apart than this.
float FindReach(std::span<const SSpreadRecord> records, float spreadFactor)
{
    float radius = 0.0f;
    float scalar = 0.0f;
    for (const SSpreadRecord& record : records)
    {
        radius = std::max(radius, std::abs(record.m_fRadius));
        scalar = std::max(scalar, std::abs(record.m_fScalar));
    }
    constexpr float roundingMargin = 1.001f;
    return 2.0f * radius * scalar * std::abs(spreadFactor) * roundingMargin;
}

/// The push on the earlier leaf of a pair. The later one gets its opposite.
KivVec3 PushBetween(const SSpreadRecord& earlier, const SSpreadRecord& later, float spreadFactor)
{
    const float wanted = (earlier.m_fRadius + later.m_fRadius) * earlier.m_fScalar * spreadFactor;
    const KivVec3 offset = earlier.m_vecPosition - later.m_vecPosition;
    const float distanceSquared = Dot(offset, offset);
    if (!(distanceSquared < wanted * wanted))
    {
        return {};
    }
    if (distanceSquared == 0.0f)
    {
        return {c_fNudge, c_fNudge, c_fNudge};
    }
    const float distance = std::sqrt(distanceSquared);
    return offset * (c_fRepulsion * (wanted - distance) / distance);
}

/// Each leaf sums the pushes on itself, so that no two threads write to one leaf.
void Accelerate(std::span<const SSpreadRecord> records, const CNeighbourGrid& grid,
                float spreadFactor, int begin, int end, std::span<KivVec3> velocities)
{
#pragma omp parallel
    {
        std::vector<int> neighbours;
#pragma omp for schedule(dynamic, 128)
        for (int i = begin; i < end; ++i)
        {
            const SSpreadRecord& leaf = records[i];
            grid.FindNear(leaf.m_vecPosition, neighbours);
            for (const int other : neighbours)
            {
                if (other < i)
                {
                    velocities[i] -= PushBetween(records[other], leaf, spreadFactor);
                }
                else if (other > i)
                {
                    velocities[i] += PushBetween(leaf, records[other], spreadFactor);
                }
            }
            velocities[i] += (leaf.m_vecAnchor - leaf.m_vecPosition) * c_fSpring;
        }
    }
}

/// Returns the sum of the squared speeds.
float Move(std::span<SSpreadRecord> records, std::span<KivVec3> velocities)
{
    float energy = 0.0f;
    for (size_t i = 0; i < records.size(); ++i)
    {
        energy += Dot(velocities[i], velocities[i]);
        records[i].m_vecPosition += velocities[i];
        velocities[i] *= c_fDamping;
    }
    return energy;
}

} // namespace

void SpreadRecords(std::span<SSpreadRecord> records, float spreadFactor,
                   const std::function<bool(int, int)>& progress)
{
    for (SSpreadRecord& record : records)
    {
        record.m_vecPosition = record.m_vecAnchor;
    }
    const float reach = FindReach(records, spreadFactor);
    if (!(reach > 0.0f) || !std::isfinite(reach))
    {
        return;
    }

    const int count = static_cast<int>(records.size());
    std::vector<KivVec3> velocities(records.size());
    for (int iteration = 0; iteration < c_iMaxSpreadIterations; ++iteration)
    {
        const CNeighbourGrid grid(records, reach);
        // Every leaf is reported before its pushes are summed; a cancel ends the leaves there.
        int next = 0;
        bool cancelled = false;
        while (next < count && !cancelled)
        {
            int end = std::min(next + c_iLeavesPerBlock, count);
            for (int leaf = next; leaf < end; ++leaf)
            {
                if (!progress(iteration, leaf))
                {
                    end = leaf;
                    cancelled = true;
                }
            }
            Accelerate(records, grid, spreadFactor, next, end, velocities);
            next = end;
        }
        if (Move(records, velocities) < c_fRestingEnergy || cancelled)
        {
            return;
        }
    }
}
