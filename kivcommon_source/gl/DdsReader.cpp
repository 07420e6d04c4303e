/*
 * Reads DDS textures, from memory or from a file, into a list of levels with blue as the first
 * channel, and can turn them upside down without decompressing. LayoutOf does the checking: it
 * validates the header, picks the storage format and works out the byte count of each level.
 * KivLoadDDSFromMemory then compares the total with the data at hand before it copies, reorders
 * and flips level by level. The file overloads end there too, after using the same layout to learn
 * how much to read.
 */
#include "gl/DdsReader.h"

#include "core/KivLittleEndian.h"
#include "gl/PixelRows.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <bit>
#include <new>

namespace
{
constexpr size_t c_uiHeaderSize = 128;
/// The header that follows when the four-character code is "DX10": the format, then four words.
constexpr size_t c_uiExtendedHeaderSize = 20;
// Keeps sides and their rounding up to blocks within int, and a chain of levels to 16 at most.
constexpr uint32_t c_uiMaxSide = 65535;
constexpr int c_iBlockSide = 4;

// Byte positions from the start of the file, so they include the four bytes of "DDS ".
enum EHeaderOffset
{
    Height = 12,
    Width = 16,
    LevelCount = 28,
    FormatFlags = 80,
    FourCharacterCode = 84,
    BitCount = 88,
    RedMask = 92,
    SecondCaps = 112,
};

constexpr uint32_t c_uiAlphaPixelsFlag = 0x1;
constexpr uint32_t c_uiFourCharacterCodeFlag = 0x4;
constexpr uint32_t c_uiLuminanceFlag = 0x20000;
constexpr uint32_t c_uiCubeMapCap = 0x200;
constexpr uint32_t c_uiRedLastMask = 0xFF0000;
constexpr uint32_t c_uiRedFirstMask = 0xFF;

struct SStorage
{
    KivDdsFormat m_eFormat;
    size_t m_uiUnitBytes; ///< Of a block when compressed, else of a pixel.
    // The formats name blue first; data in the other order is swapped after it has been copied.
    bool m_bRedFirst = false;
    size_t m_uiDataOffset = c_uiHeaderSize;
};

uint32_t Field(std::string_view file, EHeaderOffset offset)
{
    return ReadLittleEndian<uint32_t>(file, offset);
}

std::optional<SStorage> CompressedStorage(std::string_view code)
{
    if (code == "DXT1")
    {
        return SStorage{KivDdsFormat::Dxt1, 8};
    }
    if (code == "DXT3" || code == "DXT5")
    {
        return SStorage{code == "DXT3" ? KivDdsFormat::Dxt3 : KivDdsFormat::Dxt5, 16};
    }
    return std::nullopt;
}

/// The formats of the extended header that the older codes also describe, in their numbers.
std::optional<SStorage> ExtendedStorage(std::string_view file)
{
    using enum KivDdsFormat;
    enum EDxgiFormat : uint32_t
    {
        RgbaBytes = 28,
        RgbaBytesStandard = 29,
        Bc1 = 71,
        Bc1Standard = 72,
        Bc2 = 74,
        Bc2Standard = 75,
        Bc3 = 77,
        Bc3Standard = 78,
        BgraBytes = 87,
        BgrxBytes = 88,
        BgraBytesStandard = 91,
        BgrxBytesStandard = 93,
    };
    // A file of just 128 bytes passes the earlier header check, yet the format word read below
    // lies behind those.
    if (file.size() < c_uiHeaderSize + c_uiExtendedHeaderSize)
    {
        return std::nullopt;
    }
    constexpr size_t c_uiOffset = c_uiHeaderSize + c_uiExtendedHeaderSize;
    // The two members of each pair have the same byte layout, so they share one storage.
    switch (ReadLittleEndian<uint32_t>(file, c_uiHeaderSize))
    {
    case Bc1:
    case Bc1Standard:
        return SStorage{Dxt1, 8, false, c_uiOffset};
    case Bc2:
    case Bc2Standard:
        return SStorage{Dxt3, 16, false, c_uiOffset};
    case Bc3:
    case Bc3Standard:
        return SStorage{Dxt5, 16, false, c_uiOffset};
    case RgbaBytes:
    case RgbaBytesStandard:
        return SStorage{Bgra, 4, true, c_uiOffset};
    case BgraBytes:
    case BgraBytesStandard:
        return SStorage{Bgra, 4, false, c_uiOffset};
    case BgrxBytes:
    case BgrxBytesStandard:
        return SStorage{Bgrx, 4, false, c_uiOffset};
    default:
        return std::nullopt;
    }
}

// Call it only after IsPlainTexture, which makes sure that the 128 header bytes exist. The
// four-character code takes precedence; the bit count and the masks matter only without it.
std::optional<SStorage> StorageOf(std::string_view file)
{
    using enum KivDdsFormat;
    const uint32_t flags = Field(file, FormatFlags);
    if ((flags & c_uiFourCharacterCodeFlag) != 0)
    {
        const std::string_view code = file.substr(FourCharacterCode, 4);
        return code == "DX10" ? ExtendedStorage(file) : CompressedStorage(code);
    }

    const uint32_t bits = Field(file, BitCount);
    const bool hasAlpha = (flags & c_uiAlphaPixelsFlag) != 0;
    if ((flags & c_uiLuminanceFlag) != 0)
    {
        // One byte for grey, two with alpha. The header's bit count must agree, 8 or 16, or the
        // level sizes computed from this would be wrong.
        const SStorage grey = {hasAlpha ? LuminanceAlpha : Luminance, hasAlpha ? 2u : 1u};
        return bits == 8 * grey.m_uiUnitBytes ? std::optional(grey) : std::nullopt;
    }

    // Some writers leave the masks empty for the usual order.
    const uint32_t red = Field(file, RedMask);
    const bool hasByteChannels = red == c_uiRedLastMask || red == c_uiRedFirstMask || red == 0;
    // 24 bits leave no room for alpha, so that combination is refused, while 32 bits are taken
    // with alpha or with an unused fourth byte.
    if (!hasByteChannels || !(bits == 32 || (bits == 24 && !hasAlpha)))
    {
        return std::nullopt;
    }
    return SStorage{bits == 24 ? Bgr : (hasAlpha ? Bgra : Bgrx), bits / 8, red == c_uiRedFirstMask};
}

/// Reverses four rows of four 3-bit indices.
void FlipAlphaIndices(std::span<uint8_t> bytes)
{
    // Four indices of 3 bits. The second row begins at bit 12, in the middle of a byte, so whole
    // bytes cannot simply be swapped.
    constexpr int c_iRowBits = 12;
    uint64_t rows = 0;
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        rows |= uint64_t{bytes[index]} << (8 * index);
    }
    uint64_t flipped = 0;
    for (int row = 0; row < c_iBlockSide; ++row, rows >>= c_iRowBits)
    {
        // Takes the lowest row and pushes the earlier ones up, so the first row ends in bits 36 to
        // 47 and the last in bits 0 to 11.
        flipped = flipped << c_iRowBits | (rows & ((1 << c_iRowBits) - 1));
    }
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        bytes[index] = static_cast<uint8_t>(flipped >> (8 * index));
    }
}

