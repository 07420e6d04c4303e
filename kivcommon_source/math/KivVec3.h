/*
 * Does the arithmetic on three floats that the rays, planes, matrices and four-component vectors
 * build on. Plain operators return a new value, and the compound forms assign the result of the
 * matching plain one, so a change to the first carries over to the second. Apart from normalising,
 * no division here checks for zero.
 */
#pragma once

#include <algorithm>
#include <cmath>

/// A point, a direction or an RGB colour.
struct KivVec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr KivVec3() = default;
    constexpr KivVec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    // Any index other than 0 or 1 selects z, without a range check.
    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    /// The three floats in a row, as OpenGL takes them.
    const float* Data() const { return &x; }

    // Exact, without a tolerance: -0 equals 0, and a NaN makes a vector unequal even to itself.
    constexpr bool operator==(const KivVec3&) const = default;

    constexpr KivVec3 operator-() const { return {-x, -y, -z}; }
    constexpr KivVec3 operator+(const KivVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr KivVec3 operator-(const KivVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr KivVec3 operator*(float scale) const { return {x * scale, y * scale, z * scale}; }
    constexpr KivVec3 operator/(float scale) const { return {x / scale, y / scale, z / scale}; }

    /// Component by component.
    constexpr KivVec3 operator*(const KivVec3& v) const { return {x * v.x, y * v.y, z * v.z}; }

    constexpr KivVec3& operator+=(const KivVec3& v) { return *this = *this + v; }
    constexpr KivVec3& operator-=(const KivVec3& v) { return *this = *this - v; }
    constexpr KivVec3& operator*=(float scale) { return *this = *this * scale; }
    constexpr KivVec3& operator/=(float scale) { return *this = *this / scale; }

    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }

    /// The unit vector of this direction; a vector without length is returned as it is.
    [[nodiscard]] KivVec3 Normalized() const
    {
        const float length = Length();
        // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A NaN length also fails the test and
        // returns the vector as it was.
        return length > 0.0f ? *this / length : *this;
    }
    void Normalize() { *this = Normalized(); }

    constexpr bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    // Finite components can still give an infinite `Length`, since their squares overflow from
    // about 1.8e19.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

inline constexpr KivVec3 c_vecUnitX{1.0f, 0.0f, 0.0f};
inline constexpr KivVec3 c_vecUnitY{0.0f, 1.0f, 0.0f};
inline constexpr KivVec3 c_vecUnitZ{0.0f, 0.0f, 1.0f}; ///< Up, in model space.

constexpr KivVec3 operator*(float scale, const KivVec3& v)
{
    return v * scale;
}

constexpr float Dot(const KivVec3& a, const KivVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr KivVec3 Cross(const KivVec3& a, const KivVec3& b)
{
    // Right-handed: X cross Y gives (0, 0, 1), and swapping the arguments flips the sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float DistanceSquared(const KivVec3& a, const KivVec3& b)
{
    return (a - b).LengthSquared();
}

inline float Distance(const KivVec3& a, const KivVec3& b)
{
    return (a - b).Length();
}

/// `from` at 0 and `to` at 1; the amount is not clamped.
constexpr KivVec3 LerpVec3(const KivVec3& from, const KivVec3& to, float amount)
{
    return from + (to - from) * amount;
}

constexpr KivVec3 ComponentMin(const KivVec3& a, const KivVec3& b)
{
    // A NaN in `a` is kept and one in `b` is passed over, because `std::min` returns its first
    // argument when the comparison fails.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

constexpr KivVec3 ComponentMax(const KivVec3& a, const KivVec3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
