/*
 * The tests check how an ObjectTransform ties three sets of values together: the relative ones,
 * the base ones they are applied on, and the local ones that result. Setting one set or a whole
 * matrix has to update the others, and the local matrix is built anew only after a change has
 * marked it. Computed matrices are compared with a tolerance, whereas values that should pass
 * through untouched are compared exactly. The last test covers the checksum over points and
 * polygons, which must react to the smallest change.
 */
#include "c4d_exporter/document/base/GeometryChecksum.h"
#include "c4d_exporter/document/base/ObjectTransform.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace c4d;
using std::numbers::pi;

namespace
{
void ExpectNear(const Vector& actual, const Vector& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the offset and the three axes one by one through the vector overload, so a failure
// names the component that is off.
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
    // The scale stands on the right and so acts before the rotation: the X, Y and Z axes get the
    // lengths 2, 0.5 and 3 without shear. The offset is set afterwards and stays unscaled.
    Matrix matrix = MatrixFromRotation(rotation, RotateHeadingPitchBank) * MatrixScale({2, 0.5, 3});
    matrix.m_cOffset = offset;
    return matrix;
}

/// Checks the rules that tie the local values to the relative and base ones.
void ExpectConsistent(ObjectTransform& transform)
{
    // The base rotation turns the relative position, but the base scale does not stretch it.
    ExpectNear(transform.GetLocalPos(),
               transform.GetBaseRotationMatrix() * transform.GetRelPos() + transform.GetBasePos());
    ExpectNear(transform.GetLocalScale(),
               MultiplyComponents(transform.GetBaseScale(), transform.GetRelScale()));
    // Rotations are compared as matrices, because different angles can describe the same rotation.
    ExpectNear(MatrixFromRotation(transform.GetLocalRot(), transform.GetRotationOrder()),
               transform.GetBaseRotationMatrix() * transform.GetRelRotationMatrix());
}
} // namespace

TEST(ObjectTransform, MarksTheLocalMatrixOnlyWhenAValueIsStored)
{
    ObjectTransform transform;
    // A new transform starts out marked, and asking for the matrix builds it and takes the mark
    // away.
    EXPECT_TRUE(transform.IsDirty());
    EXPECT_EQ(transform.GetLocalMatrix(), Matrix());
    EXPECT_FALSE(transform.IsDirty());

    // These four calls give the values already held, so nothing is stored and the matrix stays
    // valid.
    transform.SetRelPos({});
    transform.SetRelRot({});
    transform.SetLocalPos({});
    transform.SetBaseScale({1, 1, 1});
    EXPECT_FALSE(transform.IsDirty());

    // The relative scale marks the matrix even when the new value equals the old one, unlike the
    // calls above.
    transform.SetRelScale({1, 1, 1});
    EXPECT_TRUE(transform.IsDirty());
}

TEST(ObjectTransform, BuildsTheLocalMatrixFromTheRelativeValues)
{
    ObjectTransform transform;
    transform.SetRelPos({1, 2, 3});
    transform.SetRelRot({0.3, -0.2, 1.1});
    transform.SetRelScale({2, 0.5, 3});
    // With no base set, the relative values alone make the matrix, and the local ones read back
    // exactly as they were given.
    ExpectNear(transform.GetLocalMatrix(), MakePlacement({0.3, -0.2, 1.1}, {1, 2, 3}));
    EXPECT_EQ(transform.GetLocalPos(), (Vector{1, 2, 3}));
    EXPECT_EQ(transform.GetLocalRot(), (Vector{0.3, -0.2, 1.1}));
}

