/*
 * Checks KivMatrix3 and KivMatrix4 against results that can be followed by hand: rotations,
 * inverses, products, a view matrix and the way back from a matrix to axis and angle. Vectors are
 * rows, so in a product the left factor acts first. Where no exact answer is at hand, two ways to
 * the same matrix are compared element by element; 3 x 3 matrices are wrapped in KivMatrix4 to
 * share that comparison.
 */
#include "math/KivMatrix4.h"
#include "math/RandomStream.h"
#include "tests/support/VectorMatchers.h"

namespace
{
KivVec3 RandomAxis(CRandomStream& stream)
{
    // The braces fix the order of the three draws from left to right, so a given seed gives the
    // same axes everywhere.
    return KivVec3{stream.SignedUnit(), stream.SignedUnit(), stream.SignedUnit()}.Normalized();
}

void ExpectNear(const KivMatrix4& actual, const KivMatrix4& expected)
{
    for (int index = 0; index < 16; ++index)
    {
        EXPECT_NEAR(actual[index], expected[index], 2e-5f) << "element " << index;
    }
}
} // namespace

TEST(Matrix3, RotationsAreRightHandedAndTurnAFrameAboutItsOwnAxes)
{
    EXPECT_TRUE(IsNear(c_vecUnitX * KivMatrix3::Rotation(c_vecUnitZ, 90), c_vecUnitY));
    // A third of a turn about the diagonal moves x to y, y to z and z to x.
    EXPECT_TRUE(
        IsNear(c_vecUnitX * KivMatrix3::Rotation(KivVec3(1, 1, 1).Normalized(), 120), c_vecUnitY));

    const KivMatrix3 frame = KivMatrix3::Rotation(KivVec3(1, 2, 3).Normalized(), 50);
    const std::array turns = {&KivMatrix3::RotateX, &KivMatrix3::RotateY, &KivMatrix3::RotateZ};
    for (int axis = 0; axis < 3; ++axis)
    {
        KivMatrix3 special = frame;
        (special.*turns[axis])(30);
        KivMatrix3 general = frame;
        // A default matrix is the identity, so its row is the plain unit axis, taken in the
        // frame's own space. The product further down uses frame[axis], the same axis seen from
        // outside.
        general.Rotate(KivMatrix3()[axis], 30);

        EXPECT_EQ(special[axis], frame[axis]);
        ExpectNear(KivMatrix4(special), KivMatrix4(general));
        ExpectNear(KivMatrix4(special), KivMatrix4(frame * KivMatrix3::Rotation(frame[axis], 30)));
    }
}

TEST(Matrix3, OrthonormalizeKeepsTheFirstRowAndZeroesADependentOne)
{
    // Row two loses its part along x and becomes (0, 1, 0); row three loses its x and y parts and
    // becomes (0, 0, 1).
    KivMatrix3 skewed({2, 0, 0}, {1, 1, 0}, {4, 5, 3});
    skewed.Orthonormalize();
    EXPECT_EQ(skewed, KivMatrix3());

    KivMatrix3 flat({2, 0, 0}, {6, 0, 0}, {0, 0, 1});
    flat.Orthonormalize();
    EXPECT_TRUE(flat[1].IsZero());
}

TEST(Matrix3, InvertFailsOnlyForAZeroRow)
{
    // The first element is 0, so elimination cannot start without exchanging rows.
    const KivMatrix3 needsPivoting({0, 2, 1}, {0, 0, -3}, {5, 1, 0});
    KivMatrix3 inverse = needsPivoting;
    ASSERT_TRUE(inverse.Invert());
    ExpectNear(KivMatrix4(needsPivoting * inverse), KivMatrix4());

    const KivMatrix3 zeroRow({1, 2, 3}, {0, 0, 0}, {0, 0, 1});
    inverse = zeroRow;
    EXPECT_FALSE(inverse.Invert());
    // A failed Invert must leave the matrix unchanged.
    EXPECT_EQ(inverse, zeroRow);

    // Row two is twice row one, yet the call returns true: the result reports zero rows and does
    // not prove that an inverse exists.
    EXPECT_TRUE(KivMatrix3({1, 2, 3}, {2, 4, 6}, {0, 0, 1}).Invert());
}

