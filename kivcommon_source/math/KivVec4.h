/*
 * Adds a fourth component to `KivVec3`, whose operators do the work for the first three. The
 * arithmetic treats `w` like the others whatever it stands for, so adding two homogeneous points
 * with `w` 1 gives one with `w` 2.
 */
#pragma once

#include "math/KivVec3.h"

/// An axis with an angle in degrees in `w`, a quaternion, a homogeneous point or an RGBA colour.
struct KivVec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // At 0 a homogeneous value is a direction: the product with a `KivMatrix4` scales the
    // translation by `w`, which then drops out.
    float w = 0.0f;

    constexpr KivVec4() = default;
    constexpr KivVec4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    constexpr KivVec4(const KivVec3& xyz, float wValue) : x(xyz.x), y(xyz.y), z(xyz.z), w(wValue) {}

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr KivVec3 Xyz() const { return {x, y, z}; }

    /// The four floats in a row, as OpenGL takes them.
    const float* Data() const { return &x; }

    constexpr bool operator==(const KivVec4&) const = default;

    constexpr KivVec4 operator+(const KivVec4& v) const { return {Xyz() + v.Xyz(), w + v.w}; }
    constexpr KivVec4 operator-(const KivVec4& v) const { return {Xyz() - v.Xyz(), w - v.w}; }
    constexpr KivVec4 operator*(float scale) const { return {Xyz() * scale, w * scale}; }
    constexpr KivVec4 operator/(float scale) const { return {Xyz() / scale, w / scale}; }

    /// Component by component.
    constexpr KivVec4 operator*(const KivVec4& v) const { return {Xyz() * v.Xyz(), w * v.w}; }

    constexpr KivVec4& operator+=(const KivVec4& v) { return *this = *this + v; }
    constexpr KivVec4& operator*=(float scale) { return *this = *this * scale; }

    // Counts `w` as well, as a quaternion needs; the length of an axis is `Xyz().Length()`.
    float Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
};

constexpr KivVec4 LerpVec4(const KivVec4& from, const KivVec4& to, float amount)
{
    // Unit length is not kept: halfway between (1, 0, 0, 0) and (0, 0, 0, 1) the length is about
    // 0.707.
    return from + (to - from) * amount;
}
