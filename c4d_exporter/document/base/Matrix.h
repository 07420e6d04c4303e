#pragma once

#include "c4d_exporter/document/base/Vector.h"

namespace c4d
{
/// An offset and three axes; the identity when new. A point p maps to offset + X·p.x + Y·p.y +
/// Z·p.z. Comparison is exact, so a NaN component never compares equal.
struct Matrix
{
    Vector m_cOffset;
    Vector m_cX = {1.0, 0.0, 0.0};
    Vector m_cY = {0.0, 1.0, 0.0};
    Vector m_cZ = {0.0, 0.0, 1.0};

    bool operator==(const Matrix&) const = default;
};

/// Maps a point.
constexpr Vector operator*(const Matrix& matrix, const Vector& point)
{
    return matrix.m_cOffset + matrix.m_cX * point.x + matrix.m_cY * point.y + matrix.m_cZ * point.z;
}

/// Maps a direction: the offset plays no part.
constexpr Vector TransformVector(const Matrix& matrix, const Vector& direction)
{
    return matrix.m_cX * direction.x + matrix.m_cY * direction.y + matrix.m_cZ * direction.z;
}

/// The product that applies `second` first, then `first`.
constexpr Matrix operator*(const Matrix& first, const Matrix& second)
{
    return {.m_cOffset = first * second.m_cOffset,
            .m_cX = TransformVector(first, second.m_cX),
            .m_cY = TransformVector(first, second.m_cY),
            .m_cZ = TransformVector(first, second.m_cZ)};
}

constexpr Matrix MatrixScale(const Vector& scale)
{
    return {.m_cX = {scale.x, 0.0, 0.0}, .m_cY = {0.0, scale.y, 0.0}, .m_cZ = {0.0, 0.0, scale.z}};
}

/// The determinant of the three axes.
constexpr double Determinant(const Matrix& matrix)
{
    return Dot(Cross(matrix.m_cX, matrix.m_cY), matrix.m_cZ);
}

/// The inverse by cofactors. A matrix whose axes have a determinant of exactly 0 has none, and
/// gives the identity.
Matrix MatrixInverse(const Matrix& matrix);

/// The axis codes of `AlignZ`.
enum class AlignAxis
{
    X = 0,
    Y = 1,
    Z = 2,
};

/// Turns the matrix so that its Z axis is the unit `direction`, keeping the offset. The new X axis
/// lies across a reference axis of the old matrix and `direction`; when the two are nearly
/// parallel, a second reference decides the Y axis instead. By `axisCode` the references are
/// 0: Y, then -Z; 1: -Z, then X; 2: Y, then X. Another code has none, and leaves X and Y zero.
void AlignZ(Matrix& matrix, int axisCode, const Vector& direction);
} // namespace c4d
