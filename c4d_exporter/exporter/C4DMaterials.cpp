/*
 * Turns a raw material into the document materials that its variants need, which differ in the
 * layer that colours them and in what fades them out. Get answers from a map by key; on a miss it
 * lets Make build the material, hands that to the document and keeps a plain pointer, so the map
 * relies on the document staying alive. Make fills the channels in turn, and MakeOccludedColor
 * replaces the plain colour bitmap by a layer shader when occlusion is wanted. Vertex maps are
 * linked while a material is being made, so those that a variant reads must exist before Get is
 * called.
 */
#include "c4d_exporter/exporter/C4DMaterials.h"

#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/tags/BaseTag.h"
#include "common_source/RawData.h"

#include "math/PackedColor.h"

#include <QFileInfo>

namespace
{
using c4d::FilePath;
using c4d::GeVariant;

// Parameters of the standard material
constexpr int32_t c_iColorShader = 8000;
constexpr int32_t c_iTransparencyShader = 8003;
constexpr int32_t c_iAlphaShader = 8007;
constexpr int32_t c_iSpecularShader = 8008;
constexpr int32_t c_iNormalShader = 8012;
constexpr int32_t c_iColor = 2100;
constexpr int32_t c_iSpecularColor = 3100;
constexpr int32_t c_iSpecularMode = 1018;
constexpr int32_t c_iShininess = 1139;
constexpr int32_t c_iSpecularTextureMode = 3103;
constexpr int32_t c_iNormalMethod = 3302;
constexpr int32_t c_iNormalSpace = 3303;
constexpr int32_t c_iTransparencyBrightness = 2013;
constexpr int32_t c_iTransparencyRefraction = 2014;

// Channels
constexpr int32_t c_iTransparencyChannel = 2;
constexpr int32_t c_iAlphaChannel = 7;
constexpr int32_t c_iSpecularChannel = 8;
constexpr int32_t c_iSpecularColorChannel = 9;
constexpr int32_t c_iNormalChannel = 13;

// Shaders
constexpr int32_t c_iVertexMapShader = 1011137;
constexpr int32_t c_iOcclusionShader = 1001191;
constexpr int32_t c_iShaderLink = 1001;
constexpr int32_t c_iOcclusionSelf = 1011;
// The same number as c_iShaderLink without a clash: this one is set on the layer shader's
// container, the other on a vertex map shader's.
constexpr int32_t c_iLayerData = 1001;
constexpr int32_t c_iShaderLayerKind = 2;
constexpr int32_t c_iLayerMode = 2000;

/// The colour as the other exporters unpack it, in single precision, widened.
c4d::Vector Unpack(uint32_t color)
{
    const KivVec4 unpacked = UnpackColorRGBA(color);
    return {unpacked.x, unpacked.y, unpacked.z};
}

// An empty path gives an empty name, which Make takes as the absence of a texture; "trees/Oak.tga"
// gives "Oak.tga".
std::string FileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

FilePath MakeFile(const std::string& name)
{
    return FilePath::FromText(name);
}

/// A layer shader of the occlusion below the colour texture.
void MakeOccludedColor(c4d::Material& material, const std::string& colorFile,
                       EC4DAmbientOcclusion occlusion, c4d::BaseTag* occlusionMap)
{
    c4d::BaseShader* layers = material.MakeShader(c_iColorShader, c4d::BaseShader::c_iLayerType);
    // When memory runs out, this return and the next leave the colour unfinished. The document
    // counts the failed allocation, and WriteC4dFile gives up the file because of it.
    if (layers == nullptr)
    {
        return;
    }

    const bool perVertex = occlusion == EC4DAmbientOcclusion::PerVertex;
    std::unique_ptr<c4d::BaseShader> shade =
        c4d::BaseShader::Alloc(perVertex ? c_iVertexMapShader : c_iOcclusionShader);
    auto bitmap = c4d::BaseShader::Alloc(c4d::BaseShader::c_iBitmapType);
    if (shade == nullptr || bitmap == nullptr)
    {
        return;
    }
    if (perVertex)
    {
        // The per-vertex shader gets its values through a link to the object's tag; the computed
        // one needs nothing from the tree.
        shade->GetDataInstance().SetLink(c_iShaderLink, occlusionMap);
    }
    else
    {
        shade->GetDataInstance().SetInt32(c_iOcclusionSelf, 1);
    }
    bitmap->GetDataInstance().SetString(c4d::BaseShader::c_iBitmapFile,
                                        c4d::WideString::FromText(colorFile));

    // `blend` points into `data`, so the layers are filled in first and `data` is moved into the
    // shader as the last step.
    GeVariant data = c4d::AllocBlendData();
    auto* blend = data.GetCustomData<c4d::iBlendDataType>();
    if (blend != nullptr)
    {
        auto* shadeLayer =
            static_cast<c4d::BlendShader*>(blend->m_pLayers->AddLayer(c_iShaderLayerKind, 2, true));
        auto* bitmapLayer =
            static_cast<c4d::BlendShader*>(blend->m_pLayers->AddLayer(c_iShaderLayerKind, 3, true));
        if (shadeLayer != nullptr && bitmapLayer != nullptr)
        {
            shadeLayer->SetParameter(c_iLayerMode, GeVariant(int32_t{2}));
            // The layers refer to the two shaders by link, while ownership goes to the layer
            // shader below. The links have to be set first, since `shade` and `bitmap` are null
            // once they are moved from.
            shadeLayer->GetLink().SetLink(shade.get());
            bitmapLayer->GetLink().SetLink(bitmap.get());
        }
    }
    c4d::BaseShader::InsertUnderLast(std::move(shade), *layers);
    c4d::BaseShader::InsertUnderLast(std::move(bitmap), *layers);
    layers->GetDataInstance().SetData(c_iLayerData, std::move(data));
}
} // namespace

