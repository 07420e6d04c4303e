#pragma once

// A packed colour is 0xAABBGGRR: red in the lowest byte, alpha in the highest.

#include <array>
#include <cstdint>

inline constexpr uint32_t c_uiOpaqueWhite = 0xFFFFFFFF;
inline constexpr uint32_t c_uiOpaqueBlack = 0xFF000000;

/// Components are limited to [0, 1], multiplied by 255 and truncated.
uint32_t PackColor(float red, float green, float blue, float alpha);

/// Red, green, blue and alpha in [0, 1].
std::array<float, 4> UnpackColor(uint32_t color);

/// Blends byte by byte and truncates; `amount` is limited to [0, 1].
uint32_t InterpolateColor(uint32_t low, uint32_t high, float amount);
