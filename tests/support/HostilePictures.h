#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A picture file of a kilobyte or less whose header claims far more than it holds.
struct SHostilePicture
{
    std::string m_strName; ///< With the extension that the readers go by.
    std::string m_strBytes;
};

/// A Targa of 65535 x 65535, a DXT1 DDS of 65536 x 65536 with 17 levels, a BMP whose plain 2 GiB
/// of pixels rest on 1 KB, a PNG of 46341 x 46341, a 4 x 4 PNG with a chunk of 1.6 GB that the
/// file does not hold, a 4 x 4 run-length Targa whose last packet runs
/// past the picture, an interchange bitmap of 65535 x 65535, an animation holding a picture of
/// 46341 x 46341, a 64 x 64 bitmap written as C source that lists only two of its bytes (which
/// its decoder waits for forever), a wavelet code stream of 16000 x 16000 in three channels (which
/// its decoder holds in 3 GB), a wavelet picture file of 65535 x 65535, a plain grey map of 16384 x
/// 16384 at two bytes a sample in 100 bytes and a colour map of 8192 x 8192 written as text in 1
/// KB.
std::vector<SHostilePicture> HostilePictures();

/// How an interchange bitmap stores its pixels: planes, 0 for plain rows or 1 for runs, the length
/// of its pixel chunk, and planar rows or chunky ones.
struct SInterchangeCoding
{
    uint8_t m_uiPlanes = 1;
    uint8_t m_uiCompression = 0;
    size_t m_uiBodyBytes = 0;
    bool m_bPlanar = true;
};

/// An interchange bitmap of the given size and coding, whose pixel bytes are all 0.
std::string InterchangeBitmap(uint16_t width, uint16_t height, const SInterchangeCoding& coding);
/// An animation of a 16 x 16 frame with one picture of the given size and no pixels.
std::string Animation(uint32_t width, uint32_t height);
/// A wavelet code stream of the given size and channels with one empty tile.
std::string WaveletStream(uint32_t width, uint32_t height, uint16_t channels);
/// That stream in a wavelet picture file whose header box gives the same size.
std::string WaveletFile(uint32_t width, uint32_t height, uint16_t channels);
/// A drawing whose frame has the given size.
std::string Drawing(uint16_t width, uint16_t height);

/// The header of a plain 32-bit Targa of the given size, padded to `fileBytes`.
std::string PlainTargaHeader(int width, int height, size_t fileBytes);
