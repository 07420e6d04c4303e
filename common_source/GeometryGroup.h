#pragma once

#include "common_source/Lod.h"

#include <string>
#include <vector>

struct SRawData;

/// What makes one object of an export, in the order of the dialogs' "Group by" list.
enum class EGrouping
{
    All,
    Type,
    Material,
    Generator,
    Node,
    None,
};

/// One exported object. It points into a level of detail, whose lists must stay as they are.
struct SGeometryGroup
{
    std::string name;
    std::vector<const SGeometry*> geometries;
    std::vector<const SSpine*> spines;
};

/// Groups the geometries of the given types, and all spines, behind the groups already in
/// `groups`; "All" puts everything into the first of them. Every name in `groups` then gets
/// `suffix`, those of the earlier groups too.
void GroupGeometries(const SRawData& raw, const SLod& lod, EGrouping mode,
                     std::vector<SGeometryGroup>& groups, const std::string& suffix,
                     CGeometryTypeFlags types);

/// The same into a vector of its own.
std::vector<SGeometryGroup> GroupGeometries(const SRawData& raw, const SLod& lod, EGrouping mode,
                                            const std::string& suffix, CGeometryTypeFlags types);

std::vector<SGeometryGroup> GroupAllGeometries(const SRawData& raw, const SLod& lod, EGrouping mode,
                                               const std::string& suffix);
