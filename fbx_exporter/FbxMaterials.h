#pragma once

#include "common_source/RawMaterial.h"
#include "fbx_exporter/scene/FbxSurface.h"

#include <string>

struct SFbxOptions;

// The UV sets by which textures are mapped.
inline constexpr const char* c_szDiffuseUvSet = "DiffuseUVLayer";
inline constexpr const char* c_szDetailUvSet = "DetailUVLayer";

/// The surface of a material whose textures have been converted, with those textures.
///
/// The textures of a file `fromCompiler` are expected in `outputFolder`, whatever their paths say.
SFbxSurfacePhong CreateSurface(const SRawMaterial& material, const SFbxOptions& options,
                               const std::string& outputFolder, bool fromCompiler);
