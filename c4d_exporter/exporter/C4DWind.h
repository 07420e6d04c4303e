#pragma once

#include "c4d_exporter/exporter/C4DOptions.h"

#include <span>
#include <string>
#include <vector>

class CExportHost;
struct SGroupedMesh;
struct SRawData;

namespace c4d
{
class PolygonObject;
}

/// The name of a level's MDD cache for a group: separators and other characters that a file name
/// cannot hold become '_'. `folder` ends with a separator.
std::string MakeMddPath(const std::string& folder, const std::string& baseName,
                        const std::string& groupName, const std::string& levelSuffix);

/// Bakes the wind into one point-level track on each object, a key at each frame. `objects`
/// matches `meshes`; a null entry gets no track. A cancel keeps the frames made so far. Answers
/// false when a key could not be made, which the host has been warned of.
bool ExportWindKeyframes(const SRawData& raw, const SWindAnimation& animation,
                         std::span<const SGroupedMesh> meshes,
                         std::span<c4d::PolygonObject* const> objects, CExportHost& host);
