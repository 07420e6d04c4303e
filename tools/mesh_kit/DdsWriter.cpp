/*
 * Writes a square image, painted by a function, as a DDS file with its whole mipmap chain.
 * SaveDdsMap gathers the header and then the levels, from full size down to one texel, in one byte
 * writer and stores them with a single call at the end. MeanColor works out each texel from the
 * full-size ones, not from the level before, so `paint` runs size * size times for each level.
 */
#include "tools/mesh_kit/DdsWriter.h"

#include "core/KivByteWriter.h"
#include "core/KivFiles.h"
#include "math/PackedColor.h"

#include <array>
#include <cstdio>

namespace
{

void WriteHeader(KivByteWriter& file, uint32_t size)
{
    constexpr uint32_t headerSize = 124;
    constexpr uint32_t pixelFormatSize = 32;
    constexpr uint32_t hasSizePitchFormatAndMipmaps = 0x2100F;
    constexpr uint32_t isRgbWithAlpha = 0x41;
    constexpr uint32_t isMipmappedTexture = 0x401008;
    // 64 is seven bits wide, and the sizes 64, 32, 16, 8, 4, 2 and 1 make seven levels.
    const auto levels = static_cast<uint32_t>(std::bit_width(size));

    file.WriteBytes("DDS ");
    // From here on the parts must add up to the header size: 28 + 44 + 32 + 4 + 16 = 124 bytes.
    file.WriteArray(
        std::array{headerSize, hasSizePitchFormatAndMipmaps, size, size, size * 4, 0u, levels});
    file.WriteZeros(44);
    file.WriteArray(std::array{pixelFormatSize, isRgbWithAlpha, 0u, 32u});
    file.WriteArray(std::array{0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u});
    file.Write<uint32_t>(isMipmappedTexture);
    file.WriteZeros(16);
}

/// The mean of the full-size texels in a square of them. Rows count from the top.
KivVec4 MeanColor(const std::function<KivVec4(const KivVector2&)>& paint, int size, int left,
                  int top, int side)
{
    KivVec4 sum;
    for (int row = top; row < top + side; ++row)
    {
        for (int column = left; column < left + side; ++column)
        {
            // Texture y counts from the bottom, so the top row of 64 is sampled at 63.5 / 64.
            const KivVector2 center(static_cast<float>(column) + 0.5f,
                                    static_cast<float>(size - row) - 0.5f);
            sum += paint(center / static_cast<float>(size));
        }
    }
    return sum / static_cast<float>(side * side);
}

} // namespace

bool SaveDdsMap(const std::string& path, int size,
                const std::function<KivVec4(const KivVector2&)>& paint)
{
    KivByteWriter file;
    WriteHeader(file, static_cast<uint32_t>(size));
    for (int side = 1; side <= size; side *= 2)
    {
        for (int top = 0; top < size; top += side)
        {
            for (int left = 0; left < size; left += side)
            {
                const auto [red, green, blue, alpha] = MeanColor(paint, size, left, top, side);
                // The header's masks put blue in the lowest byte and red in the third, so the two
                // trade places here.
                file.Write<uint32_t>(PackColorRGBA(blue, green, red, alpha));
            }
        }
    }

    const bool saved = WriteWholeFile(path, file.Bytes());
    if (!saved)
    {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    }
    return saved;
}
