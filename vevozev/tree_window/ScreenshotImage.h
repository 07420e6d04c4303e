#pragma once

#include "gl/KivImage.h"

#include <string>

class QImage;

// What happens to a rendered picture between the framebuffer and the file. Every picture here has
// four bytes a pixel, blue first, bottom row first, as the offscreen renderer reads them.

/// Alpha 255 everywhere.
void MakeOpaque(KivImage& image);

/// Gives each transparent pixel the colour of the nearest opaque ones, so that filtering and
/// mipmaps of the picture do not darken its edges. Alpha stays as it is.
void StreakColors(KivImage& image);

/// A material's specular map: the colour of `specular` with an alpha of 5 x `scalar` x the red of
/// `transmission` (at most 255). False when the two differ in size.
bool CombineTransmissionMask(KivImage& specular, const KivImage& transmission, double scalar);

/// A shot's specular map: the colour of `specular`, with an alpha of 50 x the red of `mask` where
/// that is below 6 and 255 elsewhere. False when the two differ in size.
bool CombineShotMask(KivImage& specular, const KivImage& mask);

/// Moves every normal towards the flat one (pointing out of the picture) by 1 - `intensity`, so
/// that 1 leaves them as rendered and 0 makes them all flat.
void ScaleNormalIntensity(KivImage& image, float intensity);

/// Uncompressed true colour, 24 bits without alpha or 32 with, bottom row first.
std::string EncodeTargaImage(const KivImage& image, bool withAlpha);

/// Top row first, with alpha.
QImage ToQImage(const KivImage& image);

/// Writes in the format of the path's extension ("tga", "png", "jpg", "bmp" ...), replacing the
/// file whole. False with `error` naming the file when it cannot be written.
bool WriteImageFile(const std::string& path, const KivImage& image, bool withAlpha,
                    std::string& error);
