#pragma once

// The steps that all exporters take between reading a raw file and writing their own format:
//
//     MergeEquivalentMaterials(raw, comparator, true);
//     const std::vector<int> levels = PrepareLods(raw, options);
//     ConvertTextures(raw, outputPath, textureOptions, host);
//     WarnOfFacingLeaves(raw, levels, host);
//     for each level: GroupAllGeometries, BuildGroupedMeshes, and write the meshes.

#include "common_source/GeometryGroup.h"

#include <span>
#include <string>
#include <vector>

class CExportHost;

inline constexpr int c_iAllLods = -1;

/// Which geometry an export holds, and in what form.
struct SGeometryOptions
{
    int lod = 0; ///< A level, or `c_iAllLods`.
    CGeometryTypeFlags types = CGeometryTypeFlags::All();
    EGrouping grouping = EGrouping::All;
    ECoordinateSystem coordinateSystem = ECoordinateSystem::ZUpRightHanded;
    bool flipV = false;

    /// What the names of a level's objects end with: "_LOD1" when all levels are exported.
    std::string GetSuffix(int level) const;
};

/// The existing levels that `lod`, a level or `c_iAllLods`, stands for.
std::vector<int> SelectLods(const SRawData& raw, int lod);

/// Brings the chosen levels into their exported form, marks the materials that any of them uses
/// and answers their indices.
std::vector<int> PrepareLods(SRawData& raw, const SGeometryOptions& options);

/// Tells the host when any of the levels keeps camera-facing leaves, which stay as they were
/// turned. It comes once the textures are in place, just before the geometry is written.
void WarnOfFacingLeaves(const SRawData& raw, std::span<const int> levels, CExportHost& host);

/// The number of groups with geometry; with `countSpines`, plus those with spines.
int CountExportObjects(const SRawData& raw, const SGeometryOptions& options, bool countSpines);

/// The joints of a skeleton: one for each bone, and another where a bone does not start at its
/// parent's end.
int CountJoints(const SLod& lod);

/// The absolute path of the output beside a raw file: "Oak.Tall.xml" and "obj" give
/// "Oak.Tall.obj".
std::string MakeOutputPath(const std::string& rawPath, const std::string& extension);
