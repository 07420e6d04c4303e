/*
 * Objects are dragged across the screen in a top view, and their new positions are compared with
 * the cursor's path converted to units. A drag runs from Begin, which takes the grabbed pixel, its
 * depth and the objects, through calls of Drag to End. The undo steps gathered by the test app
 * show what is recorded along the way. Control points have a test of their own, because moving an
 * anchor also moves its neighbours.
 */
#include "nodes/ControlPoint.h"
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"
#include "tests/vevozev/tree_window/ManipulatorViews.h"
#include "tree_window/3d_display_system/ScreenSpaceTranslation.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

// The top view shows 20 pixels a unit around (200, 200); the plane z = 0 lies at depth 0.75.
constexpr float c_fGroundDepth = 0.75f;

class ScreenSpaceTranslation : public testing::Test, protected CModelFixture
{
protected:
    // A fresh view for each test, so one can spoil its projection without affecting the others.
    SViewRecord m_sView = MakeTopView();
    CScreenSpaceTranslation m_cTranslation;
    CSceneObject m_cObject{"object"};
};

TEST_F(ScreenSpaceTranslation, TheGrabbedPointStaysUnderTheCursor)
{
    CSceneObject other("other");
    m_cObject.SetTranslation({1.0f, 1.0f, 0.0f});
    other.SetTranslation({-3.0f, 0.0f, 5.0f});
    // Pixel 220 is 20 pixels, or one unit, from the middle, so the grabbed point is the first
    // object's own position (1, 1, 0).
    m_cTranslation.Begin(m_sView, {220, 220}, c_fGroundDepth, {&m_cObject, &other});
    ASSERT_TRUE(m_cTranslation.IsActive());
    // One step for each object is there already, before anything has moved, so that undo can
    // return to the untouched positions.
    EXPECT_THAT(m_cApp.m_vUndoSteps,
                ElementsAre(CTestApp::SUndoStep{&m_cObject, "screen space translation"},
                            CTestApp::SUndoStep{&other, "screen space translation"}));

    m_cTranslation.Drag(m_sView, {260, 190});
    // Only the last cursor position counts: from (220, 220) to (250, 180) is 30 and -40 pixels, or
    // 1.5 and -2 units.
    m_cTranslation.Drag(m_sView, {250, 180});
    EXPECT_TRUE(m_cTranslation.HasMoved());
    EXPECT_TRUE(IsNear(m_cObject.GetTranslation(), {2.5f, -1.0f, 0.0f}, 1e-5f));
    // The other object lies at another depth but gets the same offset in units, and its z stays 5.
    EXPECT_TRUE(IsNear(other.GetTranslation(), {-1.5f, -2.0f, 5.0f}, 1e-5f));
    // Further drags add no steps, so the whole gesture is undone at once.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);

    m_cTranslation.End();
    EXPECT_FALSE(m_cTranslation.IsActive());
    EXPECT_FALSE(m_cTranslation.HasMoved());
}

TEST_F(ScreenSpaceTranslation, APressWithoutMotionIsStillAClick)
{
    m_cTranslation.Begin(m_sView, {200, 200}, c_fGroundDepth, {&m_cObject});
    m_cTranslation.Drag(m_sView, {200, 200});
    EXPECT_FALSE(m_cTranslation.HasMoved());
    EXPECT_EQ(m_cObject.GetTranslation(), KivVec3());
}

TEST_F(ScreenSpaceTranslation, AViewThatCannotBeInvertedStartsNothing)
{
    // A vertical scale of 0 flattens the projection, so a pixel no longer leads back to one point
    // in the world. Begin then stays inactive and the drag after it has no effect.
    m_sView.m_matProjection.Scale({1.0f, 0.0f, 1.0f});
    m_cTranslation.Begin(m_sView, {200, 200}, c_fGroundDepth, {&m_cObject});
    EXPECT_FALSE(m_cTranslation.IsActive());
    m_cTranslation.Drag(m_sView, {240, 200});
    EXPECT_EQ(m_cObject.GetTranslation(), KivVec3());
}

TEST_F(ScreenSpaceTranslation, AnAnchorTakesItsTangentsAlong)
{
    CGenerator& sticks = SetCount(Add<CStickNode>(Tree()), 1);
    Compute();
    CStickNode& owner = Node<CStickNode>(sticks);
    const CControlPoint::Chain points = CControlPoint::MakeChain(owner, 7);
    // The anchor sits between its two tangent points in the chain.
    CControlPoint& in = *points[2];
    CControlPoint& anchor = *points[3];
    CControlPoint& out = *points[4];
    // Tangents that must stay in line are the ones that a careless order of moves bends.
    anchor.SetStyle(EControlPointStyle::Linear);
    anchor.SetTranslation({0.0f, 0.0f, 0.0f});
    in.SetTranslation({-1.0f, 0.0f, 0.0f});
    out.SetTranslation({2.0f, 0.0f, 0.0f});
    // Building the chain may have recorded steps of its own, which must not be counted.
    m_cApp.m_vUndoSteps.clear();

    m_cTranslation.Begin(m_sView, {200, 200}, c_fGroundDepth, {&anchor});
    // 40 pixels up the y axis is 2 units. Only the anchor was handed over, yet both tangents keep
    // their offsets from it.
    m_cTranslation.Drag(m_sView, {200, 240});
    EXPECT_TRUE(IsNear(anchor.GetTranslation(), {0.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(IsNear(in.GetTranslation(), {-1.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(IsNear(out.GetTranslation(), {2.0f, 2.0f, 0.0f}, 1e-5f));
    // The step is recorded for the node that owns the points, not for the anchor or its tangents.
    EXPECT_THAT(m_cApp.m_vUndoSteps,
                ElementsAre(CTestApp::SUndoStep{&owner, "screen space translation"}));
    m_cTranslation.End();

    // A tangent point goes alone, and so records a step of its own.
    m_cApp.m_vUndoSteps.clear();
    // The tangent now lies at (-1, 2), which is pixel (180, 240).
    m_cTranslation.Begin(m_sView, {180, 240}, c_fGroundDepth, {&in});
    m_cTranslation.Drag(m_sView, {160, 240});
    EXPECT_TRUE(IsNear(in.GetTranslation(), {-2.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(IsNear(anchor.GetTranslation(), {0.0f, 2.0f, 0.0f}, 1e-5f));
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
}

} // namespace
