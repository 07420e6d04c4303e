#pragma once

#include "assets/FloatImage.h"

/// A displacement map: a smoothed channel of a picture, which pushes a surface in and out.
struct SRoughnessMap
{
    std::string Name;
    int ID = -1;
    std::string Filename;
    int Channel = CHANNEL_GREYSCALE;
    float Smooth = 0.0f; ///< Up to `c_fMaxMapSmoothing`.
    SFloatImage Image;
};
