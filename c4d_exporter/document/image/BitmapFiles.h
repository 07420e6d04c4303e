#pragma once

#include "c4d_exporter/document/image/ImageHolder.h"

namespace c4d
{
class FilePath;
class GeContainer;

constexpr int32_t c_iBmpFormat = 1102;
constexpr int32_t c_iJpegFormat = 1104;

// The Int32 entries of a saver's settings
constexpr int32_t c_iJpegQualityId = 10021;    ///< 0 to 100; 95 when absent.
constexpr int32_t c_iBmpDotsPerInchId = 10022; ///< 72 when absent.

/// The one flag of a saver: write a grey JPEG.
constexpr uint32_t c_uSaveGrey = 0x10;

/// Encodes the holder's pixels. `settings` may be null.
ImageResult SaveBitmap(const ImageHolder& holder, const FilePath& path, int32_t format,
                       const GeContainer* settings = nullptr, uint32_t flags = 0);

struct JpgLoader
{
    /// Whether the first bytes of a file look like a JPEG.
    static bool Identify(ByteView probe);

    /// A file that ends early still loads, with its missing rows filled in.
    static ImageResult Load(const FilePath& path, ImageHolder& holder);
};

struct JpgSaver
{
    static constexpr int c_iMaxSize = 65000;

    static ImageResult Save(const FilePath& path, const ImageHolder& holder,
                            const GeContainer& settings, uint32_t flags);
};

/// Writes uncompressed 24-bit files.
struct BmpSaver
{
    static constexpr int c_iMaxSize = 32000;

    static ImageResult Save(const FilePath& path, const ImageHolder& holder,
                            const GeContainer& settings);
};
} // namespace c4d
