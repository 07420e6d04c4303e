/*
 * Decodes the first level of a loaded DDS image into plain rows of bytes, blue first. Compressed
 * data goes block by block: a palette of four colours is built from two stored ones, each pixel
 * picks one by a 2-bit index, and DXT3 and DXT5 take alpha from a separate half of the block.
 * Uncompressed data is copied or widened pixel by pixel. Both ways fill a buffer sized beforehand
 * by DecodeDdsPixels, which reverses the rows at the end.
 */
#include "gl/DdsPixels.h"

#include "core/KivLittleEndian.h"
#include "gl/PixelRows.h"

#include <array>
#include <string_view>

namespace
{
constexpr int c_iBlockSide = 4;
constexpr size_t c_uiColorBlockBytes = 8;

using SColor = std::array<uint8_t, 4>; ///< Blue, green, red, alpha.

SColor FromRgb565(uint32_t packed)
{
    // Repeats the top bits in the empty low ones so that full intensity reaches 255: with 5 bits,
    // 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
    const auto widen = [](uint32_t value, int bits)
    { return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8)); };
    return {widen(packed & 0x1F, 5), widen(packed >> 5 & 0x3F, 6), widen(packed >> 11 & 0x1F, 5),
            255};
}

SColor Mix(const SColor& a, const SColor& b, int weightOfA, int weightOfB)
{
    SColor mixed = {};
    for (size_t channel = 0; channel < 3; ++channel)
    {
        // The sum is taken as int, so it does not wrap at 255, and the division rounds down: 255
        // and 0 with weights 2 and 1 give 510 / 3 = 170.
        mixed[channel] = static_cast<uint8_t>((a[channel] * weightOfA + b[channel] * weightOfB) /
                                              (weightOfA + weightOfB));
    }
    mixed[3] = 255;
    return mixed;
}

/// The four colours of a colour block; a block of DXT1 whose first colour is not the larger has
/// three and a transparent black.
std::array<SColor, 4> Palette(std::string_view block, bool mayBeTransparent)
{
    const uint32_t first = ReadLittleEndian<uint16_t>(block, 0);
    const uint32_t second = ReadLittleEndian<uint16_t>(block, 2);
    const SColor a = FromRgb565(first);
    const SColor b = FromRgb565(second);
    // The packed 16-bit values are compared, not the widened colours. DXT3 and DXT5 carry their
    // own alpha, so for them the order means nothing and there are four colours in either case.
    if (first > second || !mayBeTransparent)
    {
        return {a, b, Mix(a, b, 2, 1), Mix(a, b, 1, 2)};
    }
    return {a, b, Mix(a, b, 1, 1), SColor{0, 0, 0, 0}};
}

