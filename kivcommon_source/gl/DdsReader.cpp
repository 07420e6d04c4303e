#include "gl/DdsReader.h"

#include "core/KivFiles.h"
#include "core/KivLittleEndian.h"
#include "pictures/checks/PictureClaim.h"
#include "gl/PixelRows.h"

#include <bit>

namespace
{
constexpr size_t c_uiHeaderSize = 128;
constexpr uint32_t c_uiMaxSide = 65535;
constexpr int c_iBlockSide = 4;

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
    bool m_bRedFirst = false;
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

std::optional<SStorage> StorageOf(std::string_view file)
{
    using enum KivDdsFormat;
    const uint32_t flags = Field(file, FormatFlags);
    if ((flags & c_uiFourCharacterCodeFlag) != 0)
    {
        return CompressedStorage(file.substr(FourCharacterCode, 4));
    }

    const uint32_t bits = Field(file, BitCount);
    const bool hasAlpha = (flags & c_uiAlphaPixelsFlag) != 0;
    if ((flags & c_uiLuminanceFlag) != 0)
    {
        const SStorage grey = {hasAlpha ? LuminanceAlpha : Luminance, hasAlpha ? 2u : 1u};
        return bits == 8 * grey.m_uiUnitBytes ? std::optional(grey) : std::nullopt;
    }

    // Some writers leave the masks empty for the usual order.
    const uint32_t red = Field(file, RedMask);
    const bool hasByteChannels = red == c_uiRedLastMask || red == c_uiRedFirstMask || red == 0;
    if (!hasByteChannels || !(bits == 32 || (bits == 24 && !hasAlpha)))
    {
        return std::nullopt;
    }
    return SStorage{bits == 24 ? Bgr : (hasAlpha ? Bgra : Bgrx), bits / 8, red == c_uiRedFirstMask};
}

/// Reverses four rows of four 3-bit indices.
void FlipAlphaIndices(std::span<uint8_t> bytes)
{
    constexpr int c_iRowBits = 12;
    uint64_t rows = 0;
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        rows |= uint64_t{bytes[index]} << (8 * index);
    }
    uint64_t flipped = 0;
    for (int row = 0; row < c_iBlockSide; ++row, rows >>= c_iRowBits)
    {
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
        for (size_t offset = 0; offset < bytes.size(); offset += unitBytes)
        {
            FlipBlock(image.m_eFormat, bytes.subspan(offset, unitBytes));
        }
    }
    ReverseRows(bytes, UnitsAlong(image, level.m_iWidth) * unitBytes);
}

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
    return file.size() >= c_uiHeaderSize && file.starts_with("DDS ") &&
           (Field(file, SecondCaps) & c_uiCubeMapCap) == 0 && isSide(Field(file, Width)) &&
           isSide(Field(file, Height)) &&
           uint64_t{Field(file, Width)} * Field(file, Height) <= GetPicturePixelLimit();
}
} // namespace

std::optional<SDdsImage> KivLoadDDSFromMemory(std::string_view file, bool flip)
{
    const std::optional<SStorage> storage = IsPlainTexture(file) ? StorageOf(file) : std::nullopt;
    if (!storage)
    {
        return std::nullopt;
    }
    const uint32_t width = Field(file, Width);
    const uint32_t height = Field(file, Height);
    const uint32_t fullChain = std::bit_width(std::max(width, height));
    const uint32_t levelCount = std::clamp(Field(file, LevelCount), 1u, fullChain);

    SDdsImage image = {.m_eFormat = storage->m_eFormat,
                       .m_bMipmapped = Field(file, LevelCount) > 0};
    std::string_view data = file.substr(c_uiHeaderSize);
    for (uint32_t index = 0; index < levelCount; ++index)
    {
        SDdsLevel& level = image.m_vLevels.emplace_back();
        level.m_iWidth = static_cast<int>(std::max(width >> index, 1u));
        level.m_iHeight = static_cast<int>(std::max(height >> index, 1u));
        const size_t size = UnitsAlong(image, level.m_iWidth) * UnitsAlong(image, level.m_iHeight) *
                            storage->m_uiUnitBytes;
        if (size > data.size())
        {
            return std::nullopt;
        }
        level.m_vBytes.assign(data.begin(), data.begin() + size);
        data.remove_prefix(size);

        if (storage->m_bRedFirst)
        {
            SwapRedAndBlue(level.m_vBytes, storage->m_uiUnitBytes);
        }
        if (flip)
        {
            FlipLevel(image, storage->m_uiUnitBytes, level);
        }
    }
    return image;
}

std::optional<SDdsImage> KivLoadDDS(const std::string& path, bool flip)
{
    const std::optional<std::string> file = ReadWholeFile(path);
    return file ? KivLoadDDSFromMemory(*file, flip) : std::nullopt;
}
