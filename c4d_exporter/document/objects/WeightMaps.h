#pragma once

#include "c4d_exporter/document/base/WriterFirstLock.h"

#include <cstdint>
#include <vector>

namespace c4d
{
class HyperFile;

/// A set of point indices, which files hold as bits, in steps of `c_uGranularity` words.
///
/// The members are kept as a sorted list: the bits of every joint of a mesh would run up to its
/// highest point, so a mesh that many joints share would cost joints times points in memory. The
/// words are made only while the set is written.
class PointIndexSet
{
public:
    static constexpr uint32_t c_uGranularity = 64;

    bool Contains(int32_t index) const;
    void Add(int32_t index);
    void Remove(int32_t index);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_vMembers.size()); }

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file);

    bool operator==(const PointIndexSet&) const = default;

private:
    uint32_t m_uTopWord = 0;
    uint32_t m_uCapacity = 0; ///< In words, as the file holds them.
    int32_t m_iHighest = -1;
    std::vector<int32_t> m_vMembers; ///< Ascending.
};

/// The weights of one joint on the points of a mesh, 16 bits each, stored only where they are not
/// 0: the points that have one, the runs of consecutive such points, and their values in run order.
///
/// Each operation holds the map's lock, so that maps of different joints may change on different
/// threads.
class JointWeightMap
{
public:
    /// Consecutive points, whose values start at `m_iOffset`.
    struct Run
    {
        int32_t m_iFirst = 0;
        int32_t m_iLast = 0;
        int32_t m_iOffset = 0;

        bool operator==(const Run&) const = default;
    };

    /// 0..1 to 0..65535, rounded and clamped.
    static uint16_t Quantize(double weight);

    JointWeightMap() = default;
    JointWeightMap(const JointWeightMap& other);
    JointWeightMap& operator=(const JointWeightMap& other);

    /// Adding points in ascending order takes constant time each.
    void SetWeight(int32_t point, double weight);
    uint16_t GetWeight(int32_t point) const;

    void Clear();

    std::vector<Run> GetRuns() const;
    std::vector<uint16_t> GetValues() const;

    /// The weights of points 0 to `count` - 1.
    std::vector<uint16_t> Expand(int32_t count) const;

    bool Write(HyperFile& file) const;

    /// Fails the file when its runs, points and values disagree.
    bool Read(HyperFile& file);

    bool operator==(const JointWeightMap& other) const;

private:
    /// The run that holds the point, or that it would follow; -1 before all.
    int FindRun(int32_t point) const;

    /// Under the lock that `Read` holds.
    bool ReadParts(HyperFile& file);

    /// The count of values, the cursor and the runs, under the lock that `Write` holds.
    bool WriteRangeIndex(HyperFile& file) const;

    void AddPoint(int32_t point, uint16_t value);
    void RemovePoint(int32_t point);

    mutable WriterFirstLock m_cLock;
    PointIndexSet m_cPoints;
    std::vector<Run> m_vRuns;
    mutable int m_iCursor = 0;
    std::vector<uint16_t> m_vValues;
};
} // namespace c4d
