/*
 * Checks the affine matrix helpers and the conversion between matrices and angle triples in seven
 * rotation orders. The round trips go from angles to a matrix, back to angles and to a matrix
 * again. There the matrices are compared, not the angles, because several triples can make the
 * same rotation. Exact comparison is kept for results that must come out without rounding, such as
 * the identity or an angle set to zero.
 */
#include "c4d_exporter/document/base/Rotation.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace c4d;
using std::numbers::pi;

namespace
{
// The gimbal lock test sorts these by name and takes whatever compares greater than RotateXYZ for
// heading, pitch and bank, so a new order needs a place there too.
constexpr int32_t c_aOrders[] = {
    RotateYXZ, RotateYZX, RotateZYX, RotateZXY, RotateXZY, RotateXYZ, RotateHeadingPitchBank};

void ExpectNear(const Vector& actual, const Vector& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix& actual, const Matrix& expected, double tolerance = 1e-9)
{
    ExpectNear(actual.m_cOffset, expected.m_cOffset, tolerance);
    ExpectNear(actual.m_cX, expected.m_cX, tolerance);
    ExpectNear(actual.m_cY, expected.m_cY, tolerance);
    ExpectNear(actual.m_cZ, expected.m_cZ, tolerance);
}

Matrix MakeMatrix(const Vector& offset, const Vector& x, const Vector& y, const Vector& z)
{
    return {.m_cOffset = offset, .m_cX = x, .m_cY = y, .m_cZ = z};
}
} // namespace

TEST(Matrix, MultipliesAndInverts)
{
    // The axes are neither of unit length nor all at right angles, and the determinant is 6, so a
    // transpose would not pass for the inverse.
    const Matrix first = MakeMatrix({1, 2, 3}, {0, 2, 0}, {-1, 0, 0}, {0, 0.5, 3});
    const Matrix second = MakeMatrix({-4, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1});
    const Vector point = {0.5, -2, 7};

    ExpectNear((first * second) * point, first * (second * point));
    ExpectNear(MatrixInverse(first) * (first * point), point);
    ExpectNear(first * MatrixInverse(first), Matrix());

    // The Y axis is twice the X axis, so the determinant is 0 and no inverse exists; the result is
    // then the identity, offset included.
    const Matrix flat = MakeMatrix({5, 5, 5}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1});
    EXPECT_EQ(MatrixInverse(flat), Matrix());
}

TEST(Matrix, AlignsTheZAxis)
{
    const Vector direction = VectorNormalize({1, 2, -2});
    for (int axisCode = 0; axisCode < 3; ++axisCode)
    {
        // In the second matrix the first reference axis lies along the direction.
        const Matrix turned = axisCode == 1
                                  ? MakeMatrix({1, 2, 3}, {0, 0, 1}, {0, 1, 0}, -direction)
                                  : MakeMatrix({1, 2, 3}, {0, 0, 1}, direction, {1, 0, 0});
        for (Matrix matrix : {Matrix{.m_cOffset = {1, 2, 3}}, turned})
        {
            AlignZ(matrix, axisCode, direction);
            EXPECT_EQ(matrix.m_cOffset, (Vector{1, 2, 3}));
            EXPECT_EQ(matrix.m_cZ, direction);
            EXPECT_NEAR(Length(matrix.m_cX), 1.0, 1e-12) << axisCode;
            EXPECT_NEAR(Determinant(matrix), 1.0, 1e-12) << axisCode;
        }
    }

    Matrix unknown;
    // The codes tried above run from 0 to 2; for 3 the X and Y axes come out as zero vectors
    // instead of keeping the identity's.
    AlignZ(unknown, 3, direction);
    EXPECT_EQ(unknown.m_cX, Vector());
    EXPECT_EQ(unknown.m_cY, Vector());
}

TEST(Rotation, BuildsTheMatricesOfEachOrder)
{
    for (const int32_t order : c_aOrders)
    {
        EXPECT_EQ(MatrixFromRotation({0, 0, 0}, order), Matrix()) << order;
        EXPECT_EQ(RotationFromMatrix(Matrix(), order), Vector()) << order;
    }

    const Matrix heading = MatrixFromRotation({pi / 2, 0, 0}, RotateHeadingPitchBank);
    ExpectNear(heading.m_cZ, {-1, 0, 0});
    ExpectNear(heading.m_cX, {0, 0, 1});

    // The rightmost factor acts first: a quarter turn about X, then one about Z.
    const Vector point = {0, 1, 0};
    // The turn about X takes this point onto the Z axis, where the turn about Z leaves it; in the
    // other order it would end on the X axis, so a swap shows.
    ExpectNear(MatrixFromRotation({pi / 2, 0, pi / 2}, RotateXYZ) * point,
               MatrixFromRotation({0, 0, pi / 2}, RotateXYZ) *
                   (MatrixFromRotation({pi / 2, 0, 0}, RotateXYZ) * point));
    // An unknown order such as 9 gives the matrix of order 3; three different angles keep the
    // orders apart.
    ExpectNear(MatrixFromRotation({0.1, 0.2, 0.3}, 9), MatrixFromRotation({0.1, 0.2, 0.3}, 3));
}

