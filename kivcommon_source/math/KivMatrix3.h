#pragma once

#include "math/KivVec3.h"

/// An orientation whose rows are the axes of a frame. A new one is the identity.
///
/// Vectors are rows and stand on the left: `v * M` takes v out of the frame, and `A * B` applies A
/// first. Angles are in degrees and turn counter-clockwise seen from the tip of the axis.
struct KivMatrix3
{
    KivVec3 m_avecRows[3] = {c_vecUnitX, c_vecUnitY, c_vecUnitZ};

    constexpr KivMatrix3() = default;
    constexpr KivMatrix3(const KivVec3& row0, const KivVec3& row1, const KivVec3& row2)
        : m_avecRows{row0, row1, row2}
    {
    }

    /// The rotation about an axis, which must have unit length. `frame * Rotation(...)` turns a
    /// frame about an axis of model space.
    static KivMatrix3 Rotation(const KivVec3& axis, float degrees);

    constexpr KivVec3& operator[](int row) { return m_avecRows[row]; }
    constexpr const KivVec3& operator[](int row) const { return m_avecRows[row]; }

    constexpr bool operator==(const KivMatrix3&) const = default;

    /// These turn the frame about an axis given in its own coordinates: M becomes R * M.
    void Rotate(const KivVec3& axis, float degrees);
    void RotateX(float degrees);
    void RotateY(float degrees);
    void RotateZ(float degrees);

    /// Makes each row a unit vector perpendicular to those before it; a row with nothing left of
    /// it becomes zero.
    void Orthonormalize();

    /// False, and unchanged, when a row is zero. Other singular matrices give huge values.
    bool Invert();

    /// For a pure rotation this is the inverse.
    [[nodiscard]] constexpr KivMatrix3 Transposed() const
    {
        const auto& [a, b, c] = m_avecRows;
        return {{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}};
    }
};

constexpr KivVec3 operator*(const KivVec3& v, const KivMatrix3& matrix)
{
    return matrix[0] * v.x + matrix[1] * v.y + matrix[2] * v.z;
}

constexpr KivMatrix3 operator*(const KivMatrix3& first, const KivMatrix3& second)
{
    return {first[0] * second, first[1] * second, first[2] * second};
}
