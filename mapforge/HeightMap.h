#pragma once

#include "mapforge/Bitmap.h"

#include <string>

/// Writes the heights of the tiling surface that `normals` describes as a grey image beside
/// `destination`: "bark_Normal.tga" and "bark.tga" both give "bark_Height.tga". Only a standard
/// bitmap (a byte a sample, palette and grey included) is read; any other image gives false.
bool CreateHeightMap(FIBITMAP* normals, const std::string& destination);
