/*
 * Writes a material in the order shaders, common node part, placeholder identity, preview and
 * channels. Material::Write puts its shaders and channels around BaseMaterial::Write, which serves
 * placeholders as well. The values inside each chunk follow the order in which the Read methods
 * take them.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/scene/Materials.h"

#include <algorithm>
#include <array>

namespace c4d
{
namespace
{
constexpr int32_t c_iPluginChunk = 110064;
constexpr int32_t c_iPluginLevel = 5;
constexpr int32_t c_iPreviewChunk = 110012;
constexpr int32_t c_iPreviewLevel = 2;

/// The format in which previews are saved, and its quality.
constexpr int32_t c_iPreviewFormat = 1104;
constexpr int32_t c_iPreviewQuality = 10021;

struct PluginName
{
    int32_t m_iType;
    const char* m_pName;
};

constexpr std::array<PluginName, 10> c_aPluginNames = {{
    {8803, "Fog"},
    {8808, "Terrain"},
    {1011014, "Sketch Mat"},
    {1011117, "Danel"},
    {1011118, "Banji"},
    {1011119, "Banzi"},
    {1011120, "Cheen"},
    {1011121, "Mabel"},
    {1011122, "Nukei"},
    {1017730, "Hair Mat"},
}};

// Type 1017730 gives "Hair Mat"; a type outside the table gives "Mat".
const char* GetPluginName(int32_t type)
{
    const auto found = std::ranges::find(c_aPluginNames, type, &PluginName::m_iType);
    return found == c_aPluginNames.end() ? "Mat" : found->m_pName;
}
} // namespace

void BaseMaterial::Write(HyperFile& file)
{
    // Encoded bytes count as a preview even without a size. The flag is set first so that
    // BaseList2D::Write already sees it.
    if (m_cPreview.GetEncodedBytes().empty() &&
        (m_cPreview.GetWidth() <= 0 || m_cPreview.GetHeight() <= 0))
    {
        SetFlags(c_iFlagNoPreview);
    }
    BaseList2D::Write(file);

    // A standard material has its own disk type and needs no such chunk.
    if (GetDiskType() == c_iPlaceholderType)
    {
        file.WriteChunkStart(c_iPluginChunk, c_iPluginLevel);
        file.WriteValues(m_iRepresentedType, int32_t{0},
                         WideString::FromText(GetPluginName(m_iRepresentedType)));
        file.WriteChunkEnd();
    }

    const GeContainer previewSettings = {{c_iPreviewQuality, int32_t{95}}};
    file.WriteChunkStart(c_iPreviewChunk, c_iPreviewLevel);
    file.WriteString(GetName());
    file.WriteImage(&m_cPreview, c_iPreviewFormat, &previewSettings);
    // The reader takes three images from this chunk, so the two unused places are filled with null
    // images.
    file.WriteImage(nullptr, c_iPreviewFormat);
    file.WriteImage(nullptr, c_iPreviewFormat);
    file.WriteBool(false);
    file.WriteChunkEnd();
}

void Material::Write(HyperFile& file)
{
    if (!GetShaders().IsEmpty())
    {
        file.WriteChunkStart(c_iShadersChunk, 0);
        GetShaders().Write(file);
        file.WriteChunkEnd();
    }
    BaseMaterial::Write(file);

    file.WriteChunkStart(c_iStandardType, 0);
    // Writes all channels, which fits the document's version 13051: the reader expects one less
    // only up to 9399. The switch precedes its channel's chunk.
    for (size_t channel = 0; channel < c_uChannelCount; ++channel)
    {
        file.WriteBool(m_aStates[channel]);
        m_aChannels[channel].Write(file);
    }
    file.WriteChunkEnd();
}
} // namespace c4d