void FlipBlock(KivDdsFormat format, std::span<uint8_t> block)
{
    // Every kind of block ends in one byte of colour indices for each row.
    std::ranges::reverse(block.last(c_iBlockSide));
    // The two stored colours stay put, as the palette does not depend on the rows. Explicit alpha
    // has two bytes for each row; interpolated alpha keeps its two end values in front, and only
    // the six index bytes behind them change.
    if (format == KivDdsFormat::Dxt3)
    {
        ReverseRows(block.first(8), 2);
    }
    else if (format == KivDdsFormat::Dxt5)
    {
        FlipAlphaIndices(block.subspan(2, 6));
    }
}

/// How many blocks or pixels cover a side.
size_t UnitsAlong(const SDdsImage& image, int pixels)
{
    return image.IsCompressed() ? (pixels + c_iBlockSide - 1) / c_iBlockSide : pixels;
}

// A compressed level whose height ends inside a block comes out shifted by the unused rows; an
// exact flip would have to compress it anew.
void FlipLevel(const SDdsImage& image, size_t unitBytes, SDdsLevel& level)
{
    const std::span bytes(level.m_vBytes);
    if (image.IsCompressed())
    {
        if (level.m_iWidth < c_iBlockSide || level.m_iHeight < c_iBlockSide)
        {
            return;
        }
        // Flipping takes two steps: rows inside each block here, then whole rows of blocks below.
        // In a level 8 high, row 0 first becomes row 3 of its block, then the block moves down and
        // it ends as row 7.
        for (size_t offset = 0; offset < bytes.size(); offset += unitBytes)
        {
            FlipBlock(image.m_eFormat, bytes.subspan(offset, unitBytes));
        }
    }
    ReverseRows(bytes, UnitsAlong(image, level.m_iWidth) * unitBytes);
}

// Exchanges the first and third byte of each pixel. The size must be a multiple of pixelBytes,
// which is 3 or 4 here, or the last swap would reach past the end.
void SwapRedAndBlue(std::vector<uint8_t>& bytes, size_t pixelBytes)
{
    for (size_t offset = 0; offset < bytes.size(); offset += pixelBytes)
    {
        std::swap(bytes[offset], bytes[offset + 2]);
    }
}

bool IsPlainTexture(std::string_view file)
{
    const auto isSide = [](uint32_t pixels) { return pixels > 0 && pixels <= c_uiMaxSide; };
    // The size test comes first because the fields after it are read from the header. The area is
    // multiplied in 64 bits, so it cannot wrap below the limit.
    return file.size() >= c_uiHeaderSize && file.starts_with("DDS ") &&
           (Field(file, SecondCaps) & c_uiCubeMapCap) == 0 && isSide(Field(file, Width)) &&
           isSide(Field(file, Height)) &&
           uint64_t{Field(file, Width)} * Field(file, Height) <= GetPicturePixelLimit();
}
} // namespace

