#pragma once

#include "math/KivVec3.h"

#include <cmath>
#include <vector>

/// The axis convention of an export's target. Raw files are Z-up and right-handed.
enum class ECoordinateSystem
{
    YUpReversed = 1,    ///< (x, z, -y), winding reversed
    ZUpLeftHanded = 2,  ///< (x, -y, z), winding reversed
    YUpLeftHanded = 3,  ///< (x, z, y)
    ZUpRightHanded = 4, ///< unchanged
    YUpRightHanded = 5, ///< (x, z, -y)
};

void ConvertVectorCoordinateSystem(KivVec3& vector, ECoordinateSystem system);

/// Scales `vector` to unit length by the reciprocal of its length, and answers the length it had.
/// A vector of squared length 0 stays as it is and answers 0. The exporters' vectors are made
/// unit by this alone, so that what they write has the same last bits everywhere.
float NormalizeVector(KivVec3& vector);

/// `vector` scaled to unit length by `NormalizeVector`.
inline KivVec3 UnitVector(KivVec3 vector)
{
    NormalizeVector(vector);
    return vector;
}

/// What lies behind the point, 0 to 1; this is how packed values are taken apart.
inline float Fraction(float value)
{
    return value - std::floor(value);
}

/// Converts a unit vector that is packed into one float as XX.YYZZ, with levels 0 to 99 for
/// each component. The value is quantised anew, even when the system leaves vectors unchanged.
void ConvertPackedVector(float& value, ECoordinateSystem system);

/// Turns whole triangles and quads over, if the system asks for that.
void ReverseWinding(std::vector<int>& indices, std::vector<int>& quadIndices,
                    ECoordinateSystem system);
