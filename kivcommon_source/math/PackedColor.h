/*
 * Converts colours between four floats and one 32-bit word with red in the lowest byte.
 */
#pragma once

#include "math/KivVec4.h"
#include "math/Saturate.h"

#include <cstdint>

/// A colour as 0xAABBGGRR. Components are limited to [0, 1] and truncated, so 0.5 gives 127.
constexpr uint32_t PackColorRGBA(float red, float green, float blue, float alpha)
{
    // Values just below 1 still give 254, and NaN gives 0.
    const auto level = [](float value)
    { return static_cast<uint32_t>(SaturateToInt<uint8_t>(value * 255.0f)); };
    return level(red) | level(green) << 8 | level(blue) << 16 | level(alpha) << 24;
}

constexpr uint32_t PackColorRGBA(const KivVec4& color)
{
    return PackColorRGBA(color.x, color.y, color.z, color.w);
}

constexpr KivVec4 UnpackColorRGBA(uint32_t packed)
{
    const auto level = [packed](int shift) { return static_cast<float>(packed >> shift & 0xFF); };
    // Truncation is not undone: 0.5 packs to 127 and returns as about 0.498.
    return KivVec4(level(0), level(8), level(16), level(24)) / 255.0f;
}
