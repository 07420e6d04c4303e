/*
 * Keeps the 16-bit weights of one joint as runs of consecutive points and one packed list of
 * values, and reads and writes that form. SetWeight overwrites, adds or removes a point under the
 * exclusive lock, while GetWeight and Expand go from the runs to the values under a shared one.
 * The point set, the runs and the values describe the same points, so a change to one needs the
 * matching change in the other two. Reading takes the parts in the order in which they are written
 * and accepts them only when they agree.
 */
#include "c4d_exporter/document/objects/WeightMaps.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace c4d
{
namespace
{
constexpr uint32_t c_uBitsPerWord = 32;
constexpr double c_fFullWeight = 65535.0;

uint32_t GetWord(int32_t index)
{
    return static_cast<uint32_t>(index) / c_uBitsPerWord;
}

uint32_t GetMask(int32_t index)
{
    // Point 70 lies in word 2 (70 / 32) and takes bit 6 of it (70 % 32).
    return 1u << (static_cast<uint32_t>(index) % c_uBitsPerWord);
}

/// The smallest multiple of the granularity that is above the word's number.
size_t GetCapacityFor(uint32_t word)
{
    return (word / PointIndexSet::c_uGranularity + 1) * PointIndexSet::c_uGranularity;
}

int32_t GetLength(const JointWeightMap::Run& run)
{
    return run.m_iLast - run.m_iFirst + 1;
}
} // namespace

bool PointIndexSet::Contains(int32_t index) const
{
    return std::ranges::binary_search(m_vMembers, index);
}

void PointIndexSet::Add(int32_t index)
{
    // Negative and duplicate indices leave the set unchanged; GetWord would turn a negative one
    // into a huge word number.
    if (index < 0 || Contains(index))
    {
        return;
    }
    const uint32_t word = GetWord(index);
    // The capacity grows in whole steps: point 2048 is in word 64, so 64 words become 128. Write
    // relies on the word of each member lying below it.
    if (word >= m_uCapacity)
    {
        m_uCapacity = static_cast<uint32_t>(GetCapacityFor(word));
    }
    if (index > m_iHighest)
    {
        m_iHighest = index;
        m_uTopWord = word;
    }
    // Points mostly come in ascending order.
    if (m_vMembers.empty() || index > m_vMembers.back())
    {
        m_vMembers.push_back(index);
    }
    else
    {
        m_vMembers.insert(std::ranges::lower_bound(m_vMembers, index), index);
    }
}

void PointIndexSet::Remove(int32_t index)
{
    const auto place = std::ranges::lower_bound(m_vMembers, index);
    if (place == m_vMembers.end() || *place != index)
    {
        return;
    }
    m_vMembers.erase(place);
    if (index != m_iHighest || m_vMembers.empty())
    {
        return;
    }
    m_iHighest = m_vMembers.back();
    m_uTopWord = GetWord(m_iHighest);
    // When the highest member drops from 5000 (word 156) to 100 (word 3), the capacity goes from
    // 192 words to 64. The minimum keeps a removal from raising it.
    m_uCapacity = std::min(m_uCapacity, static_cast<uint32_t>(GetCapacityFor(m_uTopWord)));
}

bool PointIndexSet::Write(HyperFile& file) const
{
    if (!file.WriteValues(c_uGranularity, GetCount(), m_uTopWord, m_uCapacity, m_iHighest))
    {
        return false;
    }
    if (m_uCapacity == 0)
    {
        return true;
    }
    std::vector<uint32_t> words(m_uCapacity, 0);
    for (const int32_t member : m_vMembers)
    {
        words[GetWord(member)] |= GetMask(member);
    }
    return file.WriteCount(words.size()) &&
           file.WriteArray(words.data(), ArrayType::Int32, sizeof(uint32_t), words.size());
}

bool PointIndexSet::Read(HyperFile& file)
{
    uint32_t granularity = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
    m_vMembers.clear();
    if (!file.ReadValues(granularity, count, m_uTopWord, capacity, m_iHighest))
    {
        return false;
    }
    std::vector<uint32_t> words;
    if (capacity > 0)
    {
        if (file.IsOlderThan11600())
        {
            MemoryBlock bytes;
            if (!file.ReadMemory(bytes) ||
                !file.Require(bytes.size() == capacity * sizeof(uint32_t)))
            {
                return false;
            }
            words.resize(capacity);
            std::memcpy(words.data(), bytes.data(), bytes.size());
        }
        else
        {
            size_t stored = 0;
            if (!file.ReadCount(stored, sizeof(uint32_t)) || !file.Require(stored == capacity))
            {
                return false;
            }
            words.resize(capacity);
            file.ReadArray(words.data(), ArrayType::Int32, sizeof(uint32_t), capacity);
        }
    }
    m_uCapacity = capacity;
    for (uint32_t word = 0; word < words.size(); ++word)
    {
        // The step bits & (bits - 1) clears the lowest set bit, so the members come out in
        // ascending order and need no sort. Word 2 holding 0x50 gives points 68 and 70.
        for (uint32_t bits = words[word]; bits != 0; bits &= bits - 1)
        {
            m_vMembers.push_back(
                static_cast<int32_t>(word * c_uBitsPerWord + std::countr_zero(bits)));
        }
    }

    // The stored counts must describe the stored bits.
    const bool consistent =
        m_vMembers.size() == count && m_iHighest >= -1 &&
        (m_iHighest < 0 || GetWord(m_iHighest) < capacity) &&
        (count == 0 || (m_vMembers.back() == m_iHighest && GetWord(m_iHighest) == m_uTopWord));
    return file.Require(consistent);
}

// Adding a half before the floor rounds to the nearest step: 0.5 gives 32767.5 + 0.5, so 32768. A
// weight below half a step, such as 0.000005, gives 0, which SetWeight treats as no weight.
uint16_t JointWeightMap::Quantize(double weight)
{
    // A NaN would come through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(weight))
    {
        return 0;
    }
    return static_cast<uint16_t>(
        std::clamp(std::floor(weight * c_fFullWeight + 0.5), 0.0, c_fFullWeight));
}

JointWeightMap::JointWeightMap(const JointWeightMap& other)
{
    *this = other;
}

JointWeightMap& JointWeightMap::operator=(const JointWeightMap& other)
{
    // Self-assignment must not reach the locks: the thread would hold the map's lock shared and
    // then wait for it exclusively.
    if (this != &other)
    {
        std::shared_lock source(other.m_cLock);
        std::unique_lock destination(m_cLock);
        m_cPoints = other.m_cPoints;
        m_vRuns = other.m_vRuns;
        m_iCursor = other.m_iCursor;
        m_vValues = other.m_vValues;
    }
    return *this;
}

// The cursor remembers the last run found, so repeated lookups near one place skip the binary
// search. With runs 2-4 and 8-9, points 2 to 7 give run 0, points from 8 on give run 1, and point
// 1 gives -1. The run found need not hold the point, so callers that want a value ask m_cPoints
// first.
int JointWeightMap::FindRun(int32_t point) const
{
    const auto runCount = static_cast<int>(m_vRuns.size());
    const int cursor = m_iCursor;
    if (cursor < runCount && m_vRuns[cursor].m_iFirst <= point &&
        (cursor + 1 == runCount || point < m_vRuns[cursor + 1].m_iFirst))
    {
        return cursor;
    }
    const auto after = std::ranges::upper_bound(m_vRuns, point, {}, &Run::m_iFirst);
    const int found = static_cast<int>(after - m_vRuns.begin()) - 1;
    m_iCursor = std::max(found, 0);
    return found;
}

// A weight that rounds to 0 is not stored: it removes a present point and does nothing for an
// absent one. The point must not be negative, because m_cPoints takes no such index;
// WeightTagData::SetWeight checks that before it calls.
void JointWeightMap::SetWeight(int32_t point, double weight)
{
    const uint16_t value = Quantize(weight);
    const std::unique_lock lock(m_cLock);
    const bool present = m_cPoints.Contains(point);
    if (value != 0 && present)
    {
        const Run& run = m_vRuns[FindRun(point)];
        // With run 8-9 at offset 3, the value of point 9 is at 3 + 9 - 8 = 4.
        m_vValues[run.m_iOffset + point - run.m_iFirst] = value;
    }
    else if (value != 0)
    {
        AddPoint(point, value);
    }
    else if (present)
    {
        RemovePoint(point);
    }
}

uint16_t JointWeightMap::GetWeight(int32_t point) const
{
    const std::shared_lock lock(m_cLock);
    if (!m_cPoints.Contains(point))
    {
        return 0;
    }
    const Run& run = m_vRuns[FindRun(point)];
    return m_vValues[run.m_iOffset + point - run.m_iFirst];
}

// The point must be absent and the exclusive lock held. The point joins the run before it, the run
// after it or both, and otherwise starts a run of its own, so that two runs never touch; ReadParts
// demands the same of files.
void JointWeightMap::AddPoint(int32_t point, uint16_t value)
{
    // Whatever needs memory comes first, so that a map without it stays as it was.
    MakeRoomForOne(m_vRuns);
    MakeRoomForOne(m_vValues);
    m_cPoints.Add(point);

    const int before = FindRun(point);
    const int nextRun = before + 1;
    const auto next = static_cast<size_t>(nextRun);
    const bool touchesNext = next < m_vRuns.size() && m_vRuns[next].m_iFirst == point + 1;
    size_t changed = 0; ///< The run that now holds the point.
    if (before >= 0 && m_vRuns[before].m_iLast + 1 == point)
    {
        changed = before;
        m_vRuns[changed].m_iLast = point;
        if (touchesNext)
        {
            // The point closes the gap between two runs: adding 5 to 2-4 and 6-7 leaves 2-7. The
            // end of the next run has to be taken before that run is erased.
            m_vRuns[changed].m_iLast = m_vRuns[next].m_iLast;
            m_vRuns.erase(m_vRuns.begin() + next);
        }
    }
    else if (touchesNext)
    {
        changed = next;
        m_vRuns[changed].m_iFirst = point;
    }
    else
    {
        changed = next;
        // The values of a new run follow those of the run before it: after run 2-4 at offset 0
        // comes offset 3.
        const int32_t offset =
            before >= 0 ? m_vRuns[before].m_iOffset + GetLength(m_vRuns[before]) : 0;
        m_vRuns.insert(m_vRuns.begin() + changed, Run{point, point, offset});
    }

    const Run& run = m_vRuns[changed];
    // In the merged run 2-7 at offset 0, the value of point 5 goes to index 3, between those of 4
    // and 6.
    m_vValues.insert(m_vValues.begin() + run.m_iOffset + (point - run.m_iFirst), value);
    for (size_t later = changed + 1; later < m_vRuns.size(); ++later)
    {
        ++m_vRuns[later].m_iOffset;
    }
}

void JointWeightMap::RemovePoint(int32_t point)
{
    // The cursor keeps the run of the last lookup, which finding this one is not.
    const int cursor = m_iCursor;
    const auto index = static_cast<size_t>(FindRun(point));
    // WriteRangeIndex stores the cursor, so moving it here would also change what the file holds.
    m_iCursor = cursor;
    Run& run = m_vRuns[index];
    m_vValues.erase(m_vValues.begin() + run.m_iOffset + (point - run.m_iFirst));
    size_t firstLater = index + 1;
    if (run.m_iFirst == run.m_iLast)
    {
        m_vRuns.erase(m_vRuns.begin() + index);
        firstLater = index;
    }
    else if (point == run.m_iFirst)
    {
        // The offset stays as it is, because the erase above moved the next point's value into
        // that place.
        ++run.m_iFirst;
    }
    else if (point == run.m_iLast)
    {
        --run.m_iLast;
    }
    else
    {
        // Taking 5 out of run 2-7 at offset 0 leaves 2-4 and a tail 6-7 at offset 3. That offset
        // already allows for the erased value, so the loop below starts after the tail. The insert
        // may move the runs in memory, so the reference must not be used after it.
        const Run tail = {point + 1, run.m_iLast, run.m_iOffset + (point - run.m_iFirst)};
        run.m_iLast = point - 1;
        m_vRuns.insert(m_vRuns.begin() + index + 1, tail);
        firstLater = index + 2;
    }
    for (size_t later = firstLater; later < m_vRuns.size(); ++later)
    {
        --m_vRuns[later].m_iOffset;
    }
    // Erasing a run at the end can leave the cursor past the runs that remain, and ReadParts
    // refuses a file with such a cursor.
    if (m_iCursor >= std::ssize(m_vRuns))
    {
        m_iCursor = 0;
    }
    m_cPoints.Remove(point);
}

void JointWeightMap::Clear()
{
    const std::unique_lock lock(m_cLock);
    m_cPoints = {};
    m_vRuns.clear();
    m_iCursor = 0;
    m_vValues.clear();
}

std::vector<JointWeightMap::Run> JointWeightMap::GetRuns() const
{
    const std::shared_lock lock(m_cLock);
    return m_vRuns;
}

// Each getter locks for itself, so runs and values fetched by two calls match only if no change
// comes between them.
std::vector<uint16_t> JointWeightMap::GetValues() const
{
    const std::shared_lock lock(m_cLock);
    return m_vValues;
}

// Points outside the runs keep the 0 that the vector starts with, and a count of 0 or less gives
// an empty result.
std::vector<uint16_t> JointWeightMap::Expand(int32_t count) const
{
    const std::shared_lock lock(m_cLock);
    std::vector<uint16_t> weights(std::max(count, 0));
    for (const Run& run : m_vRuns)
    {
        if (run.m_iFirst >= count)
        {
            break;
        }
        const int32_t last = std::min(run.m_iLast, count - 1);
        std::copy_n(m_vValues.begin() + run.m_iOffset, last - run.m_iFirst + 1,
                    weights.begin() + run.m_iFirst);
    }
    return weights;
}

bool JointWeightMap::WriteRangeIndex(HyperFile& file) const
{
    const auto total = static_cast<int32_t>(m_vValues.size());
    if (!file.WriteValues(total, int32_t{m_iCursor}) || !file.WriteCount(m_vRuns.size()))
    {
        return false;
    }
    return m_vRuns.empty() ||
           file.WriteArray(m_vRuns.data(), ArrayType::Int32, sizeof(int32_t), 3 * m_vRuns.size());
}

// One shared lock spans all three parts, so no change can come between them and make the file
// disagree with itself.
bool JointWeightMap::Write(HyperFile& file) const
{
    const std::shared_lock lock(m_cLock);
    if (!WriteRangeIndex(file) || !m_cPoints.Write(file))
    {
        return false;
    }
    return m_vValues.empty() || (file.WriteCount(m_vValues.size()) &&
                                 file.WriteArray(m_vValues.data(), ArrayType::Int16,
                                                 sizeof(uint16_t), m_vValues.size()));
}

// The exclusive lock is held throughout, so other threads find either the complete new map or an
// empty one.
bool JointWeightMap::Read(HyperFile& file)
{
    const std::unique_lock lock(m_cLock);
    if (ReadParts(file))
    {
        return true;
    }
    // Nothing of a damaged map may serve as an index.
    m_vRuns.clear();
    m_vValues.clear();
    m_cPoints = {};
    m_iCursor = 0;
    return false;
}

bool JointWeightMap::ReadParts(HyperFile& file)
{
    int32_t total = 0;
    int32_t cursor = 0;
    size_t runCount = 0;
    if (!file.ReadValues(total, cursor) || !file.ReadCount(runCount, 3 * sizeof(int32_t)))
    {
        return false;
    }

    m_vRuns.assign(runCount, {});
    if (runCount > 0)
    {
        if (file.IsOlderThan11600())
        {
            MemoryBlock bytes;
            if (!file.ReadMemory(bytes) || !file.Require(bytes.size() == runCount * sizeof(Run)))
            {
                return false;
            }
            std::memcpy(m_vRuns.data(), bytes.data(), bytes.size());
        }
        else if (!file.ReadArray(m_vRuns.data(), ArrayType::Int32, sizeof(int32_t), 3 * runCount))
        {
            return false;
        }
    }
    if (!m_cPoints.Read(file))
    {
        return false;
    }

    m_vValues.clear();
    if (total > 0)
    {
        if (file.IsOlderThan11600())
        {
            MemoryBlock bytes;
            if (!file.ReadMemory(bytes) ||
                !file.Require(bytes.size() == 2 * static_cast<size_t>(total)))
            {
                return false;
            }
            m_vValues.resize(total);
            std::memcpy(m_vValues.data(), bytes.data(), bytes.size());
        }
        else
        {
            size_t count = 0;
            if (!file.ReadCount(count, sizeof(uint16_t)) ||
                !file.Require(count == static_cast<size_t>(total)))
            {
                return false;
            }
            m_vValues.resize(count);
            file.ReadArray(m_vValues.data(), ArrayType::Int16, sizeof(uint16_t), count);
        }
    }

    // Runs, points and values must tell the same story before any of them is used as an index.
    int64_t expectedOffset = 0;
    // Starting at -2 lets the first run begin at 0 but not below. Each later run must leave a gap
    // of at least one point: after 2-4, a run from 5 fails and one from 6 passes.
    int32_t previousLast = -2;
    bool consistent =
        total >= 0 && cursor >= 0 && (runCount == 0 || static_cast<size_t>(cursor) < runCount);
    for (const Run& run : m_vRuns)
    {
        consistent = consistent && run.m_iFirst > previousLast + 1 && run.m_iLast >= run.m_iFirst &&
                     run.m_iOffset == expectedOffset;
        if (!consistent)
        {
            break;
        }
        for (int32_t point = run.m_iFirst; point <= run.m_iLast && consistent; ++point)
        {
            consistent = m_cPoints.Contains(point);
        }
        expectedOffset += GetLength(run);
        previousLast = run.m_iLast;
    }
    // The runs do not overlap and their points are all in the set, so an equal count means that
    // the set has no others.
    consistent = consistent && expectedOffset == total &&
                 m_cPoints.GetCount() == static_cast<uint32_t>(total);
    m_iCursor = consistent ? cursor : 0;
    return file.Require(consistent);
}

// The cursor is left out, as it only speeds up lookups and changes no weight.
bool JointWeightMap::operator==(const JointWeightMap& other) const
{
    if (this == &other)
    {
        return true;
    }
    const std::shared_lock mine(m_cLock);
    const std::shared_lock theirs(other.m_cLock);
    return m_vRuns == other.m_vRuns && m_vValues == other.m_vValues && m_cPoints == other.m_cPoints;
}
} // namespace c4d