c4d::Material* CC4DMaterials::Get(const SC4DMaterialKey& key, const SC4DMaterialMaps& maps)
{
    if (const auto cached = m_mapMaterials.find(key); cached != m_mapMaterials.end())
    {
        return cached->second;
    }
    const SRawMaterial& raw = m_sRaw.materials.at(key.materialIndex);
    // Tested before Make, so a request for detail and seam together also ends here when the detail
    // texture is missing, and the caller then adds no texture tag. The null is not cached.
    if (key.detail && raw.textures[RawLayerDetail].empty())
    {
        return nullptr;
    }

    std::unique_ptr<c4d::Material> made = Make(key, maps);
    // Taken before the move below, after which `made` is null.
    c4d::Material* material = made.get();
    if (material == nullptr)
    {
        return nullptr;
    }
    m_cDocument.InsertMaterial(std::move(made), nullptr);
    m_mapMaterials.emplace(key, material);
    return material;
}

std::unique_ptr<c4d::Material> CC4DMaterials::Make(const SC4DMaterialKey& key,
                                                   const SC4DMaterialMaps& maps)
{
    const SRawMaterial& raw = m_sRaw.materials.at(key.materialIndex);
    auto material = c4d::MakeNode<c4d::Material>();
    if (material == nullptr)
    {
        return nullptr;
    }
    // Seam and detail together turn "Bark" into "Bark_Seam_Detail"; without a flag the raw name
    // stays.
    const std::string name = raw.name + (key.seam ? "_Seam" : "") + (key.detail ? "_Detail" : "") +
                             (key.season ? "_Season" : "");
    material->SetName(c4d::WideString::FromText(name));

    // A season variant takes its colour from the detail layer too. The same choice picks the
    // normal map further down.
    const bool fromDetail = key.detail || key.season;
    const std::string colorFile =
        FileNameOf(raw.textures[fromDetail ? RawLayerDetail : RawLayerDiffuse]);
    const std::string& diffuseAlpha = raw.alphaTextures[RawLayerDiffuse];
    // Without a colour texture the alpha and transparency are left out as well, and the material
    // has just the plain colour set below.
    if (!colorFile.empty())
    {
        if (m_sOptions.ambientOcclusion == EC4DAmbientOcclusion::None)
        {
            material->MakeBitmapShader(c_iColorShader, MakeFile(colorFile));
        }
        else
        {
            MakeOccludedColor(*material, colorFile, m_sOptions.ambientOcclusion,
                              maps.ambientOcclusion);
        }

        // The seam is tested first, so a detail variant that is also a seam fades by the branch
        // blending map, and the detail layer's own alpha texture is not used. A key with season
        // alone links the season map, one with detail alone loads the alpha texture, and the plain
        // variant leaves the alpha channel as it was.
        if (key.seam || (key.season && !key.detail))
        {
            c4d::BaseShader* fade = material->MakeShader(c_iAlphaShader, c_iVertexMapShader);
            if (fade != nullptr)
            {
                fade->GetDataInstance().SetLink(c_iShaderLink,
                                                key.seam ? maps.branchBlending : maps.season);
            }
            material->SetChannelState(c_iAlphaChannel, true);
        }
        else if (key.detail)
        {
            material->MakeBitmapShader(c_iAlphaShader,
                                       MakeFile(FileNameOf(raw.alphaTextures[RawLayerDetail])));
            material->SetChannelState(c_iAlphaChannel, true);
        }

        // The alpha of the diffuse layer goes into the transparency channel, which leaves the
        // alpha channel to the fades above. Detail and season variants get it too.
        if (!diffuseAlpha.empty())
        {
            auto* transparency = material->MakeBitmapShader(c_iTransparencyShader,
                                                            MakeFile(FileNameOf(diffuseAlpha)));
            if (transparency != nullptr)
            {
                transparency->GetDataInstance().SetFloat(c_iTransparencyBrightness, 1.0);
                transparency->GetDataInstance().SetFloat(c_iTransparencyRefraction, 0.0);
            }
            material->SetChannelState(c_iTransparencyChannel, true);
        }
    }

    const std::string normalFile =
        FileNameOf(raw.textures[fromDetail ? RawLayerDetailNormal : RawLayerNormal]);
    if (m_sOptions.allowNormalMaps && !normalFile.empty())
    {
        material->MakeBitmapShader(c_iNormalShader, MakeFile(normalFile));
        material->GetDataInstance().SetInt32(c_iNormalMethod, 1);
        material->GetDataInstance().SetInt32(c_iNormalSpace, 1);
        material->SetChannelState(c_iNormalChannel, true);
    }

    material->GetDataInstance().SetVector(c_iColor, Unpack(raw.diffuse));

    // Set in both cases, so a material without specular has these channels switched off explicitly
    // instead of relying on defaults.
    material->SetChannelState(c_iSpecularColorChannel, raw.useSpecular);
    material->SetChannelState(c_iSpecularChannel, raw.useSpecular);
    if (raw.useSpecular)
    {
        material->GetDataInstance().SetVector(c_iSpecularColor, Unpack(raw.specular));
        material->GetDataInstance().SetInt32(c_iSpecularMode, 2);
        material->GetDataInstance().SetFloat(c_iShininess, raw.shininess);
        const std::string& specular = raw.textures[RawLayerSpecular];
        // Without a specular texture the diffuse alpha stands in for it. With neither, the
        // highlight is described by its colour and shininess alone.
        const std::string& specularFile = specular.empty() ? diffuseAlpha : specular;
        if (!specularFile.empty())
        {
            material->MakeBitmapShader(c_iSpecularShader, MakeFile(FileNameOf(specularFile)));
            material->GetDataInstance().SetInt32(c_iSpecularTextureMode, 3);
        }
    }
    return material;
}
