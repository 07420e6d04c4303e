#pragma once

#include "common_source/ExportPreparation.h"
#include "common_source/TextureConversion.h"

struct S3dmOptions
{
    /// An object has one material, so `EGrouping::All` makes an object for each material and
    /// joins them in a group.
    SGeometryOptions geometry;

    ETextureFormat textureFormat = ETextureFormat::Original;
    bool embedTextures = true;
};

/// Writes NAME.3dm beside the raw file, changing `raw` on the way. A failure is reported to the
/// host and leaves an earlier file as it was.
bool Write3dm(SRawData& raw, const std::string& rawPath, const S3dmOptions& options,
              CExportHost& host);
