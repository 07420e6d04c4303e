/*
 * Checks that rebuilding a list of switch properties carries each switch's state over by its id,
 * whatever its name or position.
 */
#include "nodes/CollectionProperties.h"
#include "tests/support/TestContainer.h"

#include <gtest/gtest.h>

TEST(CollectionProperties, SwitchesKeepTheirStateThroughRenamesAndRemovals)
{
    CTestContainer owner;
    std::vector<SCollectionEntry> entries;
    owner.m_fnOnUpdate = [&] { CollectionEntriesAnyOn(entries); };

    BuildCollectionProperties(owner, entries, {{"A", 1}, {"B", 2}, {"C", 3}}, "In:");
    EXPECT_FALSE(CollectionEntriesAnyOn(entries));
    owner.FindProperty("In:A")->SetBool(true);
    owner.FindProperty("In:C")->SetBool(true);

    // Id 3 stays on under its new name, whereas "A" now has the new id 4 and starts off.
    BuildCollectionProperties(owner, entries, {{"Renamed", 3}, {"B", 2}, {"A", 4}}, "In:");
    std::vector<int> active;
    CollectionEntriesActiveIds(entries, active);
    EXPECT_EQ(active, std::vector{3});
    EXPECT_EQ(owner.Names(), (std::vector<std::string>{"In:Renamed", "In:B", "In:A"}));
}
