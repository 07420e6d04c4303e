/*
 * Reduces the material list to those a file format can tell apart, and gives repeated names
 * numbers. Merging groups equal materials in an ordered map, builds the new list from it, and only
 * then repoints geometries and spines through a table from old index to new. Names are a separate
 * step, and merging does not look at them unless the comparator does.
 */
#include "common_source/MaterialMerging.h"

#include "common_source/RawData.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
std::vector<bool> FindUsedMaterials(const SRawData& raw)
{
    std::vector<bool> used(raw.materials.size());
    for (const SLod& lod : raw.lods)
    {
        for (const SGeometry* geometry : lod.ListGeometries())
        {
            // Spines do not count as use, so a material that only a spine names can be dropped.
            used[geometry->materialIndex] = true;
        }
    }
    return used;
}

/// Makes geometries and spines follow their materials to `newIndices`.
void RepointMaterials(SRawData& raw, const std::vector<int>& newIndices)
{
    const auto repoint = [&](auto& part)
    {
        part.materialIndex = newIndices[part.materialIndex];
        // Reads the id by the new index, so `raw.materials` must already be the merged list.
        part.materialId = raw.materials[part.materialIndex].id;
    };

    for (SLod& lod : raw.lods)
    {
        for (SGeometry* geometry : lod.ListGeometries())
        {
            repoint(*geometry);
        }
        std::ranges::for_each(lod.spines, repoint);
    }
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

void MergeEquivalentMaterials(SRawData& raw, const CMaterialComparator& comparator, bool usedOnly)
{
    const auto materialLess = [&](size_t a, size_t b)
    { return comparator.Compare(raw.materials[a], raw.materials[b]); };

    // From the first material of each set of equals to all of the set.
    std::map<size_t, std::vector<size_t>, decltype(materialLess)> equals(materialLess);
    const std::vector<bool> used = FindUsedMaterials(raw);
    for (size_t index = 0; index < raw.materials.size(); ++index)
    {
        if (!usedOnly || used[index])
        {
            // Indices come in rising order, so the key of a set is its earliest material. If 0 and
            // 2 are equal and come before 1, the map holds 0 with {0, 2} and 1 with {1}.
            equals[index].push_back(index);
        }
    }

    std::vector<SRawMaterial> merged;
    // Starts as zeros, so a spine whose material was dropped ends up with the first merged
    // material.
    std::vector<int> newIndices(raw.materials.size());
    for (const auto& [first, members] : equals)
    {
        SRawMaterial material = raw.materials[first];
        for (const size_t member : members)
        {
            // The comparator may ignore this flag, so the kept material takes it on if any member
            // has it.
            material.useBranchSeamBlending |= raw.materials[member].useBranchSeamBlending;
            newIndices[member] = static_cast<int>(merged.size());
        }
        merged.push_back(std::move(material));
    }

    raw.materials = std::move(merged);
    // With no material left there is nothing to look up, and the old indices and ids stay.
    if (!raw.materials.empty())
    {
        RepointMaterials(raw, newIndices);
    }
}

void MakeMaterialNamesUnique(SRawData& raw, bool replaceSpaces)
{
    std::set<std::string> taken;
    for (SRawMaterial& material : raw.materials)
    {
        std::string base = material.name;
        if (replaceSpaces)
        {
            std::ranges::replace_if(base, IsWhiteSpace, '_');
        }
        // The unchanged name is tried first, so a name not yet taken keeps its spaces. After
        // "Leaf" and "Leaf_2", another "Leaf" finds 2 taken and becomes "Leaf_3".
        for (int number = 2; !taken.insert(material.name).second; ++number)
        {
            material.name = base + "_" + std::to_string(number);
        }
    }
}
