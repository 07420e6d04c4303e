#pragma once

#include <string>

class QImage;

/// Uncompressed, 32 bits a pixel with 8 of alpha, from the bottom row up.
std::string EncodeTarga(const QImage& image);
