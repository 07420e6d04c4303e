#pragma once

#include "assets/AssetName.h"

#include <map>

/// `name` if it is free. Otherwise its stem (all before the last blank) and the next number in use
/// with that stem. "Leaves" becomes "Leaves 1", or "Leaves 5" where there is a "Leaves 4".
std::string MakeUniqueAssetName(const std::string& name, const AssetNames& taken);

/// The assets of one kind in the user's order, with an index by id.
template <typename TRecord>
class CAssetList
{
public:
    /// After changing the ids or the order, call `RebuildIndex`.
    std::vector<TRecord>& Records() { return m_vRecords; }
    const std::vector<TRecord>& Records() const { return m_vRecords; }

    /// -1 for an unknown id.
    int IndexOf(int id) const
    {
        const auto entry = m_mapIndex.find(id);
        return entry != m_mapIndex.end() ? entry->second : -1;
    }

    TRecord* Find(int id) { return At(IndexOf(id)); }
    const TRecord* Find(int id) const { return const_cast<CAssetList*>(this)->Find(id); }

    /// Null outside the list.
    TRecord* At(int index)
    {
        return index >= 0 && index < std::ssize(m_vRecords) ? &m_vRecords[index] : nullptr;
    }

    AssetNames GetNames() const
    {
        AssetNames names;
        for (const TRecord& record : m_vRecords)
        {
            names.push_back({record.Name, record.ID});
        }
        return names;
    }

    /// Renames the record with that id, or appends `fresh` under it; -1 takes a new id. A name
    /// that another record has is renumbered. Answers the record's index.
    int Add(const std::string& name, int id, const TRecord& fresh)
    {
        RebuildIndex();
        int index = IndexOf(id);
        if (index < 0)
        {
            index = static_cast<int>(m_vRecords.size());
            m_vRecords.push_back(fresh);
            m_vRecords.back().ID = id == -1 ? TakeId() : id;
            RebuildIndex();
        }
        else if (m_vRecords[index].Name == name)
        {
            return index;
        }

        AssetNames others = GetNames();
        others.erase(others.begin() + index);
        m_vRecords[index].Name = MakeUniqueAssetName(name, others);
        return index;
    }

    void Remove(int index)
    {
        if (At(index) != nullptr)
        {
            m_vRecords.erase(m_vRecords.begin() + index);
            RebuildIndex();
        }
    }

    /// Puts the records with these ids into this order, and removes the others.
    void KeepOnly(const std::vector<int>& ids)
    {
        std::vector<TRecord> kept;
        for (const int id : ids)
        {
            if (TRecord* record = Find(id))
            {
                kept.push_back(std::move(*record));
                m_mapIndex.erase(id);
            }
        }
        m_vRecords = std::move(kept);
        RebuildIndex();
    }

    void Clear() { KeepOnly({}); }

    void RebuildIndex()
    {
        m_mapIndex.clear();
        for (int index = 0; index < std::ssize(m_vRecords); ++index)
        {
            m_mapIndex[m_vRecords[index].ID] = index;
        }
    }

private:
    int TakeId()
    {
        while (m_mapIndex.contains(s_iNextId))
        {
            ++s_iNextId;
        }
        return s_iNextId++;
    }

    /// All open models draw on it, so what is pasted from one seldom meets its id in another.
    static inline int s_iNextId = 1;

    std::vector<TRecord> m_vRecords;
    std::map<int, int> m_mapIndex;
};
