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

/// Maps a point.
constexpr Vector operator*(const Matrix& matrix, const Vector& point)
{
    return matrix.m_cOffset + matrix.m_cX * point.x + matrix.m_cY * point.y + matrix.m_cZ * point.z;
}

constexpr Matrix MatrixScale(const Vector& scale)
{
    return {.m_cX = {scale.x, 0.0, 0.0}, .m_cY = {0.0, scale.y, 0.0}, .m_cZ = {0.0, 0.0, scale.z}};
}
} // namespace c4d
