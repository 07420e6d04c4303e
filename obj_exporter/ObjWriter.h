#pragma once

#include "common_source/ExportPreparation.h"
#include "common_source/TextureConversion.h"

#include <string>

struct SObjOptions
{
    SGeometryOptions geometry;
    bool copyTextures = true; ///< The fields below apply only when this is set.
    ETextureFormat textureFormat = ETextureFormat::Original;
    bool separateAlpha = false;
    bool invertAlpha = false;
    bool invertNormalGreen = false;
};

/// Writes a Wavefront OBJ file, its MTL file and its textures beside the raw file, changing `raw`
/// on the way. A failure is reported to the host and leaves no file half written.
[[nodiscard]] bool WriteObj(SRawData& raw, const std::string& rawPath, const SObjOptions& options,
                            CExportHost& host);