TEST(ObjectTransform, DecomposesMatricesKeepingTheSignsOfTheScale)
{
    const Matrix rotation = MatrixFromRotation({0.4, 0.2, -0.3}, RotateHeadingPitchBank);
    // Turning one axis round makes the matrix a mirroring one, which no rotation with positive
    // scales can express.
    Matrix mirroredX = rotation;
    mirroredX.m_cX = -mirroredX.m_cX;

    struct SCase
    {
        Vector m_cScaleBefore;
        Matrix m_cMatrix;
        Vector m_cScaleAfter;
    };
    // The old signs are kept if their product suits the matrix, otherwise Y changes too. From {-1,
    // 1, 1}, the plain rotation needs an even number of minus signs and gives {-1, -1, 1}, while
    // the mirrored one needs an odd number and keeps {-1, 1, 1}.
    const SCase cases[] = {
        {{1, 1, 1}, rotation, {1, 1, 1}},    {{-1, 1, 1}, rotation, {-1, -1, 1}},
        {{-1, 1, 1}, mirroredX, {-1, 1, 1}}, {{1, 1, -1}, mirroredX, {1, 1, -1}},
        {{1, 1, 1}, mirroredX, {1, -1, 1}},
    };
    for (const auto& [before, matrix, after] : cases)
    {
        ObjectTransform transform;
        // The scale has to be set before the matrix, since the signs are taken from what is stored
        // at that moment.
        transform.SetRelScale(before);
        transform.SetLocalMatrix(matrix);
        ExpectNear(transform.GetRelScale(), after);
        ExpectNear(transform.GetLocalMatrix(), matrix);
    }

    ObjectTransform flat;
    // A stored scale of 0 has no sign to go by. The rotation then comes out as zero and the scale
    // as 1, so this matrix is not reproduced.
    flat.SetRelScale({0, 0, 0});
    flat.SetRelMatrix(rotation);
    EXPECT_EQ(flat.GetRelRot(), Vector());
    EXPECT_EQ(flat.GetRelScale(), (Vector{1, 1, 1}));
}

TEST(ObjectTransform, AppliesTheRelativeTransformOnTheBase)
{
    ObjectTransform transform;
    transform.SetRelPos({1, 2, 3});
    transform.SetRelRot({0.1, 0.2, 0.3});
    transform.SetBasePos({5, 0, 0});
    transform.SetBaseRot({pi / 2, 0, 0});
    // The Y scale of 0 is on purpose: no relative value can be worked out by dividing by it.
    transform.SetBaseScale({2, 0, 1});
    EXPECT_EQ(transform.GetFlags(), AnyBaseSet);
    ExpectConsistent(transform);

    transform.SetLocalPos({-1, 4, 2});
    transform.SetLocalRot({1.0, 0.5, -0.5});
    transform.SetLocalScale({3, 7, 5});
    EXPECT_EQ(transform.GetLocalPos(), (Vector{-1, 4, 2}));
    EXPECT_EQ(transform.GetLocalRot(), (Vector{1.0, 0.5, -0.5}));
    EXPECT_EQ(transform.GetLocalScale(), (Vector{3, 7, 5}));
    // X is 3 / 2 = 1.5 and Z is 5 / 1 = 5, while Y becomes 0 instead of 7 / 0. The local Y keeps
    // the 7 it was given.
    EXPECT_EQ(transform.GetRelScale(), (Vector{1.5, 0, 5}));
    // A local Y of 7 cannot equal 0 * 0, so it is set to 0 before the rules are checked again.
    transform.SetLocalScale({3, 0, 5});
    ExpectConsistent(transform);

    // A neutral base rotation clears its flag, and the local rotation is the relative one again.
    transform.SetBaseRot({});
    transform.SetBasePos({});
    EXPECT_EQ(transform.GetFlags(), BaseScaleSet);
    // The cached inverse has to go back to the exact identity too, or later local rotations would
    // still be turned by the old base.
    EXPECT_EQ(transform.GetInverseBaseRotationMatrix(), Matrix());
    EXPECT_EQ(transform.GetLocalRot(), transform.GetRelRot());
}

