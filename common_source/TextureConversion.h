#pragma once

#include <string>
#include <vector>

class CExportHost;
struct SRawData;

/// In the order of the dialogs' list.
enum class ETextureFormat
{
    Original,
    Bmp,
    Exr,
    Jpg,
    Png,
    Tga,
    Tif,
};

struct STextureOptions
{
    ETextureFormat format = ETextureFormat::Original;
    bool separateAlpha = false;
    bool invertAlpha = false; ///< Of the separated image.
    bool allowDetail = true;
    bool allowNormal = true;
    bool invertGreen = false;  ///< Of normal maps.
    bool createHeight = false; ///< From normal maps that have no alpha to separate.
    bool forceHeight = false;  ///< From all normal maps.
    bool replaceSpaces = false;
};

/// Brings the textures of the materials marked as used into the folder of `outputPath`, through
/// the converter where they must change, and makes the materials name the results. Answers the
/// files that it wrote, and notes each with the host.
///
/// No texture of any material is ever overwritten, and different results get different names. A
/// layer whose file is missing is emptied; one that fails is reported and keeps its source.
std::vector<std::string> ConvertTextures(SRawData& raw, const std::string& outputPath,
                                         const STextureOptions& options, CExportHost& host);

/// How a file at `outputPath` names a texture: by file name if it lies in the same folder, else
/// by absolute path.
std::string MakeTextureReference(const std::string& texturePath, const std::string& outputPath);
