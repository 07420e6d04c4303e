#pragma once

#include "assets/FloatImage.h"

/// What a mask goes by. Documents store these numbers, and those of the layer.
enum EMaskType : int
{
    MASK_TERRAIN, ///< Elevation and slope.
    MASK_TEXCOORD,
    MASK_IMAGE
};

enum EMaskLayer : int
{
    MASK_LAYER_BASE,
    MASK_LAYER_DETAIL
};

/// Restricts where on its parent a child may grow.
struct SMask
{
    std::string Name;
    int ID = -1;
    bool Exclusive = false; ///< The mask says what fails, rather than what passes.
    float Fuzziness = 0.0f;
    int Type = MASK_TERRAIN;

    bool UseRelative = true;
    float MinElevation = 0.0f; ///< As a fraction of the parent's height.
    float MaxElevation = 1.0f;
    float AbsMinElevation = 0.0f; ///< In the parent's units.
    float AbsMaxElevation = 50.0f;
    float MinSlope = 0.0f;
    float MaxSlope = 1.0f;

    int Layer = MASK_LAYER_BASE; ///< Whose texture coordinates are tested.
    float MinU = 0.0f;
    float MaxU = 1.0f;
    float MinV = 0.0f;
    float MaxV = 1.0f;

    std::string Filename;
    int Channel = CHANNEL_GREYSCALE;
    SFloatImage Image;
};
