/*
 * Turns, squares up and inverts a frame held as three row axes. Rotation builds a matrix for any
 * unit axis, and Rotate multiplies it in from the left, while RotateX, RotateY and RotateZ mix
 * just the two rows that change, through TurnAxes.
 */
#include "math/KivMatrix3.h"

#include "math/LuDecomposition.h"
#include "math/Scalar.h"

#include <cmath>
#include <utility>

namespace
{
/// A turn by nothing is common, and needs no library call: the sine of a zero is that zero, sign
/// and all, and its cosine is one.
std::pair<float, float> SineAndCosine(float degrees)
{
    const float radians = ToRadians(degrees);
    if (radians == 0.0f)
    {
        return {radians, 1.0f};
    }
    return {std::sin(radians), std::cos(radians)};
}

/// Turns two axes in their common plane, the first towards the second.
void TurnAxes(KivVec3& first, KivVec3& second, float degrees)
{
    const auto [sine, cosine] = SineAndCosine(degrees);
    // Kept aside because the next line still needs the old first axis. At 90 degrees the first
    // becomes the second, and the second becomes the negated first.
    const KivVec3 turnedFirst = first * cosine + second * sine;
    second = second * cosine - first * sine;
    first = turnedFirst;
}
} // namespace

KivMatrix3 KivMatrix3::Rotation(const KivVec3& axis, float degrees)
{
    const auto [sine, cosine] = SineAndCosine(degrees);
    const float versine = 1.0f - cosine;
    const auto [x, y, z] = axis;
    const float xy = x * y * versine;
    const float xz = x * z * versine;
    const float yz = y * z * versine;
    // For the unit x axis this gives (1, 0, 0), (0, cosine, sine) and (0, -sine, cosine), matching
    // RotateX.
    return {{cosine + x * x * versine, xy + z * sine, xz - y * sine},
            {xy - z * sine, cosine + y * y * versine, yz + x * sine},
            {xz + y * sine, yz - x * sine, cosine + z * z * versine}};
}

void KivMatrix3::Rotate(const KivVec3& axis, float degrees)
{
    *this = Rotation(axis, degrees) * *this;
}

void KivMatrix3::RotateX(float degrees)
{
    TurnAxes(m_avecRows[1], m_avecRows[2], degrees);
}

void KivMatrix3::RotateY(float degrees)
{
    // Z comes before X to keep the cyclic order; swapping them would reverse the turn.
    TurnAxes(m_avecRows[2], m_avecRows[0], degrees);
}

void KivMatrix3::RotateZ(float degrees)
{
    TurnAxes(m_avecRows[0], m_avecRows[1], degrees);
}

void KivMatrix3::Orthonormalize()
{
    for (int row = 0; row < 3; ++row)
    {
        KivVec3& axis = m_avecRows[row];
        for (int earlier = 0; earlier < row; ++earlier)
        {
            // Row 0 keeps its direction and later rows give way: (2, 0, 0) and (1, 1, 0) become
            // (1, 0, 0) and (0, 1, 0).
            axis -= m_avecRows[earlier] * Dot(axis, m_avecRows[earlier]);
        }
        const float length = axis.Length();
        axis = length > 0.0f ? axis / length : KivVec3();
    }
}

bool KivMatrix3::Invert()
{
    auto& [a, b, c] = m_avecRows;
    // Working on a copy leaves the rows untouched on failure.
    std::array values = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    if (!InvertSquareMatrix<3>(values))
    {
        return false;
    }
    a = {values[0], values[1], values[2]};
    b = {values[3], values[4], values[5]};
    c = {values[6], values[7], values[8]};
    return true;
}
