#pragma once

namespace c4d
{
/// A point, direction or colour. Comparison is exact.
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

constexpr Vector operator*(const Vector& vector, double factor)
{
    return {vector.x * factor, vector.y * factor, vector.z * factor};
}
} // namespace c4d
