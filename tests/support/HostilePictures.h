#pragma once

#include <string>
#include <vector>

/// A picture file of a kilobyte or less whose header claims far more than it holds.
struct SHostilePicture
{
    std::string m_strName; ///< With the extension that the readers go by.
    std::string m_strBytes;
};

/// A Targa of 65535 x 65535, a DXT1 DDS of 65536 x 65536 with 17 levels, a BMP whose plain 2 GiB
/// of pixels rest on 1 KB, a PNG of 46341 x 46341, and a 4 x 4 run-length Targa whose last packet
/// runs past the picture.
std::vector<SHostilePicture> HostilePictures();

/// The header of a plain 32-bit Targa of the given size, padded to `fileBytes`.
std::string PlainTargaHeader(int width, int height, size_t fileBytes);
