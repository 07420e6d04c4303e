#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"

#include <map>
#include <string>
#include <vector>

/// The properties of a surface that textures can feed.
enum class EFbxChannel
{
    Diffuse,
    Normal,
    Specular,
    Transparent,
    Emissive
};

/// The values are those of the file.
enum class EFbxBlendMode
{
    Additive = 1,
    Over = 4
};

struct SFbxFileTexture
{
    std::string m_strName;
    std::string m_strAbsolutePath;
    std::string m_strRelativePath; ///< From the folder of the scene file.
    std::string m_strUvSet;
    bool m_bUseImageAlpha = false;
    EFbxBlendMode m_eBlendMode = EFbxBlendMode::Additive;
};

/// The textures of one channel, each laid over those before it. A single layer is written as a
/// plain texture, and the name is then not used.
struct SFbxLayeredTexture
{
    std::string m_strName;
    std::vector<SFbxFileTexture> m_vLayers; ///< Never empty.
};

struct SFbxSurfacePhong
{
    std::string m_strName;
    FbxVector m_vDiffuse = {0.8, 0.8, 0.8};
    FbxVector m_vAmbient = {0.2, 0.2, 0.2};
    FbxVector m_vSpecular = {0.2, 0.2, 0.2};
    FbxVector m_vEmissive = {};
    FbxVector m_vTransparent = {};
    FbxVector m_vReflection = {};
    double m_fShininessExponent = 20.0;
    double m_fTransparencyFactor = 0.0;
    double m_fReflectionFactor = 1.0;
    std::map<EFbxChannel, SFbxLayeredTexture> m_mapTextures;

    /// Layer `layer` of a channel, or null.
    const SFbxFileTexture* FindTexture(EFbxChannel channel, size_t layer = 0) const
    {
        const auto found = m_mapTextures.find(channel);
        const bool exists = found != m_mapTextures.end() && layer < found->second.m_vLayers.size();
        return exists ? &found->second.m_vLayers[layer] : nullptr;
    }

    /// The share of light that the untextured surface lets through.
    double Transparency() const
    {
        const auto [red, green, blue] = m_vTransparent;
        return m_fTransparencyFactor * (red + green + blue) / 3.0;
    }
};
