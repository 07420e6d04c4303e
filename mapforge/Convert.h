#pragma once

#include "mapforge/Bitmap.h"

#include <cstdint>
#include <string>

/// What is done to every pixel of a texture; the default changes nothing.
struct SPixelChanges
{
    bool m_bFlipGreen = false;
    uint32_t m_uMixColor = 0;  ///< Red in the lowest byte, then green, then blue.
    float m_fMixWeight = 0.0f; ///< Mixes when above 0; more than 1 counts as 1.
};

/// Changes the pixels and saves the image in the format that the extension of `path` names.
///
/// The changes stay in `image`, which becomes true colour for them. A failure is named on standard
/// error and leaves whatever was at `path` untouched.
bool ConvertAndSave(Bitmap& image, const std::string& path, const SPixelChanges& changes = {});

/// Whether some pixel of the image is not opaque.
bool HasAlpha(FIBITMAP* image);

/// Writes the alpha channel as a grey image beside `destination`: "bark.tga" gives
/// "bark_Alpha.tga". False when the image has no alpha or the file cannot be written.
bool SeparateAlpha(FIBITMAP* image, const std::string& destination, bool invert);
