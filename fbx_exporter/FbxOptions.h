#pragma once

#include "common_source/ExportPreparation.h"
#include "common_source/TextureConversion.h"
#include "common_source/WindBake.h"
#include "fbx_exporter/scene/SceneFile.h"

// The enums here are in the order of the dialog's lists.

enum class EFbxUnits
{
    Inches,
    Feet,
    Yards,
    Miles,
    Millimeters,
    Centimeters,
    Meters,
    Kilometers,
};

enum class EVertexColor
{
    None,
    AmbientOcclusion,
    Diffuse,
    DiffuseAndOcclusion,
};

enum class EExtraData
{
    None,
    Wind,
    WindAndBones,
    Bones,
    Spines,
    SpinesAndRings,
};

enum class ECacheFormat
{
    Mc,
    Pc2,
    Mdd,
};

constexpr bool HasWind(EExtraData extra)
{
    return extra == EExtraData::Wind || extra == EExtraData::WindAndBones;
}

constexpr bool HasBones(EExtraData extra)
{
    return extra == EExtraData::Bones || extra == EExtraData::WindAndBones;
}

constexpr bool HasSpines(EExtraData extra)
{
    return extra == EExtraData::Spines || extra == EExtraData::SpinesAndRings;
}

/// Everything that the command line and the dialog decide about an export.
struct SFbxOptions
{
    ESceneFormat format = ESceneFormat::FbxBinary;
    SGeometryOptions geometry;
    EFbxUnits units = EFbxUnits::Feet; ///< Only declared; nothing is scaled.
    EVertexColor vertexColor = EVertexColor::None;
    bool allowBranchBlending = false;
    bool transToEmissive = false;

    bool copyTextures = true;
    STextureOptions textures; ///< `allowDetail` counts even when nothing is copied.

    EExtraData extra = EExtraData::None;
    SWindAnimation wind; ///< Its axes are taken from `geometry`.
    ECacheFormat cacheFormat = ECacheFormat::Mc;
    bool cacheFilePerFrame = false; ///< MC only.

    bool IsYUp() const { return geometry.coordinateSystem == ECoordinateSystem::YUpRightHanded; }

    bool HasDiffuseInVertices() const
    {
        return vertexColor == EVertexColor::Diffuse ||
               vertexColor == EVertexColor::DiffuseAndOcclusion;
    }
};
