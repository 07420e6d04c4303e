/*
 * Encodes a holder's pixels as an uncompressed BMP, one row at a time through a single row buffer.
 * Save checks the size, opens the file, has WriteHeaders write both headers and then adds the
 * rows. A failed write shows in the result of the final Close.
 */
#include "c4d_exporter/document/image/BitmapFiles.h"

#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/file/BufferedFile.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iDefaultDotsPerInch = 72;
constexpr uint32_t c_uInfoHeaderSize = 40;
constexpr uint32_t c_uHeadersSize = 14 + c_uInfoHeaderSize;
constexpr size_t c_uPixelSize = GetBytesPerPixel(PixelKind::Rgb);

void WriteHeaders(BufferedFile& file, const ImageHolder& holder, uint32_t pixelBytes,
                  int64_t dotsPerInch)
{
    // The fold writes from left to right, and each field's type sets its width in the file, so the
    // types below are part of the format.
    const auto write = [&](auto... fields) { (file.WriteNumber(fields), ...); };
    // The default 72 becomes 72 * 11808 / 300 = 2833 after truncation.
    const auto dotsPerMetre = static_cast<int32_t>(dotsPerInch * 11808 / 300);
    constexpr uint32_t reserved = 0;
    constexpr uint16_t planes = 1;
    constexpr uint16_t bitsPerPixel = 8 * c_uPixelSize;
    constexpr uint32_t uncompressed = 0;
    constexpr uint32_t paletteSize = 0;

    write('B', 'M', c_uHeadersSize + pixelBytes, reserved, c_uHeadersSize);
    write(c_uInfoHeaderSize, holder.GetWidth(), holder.GetHeight(), planes, bitsPerPixel);
    write(uncompressed, pixelBytes, dotsPerMetre, dotsPerMetre, paletteSize, paletteSize);
}
} // namespace

ImageResult BmpSaver::Save(const FilePath& path, const ImageHolder& holder,
                           const GeContainer& settings)
{
    if (holder.GetWidth() > c_iMaxSize || holder.GetHeight() > c_iMaxSize)
    {
        return ImageResult::TooLargeForFormat;
    }

    const size_t usedBytes = holder.GetWidth() * c_uPixelSize;
    // BMP rows fill whole groups of four bytes: a width of 5 uses 15 bytes and takes 16.
    MemoryBlock row((usedBytes + 3) / 4 * 4);

    BufferedFile file;
    if (!file.Open(path, OpenMode::Write, std::endian::little))
    {
        return ImageResult::CannotWrite;
    }
    WriteHeaders(file, holder, row.size() * holder.GetHeight(),
                 settings.GetInt32(c_iBmpDotsPerInchId, c_iDefaultDotsPerInch));
    // A positive height in the header means that the bottom row comes first.
    for (int y = holder.GetHeight() - 1; y >= 0; --y)
    {
        holder.GetLine(0, y, row, PixelKind::Rgb);
        for (size_t red = 0; red < usedBytes; red += c_uPixelSize)
        {
            // BMP stores blue first, so red and blue change places.
            std::swap(row[red], row[red + 2]);
        }
        file.Write(row.data(), row.size());
    }
    return file.Close() ? ImageResult::Done : ImageResult::CannotWrite;
}
} // namespace c4d
