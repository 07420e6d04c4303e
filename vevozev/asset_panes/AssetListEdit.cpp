/*
 * Finds free names by trying one candidate after another against the names in use. The comparison
 * is exact, so upper and lower case differ.
 */
#include "asset_panes/AssetListEdit.h"

#include <algorithm>

namespace
{

template <typename TList, typename TName>
bool IsNameTaken(const TList& list, const std::string& name, TName nameOf)
{
    return std::ranges::any_of(list, [&](const auto& item) { return nameOf(item) == name; });
}

} // namespace

std::string MakePastedName(const std::string& copiedName, const AssetNames& others)
{
    const auto nameOf = [](const SAssetName& other) -> const std::string&
    { return other.m_strName; };
    std::string name = copiedName;
    // With "Rock" and "Rock Copy" taken, "Rock" first becomes "Rock Copy", then, with collisions
    // at 1, "Rock Copy 2".
    for (int collisions = 0; IsNameTaken(others, name, nameOf); ++collisions)
    {
        name = copiedName + " Copy";
        if (collisions > 0)
        {
            name += " " + std::to_string(collisions + 1);
        }
    }
    return name;
}

std::string MakeNewEntryName(const std::string& word, int& counter,
                             const std::vector<SAssetListEntry>& entries)
{
    const auto nameOf = [](const SAssetListEntry& entry) -> const std::string&
    { return entry.m_strName; };
    std::string name;
    do
    {
        // Raised before each try, so the same counter doesn't offer a number twice, even after its
        // entry was renamed.
        ++counter;
        name = word + " " + std::to_string(counter);
    } while (IsNameTaken(entries, name, nameOf));
    return name;
}
