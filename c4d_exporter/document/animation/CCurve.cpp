/*
 * Keeps the keys of a curve in two places at once: `m_cKeys` owns them, and `m_vIndex` holds
 * pointers to them in time order for access by number and binary search. `AddKey` leads through
 * `InsertKey` to `InsertAt`, which updates both. Reading replaces the list as a whole, so the
 * index has to be rebuilt afterwards, before anything follows its old pointers. Copying goes
 * through the index, writing through the list.
 */
#include "c4d_exporter/document/animation/CCurve.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <algorithm>

namespace c4d
{
namespace
{
// Negated comparisons let the limits themselves pass: 10,000 s is accepted, anything later is not.
bool IsWithinLimits(const BaseTime& time)
{
    static const BaseTime earliest = BaseTime::FromSeconds(-CCurve::c_fTimeLimit);
    static const BaseTime latest = BaseTime::FromSeconds(CCurve::c_fTimeLimit);
    return !(time < earliest) && !(time > latest);
}
} // namespace

// A null answer means that the chunk ID is not one of a key.
std::unique_ptr<BaseList2D> CKeyList::AllocElement(int32_t id)
{
    return id == c_iElementChunk ? std::make_unique<CKey>() : nullptr;
}

// Any index outside the range gives null, including the -1 that a failed search leaves.
CKey* CCurve::GetKey(int index) const
{
    return index >= 0 && index < GetKeyCount() ? m_vIndex[index] : nullptr;
}

// The time is checked before a key is made. If there is no memory for the key, the answer is null
// and `index` stays -1.
CKey* CCurve::AddKey(const BaseTime& time, int& index)
{
    index = -1;
    if (!IsWithinLimits(time))
    {
        return nullptr;
    }
    std::unique_ptr<CKey> key = MakeNode<CKey>(time);
    return key ? InsertKey(std::move(key), index) : nullptr;
}

// `key` must not be null. Its time is not checked against the limits here; `AddKey` does that
// before it calls.
CKey* CCurve::InsertKey(std::unique_ptr<CKey> key, int& index)
{
    const BaseTime& time = key->GetTime();
    size_t position = m_vIndex.size();
    // A key later than the last one, or the first key of all, skips the search and is appended.
    if (!m_vIndex.empty() && !(time > m_vIndex.back()->GetTime()))
    {
        if (time < m_vIndex.front()->GetTime())
        {
            position = 0;
        }
        else
        {
            // `Search::After` finds either the key at this time or the first later one, whose
            // place the new key takes. With keys at 1, 2 and 4 s, a key at 3 s goes to position 2,
            // before the one at 4 s; a key at 2 s finds position 1, and the key there is reset.
            int found = -1;
            FindKey(time, found, Search::After);
            if (found < 0)
            {
                ReportLibraryError();
                found = 0;
            }
            position = static_cast<size_t>(found);
            if (CKey* const existing = m_vIndex[position]; existing->GetTime() == time)
            {
                // `Reset` leaves the time alone, so the existing key keeps its place in the order.
                existing->Reset();
                index = found;
                return existing;
            }
        }
    }
    if (!InsertAt(std::move(key), position))
    {
        return nullptr;
    }
    index = static_cast<int>(position);
    return m_vIndex[position];
}

bool CCurve::InsertAt(std::unique_ptr<CKey> key, size_t position)
{
    // The index grows first: the key joins the list only when it can be found there too.
    const auto grow = [&]
    {
        MakeRoomForOne(m_vIndex);
        return true;
    };
    // Once there is room, the `insert` below need not allocate, so it cannot fail after the list
    // has already taken the key.
    if (!AnswerWithoutMemory(false, grow))
    {
        return false;
    }
    position = std::min(position, m_vIndex.size());
    // The list is told which key to insert after. Position 0 has none before it, so null is
    // passed.
    const CKey* const previous = position > 0 ? m_vIndex[position - 1] : nullptr;
    CKey& inserted = m_cKeys.InsertAfter(std::move(key), previous);
    m_vIndex.insert(m_vIndex.begin() + static_cast<std::ptrdiff_t>(position), &inserted);
    return true;
}

// Times at or beyond either end are answered first. That leaves only times strictly between two
// keys for the binary search.
CKey* CCurve::FindKey(const BaseTime& time, int& index, Search search) const
{
    index = -1;
    if (m_vIndex.empty())
    {
        return nullptr;
    }
    const auto answer = [&](size_t position)
    {
        index = static_cast<int>(position);
        return m_vIndex[position];
    };

    const size_t last = m_vIndex.size() - 1;
    if (time == m_vIndex.front()->GetTime())
    {
        return answer(0);
    }
    if (time == m_vIndex.back()->GetTime())
    {
        return answer(last);
    }
    if (time < m_vIndex.front()->GetTime())
    {
        return search == Search::After ? answer(0) : nullptr;
    }
    if (time > m_vIndex.back()->GetTime())
    {
        return search == Search::Before ? answer(last) : nullptr;
    }

    // Between the first and the last key: the first key that is not earlier.
    const auto later = std::ranges::partition_point(m_vIndex, [&](const CKey* key)
                                                    { return key->GetTime() < time; });
    // Since the time is later than the first key and earlier than the last, `later` points to a
    // key and `position` is at least 1, which makes `position - 1` valid. With keys at 1, 2 and 4
    // s, a search for 3 s gives position 2: `Before` answers 1, `After` answers 2, and `Exact`
    // finds nothing.
    const auto position = static_cast<size_t>(later - m_vIndex.begin());
    if ((*later)->GetTime() == time)
    {
        return answer(position);
    }
    switch (search)
    {
    case Search::Before:
        return answer(position - 1);
    case Search::After:
        return answer(position);
    default:
        return nullptr;
    }
}

// The index goes first, so it never points to freed keys.
void CCurve::ClearKeys()
{
    m_vIndex.clear();
    m_cKeys.FreeAll();
}

// `FindKey` searches this index by halves and relies on its time order, which here comes from the
// order of the list.
void CCurve::RebuildKeyIndex()
{
    m_vIndex.clear();
    for (BaseList2D& node : m_cKeys)
    {
        auto& key = static_cast<CKey&>(node);
        if (IsWithinLimits(key.GetTime()))
        {
            m_vIndex.push_back(&key);
        }
    }
}

// The keys chunk holds either nothing or one nested list chunk, told apart by the code of the
// first value. Any other value is reported as malformed.
bool CCurve::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iKeysChunk)
    {
        return BaseList2D::Read(file, id, level);
    }

    ValueCode code = {};
    if (!file.ReadValueHeader(code))
    {
        return false;
    }
    if (code == ValueCode::ChunkEnd)
    {
        // No keys: that was the end of this chunk.
        return file.ReadChunkEnd();
    }
    if (code != ValueCode::ChunkStart)
    {
        return file.SetError(FileError::Malformed);
    }

    int32_t listId = 0;
    int32_t listLevel = 0;
    file.ReadChunkHeader(listId, listLevel);

    // The list may have freed the keys that the index holds, even when reading failed.
    const bool read = m_cKeys.Read(file, listId, listLevel);
    RebuildKeyIndex();
    if (!read)
    {
        return file.Require(false);
    }
    return file.SkipToChunkEnd();
}

// A curve without keys writes no keys chunk at all.
void CCurve::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    if (!m_cKeys.IsEmpty())
    {
        m_cKeys.WriteInChunk(file, c_iKeysChunk);
    }
}

bool CCurve::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const curve = dynamic_cast<CCurve*>(&destination);
    if (!curve || !BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    // With `CopyNoList`, the destination keeps the keys it had.
    if ((flags & CopyNoList) != 0)
    {
        return true;
    }
    curve->ClearKeys();
    for (const CKey* key : m_vIndex)
    {
        std::unique_ptr<BaseList2D> clone = key->GetClone(flags, translation);
        if (!clone)
        {
            // The destination is left with the keys cloned so far.
            return false;
        }
        // `CKey::GetClone` always makes a `CKey`, so the cast holds. The index is already in time
        // order, so appending keeps that order without a search.
        curve->InsertAt(std::unique_ptr<CKey>(static_cast<CKey*>(clone.release())),
                        curve->m_vIndex.size());
    }
    return true;
}
} // namespace c4d
