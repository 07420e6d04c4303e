#include "wind/WindSettings.h"

#include <bit>

namespace
{
/// The record holds nothing but floats.
constexpr auto c_sZeroParams =
    std::bit_cast<SWindParams>(std::array<float, sizeof(SWindParams) / sizeof(float)>{});
} // namespace

SWindSettings::SWindSettings() : SWindParams(c_sZeroParams) {}
