/*
 * Readies the chosen levels of a raw file for export and answers questions about them beforehand.
 * `PrepareLods` changes the levels in place, while the counting functions only read. Both it and
 * `CountExportObjects` choose levels through `SelectLods`, so they cover the same ones.
 */
#include "common_source/ExportPreparation.h"

#include "common_source/ExportHost.h"
#include "common_source/FormatString.h"
#include "common_source/RawData.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

std::string SGeometryOptions::GetSuffix(int level) const
{
    return lod == c_iAllLods ? FormatString("_LOD%d", level) : "";
}

// A level that does not exist gives an empty list, not an error.
std::vector<int> SelectLods(const SRawData& raw, int lod)
{
    std::vector<int> levels;
    for (int level = 0; level < std::ssize(raw.lods); ++level)
    {
        if (lod == c_iAllLods || lod == level)
        {
            levels.push_back(level);
        }
    }
    return levels;
}

// Run this once for each `raw`: a second call would convert the axes and flip V again.
std::vector<int> PrepareLods(SRawData& raw, const SGeometryOptions& options)
{
    std::vector<int> levels = SelectLods(raw, options.lod);
    for (const int level : levels)
    {
        SLod& lod = raw.lods[level];
        lod.RemoveGeometryTypes(options.types.Inverted());
        // Must come before the conversion, because `raw.cameraDir` is still in the axes of the raw
        // file.
        OrientFacingLeaves(lod, raw.cameraDir);
        lod.ConvertCoordinateSystem(options.coordinateSystem, false);
        if (options.flipV)
        {
            lod.FlipTexcoordV();
        }
    }
    raw.MarkMaterialUsage(levels);
    return levels;
}

void WarnOfFacingLeaves(const SRawData& raw, std::span<const int> levels, CExportHost& host)
{
    const auto hasFacingLeaves = [&](int level) { return !raw.lods[level].facingLeaves.empty(); };
    if (std::ranges::any_of(levels, hasFacingLeaves))
    {
        host.WarnOfFacingLeaves();
    }
}

int CountExportObjects(const SRawData& raw, const SGeometryOptions& options, bool countSpines)
{
    int count = 0;
    for (const int level : SelectLods(raw, options.lod))
    {
        for (const SGeometryGroup& group :
             GroupGeometries(raw, raw.lods[level], options.grouping, "", options.types))
        {
            // A group with both geometry and spines counts as two objects when spines are asked
            // for.
            count += group.geometries.empty() ? 0 : 1;
            count += countSpines && !group.spines.empty() ? 1 : 0;
        }
    }
    return count;
}

int CountJoints(const SLod& lod)
{
    // Collected first, since a parent may come after its children in the list.
    std::unordered_map<int, KivVec3> boneEnds;
    for (const SBone& bone : lod.bones)
    {
        boneEnds[bone.id] = bone.end;
    }

    int count = 0;
    for (const SBone& bone : lod.bones)
    {
        const auto parentEnd = boneEnds.find(bone.parentId);
        // The ends are compared exactly. A bone from 0 to 5 and its child from 5 to 8 make 2
        // joints; a child starting at 6 makes it 3.
        count += parentEnd != boneEnds.end() && parentEnd->second != bone.start ? 2 : 1;
    }
    return count;
}

std::string MakeOutputPath(const std::string& rawPath, const std::string& extension)
{
    std::error_code error;
    return std::filesystem::absolute(rawPath, error).replace_extension(extension).string();
}
