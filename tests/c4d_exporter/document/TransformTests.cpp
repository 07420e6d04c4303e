/*
 * Checks how an object's transform keeps its relative, base and local values in agreement, and how
 * the geometry checksum reacts to small changes. Tests go through setters that update the
 * dependent values and mark the local matrix dirty; GetLocalMatrix then rebuilds it and clears the
 * mark. Results that pass through rotations or inverses are mostly compared within a tolerance,
 * while values that should be stored or divided exactly use EXPECT_EQ. ExpectConsistent states the
 * rules that link the three sets of values and is called after a series of setters.
 */
#include "c4d_exporter/document/base/GeometryChecksum.h"
#include "c4d_exporter/document/transform/Transforms.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace c4d;
using std::numbers::pi;

namespace
{
// The tolerance is absolute and holds for each component, which suits the small values used here.
void ExpectNear(const Vector& actual, const Vector& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the offset and the three axes separately, so a failure names the column that differs.
void ExpectNear(const Matrix& actual, const Matrix& expected, double tolerance = 1e-9)
{
    ExpectNear(actual.m_cOffset, expected.m_cOffset, tolerance);
    ExpectNear(actual.m_cX, expected.m_cX, tolerance);
    ExpectNear(actual.m_cY, expected.m_cY, tolerance);
    ExpectNear(actual.m_cZ, expected.m_cZ, tolerance);
}

/// A matrix that rotates, scales by (2, 0.5, 3) and moves.
Matrix MakePlacement(const Vector& rotation, const Vector& offset)
{
    // The scale stands on the right, so it stretches the rotated axes to lengths 2, 0.5 and 3
    // without shearing them. The offset is set afterwards and is therefore neither rotated nor
    // scaled.
    Matrix matrix = MatrixFromRotation(rotation, RotateHeadingPitchBank) * MatrixScale({2, 0.5, 3});
    matrix.m_cOffset = offset;
    return matrix;
}

/// Checks the rules that tie the local values to the relative and base ones.
void ExpectConsistent(ObjectTransform& transform)
{
    // The base scale does not act on the position: only the base rotation turns it, then the base
    // position is added.
    ExpectNear(transform.m_cLocalPosition,
               transform.m_cBaseRotationMatrix * transform.m_cRelativePosition +
                   transform.m_cBasePosition);
    ExpectNear(transform.m_cLocalScale,
               MultiplyComponents(transform.m_cBaseScale, transform.m_cRelativeScale));
    // Rotations are compared as matrices, since different angles can describe the same rotation.
    ExpectNear(MatrixFromRotation(transform.m_cLocalRotation, transform.m_iRotationOrder),
               transform.m_cBaseRotationMatrix * transform.m_cRelativeRotationMatrix);
}
} // namespace

TEST(Transforms, MarksTheLocalMatrixOnlyWhenAValueIsStored)
{
    ObjectTransform transform;
    // A new transform starts out dirty, and the first GetLocalMatrix builds the matrix and clears
    // the mark.
    EXPECT_TRUE(transform.m_bLocalDirty);
    EXPECT_EQ(GetLocalMatrix(transform), Matrix());
    EXPECT_FALSE(transform.m_bLocalDirty);

    // These setters leave out values that are already there, so the matrix stays valid.
    SetRelPos(transform, {});
    SetRelRot(transform, {});
    SetLocalPos(transform, {});
    SetBaseScale(transform, {1, 1, 1});
    EXPECT_FALSE(transform.m_bLocalDirty);

    // SetRelScale stores and marks even when the scale is unchanged.
    SetRelScale(transform, {1, 1, 1});
    EXPECT_TRUE(transform.m_bLocalDirty);
}

TEST(Transforms, BuildsTheLocalMatrixFromTheRelativeValues)
{
    // Without a base the local position and rotation are the relative ones themselves, hence the
    // exact comparison.
    ObjectTransform transform;
    SetRelPos(transform, {1, 2, 3});
    SetRelRot(transform, {0.3, -0.2, 1.1});
    SetRelScale(transform, {2, 0.5, 3});
    ExpectNear(GetLocalMatrix(transform), MakePlacement({0.3, -0.2, 1.1}, {1, 2, 3}));
    EXPECT_EQ(transform.m_cLocalPosition, (Vector{1, 2, 3}));
    EXPECT_EQ(transform.m_cLocalRotation, (Vector{0.3, -0.2, 1.1}));
}

// A matrix shows whether it mirrors, but not along which axis, so the signs of the earlier scale
// decide. They are kept if their product matches the matrix; otherwise y changes sign. {-1, 1, 1}
// with a plain rotation becomes {-1, -1, 1}, and {1, 1, 1} with a mirrored matrix becomes {1, -1,
// 1}.
TEST(Transforms, DecomposesMatricesKeepingTheSignsOfTheScale)
{
    const Matrix rotation = MatrixFromRotation({0.4, 0.2, -0.3}, RotateHeadingPitchBank);
    Matrix mirroredX = rotation;
    mirroredX.m_cX = -mirroredX.m_cX;

    struct SCase
    {
        Vector m_cScaleBefore;
        Matrix m_cMatrix;
        Vector m_cScaleAfter;
    };
    const SCase cases[] = {
        {{1, 1, 1}, rotation, {1, 1, 1}},    {{-1, 1, 1}, rotation, {-1, -1, 1}},
        {{-1, 1, 1}, mirroredX, {-1, 1, 1}}, {{1, 1, -1}, mirroredX, {1, 1, -1}},
        {{1, 1, 1}, mirroredX, {1, -1, 1}},
    };
    for (const auto& [before, matrix, after] : cases)
    {
        ObjectTransform transform;
        SetRelScale(transform, before);
        SetLocalMatrix(transform, matrix);
        ExpectNear(transform.m_cRelativeScale, after);
        // Whichever signs were chosen, the rotation must absorb the difference, so that the same
        // matrix comes out again.
        ExpectNear(GetLocalMatrix(transform), matrix);
    }

    // From a scale of 0 the new lengths are still taken from the matrix, but the rotation comes
    // out as zero.
    ObjectTransform flat;
    SetRelScale(flat, {0, 0, 0});
    SetRelMatrix(flat, rotation);
    EXPECT_EQ(flat.m_cRelativeRotation, Vector());
    EXPECT_EQ(flat.m_cRelativeScale, (Vector{1, 1, 1}));
}

TEST(Transforms, AppliesTheRelativeTransformOnTheBase)
{
    ObjectTransform transform;
    SetRelPos(transform, {1, 2, 3});
    SetRelRot(transform, {0.1, 0.2, 0.3});
    SetBasePos(transform, {5, 0, 0});
    SetBaseRot(transform, {pi / 2, 0, 0});
    SetBaseScale(transform, {2, 0, 1});
    // Each of the three base setters has raised its own bit: 0xE is 2 + 4 + 8.
    EXPECT_EQ(transform.m_uFlags, 0xEu);
    ExpectConsistent(transform);

    // Local setters store the given value exactly and derive the relative one by taking out the
    // base. For the scale that is 3 / 2 = 1.5 and 5 / 1 = 5; the base y of 0 cannot be divided by,
    // so the relative y becomes 0.
    SetLocalPos(transform, {-1, 4, 2});
    SetLocalRot(transform, {1.0, 0.5, -0.5});
    SetLocalScale(transform, {3, 7, 5});
    EXPECT_EQ(transform.m_cLocalPosition, (Vector{-1, 4, 2}));
    EXPECT_EQ(transform.m_cLocalRotation, (Vector{1.0, 0.5, -0.5}));
    EXPECT_EQ(transform.m_cLocalScale, (Vector{3, 7, 5}));
    EXPECT_EQ(transform.m_cRelativeScale, (Vector{1.5, 0, 5}));
    // A local y of 7 cannot be a product with a base of 0, so y is set to 0 before the rules are
    // checked.
    SetLocalScale(transform, {3, 0, 5});
    ExpectConsistent(transform);

    // A neutral base rotation clears its flag, and the local rotation is the relative one again.
    SetBaseRot(transform, {});
    SetBasePos(transform, {});
    EXPECT_EQ(transform.m_uFlags, ObjectTransform::c_uBaseScale);
    EXPECT_EQ(transform.m_cInverseBaseRotationMatrix, Matrix());
    EXPECT_EQ(transform.m_cLocalRotation, transform.m_cRelativeRotation);
}

TEST(Transforms, TakesTheBaseAndTheParentOutOfMatrices)
{
    ObjectTransform transform;
    SetBasePos(transform, {1, -2, 0.5});
    SetBaseRot(transform, {0.3, 0.6, -0.2});
    SetBaseScale(transform, {2, 4, 0.5});
    const Matrix local = MakePlacement({-0.7, 0.4, 0.9}, {3, 2, 1});
    // The base stays as it is; the relative values absorb whatever it does not explain.
    SetLocalMatrix(transform, local);
    ExpectNear(GetLocalMatrix(transform), local);
    ExpectConsistent(transform);

    // Each axis is divided by the base scale, and rounded as a division is.
    ObjectTransform stretched;
    SetBaseScale(stretched, {3, 1, 1});
    SetLocalMatrix(stretched, MatrixScale({5, 1, 1}));
    EXPECT_EQ(stretched.m_cRelativeScale.x, 5.0 / 3.0);

    // Scaled evenly, so that the parent adds no shear.
    Matrix parent = MatrixFromRotation({1.2, 0.1, 0.2}, RotateXYZ) * MatrixScale({2, 2, 2});
    parent.m_cOffset = {-5, 0, 9};
    const Matrix global = MakePlacement({0.2, -0.5, 2.0}, {4, 4, 4});
    // The local matrix becomes the parent's inverse times the global one, so multiplying by the
    // parent has to give the global matrix back.
    SetGlobalMatrix(transform, global, &parent);
    ExpectNear(parent * GetLocalMatrix(transform), global);

    // A parent with an axis of length 0 has no inverse, and the global matrix is then taken as the
    // local one.
    const Matrix singular = MatrixScale({1, 0, 1});
    ObjectTransform plain;
    SetGlobalMatrix(plain, global, &singular);
    ExpectNear(GetLocalMatrix(plain), global);
}

// The angles are worked out anew for each order while the rotation stays the same. The steps build
// on one another, so an error in one conversion would carry into the next. The base rotation takes
// part as well, because the local matrix contains it.
TEST(Transforms, KeepsTheMatrixWhenTheRotationOrderChanges)
{
    ObjectTransform transform;
    SetRelRot(transform, {0.5, -0.3, 1.2});
    SetBaseRot(transform, {0.2, 0, 0});
    const Matrix before = GetLocalMatrix(transform);
    for (const int32_t order : {RotateXYZ, RotateYZX, RotateHeadingPitchBank})
    {
        SetRotationOrder(transform, order);
        EXPECT_EQ(transform.m_iRotationOrder, order);
        ExpectNear(transform.m_cRelativeRotationMatrix,
                   MatrixFromRotation(transform.m_cRelativeRotation, order));
        ExpectNear(GetLocalMatrix(transform), before);
    }
}

TEST(Transforms, RebuildsWhatFollowsFromStoredValues)
{
    ObjectTransform transform;
    // The order comes first, because SetRelMatrix takes the angles out of the matrix for the
    // current order.
    SetRotationOrder(transform, RotateZXY);
    SetRelMatrix(transform, MakePlacement({0.1, 0.2, 0.3}, {1, 2, 3}));
    SetBaseRot(transform, {0, 0.4, 0});
    SetBasePos(transform, {0, 0, 7});

    // As a reader leaves it: the stored values, the rest neutral.
    ObjectTransform stored;
    // The rotation matrices and the dirty mark are not copied; RebuildMatrices has to derive them
    // from the angles, the order and the flags.
    stored.m_cRelativePosition = transform.m_cRelativePosition;
    stored.m_cRelativeRotation = transform.m_cRelativeRotation;
    stored.m_cRelativeScale = transform.m_cRelativeScale;
    stored.m_cBasePosition = transform.m_cBasePosition;
    stored.m_cBaseRotation = transform.m_cBaseRotation;
    stored.m_cLocalPosition = transform.m_cLocalPosition;
    stored.m_cLocalRotation = transform.m_cLocalRotation;
    stored.m_cLocalScale = transform.m_cLocalScale;
    stored.m_uFlags = transform.m_uFlags;
    stored.m_iRotationOrder = RotateZXY;
    RebuildMatrices(stored);
    EXPECT_EQ(GetLocalMatrix(stored), GetLocalMatrix(transform));

    // Without base flags, the base and local values do not count.
    stored.m_uFlags = 0;
    RebuildMatrices(stored);
    // The stored base is reset, not just ignored, and the local position falls back to the
    // relative {1, 2, 3}.
    EXPECT_EQ(stored.m_cBasePosition, Vector());
    EXPECT_EQ(stored.m_cLocalPosition, (Vector{1, 2, 3}));
    // MakePlacement uses another rotation order than the transform. That does not matter here, as
    // the order changes the angles and not the matrix.
    ExpectNear(GetLocalMatrix(stored), MakePlacement({0.1, 0.2, 0.3}, {1, 2, 3}));
}

TEST(GeometryChecksum, FollowsEveryCoordinateAndIndex)
{
    EXPECT_EQ(GeometryChecksum({}, {}), 0u);

    std::vector<Vector> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<PolygonCorners> polygons = {{0, 1, 2, 2}};
    const uint32_t original = GeometryChecksum(points, polygons);
    EXPECT_NE(original, 0u);

    // 1e-300 would turn to 0 in a single, so the checksum differs only if it takes in the full
    // double.
    points[2].z = 1e-300;
    const uint32_t moved = GeometryChecksum(points, polygons);
    // The point is put back, so that the next checksum differs from the original by one index
    // alone.
    points[2].z = 0;
    polygons[0].d = 0;
    const uint32_t rewired = GeometryChecksum(points, polygons);
    EXPECT_NE(moved, original);
    EXPECT_NE(rewired, original);
    EXPECT_NE(rewired, moved);
}
