#pragma once

#include "math/KivVec3.h"
#include "math/Scalar.h"

/// In degrees, from 0 to 180; 0 when either vector has no length.
inline float AngleBetween(const KivVec3& a, const KivVec3& b)
{
    const float lengths = a.Length() * b.Length();
    if (lengths == 0.0f)
    {
        return 0.0f;
    }
    const float cosine = Dot(a, b) / lengths;
    return cosine <= -1.0f ? 180.0f : ToDegrees(SafeAcos(cosine));
}

/// Fits a direction into one value of a vertex, as XX.YYZZ with 50 for a component of 0.
inline float PackDirection(const KivVec3& direction)
{
    // A third digit of x would be read back as the opposite direction.
    const float x = std::min(std::floor(50.0f * (direction.x + 1.0f)), 99.0f);
    const float y = std::floor(50.0f * (0.99f * direction.y + 1.0f));
    const float z = std::floor(50.0f * (0.99f * direction.z + 1.0f));
    return x + y / 100.0f + z / 10000.0f;
}

/// Undoes `PackDirection`, to within a few hundredths.
inline KivVec3 UnpackDirection(float packed)
{
    const auto component = [](float digits) { return 2.0f * (digits - std::floor(digits) - 0.5f); };
    return {component(packed * 0.01f), component(packed), component(packed * 100.0f)};
}
