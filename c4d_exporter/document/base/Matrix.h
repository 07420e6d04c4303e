#pragma once

#include "c4d_exporter/document/base/Vector.h"

namespace c4d
{
/// An offset and three axes; the identity when new. Comparison is exact.
struct Matrix
{
    Vector m_cOffset;
    Vector m_cX = {1.0, 0.0, 0.0};
    Vector m_cY = {0.0, 1.0, 0.0};
    Vector m_cZ = {0.0, 0.0, 1.0};

    bool operator==(const Matrix&) const = default;
};

/// Turns a direction, without the offset.
constexpr Vector TransformVector(const Matrix& matrix, const Vector& direction)
{
    return matrix.m_cX * direction.x + matrix.m_cY * direction.y + matrix.m_cZ * direction.z;
}

/// Maps a point.
constexpr Vector operator*(const Matrix& matrix, const Vector& point)
{
    return matrix.m_cOffset + TransformVector(matrix, point);
}

/// Applies `b` first.
constexpr Matrix operator*(const Matrix& a, const Matrix& b)
{
    return {a * b.m_cOffset, TransformVector(a, b.m_cX), TransformVector(a, b.m_cY),
            TransformVector(a, b.m_cZ)};
}

constexpr Matrix MatrixScale(const Vector& scale)
{
    return {.m_cX = {scale.x, 0.0, 0.0}, .m_cY = {0.0, scale.y, 0.0}, .m_cZ = {0.0, 0.0, scale.z}};
}

/// The identity for a matrix whose axes span no volume.
Matrix MatrixInverse(const Matrix& matrix);

/// The axis codes of `AlignZ`.
enum class AlignAxis
{
    X = 0,
    Y = 1,
    Z = 2,
};

/// Turns the matrix so that its Z axis becomes `direction`, as it stands, keeping the axis that
/// `axis` names as upright as it can; the offset stays.
void AlignZ(Matrix& matrix, int axis, const Vector& direction);
} // namespace c4d