TEST(ObjectTransform, TakesTheBaseAndTheParentOutOfMatrices)
{
    ObjectTransform transform;
    transform.SetBasePos({1, -2, 0.5});
    transform.SetBaseRot({0.3, 0.6, -0.2});
    transform.SetBaseScale({2, 4, 0.5});
    const Matrix local = MakePlacement({-0.7, 0.4, 0.9}, {3, 2, 1});
    // The matrix given is the complete local one, so the base has to be taken out before the
    // relative values are stored.
    transform.SetLocalMatrix(local);
    ExpectNear(transform.GetLocalMatrix(), local);
    ExpectConsistent(transform);

    // Scaled evenly, so that the parent adds no shear.
    Matrix parent = MatrixFromRotation({1.2, 0.1, 0.2}, RotateXYZ) * MatrixScale({2, 2, 2});
    parent.m_cOffset = {-5, 0, 9};
    const Matrix global = MakePlacement({0.2, -0.5, 2.0}, {4, 4, 4});
    transform.SetGlobalMatrix(global, &parent);
    // Setting a global matrix stores it relative to the parent, so multiplying by the parent again
    // must give it back.
    ExpectNear(parent * transform.GetLocalMatrix(), global);

    // A parent squashed flat in Y has no inverse, and the global matrix is then taken as the local
    // one, as if there were no parent.
    const Matrix singular = MatrixScale({1, 0, 1});
    ObjectTransform plain;
    plain.SetGlobalMatrix(global, &singular);
    ExpectNear(plain.GetLocalMatrix(), global);
}

TEST(ObjectTransform, KeepsTheMatrixWhenTheRotationOrderChanges)
{
    ObjectTransform transform;
    transform.SetRelRot({0.5, -0.3, 1.2});
    transform.SetBaseRot({0.2, 0, 0});
    const Matrix before = transform.GetLocalMatrix();
    // The orders are set one after another on the same transform, so each change starts from
    // angles already converted by the previous one.
    for (const int32_t order : {RotateXYZ, RotateYZX, RotateHeadingPitchBank})
    {
        transform.SetRotationOrder(order);
        EXPECT_EQ(transform.GetRotationOrder(), order);
        // The angles have to be converted along with the order; keeping the old numbers would turn
        // the object.
        ExpectNear(transform.GetRelRotationMatrix(),
                   MatrixFromRotation(transform.GetRelRot(), order));
        ExpectNear(transform.GetLocalMatrix(), before);
    }
}

TEST(ObjectTransform, RestoresAStoredRecord)
{
    ObjectTransform transform;
    // The order is set first, so that SetRelMatrix splits the rotation into angles of that order.
    transform.SetRotationOrder(RotateZXY);
    transform.SetRelMatrix(MakePlacement({0.1, 0.2, 0.3}, {1, 2, 3}));
    transform.SetBaseRot({0, 0.4, 0});
    transform.SetBasePos({0, 0, 7});

    ObjectTransform restored(transform.GetRecord());
    // Exact comparison is right here, because the stored values are taken over and not computed
    // again.
    EXPECT_EQ(restored.GetRecord().m_sLocal, transform.GetRecord().m_sLocal);
    EXPECT_EQ(restored.GetFlags(), BasePositionSet | BaseRotationSet);
    EXPECT_EQ(restored.GetLocalMatrix(), transform.GetLocalMatrix());

    // Without base flags, the base and local values of a record do not count.
    STransformRecord record = transform.GetRecord();
    // With the flags at 0, the base position of 7 and the local values still in the record are
    // ignored, so the local position is the relative {1, 2, 3}.
    record.m_uFlags = 0;
    ObjectTransform plain(record);
    EXPECT_EQ(plain.GetBasePos(), Vector());
    EXPECT_EQ(plain.GetLocalPos(), (Vector{1, 2, 3}));
}

TEST(GeometryChecksum, FollowsEveryCoordinateAndIndex)
{
    EXPECT_EQ(GeometryChecksum({}, {}), 0u);

    std::vector<Vector> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<PolygonCorners> polygons = {{0, 1, 2, 2}};
    const uint32_t original = GeometryChecksum(points, polygons);
    EXPECT_NE(original, 0u);

    // As a float, or in a sum with the other coordinates, 1e-300 would vanish, so the checksum
    // must take in the full double.
    points[2].z = 1e-300;
    const uint32_t moved = GeometryChecksum(points, polygons);
    // The point is put back first, so that the third checksum differs from the original only by
    // the corner index.
    points[2].z = 0;
    polygons[0].d = 0;
    const uint32_t rewired = GeometryChecksum(points, polygons);
    EXPECT_NE(moved, original);
    EXPECT_NE(rewired, original);
    EXPECT_NE(rewired, moved);
}
