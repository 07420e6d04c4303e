/*
 * Translates a raw material into a Phong surface and attaches its textures channel by channel.
 * CreateSurface sets the colours and factors, then passes the surface by reference to an
 * STextureConnector, through which ConnectMaterialTextures assigns layers to channels. A layer
 * without a path adds nothing, so a channel with no textures gets no entry.
 */
#include "fbx_exporter/FbxMaterials.h"

#include "core/KivPaths.h"
#include "fbx_exporter/FbxOptions.h"
#include "math/PackedColor.h"

#include <QDir>
#include <QFileInfo>

namespace
{
constexpr FbxVector c_vWhite = {1.0, 1.0, 1.0};
constexpr float c_fMatteShininessExponent = 13.6f;

/// Too little to see, but enough for readers to honour a transparency map.
constexpr float c_fTransparencyFactor = 0.001f;

// Indexed by ERawLayer, so the suffixes must stay in the order of that enum.
constexpr std::array<const char*, RawLayerCount> c_aLayerSuffixes = {
    "_Diffuse", "_Normal", "_Specular", "_DetailDiffuse", "_DetailNormal"};

// Drops the packed alpha, as surface colours have three components.
FbxVector ToColor(uint32_t packed)
{
    const KivVec4 color = UnpackColorRGBA(packed);
    return {color.x, color.y, color.z};
}

/// Connects the textures of one material to its surface.
struct STextureConnector
{
    const SRawMaterial& m_sMaterial;
    // The connecting methods are const yet fill this surface, since it is held by reference; it
    // must outlive the connector.
    SFbxSurfacePhong& m_sSurface;
    QDir m_cOutputFolder;
    bool m_bFromCompiler;

    /// Lays the layers that have a texture over each other.
    void ConnectColors(EFbxChannel channel, const char* layeredName,
                       const std::vector<ERawLayer>& layers) const
    {
        SFbxLayeredTexture stack = {layeredName};
        for (const ERawLayer layer : layers)
        {
            if (!m_sMaterial.textures[layer].empty())
            {
                stack.m_vLayers.push_back(MakeTexture(layer, m_sMaterial.textures[layer]));
                stack.m_vLayers.back().m_bUseImageAlpha = true;
            }
        }
        // An empty stack is not stored, so the map holds no entry for a channel that has nothing
        // to show.
        if (!stack.m_vLayers.empty())
        {
            m_sSurface.m_mapTextures[channel] = std::move(stack);
        }
    }

    void ConnectAlpha(EFbxChannel channel, ERawLayer layer) const
    {
        if (!m_sMaterial.alphaTextures[layer].empty())
        {
            SFbxFileTexture texture = MakeTexture(layer, m_sMaterial.alphaTextures[layer]);
            // Keeps the name apart from that of the colour texture of the same layer:
            // "Bark_Diffuse" and "Bark_Diffuse_Alpha".
            texture.m_strName += "_Alpha";
            texture.m_eBlendMode = EFbxBlendMode::Over;
            // Replaces whatever layers the channel had, and creates its entry if there was none.
            m_sSurface.m_mapTextures[channel].m_vLayers = {texture};
        }
    }

    SFbxFileTexture MakeTexture(ERawLayer layer, const std::string& path) const
    {
        // For a compiled file only the file name of the path counts: "/art/bark.png" with the
        // output folder "/out" gives "/out/bark.png", and "bark.png" as the relative path.
        // Otherwise a relative path is resolved against the current directory.
        const QString absolute =
            m_bFromCompiler ? m_cOutputFolder.filePath(QString::fromStdString(FileNameOfPath(path)))
                            : QFileInfo(QString::fromStdString(path)).absoluteFilePath();
        // The layers before RawLayerDetail use the diffuse UV set and the rest the detail set, so
        // this too depends on the order of ERawLayer.
        return {
            .m_strName = m_sMaterial.name + c_aLayerSuffixes[layer],
            .m_strAbsolutePath = absolute.toStdString(),
            .m_strRelativePath = m_cOutputFolder.relativeFilePath(absolute).toStdString(),
            .m_strUvSet = layer < RawLayerDetail ? c_szDiffuseUvSet : c_szDetailUvSet,
        };
    }
};

void ConnectMaterialTextures(const STextureConnector& connector, const SFbxOptions& options)
{
    const SRawMaterial& material = connector.m_sMaterial;
    const auto withDetail = [&](ERawLayer base, ERawLayer detail) {
        return options.textures.allowDetail ? std::vector{base, detail} : std::vector{base};
    };

    connector.ConnectColors(EFbxChannel::Diffuse, "DiffuseTexture",
                            withDetail(RawLayerDiffuse, RawLayerDetail));
    connector.ConnectColors(EFbxChannel::Normal, "NormalTexture",
                            withDetail(RawLayerNormal, RawLayerDetailNormal));
    // Transmission alone is enough to connect the specular map, even though the specular colour
    // then stays black.
    if (material.useSpecular || material.useTransmission)
    {
        connector.ConnectColors(EFbxChannel::Specular, "SpecularTexture", {RawLayerSpecular});
    }

    // Alpha images exist only where the conversion has split them off.
    connector.ConnectAlpha(EFbxChannel::Transparent, RawLayerDiffuse);
    // The condition must match showsTransmission in CreateSurface; otherwise the emissive colour
    // and its mask would not appear together.
    if (material.useTransmission && options.transToEmissive)
    {
        // The transmission mask travels in the alpha channel of the specular map.
        connector.ConnectAlpha(EFbxChannel::Emissive, RawLayerSpecular);
    }
}
} // namespace

SFbxSurfacePhong CreateSurface(const SRawMaterial& material, const SFbxOptions& options,
                               const std::string& outputFolder, bool fromCompiler)
{
    const bool showsTransmission = material.useTransmission && options.transToEmissive;
    // With the diffuse colour in the vertices the surface is white, so that a reader multiplying
    // the two does not apply the colour twice. A shininess from 0 to 1 becomes an exponent from 1
    // to 127; 0.5 gives 64.
    SFbxSurfacePhong surface = {
        .m_strName = material.name,
        .m_vDiffuse = options.HasDiffuseInVertices() ? c_vWhite : ToColor(material.diffuse),
        .m_vAmbient = ToColor(material.ambient),
        .m_vSpecular = material.useSpecular ? ToColor(material.specular) : FbxVector(),
        .m_vEmissive = showsTransmission ? ToColor(material.transmission) : FbxVector(),
        .m_vTransparent = c_vWhite,
        .m_fShininessExponent =
            material.useSpecular ? material.shininess * 126.0f + 1.0f : c_fMatteShininessExponent,
        .m_fTransparencyFactor = c_fTransparencyFactor,
        .m_fReflectionFactor = 0.0,
    };
    ConnectMaterialTextures({material, surface, QString::fromStdString(outputFolder), fromCompiler},
                            options);
    return surface;
}