namespace
{
/// Where each level lies in the file, as its header says.
struct SLayout
{
    SStorage m_sStorage;
    std::vector<SDdsLevel> m_vLevels; ///< Sizes only, no bytes yet.
    // Runs parallel to m_vLevels, one count for each level.
    std::vector<size_t> m_vByteCounts;
    uint64_t m_uiFileBytes = 0; ///< Up to the end of the last level.
};

// Looks at nothing beyond the two headers, so the first 148 bytes of a file give the same answer
// as the whole file.
std::optional<SLayout> LayoutOf(std::string_view head)
{
    const std::optional<SStorage> storage = IsPlainTexture(head) ? StorageOf(head) : std::nullopt;
    if (!storage)
    {
        return std::nullopt;
    }
    const uint32_t width = Field(head, Width);
    const uint32_t height = Field(head, Height);
    // Halving down to one pixel: 256 x 64 gives bit_width(256) = 9 levels. A header count of 0
    // becomes 1 and a larger one is cut to 9, which also keeps the shifts below in range.
    const uint32_t fullChain = std::bit_width(std::max(width, height));
    const uint32_t levelCount = std::clamp(Field(head, LevelCount), 1u, fullChain);
    // Relies on the order of KivDdsFormat: the compressed formats must come up to Dxt5 and all
    // others after it.
    const bool compressed = storage->m_eFormat <= KivDdsFormat::Dxt5;
    const auto unitsAlong = [compressed](int pixels)
    { return compressed ? (pixels + c_iBlockSide - 1) / c_iBlockSide : pixels; };

    // The total starts at the data offset, 128 or 148, so it can be compared directly with a file
    // size.
    SLayout layout = {*storage, {}, {}, storage->m_uiDataOffset};
    for (uint32_t index = 0; index < levelCount; ++index)
    {
        SDdsLevel& level = layout.m_vLevels.emplace_back();
        // The shorter side reaches zero before the longer one does: 64 >> 7 is 0, and the level is
        // still one pixel high.
        level.m_iWidth = static_cast<int>(std::max(width >> index, 1u));
        level.m_iHeight = static_cast<int>(std::max(height >> index, 1u));
        // Partly filled blocks count in full: 10 x 6 in DXT1 takes 3 * 2 * 8 = 48 bytes.
        const size_t size = static_cast<size_t>(unitsAlong(level.m_iWidth)) *
                            static_cast<size_t>(unitsAlong(level.m_iHeight)) *
                            storage->m_uiUnitBytes;
        layout.m_vByteCounts.push_back(size);
        layout.m_uiFileBytes += size;
    }
    return layout;
}
} // namespace

std::optional<SDdsImage> KivLoadDDSFromMemory(std::string_view file, bool flip)
{
    std::optional<SLayout> layout = LayoutOf(file);
    // This check makes the copies below stay inside the file; bytes after the last level are
    // ignored.
    if (!layout || layout->m_uiFileBytes > file.size())
    {
        return std::nullopt;
    }
    const SStorage& storage = layout->m_sStorage;
    // m_bMipmapped keeps what the header said, since a count of 0 and a count of 1 both give a
    // single level. Only the level list is moved out of the layout; its storage and byte counts
    // are still used below.
    SDdsImage image = {.m_eFormat = storage.m_eFormat,
                       .m_bMipmapped = Field(file, LevelCount) > 0,
                       .m_vLevels = std::move(layout->m_vLevels)};
    std::string_view data = file.substr(storage.m_uiDataOffset);
    for (size_t index = 0; index < image.m_vLevels.size(); ++index)
    {
        SDdsLevel& level = image.m_vLevels[index];
        const size_t size = layout->m_vByteCounts[index];
        // Levels lie back to back, so data is cut from the front after each copy and always begins
        // at the current level.
        level.m_vBytes.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
        data.remove_prefix(size);

        if (storage.m_bRedFirst)
        {
            SwapRedAndBlue(level.m_vBytes, storage.m_uiUnitBytes);
        }
        if (flip)
        {
            FlipLevel(image, storage.m_uiUnitBytes, level);
        }
    }
    return image;
}

std::optional<SDdsImage> KivLoadDDS(const std::string& path, bool flip)
{
    const std::optional<CPictureFile> file = CPictureFile::Open(path);
    return file ? KivLoadDDS(*file, flip) : std::nullopt;
}

// The try block spans the whole body, so running out of memory gives nothing, whether in reading
// the file or in copying its levels.
std::optional<SDdsImage> KivLoadDDS(const CPictureFile& file, bool flip)
try
{
    const std::optional<std::string> head = file.Read(0, c_uiHeaderSize + c_uiExtendedHeaderSize);
    const std::optional<SLayout> layout = head ? LayoutOf(*head) : std::nullopt;
    // Asks for the bytes up to the end of the last level and no more. It starts at 0 again because
    // the memory loader parses the header itself.
    const std::optional<std::string> bytes =
        layout ? file.Read(0, layout->m_uiFileBytes) : std::nullopt;
    return bytes ? KivLoadDDSFromMemory(*bytes, flip) : std::nullopt;
}
catch (const std::bad_alloc&)
{
    // The picture decoder, which is tried next, says so.
    return std::nullopt;
}
