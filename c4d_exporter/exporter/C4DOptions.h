#pragma once

#include "common_source/ExportPreparation.h"
#include "common_source/WindBake.h"

/// The "Include" choices of extra data, in the order of the dialog's list.
enum class EC4DExtra
{
    None,
    Wind,
    WindAndBones,
    Bones,
};

/// In the order of the dialog's list.
enum class EC4DAmbientOcclusion
{
    None,
    PerVertex, ///< The tree's own values, as a vertex map.
    Computed,  ///< Left to the target application.
};

enum class EC4DWindFormat
{
    Keyframes,
    Mdd,
};

/// Everything that decides what a .c4d file holds.
struct SC4DOptions
{
    SGeometryOptions geometry;
    EC4DExtra extra = EC4DExtra::None;
    EC4DAmbientOcclusion ambientOcclusion = EC4DAmbientOcclusion::None;
    bool allowDetail = false;
    bool allowNormalMaps = false;
    bool allowBranchBlending = false;
    int unitCode = 9; ///< As the document stores it; 9 is feet.
    EC4DWindFormat windFormat = EC4DWindFormat::Keyframes;
    SWindAnimation wind;

    bool HasWind() const { return extra == EC4DExtra::Wind || extra == EC4DExtra::WindAndBones; }
    bool HasBones() const { return extra == EC4DExtra::WindAndBones || extra == EC4DExtra::Bones; }
};
