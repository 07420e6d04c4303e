#pragma once

#include "c4d_exporter/document/base/Matrix.h"

#include <cstdint>

namespace c4d
{
/// How three Euler angles (x, y, z) make a rotation, named by the order in which the angles act
/// about the parent's axes. The codes are those of files.
enum RotationOrder : int32_t
{
    RotateYXZ = 0,
    RotateYZX = 1,
    RotateZYX = 2,
    RotateZXY = 3,
    RotateXZY = 4,
    RotateXYZ = 5,

    /// A heading x about Y, a pitch y about X and a bank z about Z, the bank acting first.
    RotateHeadingPitchBank = 6,
};

/// The rotation matrix of angles in radians; its offset is (0, 0, 0). A code outside the
/// orders counts as `RotateZXY`.
Matrix MatrixFromRotation(const Vector& rotation, int32_t order);

/// Angles whose matrix has the directions of the matrix's axes; the offset and the lengths of the
/// axes are ignored. Within a small distance of a gimbal lock the middle angle is taken as locked,
/// so such a matrix comes back only approximately. A code outside 0 to 5 decomposes into heading,
/// pitch and bank.
Vector RotationFromMatrix(const Matrix& matrix, int32_t order);

/// Of the angles that describe the same rotation as `rotation`, those closest to `previous`: each
/// angle moved by whole turns, or the mirrored triple if that lies closer.
Vector NearestEquivalentRotation(const Vector& rotation, const Vector& previous, int32_t order);
} // namespace c4d
