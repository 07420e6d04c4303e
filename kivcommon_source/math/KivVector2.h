#pragma once

#include "math/KivVec3.h"

/// A point or direction in a plane, or a texture coordinate.
struct KivVector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr KivVector2() = default;
    constexpr KivVector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    const float* Data() const { return &x; }

    constexpr bool operator==(const KivVector2&) const = default;

    constexpr KivVector2 operator-() const { return {-x, -y}; }
    constexpr KivVector2 operator+(const KivVector2& v) const { return {x + v.x, y + v.y}; }
    constexpr KivVector2 operator-(const KivVector2& v) const { return {x - v.x, y - v.y}; }
    constexpr KivVector2 operator*(float scale) const { return {x * scale, y * scale}; }
    constexpr KivVector2 operator/(float scale) const { return {x / scale, y / scale}; }

    constexpr KivVector2& operator+=(const KivVector2& v) { return *this = *this + v; }
    constexpr KivVector2& operator-=(const KivVector2& v) { return *this = *this - v; }
    constexpr KivVector2& operator*=(float scale) { return *this = *this * scale; }
    constexpr KivVector2& operator/=(float scale) { return *this = *this / scale; }

    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }

    /// The unit vector of this direction; a vector without length is returned as it is.
    [[nodiscard]] KivVector2 Normalized() const
    {
        const float length = Length();
        return length > 0.0f ? *this / length : *this;
    }
    void Normalize() { *this = Normalized(); }

    float Distance(const KivVector2& point) const { return (*this - point).Length(); }

    /// Distance to the endless line through two points, of which only x and y count.
    float DistanceToLine(const KivVec3& start, const KivVec3& end) const;

    /// Distance to the nearest point between two ends, of which only x and y count.
    float DistanceToSegment(const KivVec3& start, const KivVec3& end) const;
};

constexpr KivVector2 operator*(float scale, const KivVector2& v)
{
    return v * scale;
}

constexpr float Dot(const KivVector2& a, const KivVector2& b)
{
    return a.x * b.x + a.y * b.y;
}

/// Positive when `b` lies counter-clockwise of `a`.
constexpr float Cross(const KivVector2& a, const KivVector2& b)
{
    return a.x * b.y - a.y * b.x;
}

constexpr KivVector2 LerpVector2(const KivVector2& from, const KivVector2& to, float amount)
{
    return from + (to - from) * amount;
}

/// A point seen from above.
constexpr KivVector2 DropZ(const KivVec3& point)
{
    return {point.x, point.y};
}
