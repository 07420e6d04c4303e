/*
 * Blends two packed colours one byte at a time, as floats, and puts each result back in its own
 * byte.
 */
#include "core/KivColor.h"

#include "math/Saturate.h"

#include <algorithm>

namespace
{

float Channel(uint32_t color, int channel)
{
    return static_cast<float>((color >> (8 * channel)) & 0xFF);
}

uint32_t InChannel(float level, int channel)
{
    return static_cast<uint32_t>(SaturateToInt<uint8_t>(level)) << (8 * channel);
}

} // namespace

uint32_t InterpolateColor(uint32_t low, uint32_t high, float amount)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    uint32_t color = 0;
    for (int channel = 0; channel < 4; ++channel)
    {
        const float from = Channel(low, channel);
        // A byte of 100 blended towards 200 by 0.25 becomes 125.
        color |= InChannel(from + amount * (Channel(high, channel) - from), channel);
    }
    return color;
}
