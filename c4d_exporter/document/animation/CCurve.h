#pragma once

#include "c4d_exporter/document/animation/CKey.h"

#include <vector>

namespace c4d
{
/// The keys of a curve: a list that makes keys from the chunks it reads.
class CKeyList : public RootCKey
{
public:
    using RootCKey::RootCKey;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
};

/// Keys in time order, held by a list and found through an index. The index leaves out keys beyond
/// `c_fTimeLimit`, which only a file can bring; they stay in the list and are written again.
class CCurve : public BaseList2D
{
public:
    static constexpr int32_t c_iKeysChunk = 110419;

    /// In seconds, either way; the limits themselves are allowed.
    static constexpr double c_fTimeLimit = 10000.0;

    enum class Search
    {
        Exact = 0,
        Before = 1, ///< The nearest key before, if none is at the time
        After = 2,  ///< The nearest key after
    };

    CCurve() = default;

    /// A key at the time, or the key already there, reset. Null beyond the limits; `index` is then
    /// -1.
    CKey* AddKey(const BaseTime& time, int& index);

    /// Puts the key at its place in time. When a key is already at that time, that one is reset
    /// and answered instead, and `key` is dropped.
    CKey* InsertKey(std::unique_ptr<CKey> key, int& index);

    /// A key at the time, or by `search` one next to it; null with `index` -1 when there is none.
    CKey* FindKey(const BaseTime& time, int& index, Search search) const;

    int GetKeyCount() const { return static_cast<int>(m_vIndex.size()); }
    CKey* GetKey(int index) const;

    const CKeyList& GetKeyList() const { return m_cKeys; }

    void ClearKeys();

    /// Indexes the listed keys within the limits, in list order.
    void RebuildKeyIndex();

    /// A curve belongs to its track, and is never cloned alone.
    std::unique_ptr<BaseList2D> GetClone(uint32_t, TransArray*) const override { return nullptr; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    /// False, and the key freed, when there is no memory to index it.
    bool InsertAt(std::unique_ptr<CKey> key, size_t position);

    CKeyList m_cKeys{this};
    std::vector<CKey*> m_vIndex;
};
} // namespace c4d
