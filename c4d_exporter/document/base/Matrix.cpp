#include "c4d_exporter/document/base/Matrix.h"

namespace c4d
{
namespace
{
/// Below this length the reference axis is too close to the new Z to lean on.
constexpr double c_fParallel = 0.001;
} // namespace

Matrix MatrixInverse(const Matrix& matrix)
{
    const Vector& x = matrix.m_cX;
    const Vector& y = matrix.m_cY;
    const Vector& z = matrix.m_cZ;
    const double determinant = Dot(x, Cross(y, z));
    if (determinant == 0.0)
    {
        return {};
    }

    // The rows of the inverse are the cross products of the columns, so its columns are these.
    const double scale = 1.0 / determinant;
    const Vector row0 = Cross(y, z) * scale;
    const Vector row1 = Cross(z, x) * scale;
    const Vector row2 = Cross(x, y) * scale;
    Matrix inverse = {.m_cX = {row0.x, row1.x, row2.x},
                      .m_cY = {row0.y, row1.y, row2.y},
                      .m_cZ = {row0.z, row1.z, row2.z}};
    inverse.m_cOffset = -TransformVector(inverse, matrix.m_cOffset);
    return inverse;
}

void AlignZ(Matrix& matrix, int axis, const Vector& direction)
{
    Vector reference;
    Vector fallback;
    switch (static_cast<AlignAxis>(axis))
    {
    case AlignAxis::X:
        reference = matrix.m_cY;
        fallback = -matrix.m_cZ;
        break;
    case AlignAxis::Y:
        reference = -matrix.m_cZ;
        fallback = matrix.m_cX;
        break;
    case AlignAxis::Z:
        reference = matrix.m_cY;
        fallback = matrix.m_cX;
        break;
    }

    Vector newX = Cross(reference, direction);
    Vector newY;
    if (const double length = Length(newX); length < c_fParallel)
    {
        newY = VectorNormalize(Cross(direction, fallback));
        newX = VectorNormalize(Cross(newY, direction));
    }
    else
    {
        newX = newX * (1.0 / length);
        newY = VectorNormalize(Cross(direction, newX));
    }
    matrix.m_cX = newX;
    matrix.m_cY = newY;
    matrix.m_cZ = direction;
}
} // namespace c4d