TEST(Matrix4, InvertsAllSixteenElements)
{
    KivMatrix4 matrix;
    matrix.m_afValues = {0, 2, 1, 0.5f, 3, 0, 0, -1, 1, 1, 0, 2, 4, -2, 7, 0};
    // The copy below takes this flag along, and as the right factor of the product it needs it for
    // its last column to count.
    matrix.m_bProjective = true;
    KivMatrix4 inverse = matrix;
    ASSERT_TRUE(inverse.Invert());
    ExpectNear(matrix * inverse, KivMatrix4());
}

TEST(Matrix4, ProductsApplyTheLeftFactorFirst)
{
    KivMatrix4 turn;
    turn.Rotate(c_vecUnitZ, 90);
    const KivMatrix4 shift = KivMatrix4::Translation({1, 0, 0});
    EXPECT_TRUE(IsNear((shift * turn).TransformPoint({}), {0, 1, 0}));
    EXPECT_TRUE(IsNear((turn * shift).TransformPoint({}), {1, 0, 0}));

    KivMatrix4 stack = shift;
    stack.Rotate(c_vecUnitZ, 90);
    stack.Scale({2, 3, 4});
    // Later calls act on the point first: scaling gives (2, 3, 4), the quarter turn (-3, 2, 4) and
    // the shift (-2, 2, 4).
    EXPECT_TRUE(IsNear(stack.TransformPoint({1, 1, 1}), {-2, 2, 4}));
}

TEST(Matrix4, TheLastColumnCountsOnlyUnderAProjectiveMatrix)
{
    KivMatrix4 projection;
    projection(2, 3) = -1;
    const KivMatrix4 shift = KivMatrix4::Translation({0, 0, 5});
    EXPECT_EQ((shift * projection)(3, 3), 1);

    projection.m_bProjective = true;
    // The last row of shift is (0, 0, 5, 1) and the last column of projection (0, 0, -1, 1), which
    // gives -5 + 1 = -4. The flag of the right factor decides, and the product does not inherit
    // it.
    EXPECT_EQ((shift * projection)(3, 3), -4);
    EXPECT_FALSE((shift * projection).m_bProjective);
}

TEST(Matrix4, LookAtPutsTheTargetDownTheNegativeZAxis)
{
    KivMatrix4 view;
    view.LookAt({5, 1, 2}, {1, 1, 2}, {0, 0, 3});
    EXPECT_TRUE(IsNear(view.TransformPoint({1, 1, 2}), {0, 0, -4}));
    // From the eye this point is 1 along y, which is to the right, and 2 up. The up vector has
    // length 3, which must not scale the result.
    EXPECT_TRUE(IsNear(view.TransformPoint({5, 2, 4}), {1, 2, 0}));
}

TEST(Matrix4, AxisAndAngleRebuildTheRotationEvenForHalfTurnsAndTinyOnes)
{
    EXPECT_EQ(KivMatrix4().ToAxisAngle(), KivVec4());

    // Beyond a third of a turn the angle stays positive and the axis turns round.
    for (const float degrees : {-150.0f, -130.0f, 130.0f, 179.0f})
    {
        KivMatrix4 rotation;
        rotation.Rotate(c_vecUnitZ, degrees);
        const KivVec4 axisAngle = rotation.ToAxisAngle();
        EXPECT_NEAR(axisAngle.z, degrees < 0.0f ? -1.0f : 1.0f, 1e-5f) << degrees;
        EXPECT_NEAR(axisAngle.w, std::abs(degrees), 1e-3f) << degrees;
    }

    CRandomStream stream(7);
    for (const float degrees : {0.01f, 90.0f, 150.0f, 180.0f, 250.0f})
    {
        // HasFailure ends the loop at the first bad axis instead of reporting up to 200.
        for (int attempt = 0; attempt < 200 && !HasFailure(); ++attempt)
        {
            KivMatrix4 rotation;
            rotation.Rotate(RandomAxis(stream), degrees);
            const KivVec4 axisAngle = rotation.ToAxisAngle();
            KivMatrix4 rebuilt;
            rebuilt.RotateAxisAngle(axisAngle);

            // The shorter way round is expected: 250 degrees comes back as 110, with the axis
            // turned. The sign of the angle is left open here.
            EXPECT_NEAR(std::abs(axisAngle.w), std::min(degrees, 360 - degrees), 1e-3f);
            ExpectNear(rebuilt, rotation);
        }
    }
}
