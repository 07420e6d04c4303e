#pragma once

#include "assets/AssetName.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

/// An entry of the add/remove dialog: a name and the id of its asset, -1 for one yet to be added.
/// `m_bRemovable` is false for an asset in use.
struct SAssetListEntry
{
    std::string m_strName;
    int m_iId = -1;
    bool m_bRemovable = true;
};

/// How a list edit reaches the library's records of one kind.
template <typename TRecord>
struct SAssetListAccess
{
    std::function<std::vector<TRecord>&()> m_fnRecords;
    std::function<int(const std::string& name)> m_fnAdd; ///< A new asset; answers its index.
    std::function<void(int index)> m_fnRemove;
};

/// Makes the library's list what the dialog shows: entries without an id are added and get one,
/// assets that the dialog dropped are removed, and the rest take the dialog's order and names.
/// Names are taken as they are, even when two are the same. The caller rebuilds the id maps.
template <typename TRecord>
void ApplyAssetListEdit(std::vector<SAssetListEntry>& entries,
                        const SAssetListAccess<TRecord>& access)
{
    std::set<int> kept;
    for (SAssetListEntry& entry : entries)
    {
        if (entry.m_iId == -1)
        {
            entry.m_iId = access.m_fnRecords()[access.m_fnAdd(entry.m_strName)].ID;
        }
        kept.insert(entry.m_iId);
    }

    for (size_t index = 0; index < access.m_fnRecords().size();)
    {
        if (kept.contains(access.m_fnRecords()[index].ID))
        {
            ++index;
        }
        else
        {
            access.m_fnRemove(static_cast<int>(index));
        }
    }

    std::vector<TRecord>& records = access.m_fnRecords();
    for (size_t place = 0; place < entries.size() && place < records.size(); ++place)
    {
        for (size_t later = place; later < records.size(); ++later)
        {
            if (records[later].ID == entries[place].m_iId)
            {
                std::swap(records[place], records[later]);
                break;
            }
        }
        records[place].Name = entries[place].m_strName;
    }
}

/// The name of a pasted asset: the copy's own when no other asset has it, else the copy's with
/// " Copy", then " Copy 2", " Copy 3" and so on.
std::string MakePastedName(const std::string& copiedName, const AssetNames& others);

/// The name that the dialog's "Add" gives: the kind's word and the next number that is free.
/// `counter` carries on from one call to the next.
std::string MakeNewEntryName(const std::string& word, int& counter,
                             const std::vector<SAssetListEntry>& entries);
