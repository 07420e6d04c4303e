/*
 * Turns Euler angles in radians into rotation matrices and back, and picks the nearest of several
 * equal sets of angles. One direction multiplies three single-axis turns, the rightmost acting
 * first. The other normalises the axes and reads the angles from entries of that same product, so
 * the two switches and the signs in the single-axis matrices have to change together. Nothing is
 * kept between calls.
 */
#include "c4d_exporter/document/base/Rotation.h"

#include "c4d_exporter/document/base/Numbers.h"

#include <cmath>
#include <numbers>

namespace c4d
{
namespace
{
using std::numbers::pi;

/// Where the cosine of the middle angle falls below this, the other two angles are no longer
/// apart and the gimbal formulas take over.
constexpr double c_fGimbalCosine = 0.005;

/// Where the Z axis lies this close to the vertical, heading and bank merge.
constexpr double c_fVerticalDistance = 0.00001;

// A positive angle turns Y towards -Z and Z towards +Y: at π/2 the Y axis is (0, 0, -1), up to
// rounding.
Matrix RotateAboutX(double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {.m_cX = {1.0, 0.0, 0.0}, .m_cY = {0.0, cosine, -sine}, .m_cZ = {0.0, sine, cosine}};
}

// A positive angle turns X towards +Z and Z towards -X, so the sine of a heading appears negated
// in the X component of the Z axis.
Matrix RotateAboutY(double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {.m_cX = {cosine, 0.0, sine}, .m_cY = {0.0, 1.0, 0.0}, .m_cZ = {-sine, 0.0, cosine}};
}

Matrix RotateAboutZ(double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {.m_cX = {cosine, -sine, 0.0}, .m_cY = {sine, cosine, 0.0}, .m_cZ = {0.0, 0.0, 1.0}};
}

/// An arccosine that answers 0 and π for values at or beyond ±1.
double ArcCosineClamped(double cosine)
{
    // Rounding can push the cosine of unit vectors slightly past 1, where `std::acos` would return
    // NaN.
    if (cosine >= 1.0)
    {
        return 0.0;
    }
    if (cosine <= -1.0)
    {
        return pi;
    }
    return std::acos(cosine);
}

bool IsGimbalLocked(double middleAngle)
{
    return std::abs(std::cos(middleAngle)) <= c_fGimbalCosine;
}

// Expects unit axes. For heading h and pitch p the Z axis is (-sin h cos p, sin p, cos h cos p),
// so it alone gives both angles, and the X axis then gives the bank. Heading and bank come out
// between 0 and 2π, the pitch between -π/2 and π/2.
Vector HeadingPitchBankFromAxes(const Vector& axisX, const Vector& axisZ)
{
    const double horizontal = std::sqrt(axisZ.x * axisZ.x + axisZ.z * axisZ.z);
    Vector angles;
    if (horizontal < c_fVerticalDistance)
    {
        // Looking straight up or down: the whole turn about the vertical goes into the bank.
        angles.y = axisZ.y > 0.0 ? pi / 2.0 : -pi / 2.0;
        angles.z = ArcCosineClamped(axisX.x);
        // With the heading left at 0, the X axis is (cos bank, 0, ±sin bank), the sign being that
        // of the pitch. The arccosine covers only half a turn, so a negative sine selects the
        // other half.
        if ((axisZ.y > 0.0 && axisX.z < 0.0) || (axisZ.y <= 0.0 && axisX.z > 0.0))
        {
            angles.z = 2.0 * pi - angles.z;
        }
        return angles;
    }

    const double headingSine = axisZ.x / horizontal;
    // The arcsine covers only the half circle around +Z; the sign of `axisZ.z` tells the halves
    // apart. A Z axis of (-1, 0, 0) has the sine -1 and gives -π/2 + π = π/2.
    angles.x = axisZ.z > 0.0 ? -AsinClamped(headingSine) : AsinClamped(headingSine) + pi;
    if (angles.x < 0.0)
    {
        angles.x += 2.0 * pi;
    }
    angles.y = std::atan(axisZ.y / horizontal);
    // The X axis projected on the level direction (cos h, 0, sin h) leaves the cosine of the bank,
    // whatever the pitch.
    angles.z = ArcCosineClamped(std::cos(angles.x) * axisX.x + std::sin(angles.x) * axisX.z);
    if (axisX.y > 0.0)
    {
        angles.z = 2.0 * pi - angles.z;
    }
    return angles;
}

/// The way from `reference` to `angle`, shortened by whole turns into [-π, π).
double WrapAround(double angle, double reference)
{
    // The fraction of a turn is never negative, even for a negative difference. From 10 to 350
    // degrees it is 340/360, which becomes 340 and then -20 degrees.
    const double turns = (angle - reference) / (2.0 * pi);
    double difference = (turns - std::floor(turns)) * 2.0 * pi;
    if (difference >= pi)
    {
        difference -= 2.0 * pi;
    }
    return difference;
}

struct SWrapped
{
    Vector m_cAngles;
    double m_fDistance = 0.0;
};

// Adding the shortened ways to `previous` keeps its count of whole turns: 10 degrees next to 725
// becomes 730.
SWrapped WrapTowards(const Vector& angles, const Vector& previous)
{
    const Vector difference = {WrapAround(angles.x, previous.x), WrapAround(angles.y, previous.y),
                               WrapAround(angles.z, previous.z)};
    return {.m_cAngles = previous + difference,
            .m_fDistance =
                std::abs(difference.x) + std::abs(difference.y) + std::abs(difference.z)};
}

/// The other triple of angles that makes the same rotation.
Vector MirroredRotation(const Vector& rotation, int32_t order)
{
    // The middle angle is reflected about a right angle while the outer two gain half a turn.
    // Which component is the middle one depends on the order.
    switch (order)
    {
    case RotateYXZ:
    case RotateZXY:
        return {pi - rotation.x, rotation.y + pi, rotation.z + pi};
    case RotateYZX:
    case RotateXZY:
        return {rotation.x + pi, rotation.y + pi, pi - rotation.z};
    default:
        return {rotation.x + pi, pi - rotation.y, rotation.z + pi};
    }
}
} // namespace

Matrix MatrixFromRotation(const Vector& rotation, int32_t order)
{
    // Skips the products, and with them the negative zeros that `-sine` would bring in.
    if (rotation == Vector())
    {
        return {};
    }

    const Matrix aboutX = RotateAboutX(rotation.x);
    const Matrix aboutY = RotateAboutY(rotation.y);
    const Matrix aboutZ = RotateAboutZ(rotation.z);
    switch (order)
    {
    case RotateYXZ:
        return aboutZ * aboutX * aboutY;
    case RotateYZX:
        return aboutX * aboutZ * aboutY;
    case RotateZYX:
        return aboutX * aboutY * aboutZ;
    case RotateXZY:
        return aboutY * aboutZ * aboutX;
    case RotateXYZ:
        return aboutZ * aboutY * aboutX;
    case RotateHeadingPitchBank:
        // Here x turns about Y and y about X, so the matrices made above do not fit. The angles
        // (x, y, z) equal (y, x, z) in `RotateZXY`.
        return RotateAboutY(rotation.x) * RotateAboutX(rotation.y) * aboutZ;
    default:
        return aboutY * aboutX * aboutZ;
    }
}

Vector RotationFromMatrix(const Matrix& matrix, int32_t order)
{
    // The arcsines below need true sines, which scaled axes would not give.
    const Vector axisX = VectorNormalize(matrix.m_cX);
    const Vector axisY = VectorNormalize(matrix.m_cY);
    const Vector axisZ = VectorNormalize(matrix.m_cZ);

    Vector angles;
    switch (order)
    {
    case RotateYXZ:
        angles.x = AsinClamped(-axisY.z);
        // Away from the lock, both outer angles come from pairs of entries that share the middle
        // angle's cosine as a factor, which `atan2` cancels. Near the lock that factor vanishes,
        // so one outer angle stays 0 and the other takes the whole turn. The other orders work the
        // same way.
        if (!IsGimbalLocked(angles.x))
        {
            angles.y = std::atan2(axisX.z, axisZ.z);
            angles.z = std::atan2(axisY.x, axisY.y);
        }
        else
        {
            angles.y = std::atan2(axisX.y, axisX.x);
            // At a middle angle of -π/2 the entry read as the sine is negated, so the turn comes
            // out backwards.
            if (axisY.z > 0.0)
            {
                angles.y = 2.0 * pi - angles.y;
            }
        }
        return angles;
    case RotateYZX:
        angles.z = AsinClamped(axisY.x);
        if (!IsGimbalLocked(angles.z))
        {
            angles.x = std::atan2(-axisY.z, axisY.y);
            angles.y = std::atan2(-axisZ.x, axisX.x);
        }
        else
        {
            angles.y = std::atan2(axisX.z, -axisX.y);
            if (axisY.x < 0.0)
            {
                angles.y = pi - angles.y;
            }
        }
        return angles;
    case RotateZYX:
        angles.y = AsinClamped(-axisZ.x);
        if (!IsGimbalLocked(angles.y))
        {
            angles.z = std::atan2(axisY.x, axisX.x);
            angles.x = std::atan2(axisZ.y, axisZ.z);
        }
        else
        {
            const double turn = std::atan2(-axisX.y, axisY.y);
            angles.x = axisZ.x < 0.0 ? -turn : turn;
        }
        return angles;
    case RotateZXY:
        angles.x = AsinClamped(axisZ.y);
        if (!IsGimbalLocked(angles.x))
        {
            angles.y = std::atan2(-axisZ.x, axisZ.z);
            angles.z = std::atan2(-axisX.y, axisY.y);
        }
        else
        {
            const double turn = std::atan2(axisY.x, axisX.x);
            angles.y = axisZ.y < 0.0 ? -turn : turn;
        }
        return angles;
    case RotateXZY:
        angles.z = AsinClamped(-axisX.y);
        if (!IsGimbalLocked(angles.z))
        {
            angles.y = std::atan2(axisX.z, axisX.x);
            angles.x = std::atan2(axisZ.y, axisY.y);
        }
        else
        {
            angles.x = std::atan2(axisZ.x, axisY.x);
            // At a middle angle of -π/2 both arguments are negated, which puts the result half a
            // turn off.
            if (axisX.y > 0.0)
            {
                angles.x += pi;
            }
        }
        return angles;
    case RotateXYZ:
        angles.y = AsinClamped(axisX.z);
        if (!IsGimbalLocked(angles.y))
        {
            angles.z = std::atan2(-axisX.y, axisX.x);
            angles.x = std::atan2(-axisY.z, axisZ.z);
        }
        else
        {
            angles.x = std::atan2(axisY.x, -axisZ.x);
            if (axisX.z < 0.0)
            {
                angles.x -= pi;
            }
        }
        return angles;
    default:
        return HeadingPitchBankFromAxes(axisX, axisZ);
    }
}

Vector NearestEquivalentRotation(const Vector& rotation, const Vector& previous, int32_t order)
{
    const SWrapped direct = WrapTowards(rotation, previous);
    const SWrapped mirrored = WrapTowards(MirroredRotation(rotation, order), previous);
    // On a tie the direct angles win. For heading, pitch and bank of (180, 80, 180) degrees after
    // (0, 95, 0), the direct distance is 375 and the mirrored one 5, so (0, 100, 0) is returned.
    return direct.m_fDistance > mirrored.m_fDistance ? mirrored.m_cAngles : direct.m_cAngles;
}
} // namespace c4d
