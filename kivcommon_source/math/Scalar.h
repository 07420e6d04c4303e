#pragma once

#include <cmath>
#include <numbers>

inline constexpr float c_fPi = std::numbers::pi_v<float>;
inline constexpr float c_fTwoPi = 2.0f * c_fPi;
inline constexpr float c_fHalfPi = 0.5f * c_fPi;
inline constexpr float c_fRadiansPerDegree = 0.01745329238474369f;
inline constexpr float c_fDegreesPerRadian = 57.2957763671875f;

constexpr float ToRadians(float degrees)
{
    return degrees * c_fRadiansPerDegree;
}

constexpr float ToDegrees(float radians)
{
    return radians * c_fDegreesPerRadian;
}

constexpr float Square(float value)
{
    return value * value;
}

/// 0 when the denominator is.
constexpr float SafeRatio(float numerator, float denominator)
{
    return denominator != 0.0f ? numerator / denominator : 0.0f;
}

/// `from` at 0 and `to` at 1; the amount is not clamped.
constexpr float Lerp(float from, float to, float amount)
{
    return from + (to - from) * amount;
}

/// Unlike `std::clamp` this accepts crossed limits, where `low` wins. NaN gives `low`.
template <typename T>
constexpr T Clamp(T value, T low, T high)
{
    const T capped = value > high ? high : value;
    return capped >= low ? capped : low;
}

constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

/// Arc cosine in radians of a value that rounding may have pushed outside [-1, 1].
inline float SafeAcos(float cosine)
{
    return std::acos(Clamp(cosine, -1.0f, 1.0f));
}
