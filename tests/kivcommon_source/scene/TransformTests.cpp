/*
 * Checks how an object turns translation, rotation and scale into a matrix and a matrix back into
 * those parts. Most tests set one side and read the other, with Placement building the reference
 * matrix. The rest cover the cached matrix, objects without transform properties, and the undo
 * steps of the reset buttons.
 */
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

namespace
{

testing::Matcher<std::array<float, 16>> IsNear(const KivMatrix4& matrix)
{
    return testing::Pointwise(testing::FloatNear(1e-4f), matrix.m_afValues);
}

KivMatrix4 Placement(const KivVec3& scale, const KivVec3& axis, float degrees)
{
    // Each call applies in front of the earlier ones, so a point is scaled first, then rotated,
    // then moved. That is the order the object itself uses, which makes the two matrices
    // comparable.
    KivMatrix4 matrix = KivMatrix4::Translation({4, -5, 6});
    matrix.Rotate(axis.Normalized(), degrees);
    matrix.Scale(scale);
    return matrix;
}

TEST(Transform, ScalesThenRotatesThenTranslates)
{
    CSceneObject object;
    EXPECT_EQ(object.GetMatrix(), KivMatrix4());
    EXPECT_EQ(object.GetRotation(), KivVec4(0, 0, 1, 0));

    object.SetTranslation({1, 2, 3});
    object.SetRotation({0, 0, 5, 90});
    object.SetScale({2, -7, 1});
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved to
    // (1, 4, 3). The axis of length 5 must not add to the scale.
    EXPECT_LT(Distance(object.GetMatrix().TransformPoint({1, 0, 0}), {1, 4, 3}), 1e-5f);
    EXPECT_EQ(object.GetMaxScale(), 7.0f);
}

TEST(Transform, FollowsEditedPropertiesWhoeverRunsTheUpdate)
{
    CSceneObject object;
    KivProperty* x = object.FindProperty("Transform:Translation:X");
    // Fills the cached matrix first; otherwise the edits below could not reveal a stale one.
    object.GetMatrix();

    x->SetReal(5);
    EXPECT_EQ(object.GetMatrix().GetTranslation().x, 5.0f);

    x->SetReal(6);
    // Update sees the edit before GetMatrix does and must not swallow it, or the matrix would
    // still say 5.
    object.Update();
    EXPECT_EQ(object.GetMatrix().GetTranslation().x, 6.0f);
}

TEST(Transform, AZeroAxisNeverCollapsesTheObject)
{
    CSceneObject object;
    // An axis of no length is replaced by the X axis, and the angle is kept.
    object.SetRotation({0, 0, 0, 90});
    EXPECT_EQ(object.GetRotation(), KivVec4(1, 0, 0, 90));

    // Editing the property goes around SetRotation, so the zero axis does get stored. The matrix
    // then has no rotation at all.
    object.FindProperty("Transform:Rotation:Axis X")->SetReal(0);
    EXPECT_EQ(object.GetMatrix(), KivMatrix4());
}

TEST(Transform, AMatrixSurvivesBeingTakenApart)
{
    // The angles 180 and 0 are special: there the antisymmetric part of a rotation matrix
    // vanishes, so the axis cannot be read from it.
    for (const KivMatrix4& matrix :
         {Placement({2, 4, 2}, {1, 2, 3}, 70), Placement({1, 1, 1}, {3, -1, 2}, 180),
          Placement({0.5f, 3, 1}, c_vecUnitY, -120), Placement({1, 1, 1}, c_vecUnitX, 0)})
    {
        CSceneObject object;
        object.SetMatrix(matrix);
        EXPECT_THAT(object.GetMatrix().m_afValues, IsNear(matrix));
    }
}

TEST(Transform, TheSmallestScaleBecomesTheUniformOne)
{
    CSceneObject object;
    object.SetMatrix(Placement({2, 4, 2}, c_vecUnitZ, 0));
    // The smallest factor, 2, moves into the uniform scale, which leaves 4 / 2 = 2 for Y. GetScale
    // multiplies the two again.
    EXPECT_EQ(object.FindProperty("Transform:Scale:Y")->GetReal(), 2.0f);
    EXPECT_EQ(object.FindProperty("Transform:Scale:Uniform")->GetReal(), 2.0f);
    EXPECT_EQ(object.GetScale(), KivVec3(2, 4, 2));
}

TEST(Transform, MirroredAndFlatMatricesStillGiveARotation)
{
    CSceneObject object;
    object.SetMatrix(Placement({-2, -2, -2}, c_vecUnitZ, 30));
    // The mirroring is lost: the scale comes back positive with the same rotation.
    EXPECT_THAT(object.GetMatrix().m_afValues, IsNear(Placement({2, 2, 2}, c_vecUnitZ, 30)));

    // A smallest factor of 0 becomes the uniform scale and so zeroes all three axes, but the angle
    // is still found.
    object.SetMatrix(Placement({1, 1, 0}, c_vecUnitZ, 30));
    EXPECT_NEAR(object.GetRotation().w, 30.0f, 1e-3f);
    EXPECT_EQ(object.GetScale(), KivVec3());
}

TEST(Transform, WithoutPropertiesAMatrixIsKeptAsGiven)
{
    KivMatrix4 sheared;
    // A shear cannot be expressed by translation, rotation and scale, so it would not survive
    // being taken apart.
    sheared(1, 0) = 0.5f;

    CSceneObject object("", false);
    object.SetTranslation({1, 2, 3});
    EXPECT_EQ(object.GetMatrix(), KivMatrix4());
    object.SetMatrix(sheared);
    object.MarkMatrixDirty();
    EXPECT_EQ(object.GetMatrix(), sheared);

    CSceneObject node("", false);
    node.m_bTransformable = false;
    node.SetMatrix(sheared);
    EXPECT_FALSE(node.SetWorldMatrix(sheared));
    EXPECT_EQ(node.GetMatrix(), KivMatrix4());
    EXPECT_EQ(node.GetWorldMatrix(), KivMatrix4());
}

TEST(Transform, EachResetRecordsAnUndoStepBeforeItActs)
{
    struct CWatchingApp : CTestApp
    {
        void AddUndoStep(KivBase* object, const std::string& label, bool) override
        {
            // Stores the matrix as it is when the step is recorded, which must still be the one
            // before the reset.
            m_mapBefore[label] = static_cast<KivTransform*>(object)->GetMatrix();
        }
        std::map<std::string, KivMatrix4> m_mapBefore;
    } app;

    CSceneObject object;
    object.SetMatrix(Placement({2, 4, 2}, {1, 2, 3}, 70));
    for (const auto& [button, label] : {std::pair("Scale:Reset scaling", "reset scaling"),
                                        {"Rotation:Reset rotation", "reset rotation"},
                                        {"Translation:Reset translation", "reset translation"}})
    {
        const KivMatrix4 before = object.GetMatrix();
        PressButton(object, std::string("Transform:") + button);
        // A missing step would yield an identity matrix from the map. That cannot pass, as the
        // translation is reset last and keeps the matrix different until then.
        EXPECT_EQ(app.m_mapBefore[label], before) << label;
        EXPECT_NE(object.GetMatrix(), before) << label;
    }
    EXPECT_EQ(object.GetMatrix(), KivMatrix4());
}

} // namespace
