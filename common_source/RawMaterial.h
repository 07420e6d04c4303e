#pragma once

#include "common_source/Geometry.h"

#include <array>
#include <cstdint>
#include <string>

/// Indexes `SRawMaterial::textures` and `SRawMaterial::alphaTextures`.
enum ERawLayer
{
    RawLayerDiffuse,
    RawLayerNormal,
    RawLayerSpecular,
    RawLayerDetail,
    RawLayerDetailNormal,
    RawLayerCount,
};

/// The attribute names of the layers in a material's "Textures" element.
inline constexpr std::array<const char*, RawLayerCount> c_aRawLayerNames = {
    "Diffuse", "Normal", "Specular", "Detail", "DetailNormal"};

/// One material of a raw file. Colours are packed as 0xAABBGGRR; see `UnpackColorRGBA`.
struct SRawMaterial
{
    int id = -1;
    std::string name;
    std::string userData;

    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t ambient = 0xFF808080;
    uint32_t specular = 0xFF191919;
    uint32_t transmission = 0xFF545454;
    float shininess = 0.1f; ///< 0 to 1.
    float lightScalar = 1.0f;
    float alphaScalar = 1.5f;
    float contrast = 0.5f;
    float viewDependence = 0.75f;
    float shadowLightness = 0.5f;
    int culling = 0; ///< 0 none, 1 back faces, 2 front faces.
    float branchBlendWeight = 2.0f;
    float branchBlendContrast = 0.0f;

    uint32_t diffuseAdjustColor = 0;
    float diffuseAdjustAmount = 0.0f;
    uint32_t detailAdjustColor = 0;
    float detailAdjustAmount = 0.0f;

    std::array<std::string, RawLayerCount> textures;
    std::array<std::string, RawLayerCount> alphaTextures; ///< Set by `ConvertTextures`.

    int lightingModel = 1;
    int renderContrast = 1;
    int renderSpecular = 1;
    int renderTransmission = 1;
    int renderDetail = 1;
    int renderLod = 1;
    int windEffect = 3;
    int shadowCast = 1;
    int shadowReceive = 1;
    int shadowSmooth = 1;
    int fogCurve = 0;
    int branchSeamBlending = 1;

    bool opaque = false;
    bool useSpecular = true;
    bool useTransmission = true;
    bool useBranchSeamBlending = false;
    bool fadeToBillboard = false;
    bool squeezeToBillboard = false;
    bool windLeafGroup2 = false;
    bool flipNormalGreen = false;

    /// Set by `SRawData::MarkMaterialUsage`. Use by facing leaves counts as use by leaves too.
    bool used = false;
    CGeometryTypeFlags usedBy;
};
