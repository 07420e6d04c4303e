#pragma once

#include <cmath>

/// A point or direction of the raw tree data.
struct SVec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// Scales to unit length and answers the length before; a zero vector stays as it is.
    float Normalize()
    {
        const float squaredLength = x * x + y * y + z * z;
        if (squaredLength == 0.0f)
        {
            return 0.0f;
        }
        const float length = std::sqrt(squaredLength);
        *this = *this * (1.0f / length);
        return length;
    }

    SVec3 operator+(const SVec3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    SVec3 operator-(const SVec3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    SVec3 operator-() const { return {-x, -y, -z}; }
    SVec3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    bool operator==(const SVec3&) const = default;
};

inline SVec3 Normalized(SVec3 vector)
{
    vector.Normalize();
    return vector;
}

inline float Dot(const SVec3& a, const SVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline SVec3 Cross(const SVec3& a, const SVec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