TEST(Rotation, TakesMatricesBackToAngles)
{
    const Vector rotations[] = {{0.3, -0.4, 0.5}, {2.5, 1.2, -3.0}, {-1.0, -1.5, 0.2}};
    for (const int32_t order : c_aOrders)
    {
        for (const Vector& rotation : rotations)
        {
            const Matrix matrix = MatrixFromRotation(rotation, order);

            // Neither the offset nor the lengths of the axes count.
            Matrix scaled = matrix;
            scaled.m_cOffset = {7, 8, 9};
            scaled.m_cX = scaled.m_cX * 3.0;
            scaled.m_cZ = scaled.m_cZ * 0.25;

            ExpectNear(MatrixFromRotation(RotationFromMatrix(scaled, order), order), matrix);
        }
    }
}

TEST(Rotation, TakesGimbalLockedMatricesBack)
{
    for (const int32_t order : c_aOrders)
    {
        // Lock occurs when the middle turn is a quarter turn either way, so that angle goes into
        // the component of the middle axis and the other two get 0.4. Orders that match neither
        // test have Z in the middle.
        const bool middleIsX = order == RotateYXZ || order == RotateZXY;
        const bool middleIsY = order == RotateZYX || order == RotateXYZ || order > RotateXYZ;
        for (const double middle : {pi / 2, -pi / 2})
        {
            const Vector rotation = {middleIsX ? middle : 0.4, middleIsY ? middle : 0.4,
                                     middleIsX || middleIsY ? 0.4 : middle};
            SCOPED_TRACE(testing::Message() << order << " " << middle);
            const Matrix matrix = MatrixFromRotation(rotation, order);
            ExpectNear(MatrixFromRotation(RotationFromMatrix(matrix, order), order), matrix);
        }
    }

    // In lock the 0.3 and the 0.6 turn about the same line and cannot be told apart: z is given as
    // exactly 0 and y has to carry both.
    EXPECT_EQ(RotationFromMatrix(MatrixFromRotation({pi / 2, 0.3, 0.6}, RotateYXZ), RotateYXZ).z,
              0.0);

    // Looking straight up, the whole turn about the vertical goes into the bank.
    const Matrix upwards = MatrixFromRotation({0.7, pi / 2, 0}, RotateHeadingPitchBank);
    const Vector angles = RotationFromMatrix(upwards, RotateHeadingPitchBank);
    EXPECT_EQ(angles.x, 0.0);
    EXPECT_EQ(angles.y, pi / 2);
    ExpectNear(MatrixFromRotation(angles, RotateHeadingPitchBank), upwards);
}

TEST(Rotation, FindsTheNearestEquivalent)
{
    const auto nearest = [](const Vector& rotation, const Vector& previous)
    { return NearestEquivalentRotation(rotation, previous, RotateHeadingPitchBank); };
    ExpectNear(nearest({2 * pi + 0.1, 0, 0}, {}), {0.1, 0, 0});
    // pi and -pi are equally far from 0; the tie goes to -pi.
    EXPECT_EQ(nearest({pi, 0, 0}, {}), (Vector{-pi, 0, 0}));
    ExpectNear(nearest({0.2, -0.1, 0.3}, {4 * pi, -2 * pi, 0}), {4 * pi + 0.2, -2 * pi - 0.1, 0.3});

    // The mirrored triple of every order makes the same rotation; here it lies closer.
    const Vector rotation = {0.3, 2.9, -0.2};
    for (const int32_t order : c_aOrders)
    {
        // For heading, pitch and bank the mirrored triple is (0.3 + pi, pi - 2.9, -0.2 + pi),
        // about 2.9 away from the target, against 4.4 for the input.
        const Vector mirrored = NearestEquivalentRotation(rotation, {pi, pi, pi}, order);
        // Returning the input unchanged would pass the matrix check below, so the distance is
        // checked as well.
        EXPECT_GT(Length(mirrored - rotation), 1.0) << order;
        ExpectNear(MatrixFromRotation(mirrored, order), MatrixFromRotation(rotation, order));
    }
}
