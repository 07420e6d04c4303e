#pragma once

#include <algorithm>
#include <cmath>

namespace c4d
{
/// A point, direction or colour. Comparison is exact, so a NaN component never compares equal.
struct Vector
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const Vector&) const = default;
};

constexpr Vector operator+(const Vector& a, const Vector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr Vector operator-(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr Vector operator-(const Vector& vector)
{
    return {-vector.x, -vector.y, -vector.z};
}

constexpr Vector operator*(const Vector& vector, double factor)
{
    return {vector.x * factor, vector.y * factor, vector.z * factor};
}

constexpr Vector operator*(double factor, const Vector& vector)
{
    return vector * factor;
}

constexpr Vector operator/(const Vector& vector, double divisor)
{
    return {vector.x / divisor, vector.y / divisor, vector.z / divisor};
}

constexpr double Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// Component by component.
constexpr Vector MultiplyComponents(const Vector& a, const Vector& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

inline double Length(const Vector& vector)
{
    return std::sqrt(Dot(vector, vector));
}

/// A vector of length 0 stays (0, 0, 0).
inline Vector VectorNormalize(const Vector& vector)
{
    const double length = Length(vector);
    if (length == 0.0)
    {
        return {};
    }
    // Scaled by the reciprocal of the length: stored vectors depend on that rounding.
    const double reciprocal = 1.0 / length;
    return {vector.x * reciprocal, vector.y * reciprocal, vector.z * reciprocal};
}
/// Each component into [0, 1].
constexpr Vector VectorClamp01(const Vector& vector)
{
    return {std::clamp(vector.x, 0.0, 1.0), std::clamp(vector.y, 0.0, 1.0),
            std::clamp(vector.z, 0.0, 1.0)};
}
} // namespace c4d
