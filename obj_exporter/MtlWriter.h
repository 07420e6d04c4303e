#pragma once

#include "common_source/MaterialMerging.h"

#include <string>

/// Orders materials by what an MTL file, and the textures made for it, show of them.
class CObjMaterialComparator final : public CMaterialComparator
{
public:
    bool Compare(const SRawMaterial& a, const SRawMaterial& b) const override;
};

enum class ETextureNaming
{
    AbsolutePath,
    FileName,
    FileNameIfBeside, ///< A texture that could not be copied keeps its absolute path.
};

/// The text of the MTL file at `mtlPath`: all materials that are marked as used.
std::string FormatMtl(const SRawData& raw, const std::string& mtlPath, ETextureNaming naming);
