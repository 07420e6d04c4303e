/*
 * Moves objects through the placement functions and checks the matrices and transforms that
 * result. The tests cover the tag that locks a transform, a child placed under a turned parent,
 * parameter writes to the global rotation and the rotation order, and the geometry checksum kept
 * in an object's container. SHierarchy builds parent and child for the tests that need both
 * spaces, and matrices are compared by component within a tolerance.
 */
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/transform/ObjectPlacement.h"

#include <gmock/gmock.h>

using namespace c4d;

namespace
{
constexpr int32_t c_iNullType = 5140;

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

/// A null under a turned and moved parent, in a document.
struct SHierarchy
{
    // Declared first, since the two references below are set from objects inserted into it, and
    // members are built in this order.
    BaseDocument m_cDocument;
    BaseObject& m_cParent =
        m_cDocument.InsertObject(BaseObject::Alloc(c_iNullType), nullptr, nullptr);
    BaseObject& m_cChild =
        m_cDocument.InsertObject(BaseObject::Alloc(c_iNullType), &m_cParent, nullptr);

    SHierarchy()
    {
        SetRelPos(m_cParent, {10, 0, -5});
        SetRelRot(m_cParent, {0.5, 0.2, -0.1});
    }
};
} // namespace

TEST(Placement, ALockTagHoldsTheTransform)
{
    std::unique_ptr<BaseObject> object = BaseObject::Alloc(c_iNullType);
    SetRelPos(*object, {1, 2, 3});
    ASSERT_NE(object->MakeTag(c_iTransformLockTag), nullptr);
    // A copy, so that it keeps the values from before the calls that the tag has to stop.
    const ObjectTransform before = object->GetTransform();

    SetRelPos(*object, {4, 5, 6});
    SetRelScale(*object, {2, 2, 2});
    SetBaseRot(*object, {1, 0, 0});
    SetLocalMatrix(*object, MatrixScale({3, 3, 3}));
    SetGlobalMatrix(*object, MatrixScale({3, 3, 3}));
    SetRotationOrder(*object, RotateXYZ);
    object->SetParameterById(BaseObject::c_iLocalPosition, Vector{7, 7, 7});
    EXPECT_EQ(object->GetTransform(), before);
}

TEST(Placement, TakesTheParentOutOfAGlobalMatrix)
{
    SHierarchy scene;
    Matrix global = MatrixFromRotation({-0.3, 0.9, 1.4}, RotateHeadingPitchBank);
    global.m_cOffset = {1, 2, 3};
    SetGlobalMatrix(scene.m_cChild, global);
    ExpectNear(scene.m_cChild.GetGlobalMatrix(), global);
}

TEST(Placement, SetsTheGlobalRotationAndTheOrderAsParameters)
{
    SHierarchy scene;
    BaseObject& child = scene.m_cChild;

    // The global rotation is set in the document's space, whatever the parent's turn.
    const ParamPath globalZ = {{BaseObject::c_iGlobalRotation, DataType::Vector},
                               {ParamLevel::c_iZ, DataType::Float}};
    EXPECT_TRUE(child.SetParameterById(BaseObject::c_iGlobalRotation, Vector{0.4, 0.1, 0}));
    // Writing Z alone has to keep the 0.4 and 0.1 set just before.
    EXPECT_TRUE(child.SetParameter(globalZ, 0.7));
    // Matrices are compared, not angles, since different angles can describe one rotation.
    ExpectNear(MatrixFromRotation(RotationFromMatrix(child.GetGlobalMatrix(), 6), 6),
               MatrixFromRotation({0.4, 0.1, 0.7}, RotateHeadingPitchBank));
    GeVariant component;
    EXPECT_TRUE(child.GetParameter(globalZ, component));
    EXPECT_NEAR(component.GetFloat(), 0.7, 1e-9);

    const Matrix before = child.GetLocalMatrix();
    // A new order needs new angles for the same orientation, so the local matrix has to come out
    // unchanged.
    EXPECT_TRUE(child.SetParameterById(BaseObject::c_iRotationOrder, RotateZXY));
    EXPECT_EQ(child.GetTransform().m_iRotationOrder, RotateZXY);
    ExpectNear(child.GetLocalMatrix(), before);
}

TEST(Placement, ChecksumsOnlyPolygonObjects)
{
    // The default of -1 tells a checksum that was never stored from a stored 0, which is expected
    // for an empty mesh and for a null.
    const auto stored = [](BaseObject& object)
    {
        UpdateGeometryCrc(object);
        return object.GetDataInstance().GetInt32(c_iGeometryChecksumId, -1);
    };
    std::unique_ptr<PolygonObject> empty = PolygonObject::Alloc(0, 0);
    EXPECT_EQ(stored(*empty), 0);
    std::unique_ptr<BaseObject> null = BaseObject::Alloc(c_iNullType);
    EXPECT_EQ(stored(*null), 0);

    std::unique_ptr<PolygonObject> mesh = PolygonObject::Alloc(3, 1);
    const int32_t flat = stored(*mesh);
    EXPECT_NE(flat, 0);
    mesh->GetPointW()[2] = {0, 1, 0};
    const int32_t moved = stored(*mesh);
    EXPECT_NE(moved, flat);
    // Changes the polygon and leaves the points as they are, so the indices have to enter the
    // checksum as well as the positions.
    mesh->GetPolygonW()[0] = {0, 1, 2, 2};
    EXPECT_NE(stored(*mesh), moved);
}
