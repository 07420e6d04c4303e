#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"
#include "fbx_exporter/scene/UniqueNames.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class CExportHost;
struct SFbxOptions;
struct SGroupedMesh;
struct SRawData;

/// Names and writes the point caches of one export.
///
/// A cache is named after its mesh, but safe as a file name and unique in the export. An MDD
/// cache is a file beside the scene, which does not refer to it; the others have a folder each.
class CFbxWindCaches
{
public:
    /// The options must outlive this.
    CFbxWindCaches(const SFbxOptions& options, std::string outputFolder);

    /// Plans the cache of the level's next mesh, and answers what the scene is to say of it.
    std::optional<SFbxCache> AddMesh(const std::string& name, const SGroupedMesh& mesh);

    /// Bakes the wind into the caches of the meshes added since the last call, which `meshes`
    /// lists in the same order. False after a failure, which the host has been told.
    bool ExportWindAnimation(const SRawData& raw, std::span<const SGroupedMesh> meshes,
                             CExportHost& host);

private:
    const SFbxOptions& m_sOptions;
    std::string m_strOutputFolder;
    CUniqueNames m_cNames;
    std::vector<SFbxCache> m_vPlanned; ///< Without a path for a mesh that does not move.
};
