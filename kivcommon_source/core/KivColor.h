#pragma once

// A packed colour is 0xAABBGGRR: red in the lowest byte, alpha in the highest.

#include "math/PackedColor.h"

inline constexpr uint32_t c_uiOpaqueWhite = 0xFFFFFFFF;
inline constexpr uint32_t c_uiOpaqueBlack = 0xFF000000;

/// Blends byte by byte and truncates; `amount` is limited to [0, 1].
uint32_t InterpolateColor(uint32_t low, uint32_t high, float amount);
