/*
 * Brings vectors and faces from the raw file's axes into those of the target.
 * `ConvertVectorCoordinateSystem` holds the only table of axis changes; packed vectors are taken
 * apart, sent through it and packed again. `ReverseWinding` handles the indices separately and
 * must be given the same system.
 */
#include "common_source/CoordinateSystem.h"

#include <cmath>
#include <utility>

namespace
{
/// The component from -1 to 1 that the two digits after the point stand for.
float UnpackComponent(float value)
{
    return Fraction(value) * 2.0f - 1.0f;
}

float ToLevel(float component)
{
    return std::floor((component + 1.0f) * 0.5f * 100.0f);
}

// The first corner stays in place: 0, 1, 2 becomes 0, 2, 1 and 0, 1, 2, 3 becomes 0, 3, 2, 1. An
// incomplete face at the end is left alone.
void SwapCorners(std::vector<int>& indices, size_t cornersPerFace)
{
    for (size_t face = 0; face + cornersPerFace <= indices.size(); face += cornersPerFace)
    {
        std::swap(indices[face + 1], indices[face + cornersPerFace - 1]);
    }
}
} // namespace

float NormalizeVector(KivVec3& vector)
{
    const float squared = vector.x * vector.x + vector.y * vector.y + vector.z * vector.z;
    // Also catches vectors so short that their squares underflow to 0.
    if (squared == 0.0f)
    {
        return 0.0f;
    }
    const float length = std::sqrt(squared);
    const float scale = 1.0f / length;
    vector = {vector.x * scale, vector.y * scale, vector.z * scale};
    return length;
}

void ConvertVectorCoordinateSystem(KivVec3& vector, ECoordinateSystem system)
{
    switch (system)
    {
    case ECoordinateSystem::YUpReversed:
    case ECoordinateSystem::YUpRightHanded:
        vector = {vector.x, vector.z, -vector.y};
        break;
    case ECoordinateSystem::ZUpLeftHanded:
        vector.y = -vector.y;
        break;
    case ECoordinateSystem::YUpLeftHanded:
        std::swap(vector.y, vector.z);
        break;
    case ECoordinateSystem::ZUpRightHanded:
        break;
    }
}

void ConvertPackedVector(float& value, ECoordinateSystem system)
{
    KivVec3 vector = {UnpackComponent(value * 0.01f), UnpackComponent(value),
                      UnpackComponent(value * 100.0f)};
    ConvertVectorCoordinateSystem(vector, system);

    // A negated -1 would reach level 100 and spill into the digits before it.
    constexpr float shrink = 0.99f;
    // For example, 75.5025 with y and z swapped becomes 75.2550. x needs no shrinking: no system
    // changes it, and unpacking keeps it below 1.
    value = ToLevel(vector.y * shrink) / 100.0f + ToLevel(vector.x) +
            ToLevel(vector.z * shrink) / 10000.0f;
}

void ReverseWinding(std::vector<int>& indices, std::vector<int>& quadIndices,
                    ECoordinateSystem system)
{
    if (system == ECoordinateSystem::YUpReversed || system == ECoordinateSystem::ZUpLeftHanded)
    {
        SwapCorners(indices, 3);
        SwapCorners(quadIndices, 4);
    }
}
