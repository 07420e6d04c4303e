/*
 * Sorts the geometries and spines of one level of detail into named groups, each of which becomes
 * an exported object. `GroupGeometries` hands its groups to a `CGrouper`, asks it for the group of
 * each part in turn, takes the groups back and adds the suffix to their names. The groups hold
 * pointers into the `SLod`, so it must outlive them unchanged. Groups appear in the order in which
 * their first part is met, geometries before spines.
 */
#include "common_source/GeometryGroup.h"

#include "common_source/FormatString.h"
#include "common_source/RawData.h"

#include <unordered_map>

namespace
{
const char* GetTypeGroupName(const SGeometry& geometry)
{
    // In the order of the type codes, which start at 1.
    constexpr std::array names = {"Branches", "Fronds", "Caps", "FacingLeaves", "Leaves", "Meshes"};
    // The code must be one of the enumerators from 1 to 6, as nothing checks the index.
    return names[static_cast<size_t>(geometry.type) - 1];
}

const char* GetTypeGroupName(const SSpine& /*spine*/)
{
    return "Spines";
}

/// Finds the group that a geometry or spine belongs in, making groups as they are first needed
/// behind those that were there before. Only groups made here are found by their key.
class CGrouper
{
public:
    CGrouper(const SRawData& raw, EGrouping mode, std::vector<SGeometryGroup> groups)
        : m_sRaw(raw), m_eMode(mode), m_vGroups(std::move(groups))
    {
    }

    template <typename TPart>
    SGeometryGroup& FindGroup(const TPart& part)
    {
        switch (m_eMode)
        {
        case EGrouping::All:
            // The first part makes a group if there is none, and all later parts then find it at
            // the front.
            return m_vGroups.empty() ? AddGroup("") : m_vGroups.front();
        case EGrouping::Type:
            return FindNamedGroup(GetTypeGroupName(part));
        case EGrouping::Material:
            // The id is the key and the name only a label, so two materials of the same name but
            // different ids stay two groups.
            return FindGroup(std::to_string(part.materialId), GetMaterialName(part.materialIndex));
        case EGrouping::Generator:
            return FindNamedGroup(part.generator);
        case EGrouping::Node:
            return FindNamedGroup(part.node);
        case EGrouping::None:
            break;
        }
        // The number counts the groups already there, so behind two earlier groups the first new
        // one is "Geometry_2".
        return AddGroup(FormatString("Geometry_%d", static_cast<int>(m_vGroups.size())));
    }

    std::vector<SGeometryGroup> TakeGroups() { return std::move(m_vGroups); }

private:
    // The reference lasts only until the next group is added, since the vector may then move its
    // elements.
    SGeometryGroup& FindGroup(const std::string& key, std::string_view name)
    {
        // The size before the addition is the index that the new group is about to get. A known
        // key keeps its old index.
        const auto [entry, isNew] = m_mGroupIndices.try_emplace(key, m_vGroups.size());
        return isNew ? AddGroup(name) : m_vGroups[entry->second];
    }

    SGeometryGroup& FindNamedGroup(const std::string& name)
    {
        return FindGroup(name, name.empty() ? std::string_view("Unnamed") : name);
    }

    SGeometryGroup& AddGroup(std::string_view name)
    {
        m_vGroups.push_back({.name = std::string(name)});
        return m_vGroups.back();
    }

    std::string_view GetMaterialName(size_t index) const
    {
        // A negative index arrives here as a huge unsigned number and so gets the empty name as
        // well.
        return index < m_sRaw.materials.size() ? m_sRaw.materials[index].name : std::string_view();
    }

    const SRawData& m_sRaw;
    EGrouping m_eMode;
    std::vector<SGeometryGroup> m_vGroups;
    // Holds indices rather than pointers, which would dangle when `m_vGroups` grows.
    std::unordered_map<std::string, size_t> m_mGroupIndices;
};
} // namespace

void GroupGeometries(const SRawData& raw, const SLod& lod, EGrouping mode,
                     std::vector<SGeometryGroup>& groups, const std::string& suffix,
                     CGeometryTypeFlags types)
{
    CGrouper grouper(raw, mode, std::move(groups));
    for (const SGeometry* geometry : lod.ListGeometries())
    {
        if (types.Has(geometry->type))
        {
            grouper.FindGroup(*geometry).geometries.push_back(geometry);
        }
    }
    // `types` does not apply here, so a group may consist of spines alone.
    for (const SSpine& spine : lod.spines)
    {
        grouper.FindGroup(spine).spines.push_back(&spine);
    }

    groups = grouper.TakeGroups();
    // Done last, so that keys and names are matched without the suffix. A second call on the same
    // vector lengthens the earlier names again.
    for (SGeometryGroup& group : groups)
    {
        group.name += suffix;
    }
}

std::vector<SGeometryGroup> GroupGeometries(const SRawData& raw, const SLod& lod, EGrouping mode,
                                            const std::string& suffix, CGeometryTypeFlags types)
{
    std::vector<SGeometryGroup> groups;
    GroupGeometries(raw, lod, mode, groups, suffix, types);
    return groups;
}

std::vector<SGeometryGroup> GroupAllGeometries(const SRawData& raw, const SLod& lod, EGrouping mode,
                                               const std::string& suffix)
{
    return GroupGeometries(raw, lod, mode, suffix, CGeometryTypeFlags::All());
}
