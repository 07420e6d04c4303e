#pragma once

#include "math/KivMatrix3.h"
#include "math/KivVec4.h"

#include <array>

/// A transform of row vectors, stored row by row as OpenGL takes it. A new one is the identity.
///
/// `A * B` applies A first, so a world matrix is `local * parentWorld`. `Translate`, `Scale`,
/// `Rotate` and `LookAt` act in the matrix's own frame, like the OpenGL calls of the same names.
struct KivMatrix4
{
    std::array<float, 16> m_afValues = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// Set by whoever builds a projection: the last column is not (0, 0, 0, 1).
    bool m_bProjective = false;

    constexpr KivMatrix4() = default;
    constexpr explicit KivMatrix4(const KivMatrix3& axes, const KivVec3& translation = {})
    {
        SetAxes(axes);
        SetTranslation(translation);
    }

    static constexpr KivMatrix4 Translation(const KivVec3& offset)
    {
        return KivMatrix4(KivMatrix3(), offset);
    }

    constexpr float& operator[](int index) { return m_afValues[index]; }
    constexpr float operator[](int index) const { return m_afValues[index]; }
    constexpr float& operator()(int row, int column) { return m_afValues[4 * row + column]; }
    constexpr float operator()(int row, int column) const { return m_afValues[4 * row + column]; }

    float* Data() { return m_afValues.data(); }
    const float* Data() const { return m_afValues.data(); }

    constexpr bool operator==(const KivMatrix4&) const = default;

    /// The first three elements of a row: an axis for rows 0 to 2, the translation for row 3.
    constexpr KivVec3 GetRow(int row) const
    {
        return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2)};
    }
    constexpr void SetRow(int row, const KivVec3& values)
    {
        (*this)(row, 0) = values.x;
        (*this)(row, 1) = values.y;
        (*this)(row, 2) = values.z;
    }

    constexpr KivVec3 GetTranslation() const { return GetRow(3); }
    constexpr void SetTranslation(const KivVec3& translation) { SetRow(3, translation); }

    /// The upper 3 by 3 elements.
    constexpr KivMatrix3 GetAxes() const { return {GetRow(0), GetRow(1), GetRow(2)}; }
    constexpr void SetAxes(const KivMatrix3& axes)
    {
        SetRow(0, axes[0]);
        SetRow(1, axes[1]);
        SetRow(2, axes[2]);
    }

    /// These two ignore the last column; `KivVec4 * KivMatrix4` is the full product.
    constexpr KivVec3 TransformDirection(const KivVec3& direction) const
    {
        return direction * GetAxes();
    }
    constexpr KivVec3 TransformPoint(const KivVec3& point) const
    {
        return TransformDirection(point) + GetTranslation();
    }

    /// Has unit length, and stays perpendicular to the surface under uneven scaling.
    KivVec3 TransformNormal(const KivVec3& normal) const
    {
        const KivMatrix3 cofactors(Cross(GetRow(1), GetRow(2)), Cross(GetRow(2), GetRow(0)),
                                   Cross(GetRow(0), GetRow(1)));
        const bool mirrors = Dot(GetRow(0), cofactors[0]) < 0.0f;
        return ((mirrors ? -normal : normal) * cofactors).Normalized();
    }

    /// `first * this`. The last column is computed only when this matrix is projective, and the
    /// result is never marked so.
    [[nodiscard]] KivMatrix4 Multiply(const KivMatrix4& first) const;

    void Translate(const KivVec3& offset);
    void Scale(const KivVec3& factors);

    /// The axis must have unit length.
    void Rotate(const KivVec3& axis, float degrees);
    void RotateAxisAngle(const KivVec4& rotation) { Rotate(rotation.Xyz(), rotation.w); }

    /// On the identity this gives the view from `viewpoint` down -Z. It is rigid only when `up` is
    /// perpendicular to the line of sight.
    void LookAt(const KivVec3& viewpoint, const KivVec3& target, const KivVec3& up);

    /// Of the upper 3 by 3 elements only.
    void Orthonormalize();

    /// False, and unchanged, when a row is zero. Other singular matrices give huge values.
    bool Invert();

    /// The rotation of orthonormal axes as a unit quaternion.
    KivVec4 ToQuaternion() const;

    /// The same as an axis and an angle in [-180, 180] degrees; all zero for no rotation.
    KivVec4 ToAxisAngle() const;
};

inline KivMatrix4 operator*(const KivMatrix4& first, const KivMatrix4& second)
{
    return second.Multiply(first);
}

constexpr KivVec4 operator*(const KivVec4& v, const KivMatrix4& matrix)
{
    const float w = v.x * matrix[3] + v.y * matrix[7] + v.z * matrix[11] + v.w * matrix[15];
    return {matrix.TransformDirection(v.Xyz()) + matrix.GetTranslation() * v.w, w};
}
