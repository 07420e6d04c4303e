#pragma once

// The switches with which a generator or a mesh force joins collection meshes.

#include "assets/AssetName.h"

class KivProperty;
class KivPropertyContainer;

struct SCollectionEntry
{
    int m_iId = 0;
    KivProperty* m_pProperty = nullptr;
};

/// Replaces the switches by one for each collection, named `prefix` and the collection's name. A
/// collection that had a switch before keeps its state.
void BuildCollectionProperties(KivPropertyContainer& owner, std::vector<SCollectionEntry>& entries,
                               const AssetNames& collections, const std::string& prefix);

void SwitchOnCollection(const std::vector<SCollectionEntry>& entries, int id);

bool CollectionEntriesAnyOn(const std::vector<SCollectionEntry>& entries);

/// Appends the ids of the switches that are on.
void CollectionEntriesActiveIds(const std::vector<SCollectionEntry>& entries,
                                std::vector<int>& ids);
