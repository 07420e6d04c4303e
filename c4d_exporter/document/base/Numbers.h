#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace c4d
{
/// Whether two values are at most seven units in the last place apart. Values of opposite sign
/// never are, not even the two zeros.
constexpr bool NearlyEqual(double a, double b)
{
    const auto bitsA = std::bit_cast<uint64_t>(a);
    const auto bitsB = std::bit_cast<uint64_t>(b);
    return std::max(bitsA, bitsB) - std::min(bitsA, bitsB) <= 7;
}

/// An arcsine for values that rounding has pushed just beyond ±1.
inline double AsinClamped(double sine)
{
    return std::asin(std::clamp(sine, -1.0, 1.0));
}

/// Files hold no NaN and no infinity: both count as 0. Integers pass unchanged.
template <class TNumber>
TNumber FiniteOrZero(TNumber value)
{
    return std::isfinite(value) ? value : TNumber(0);
}

/// A linear congruential generator whose sequence is the same on every platform.
class RandomGenerator
{
public:
    void Init(int32_t seed) { m_uSeed = static_cast<uint32_t>(seed); }

    /// The next value in [-1, 1).
    double Next()
    {
        m_uSeed = ((m_uSeed + 1) * 69069) & 0x7FFFFFFF;
        return m_uSeed / 2147483649.0 * 2.0 - 1.0;
    }

private:
    uint32_t m_uSeed = 100;
};
} // namespace c4d
