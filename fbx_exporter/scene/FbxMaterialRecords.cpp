/*
 * Turns the scene's surfaces into Material, Video and Texture records. A material is added first,
 * then its textures, and in version 7 each channel's texture or stack is then connected to the
 * material property it feeds. Texture objects are remembered by the address of their scene
 * texture, so the surfaces must not move while the document is built. The 6.1 path of the mesh
 * code looks textures up in the same map, so materials have to be added before the nodes that use
 * them.
 */
#include "fbx_exporter/scene/FbxDocument.h"

#include "fbx_exporter/scene/FbxProperties.h"

namespace
{
constexpr int32_t c_iColorTextureUse = 0;
constexpr int32_t c_iUvMapping = 0;

const char* ChannelProperty(EFbxChannel channel)
{
    // In the order of EFbxChannel, whose value is the index: Specular is 2 and gives
    // SpecularColor. A new channel needs its name at the matching place.
    constexpr const char* names[] = {"DiffuseColor", "NormalMap", "SpecularColor",
                                     "TransparentColor", "EmissiveColor"};
    return names[static_cast<size_t>(channel)];
}

void AddSurfaceValues(const SFbxSurfacePhong& surface, CFbxProperties properties)
{
    properties.AddColor("EmissiveColor", surface.m_vEmissive);
    properties.AddFactor("EmissiveFactor", 1.0);
    properties.AddColor("AmbientColor", surface.m_vAmbient);
    properties.AddFactor("AmbientFactor", 1.0);
    properties.AddColor("DiffuseColor", surface.m_vDiffuse);
    properties.AddFactor("DiffuseFactor", 1.0);
    properties.AddColor("TransparentColor", surface.m_vTransparent);
    properties.AddFactor("TransparencyFactor", surface.m_fTransparencyFactor);
    properties.AddColor("SpecularColor", surface.m_vSpecular);
    properties.AddFactor("SpecularFactor", 1.0);
    properties.AddFactor("ShininessExponent", surface.m_fShininessExponent);
    properties.AddColor("ReflectionColor", surface.m_vReflection);
    properties.AddFactor("ReflectionFactor", surface.m_fReflectionFactor);

    // Many readers look only at these older summaries.
    properties.AddDouble("Shininess", surface.m_fShininessExponent);
    // With a transparent colour of (1, 1, 1) and a factor of 0.25, Transparency() is 0.25 and the
    // opacity 0.75.
    properties.AddDouble("Opacity", 1.0 - surface.Transparency());
}
} // namespace

void CFbxDocument::AddMaterial(const SFbxSurfacePhong& surface)
{
    const SObject material = AddObject("Material", "Material", surface.m_strName, "");
    // AddMesh finds a material here by its scene index, so materials have to be added in scene
    // order.
    m_vMaterials.push_back(material);
    material.m_pRecord->Add("Version", 102);
    material.m_pRecord->Add("ShadingModel", "phong");
    material.m_pRecord->Add("MultiLayer", 0);
    AddSurfaceValues(surface, CFbxProperties(*material.m_pRecord, m_eVersion));

    for (const auto& [channel, stack] : surface.m_mapTextures)
    {
        for (const SFbxFileTexture& texture : stack.m_vLayers)
        {
            AddTexture(texture);
        }
        // In version 6.1 the textures are connected to the nodes instead, by AddTextureLayers.
        if (IsVersion7())
        {
            ConnectChannel(stack, material, ChannelProperty(channel));
        }
    }
}

void CFbxDocument::ConnectChannel(const SFbxLayeredTexture& stack, const SObject& material,
                                  const char* property)
{
    const size_t layerCount = stack.m_vLayers.size();
    if (layerCount == 1)
    {
        Connect(m_mapTextures.at(&stack.m_vLayers.front()), material, property);
        return;
    }

    const SObject layered = AddObject("LayeredTexture", "LayeredTexture", stack.m_strName, "");
    layered.m_pRecord->Add("LayeredTexture", 101);
    SFbxRecord& blendModes = layered.m_pRecord->Add("BlendModes");
    // Adding this child leaves blendModes valid because a record keeps its children in a list.
    SFbxRecord& alphas = layered.m_pRecord->Add("Alphas");
    for (const SFbxFileTexture& texture : stack.m_vLayers)
    {
        // Modes, alphas and connections are filled in one pass, so the n-th of each belongs to the
        // same layer. The mode here is Over whatever the texture's own is; that one goes into the
        // texture's properties.
        blendModes.m_vValues.emplace_back(static_cast<int32_t>(EFbxBlendMode::Over));
        alphas.m_vValues.emplace_back(1.0);
        Connect(m_mapTextures.at(&texture), layered);
    }
    Connect(layered, material, property);
}

void CFbxDocument::AddTexture(const SFbxFileTexture& texture)
{
    const SObject video = AddObject("Video", "Video", texture.m_strName, "Clip");
    video.m_pRecord->Add("Type", "Clip");
    CFbxProperties(*video.m_pRecord, m_eVersion).AddPath("Path", texture.m_strAbsolutePath);
    video.m_pRecord->Add("UseMipMap", 0);
    video.m_pRecord->Add("Filename", texture.m_strAbsolutePath);
    video.m_pRecord->Add("RelativeFilename", texture.m_strRelativePath);

    const SObject object =
        AddObject("Texture", "Texture", texture.m_strName, IsVersion7() ? "" : "TextureVideoClip");
    SFbxRecord& record = *object.m_pRecord;
    record.Add("Type", "TextureVideoClip");
    record.Add("Version", 202);
    record.Add("TextureName", object.m_sName);

    CFbxProperties properties(record, m_eVersion);
    properties.AddEnum("TextureTypeUse", c_iColorTextureUse);
    properties.AddEnum("CurrentMappingType", c_iUvMapping);
    properties.AddBool("UVSwap", false);
    properties.AddBool("PremultiplyAlpha", false);
    properties.AddEnum("CurrentTextureBlendMode", static_cast<int32_t>(texture.m_eBlendMode));
    properties.AddString("UVSet", texture.m_strUvSet);
    properties.AddBool("UseMaterial", true);

    record.Add("Media", video.m_sName);
    record.Add("FileName", texture.m_strAbsolutePath);
    record.Add("RelativeFilename", texture.m_strRelativePath);
    record.Add("ModelUVTranslation", 0.0, 0.0);
    record.Add("ModelUVScaling", 1.0, 1.0);
    record.Add("Texture_Alpha_Source", texture.m_bUseImageAlpha ? "Alpha_Black" : "None");
    record.Add("Cropping", 0, 0, 0, 0);

    Connect(video, object);
    // ConnectChannel and AddTextureLayers read this map with at(), which throws for a texture that
    // was not added.
    m_mapTextures.emplace(&texture, object);
}
