/*
 * Inverts matrices by cofactors and turns a matrix so that its Z axis follows a given direction.
 * The alignment builds the other two axes from cross products with reference axes of the old
 * matrix, so the old scale of the axes is not kept.
 */
#include "c4d_exporter/document/base/Matrix.h"

namespace c4d
{
namespace
{
/// Below this length the cross product of the reference and the direction is too short to trust.
constexpr double c_fMinCrossLength = 0.001;

struct SReferenceAxes
{
    Vector m_cFirst;
    Vector m_cSecond;
};

SReferenceAxes ReferenceAxes(const Matrix& matrix, int axisCode)
{
    switch (static_cast<AlignAxis>(axisCode))
    {
    case AlignAxis::X:
        return {matrix.m_cY, -matrix.m_cZ};
    case AlignAxis::Y:
        return {-matrix.m_cZ, matrix.m_cX};
    case AlignAxis::Z:
        return {matrix.m_cY, matrix.m_cX};
    default:
        return {};
    }
}
} // namespace

Matrix MatrixInverse(const Matrix& matrix)
{
    const double determinant = Determinant(matrix);
    if (determinant == 0.0)
    {
        return {};
    }

    // The rows of the inverse are the cross products of the other two axes.
    const Vector rowX = Cross(matrix.m_cY, matrix.m_cZ);
    const Vector rowY = Cross(matrix.m_cZ, matrix.m_cX);
    const Vector rowZ = Cross(matrix.m_cX, matrix.m_cY);
    Matrix inverse = {.m_cX = Vector{rowX.x, rowY.x, rowZ.x} / determinant,
                      .m_cY = Vector{rowX.y, rowY.y, rowZ.y} / determinant,
                      .m_cZ = Vector{rowX.z, rowY.z, rowZ.z} / determinant};
    // The inverse must undo the offset after the axes are inverted: with a uniform scale of 2 and
    // an offset of (4, 0, 0), the new offset is (-2, 0, 0).
    inverse.m_cOffset = -TransformVector(inverse, matrix.m_cOffset);
    return inverse;
}

void AlignZ(Matrix& matrix, int axisCode, const Vector& direction)
{
    // Held as copies, because the matrix's axes are overwritten below.
    const SReferenceAxes reference = ReferenceAxes(matrix, axisCode);
    Vector axisX = Cross(reference.m_cFirst, direction);
    Vector axisY;
    if (const double length = Length(axisX); length >= c_fMinCrossLength)
    {
        axisX = axisX / length;
        axisY = VectorNormalize(Cross(direction, axisX));
    }
    else
    {
        // Here the direction nearly matches the first reference, so Y is found first and X follows
        // from it. For the identity, code 0 and direction (0, 1, 0), Y becomes (-1, 0, 0) and X
        // becomes (0, 0, -1).
        axisY = VectorNormalize(Cross(direction, reference.m_cSecond));
        axisX = VectorNormalize(Cross(axisY, direction));
    }
    matrix.m_cX = axisX;
    matrix.m_cY = axisY;
    matrix.m_cZ = direction;
}
} // namespace c4d
