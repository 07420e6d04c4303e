#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace c4d
{
class HyperFile;

/// A set of point or polygon indices, kept as ascending ranges that do not overlap.
class BaseSelect
{
public:
    static constexpr int32_t c_iChunk = 110011;

    /// Both ends belong to it.
    struct Range
    {
        int32_t m_iFirst = 0;
        int32_t m_iLast = 0;

        bool operator==(const Range&) const = default;
    };

    /// The number of indices.
    int64_t GetCount() const;

    /// The number of ranges.
    size_t GetSegments() const { return m_vRanges.size(); }
    std::span<const Range> GetData() const { return m_vRanges; }

    bool IsSelected(int32_t index) const;
    /// Also gives the place of the last range that starts at or before `index`, or -1.
    bool IsSelected(int32_t index, int32_t& range) const;
    /// False, and the selection as it was, when memory runs out.
    bool Select(int32_t index);
    void DeselectAll() { *this = {}; }

    /// Refuses ranges that are negative, reversed, overlapping or out of order.
    bool SetRanges(std::vector<Range> ranges);

    bool operator==(const BaseSelect& other) const { return m_vRanges == other.m_vRanges; }

    /// The selection's own chunk; `Read` is called as that of a node is.
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t id, int32_t level);

    /// The form without a chunk: a version, a count and the ends of each range.
    bool WriteRanges(HyperFile& file) const;
    bool ReadLegacy(HyperFile& file);

    /// The form of one Int32 array.
    bool WriteSelection(HyperFile& file) const;
    bool ReadSelection(HyperFile& file);

private:
    /// Answers whether the range joined one that was there.
    bool Add(Range added);

    std::vector<Range> m_vRanges;
    int32_t m_iLastSelected = 0; ///< Only stored in the file.
};
} // namespace c4d