/// Sixteen alphas, row by row, of an explicit (DXT3) or an interpolated (DXT5) alpha block.
std::array<uint8_t, 16> Alphas(std::string_view block, KivDdsFormat format)
{
    std::array<uint8_t, 16> alphas = {};
    if (format == KivDdsFormat::Dxt3)
    {
        for (size_t pixel = 0; pixel < alphas.size(); ++pixel)
        {
            const auto nibbles = static_cast<uint8_t>(block[pixel / 2]);
            // The low nibble is the left pixel of each pair. Multiplying by 17 spreads 0..15 over
            // 0..255: 8 becomes 136 and 15 becomes 255.
            alphas[pixel] =
                static_cast<uint8_t>((pixel % 2 == 0 ? nibbles & 0xF : nibbles >> 4) * 17);
        }
        return alphas;
    }
    const int first = static_cast<uint8_t>(block[0]);
    const int second = static_cast<uint8_t>(block[1]);
    std::array<int, 8> levels = {first, second};
    // The order of the two end values chooses the table. With 200 and 60 there are six levels
    // between them, the first (6 * 200 + 60) / 7 = 180. With 60 and 200 there are four, the first
    // (4 * 60 + 200) / 5 = 88, and the last two entries become 0 and 255.
    const int steps = first > second ? 7 : 5;
    for (size_t level = 2; level < static_cast<size_t>(steps) + 1; ++level)
    {
        const int step = static_cast<int>(level) - 1;
        levels[level] = ((steps - step) * first + step * second) / steps;
    }
    if (steps == 5)
    {
        levels[6] = 0;
        levels[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are gathered
    // into one integer first.
    uint64_t indices = 0;
    for (size_t index = 0; index < 6; ++index)
    {
        indices |= uint64_t{static_cast<uint8_t>(block[2 + index])} << (8 * index);
    }
    for (size_t pixel = 0; pixel < alphas.size(); ++pixel)
    {
        alphas[pixel] = static_cast<uint8_t>(levels[indices >> (3 * pixel) & 7]);
    }
    return alphas;
}

// Expects pixels to have four channels and the level to hold every block, including those only
// partly inside the picture.
void DecodeBlocks(KivDdsFormat format, const SDdsLevel& level, KivPixels& pixels)
{
    const size_t blockBytes = format == KivDdsFormat::Dxt1 ? 8 : 16;
    // Rounds up, so a width of 5 takes two blocks.
    const int blocksAcross = (level.m_iWidth + c_iBlockSide - 1) / c_iBlockSide;
    const int blocksDown = (level.m_iHeight + c_iBlockSide - 1) / c_iBlockSide;
    const std::string_view bytes(reinterpret_cast<const char*>(level.m_vBytes.data()),
                                 level.m_vBytes.size());
    for (int blockRow = 0; blockRow < blocksDown; ++blockRow)
    {
        for (int blockColumn = 0; blockColumn < blocksAcross; ++blockColumn)
        {
            const std::string_view block = bytes.substr(
                (static_cast<size_t>(blockRow) * blocksAcross + blockColumn) * blockBytes,
                blockBytes);
            // The colour part is the last eight bytes: the whole block in DXT1, the second half in
            // DXT3 and DXT5.
            const std::string_view colors = block.substr(blockBytes - c_uiColorBlockBytes);
            const std::array<SColor, 4> palette = Palette(colors, format == KivDdsFormat::Dxt1);
            const std::array<uint8_t, 16> alphas =
                format == KivDdsFormat::Dxt1 ? std::array<uint8_t, 16>{} : Alphas(block, format);
            const uint32_t indices = ReadLittleEndian<uint32_t>(colors, 4);
            for (int pixel = 0; pixel < c_iBlockSide * c_iBlockSide; ++pixel)
            {
                const int x = blockColumn * c_iBlockSide + pixel % c_iBlockSide;
                const int y = blockRow * c_iBlockSide + pixel / c_iBlockSide;
                // Without this, a pixel past the right edge would land in the next row, and one
                // past the bottom beyond the buffer.
                if (x >= level.m_iWidth || y >= level.m_iHeight)
                {
                    continue;
                }
                // Two bits for each pixel, lowest first: pixel 5 uses bits 10 and 11. In DXT1 the
                // alpha stays as the palette gave it.
                SColor color = palette[indices >> (2 * pixel) & 3];
                if (format != KivDdsFormat::Dxt1)
                {
                    color[3] = alphas[static_cast<size_t>(pixel)];
                }
                std::ranges::copy(color, &pixels.m_vBytes[(static_cast<size_t>(y) * level.m_iWidth +
                                                           static_cast<size_t>(x)) *
                                                          4]);
            }
        }
    }
}

void ExpandPlain(KivDdsFormat format, const SDdsLevel& level, KivPixels& pixels)
{
    using enum KivDdsFormat;
    const size_t count = static_cast<size_t>(level.m_iWidth) * level.m_iHeight;
    // Bytes of a pixel in the file, which can differ from the channels written. Bgrx stores four
    // but has three channels here, so the copy below drops its fourth byte.
    const size_t stored =
        format == Luminance ? 1 : (format == LuminanceAlpha ? 2 : (format == Bgr ? 3 : 4));
    const auto channels = static_cast<size_t>(pixels.m_iChannels);
    for (size_t pixel = 0; pixel < count; ++pixel)
    {
        const uint8_t* source = &level.m_vBytes[pixel * stored];
        uint8_t* target = &pixels.m_vBytes[pixel * channels];
        if (format == Luminance || format == LuminanceAlpha)
        {
            std::fill_n(target, 3, source[0]);
            if (format == LuminanceAlpha)
            {
                target[3] = source[1];
            }
        }
        else
        {
            std::copy_n(source, channels, target);
        }
    }
}
} // namespace

KivPixels DecodeDdsPixels(const SDdsImage& image)
{
    using enum KivDdsFormat;
    // Needs at least one level; the loader yields one even when the header counts none, and puts
    // the largest first.
    const SDdsLevel& level = image.m_vLevels.front();
    const bool hasAlpha =
        image.IsCompressed() || image.m_eFormat == Bgra || image.m_eFormat == LuminanceAlpha;
    KivPixels pixels = {level.m_iWidth, level.m_iHeight, hasAlpha ? 4 : 3, {}};
    pixels.m_vBytes.resize(static_cast<size_t>(level.m_iWidth) * level.m_iHeight *
                           static_cast<size_t>(pixels.m_iChannels));
    if (image.IsCompressed())
    {
        DecodeBlocks(image.m_eFormat, level, pixels);
    }
    else
    {
        ExpandPlain(image.m_eFormat, level, pixels);
    }
    // The file stores its top row first.
    ReverseRows(pixels.m_vBytes, static_cast<size_t>(level.m_iWidth) * pixels.m_iChannels);
    return pixels;
}
