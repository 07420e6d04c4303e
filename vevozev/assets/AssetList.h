#pragma once

#include "assets/AssetName.h"

#include <algorithm>
#include <map>

/// Counts each name of `taken` equal to `name` as one step and each "BASE N" that shares its base
/// (all before the last blank) as N, and answers "BASE" and one above the highest; `name` itself
/// when nothing counts. "Leaves" beside "Leaves" becomes "Leaves 1", beside "Leaves 4" as well
/// "Leaves 5"; "Bark 2" beside "Bark 7" becomes "Bark 8". The answer is never a name in `taken`.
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

    /// Renames the record with that id, or appends `fresh` under it; -1 takes a new id. A new
    /// record's name is renumbered when another record has it; a rename's always takes the
    /// numbering, so "Bark 2" beside "Bark 7" becomes "Bark 8". Answers the record's index.
    int Add(const std::string& name, int id, const TRecord& fresh)
    {
        RebuildIndex();
        if (id == -1)
        {
            id = TakeId();
        }
        if (const int index = IndexOf(id); index >= 0)
        {
            // A new name is numbered against every name of the kind, the record's own included;
            // an undo sets the snapshot's names back as they stand.
            if (m_vRecords[index].Name != name)
            {
                m_vRecords[index].Name = MakeUniqueAssetName(name, GetNames());
            }
            return index;
        }

        const int index = static_cast<int>(m_vRecords.size());
        std::string unique = NameBeside(name, GetNames());
        m_vRecords.push_back(fresh);
        m_vRecords.back().Name = std::move(unique);
        m_vRecords.back().ID = id;
        RebuildIndex();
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
    /// `name`, renumbered only when a record of `names` carries it.
    static std::string NameBeside(const std::string& name, const AssetNames& names)
    {
        const bool taken = std::ranges::find(names, name, &SAssetName::m_strName) != names.end();
        return taken ? MakeUniqueAssetName(name, names) : name;
    }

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
