#pragma once

#include <concepts>
#include <limits>

/// Truncates toward zero like a cast, but stops at the integer type's limits; NaN gives 0.
template <std::integral TInteger = int, std::floating_point TReal>
constexpr TInteger SaturateToInt(TReal value)
{
    using Limits = std::numeric_limits<TInteger>;
    if (value >= static_cast<TReal>(Limits::max()))
    {
        return Limits::max();
    }
    if (value <= static_cast<TReal>(Limits::min()))
    {
        return Limits::min();
    }
    return value == value ? static_cast<TInteger>(value) : 0;
}
