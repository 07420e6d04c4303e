#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

/// Truncates toward zero like a cast, but stops at the integer type's limits; NaN gives 0.
template <std::integral TInteger = int, std::floating_point TReal>
constexpr TInteger SaturateToInt(TReal value)
{
    using Limits = std::numeric_limits<TInteger>;
    const auto highest = static_cast<TReal>(Limits::max());
    const auto lowest = static_cast<TReal>(Limits::min());
    if (value < highest && value > lowest)
    {
        return static_cast<TInteger>(value);
    }
    if (value >= highest)
    {
        return Limits::max();
    }
    // Only a NaN fails every comparison.
    return value <= lowest ? Limits::min() : 0;
}

/// The sum of two counts, which stops at the largest count instead of wrapping around.
constexpr uint64_t SaturatingSum(uint64_t left, uint64_t right)
{
    return left > std::numeric_limits<uint64_t>::max() - right
               ? std::numeric_limits<uint64_t>::max()
               : left + right;
}

/// The product of two counts, which stops at the largest count instead of wrapping around.
constexpr uint64_t SaturatingProduct(uint64_t left, uint64_t right)
{
    return right != 0 && left > std::numeric_limits<uint64_t>::max() / right
               ? std::numeric_limits<uint64_t>::max()
               : left * right;
}
