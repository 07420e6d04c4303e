#pragma once

#include "c4d_exporter/exporter/C4DOptions.h"

#include <string>

class CExportHost;
struct SRawData;

namespace c4d
{
class BaseDocument;
class BaseObject;
} // namespace c4d

/// Fills the document with the chosen levels of the tree below `root`: per group a polygon object
/// with its normals, UV sets, vertex maps, selections and materials, and the skeleton and wind
/// when asked. Textures are brought beside `outputPath` and MDD caches written there.
///
/// Changes `raw` on the way. False when a wind cache could not be written; the host knows why.
bool BuildScene(SRawData& raw, const SC4DOptions& options, const std::string& outputPath,
                c4d::BaseDocument& document, c4d::BaseObject& root, CExportHost& host);
