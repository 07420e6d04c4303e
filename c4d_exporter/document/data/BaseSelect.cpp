/*
 * Keeps a selection of indices as sorted ranges, finds indices in it by binary search, and stores
 * it in three file forms. The searches depend on the order, so new ranges enter in one of two
 * ways: SetRanges takes a whole list or refuses it, and Add merges a single range into place. The
 * last selected index travels only with the chunk form and plays no part in lookups.
 */
#include "c4d_exporter/document/data/BaseSelect.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <cstring>

namespace c4d
{
namespace
{
using Range = BaseSelect::Range;

constexpr int32_t c_iLevelWithLastSelected = 1;
constexpr int32_t c_iRangesVersion = 0;

/// A reversed range would break the sorted lookup; a negative index is as good as any.
bool IsValid(const Range& range)
{
    return range.m_iFirst <= range.m_iLast;
}

bool WriteEnds(HyperFile& file, std::span<const Range> ranges)
{
    file.WriteCount(ranges.size());
    for (const Range& range : ranges)
    {
        file.WriteValues(range.m_iFirst, range.m_iLast);
    }
    return file.IsGood();
}

std::vector<Range> ReadEnds(HyperFile& file)
{
    size_t count = 0;
    file.ReadCount(count, sizeof(Range));
    std::vector<Range> ranges(count);
    for (Range& range : ranges)
    {
        file.ReadValues(range.m_iFirst, range.m_iLast);
    }
    return ranges;
}
} // namespace

int64_t BaseSelect::GetCount() const
{
    int64_t count = 0;
    for (const Range& range : m_vRanges)
    {
        // Widened before the subtraction, since a range over all Int32 values holds 2^32 indices.
        count += int64_t(range.m_iLast) - range.m_iFirst + 1;
    }
    return count;
}

bool BaseSelect::IsSelected(int32_t index) const
{
    // Finds the first range that ends at or after the index. In {2,4},{8,9}, index 6 finds {8,9},
    // which starts too late, so 6 is not selected.
    const auto range = std::ranges::lower_bound(m_vRanges, index, {}, &Range::m_iLast);
    return range != m_vRanges.end() && range->m_iFirst <= index;
}

bool BaseSelect::IsSelected(int32_t index, int32_t& range) const
{
    const auto after = std::ranges::upper_bound(m_vRanges, index, {}, &Range::m_iFirst);
    // In {2,4},{8,9}, index 6 gives place 0 and the answer false; index 1 gives -1.
    range = static_cast<int32_t>(after - m_vRanges.begin()) - 1;
    return range >= 0 && index <= m_vRanges[range].m_iLast;
}

bool BaseSelect::Select(int32_t index)
{
    if (IsSelected(index))
    {
        return true;
    }
    // An index that starts a range of its own does not count as the last selected.
    bool joined = false;
    if (!AnswerWithoutMemory(false,
                             [&]
                             {
                                 joined = Add({index, index});
                                 return true;
                             }))
    {
        return false;
    }
    if (joined)
    {
        m_iLastSelected = index;
    }
    return true;
}

bool BaseSelect::Add(Range added)
{
    // The search reaches one index further on both sides so that neighbours join: adding {5,5} to
    // {2,4},{6,9} leaves {2,9}. The Int64 sums cannot overflow at the smallest or largest index.
    const auto first =
        std::ranges::lower_bound(m_vRanges, int64_t(added.m_iFirst) - 1, {}, &Range::m_iLast);
    const auto end =
        std::ranges::upper_bound(m_vRanges, int64_t(added.m_iLast) + 1, {}, &Range::m_iFirst);
    if (first == end)
    {
        m_vRanges.insert(first, added);
        return false;
    }

    *first = {std::min(first->m_iFirst, added.m_iFirst),
              std::max(std::prev(end)->m_iLast, added.m_iLast)};
    m_vRanges.erase(std::next(first), end);
    return true;
}

bool BaseSelect::SetRanges(std::vector<Range> ranges)
{
    const auto collide = [](const Range& a, const Range& b) { return a.m_iLast >= b.m_iFirst; };
    // Once no range is reversed, comparing neighbours proves the whole order. Touching ranges such
    // as {1,2},{3,4} pass and stay two. A refusal leaves the selection unchanged.
    if (!std::ranges::all_of(ranges, IsValid) ||
        std::ranges::adjacent_find(ranges, collide) != ranges.end())
    {
        return false;
    }
    m_vRanges = std::move(ranges);
    m_iLastSelected = m_vRanges.empty() ? 0 : m_vRanges.back().m_iLast;
    return true;
}

bool BaseSelect::Write(HyperFile& file) const
{
    return file.WriteChunkStart(c_iChunk, c_iLevelWithLastSelected) && WriteEnds(file, m_vRanges) &&
           file.WriteInt32(m_iLastSelected) && file.WriteChunkEnd();
}

bool BaseSelect::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iChunk)
    {
        return false;
    }
    if (level >= 0)
    {
        file.Require(SetRanges(ReadEnds(file)));
        // SetRanges has just set this to the end of the last range; a chunk of level 0 stores no
        // such value, so it must end as 0.
        m_iLastSelected = 0;
    }
    if (level >= c_iLevelWithLastSelected)
    {
        file.ReadInt32(m_iLastSelected);
    }
    return file.SkipToChunkEnd();
}

bool BaseSelect::WriteRanges(HyperFile& file) const
{
    return file.WriteInt32(c_iRangesVersion) && WriteEnds(file, m_vRanges);
}

bool BaseSelect::ReadLegacy(HyperFile& file)
{
    // Add sorts and merges as it goes, so these ranges may overlap or come in any order, which
    // SetRanges would refuse.
    if (int32_t version = 0; file.ReadInt32(version) && version >= c_iRangesVersion)
    {
        DeselectAll();
        // Each index of a range is selected in turn, so a reversed range selects none.
        for (const Range& range : ReadEnds(file))
        {
            if (IsValid(range))
            {
                Add(range);
            }
        }
    }
    return file.IsGood();
}

bool BaseSelect::WriteSelection(HyperFile& file) const
{
    std::vector<int32_t> ends;
    for (const Range& range : m_vRanges)
    {
        ends.insert(ends.end(), {range.m_iFirst, range.m_iLast});
    }
    return file.WriteInt32Array(ends);
}

bool BaseSelect::ReadSelection(HyperFile& file)
{
    std::vector<int32_t> ends;
    if (MemoryBlock bytes; !file.IsOlderThan11600())
    {
        file.ReadInt32Array(ends);
    }
    else if (file.ReadMemory(bytes) && bytes.size() >= sizeof(int32_t))
    {
        // Bytes after the last whole Int32 are dropped, and so is a value without a partner below:
        // 14 bytes give three values and one range.
        ends.resize(bytes.size() / sizeof(int32_t));
        std::memcpy(ends.data(), bytes.data(), ends.size() * sizeof(int32_t));
    }

    std::vector<Range> ranges;
    for (size_t index = 0; index + 1 < ends.size(); index += 2)
    {
        ranges.push_back({ends[index], ends[index + 1]});
    }
    return file.Require(SetRanges(std::move(ranges)));
}
} // namespace c4d
