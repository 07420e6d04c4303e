#pragma once

#include "core/KivPixels.h"
#include "gl/DdsReader.h"

/// The largest level of a DDS image read without flipping, decoded into a picture's own layout:
/// four channels for compressed data and for data with alpha, else three. Blocks that reach past
/// the right or the bottom edge give only the pixels within it, so the picture keeps its size.
KivPixels DecodeDdsPixels(const SDdsImage& image);
