/*
 * Keeps an owner's boolean properties in step with a list of collections, and reads or sets them
 * by collection id. A rebuild reads the old states, deletes the old properties and adds new ones.
 * States are carried over by id, so a renamed collection keeps its switch.
 */
#include "nodes/CollectionProperties.h"

#include "core/KivPropertyContainer.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{

bool IsOn(const SCollectionEntry& entry)
{
    return entry.m_pProperty->GetBool();
}

} // namespace

void BuildCollectionProperties(KivPropertyContainer& owner, std::vector<SCollectionEntry>& entries,
                               const AssetNames& collections, const std::string& prefix)
{
    // A read may update the owner, which looks at its entries: all reads come before any deletion.
    std::map<int, bool> states;
    for (const SCollectionEntry& entry : entries)
    {
        states[entry.m_iId] = IsOn(entry);
    }
    // The list is emptied before the first deletion, so an owner that looks at its entries
    // meanwhile finds none instead of pointers to deleted properties.
    for (const SCollectionEntry& entry : std::exchange(entries, {}))
    {
        owner.DeleteProperty(entry.m_pProperty);
    }

    std::vector<SCollectionEntry> rebuilt;
    for (const SAssetName& collection : collections)
    {
        KivProperty* const property =
            owner.AddProperty(prefix + collection.m_strName, KPT_BOOLEAN, KPF_SAVED);
        // A new collection starts at the property's default.
        if (const auto kept = states.find(collection.m_iId); kept != states.end())
        {
            property->SetBool(kept->second);
        }
        rebuilt.push_back({collection.m_iId, property});
    }
    // Until this line `entries` stays empty, even while properties are being added and set.
    entries = std::move(rebuilt);
}

// An id without an entry changes nothing, and the other switches keep their state.
void SwitchOnCollection(const std::vector<SCollectionEntry>& entries, int id)
{
    for (const SCollectionEntry& entry : entries)
    {
        if (entry.m_iId == id)
        {
            entry.m_pProperty->SetBool(true);
        }
    }
}

bool CollectionEntriesAnyOn(const std::vector<SCollectionEntry>& entries)
{
    return std::ranges::any_of(entries, IsOn);
}

void CollectionEntriesActiveIds(const std::vector<SCollectionEntry>& entries, std::vector<int>& ids)
{
    for (const SCollectionEntry& entry : entries)
    {
        if (IsOn(entry))
        {
            ids.push_back(entry.m_iId);
        }
    }
}
