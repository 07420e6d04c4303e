/*
 * Checks the arithmetic behind the transform gizmo on plain values, with no drawing and no scene
 * objects. The functions cover the parts of a drag: mapping a hit to a handle of the mode,
 * choosing the plane to drag in, turning window positions into points and rays, and cutting the
 * motion down to the handle's axes and to whole steps. The tests share no state, and those that
 * loop over a table stream the inputs so that a failure names its row.
 */
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/tree_window/ManipulatorViews.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

#include <gmock/gmock.h>

namespace
{

// The two signs round differently. Positive values go to the nearest step: 22 / 15 is 1.47 and
// gives one step, 23 / 15 is 1.53 and gives two. Negative values lose their fraction: -23 / 15 is
// -1.53 and still gives -15. A step of zero or less turns snapping off.
TEST(ManipulatorSnapping, RoundsUpFromHalfAStepButNeverAwayFromZero)
{
    struct SCase
    {
        float m_fValue;
        float m_fStep;
        float m_fSnapped;
    };
    for (const SCase& test :
         {SCase{22.0f, 15.0f, 15.0f}, SCase{23.0f, 15.0f, 30.0f}, SCase{-22.0f, 15.0f, -15.0f},
          SCase{-23.0f, 15.0f, -15.0f}, SCase{-31.0f, 15.0f, -30.0f}, SCase{-7.0f, 15.0f, 0.0f},
          SCase{0.26f, 0.5f, 0.5f}, SCase{-1.7f, 1.0f, -1.0f}, SCase{3.3f, 0.0f, 3.3f},
          SCase{3.3f, -1.0f, 3.3f}})
    {
        EXPECT_FLOAT_EQ(SnapToStep(test.m_fValue, test.m_fStep), test.m_fSnapped)
            << test.m_fValue << " at " << test.m_fStep;
    }
}

// A raw hit on an axis is named as a translation, and the mode swaps it for its own handle on the
// same axis. The plane and uniform scale handles have no counterpart among the rings and give
// HANDLE_NONE.
TEST(ManipulatorHandles, HitsAreMappedToTheMode)
{
    struct SCase
    {
        int m_nRaw;
        unsigned m_uiMode;
        int m_nMapped;
    };
    for (const SCase& test : {SCase{HANDLE_TRANSLATE_Y, MANIPULATE_TRANSLATE, HANDLE_TRANSLATE_Y},
                              SCase{HANDLE_TRANSLATE_XZ, MANIPULATE_TRANSLATE, HANDLE_TRANSLATE_XZ},
                              SCase{HANDLE_TRANSLATE_X, MANIPULATE_ROTATE, HANDLE_ROTATE_X},
                              SCase{HANDLE_TRANSLATE_Z, MANIPULATE_ROTATE, HANDLE_ROTATE_Z},
                              SCase{HANDLE_TRANSLATE_YZ, MANIPULATE_ROTATE, HANDLE_NONE},
                              SCase{HANDLE_SCALE_XYZ, MANIPULATE_ROTATE, HANDLE_NONE},
                              SCase{HANDLE_TUMBLE, MANIPULATE_ROTATE, HANDLE_TUMBLE},
                              SCase{HANDLE_TRANSLATE_X, MANIPULATE_SCALE, HANDLE_SCALE_X},
                              SCase{HANDLE_TRANSLATE_XZ, MANIPULATE_SCALE, HANDLE_SCALE_XZ},
                              SCase{HANDLE_SCALE_XYZ, MANIPULATE_SCALE, HANDLE_SCALE_XYZ},
                              SCase{HANDLE_TRANSLATE_X, MANIPULATE_SCALE_Z, HANDLE_SCALE_X}})
    {
        EXPECT_EQ(MapHandleToMode(test.m_nRaw, test.m_uiMode), test.m_nMapped)
            << GetManipulatorHandleName(test.m_nRaw) << " in mode " << test.m_uiMode;
    }
    EXPECT_STREQ(GetManipulatorHandleName(HANDLE_TUMBLE), "rotate [tumble]");
    EXPECT_STREQ(GetManipulatorHandleName(HANDLE_COUNT), "");
}

TEST(ManipulatorHandles, SegmentDistanceStopsAtTheEnds)
{
    const KivVector2 start(0.0f, 0.0f);
    const KivVector2 end(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(DistanceToSegment({5.0f, 3.0f}, start, end), 3.0f);
    // Past an end the distance is to that end: 3 across and 4 up make 5, where the endless line
    // would give 4.
    EXPECT_FLOAT_EQ(DistanceToSegment({13.0f, 4.0f}, start, end), 5.0f);
    EXPECT_FLOAT_EQ(DistanceToSegment({-3.0f, -4.0f}, start, end), 5.0f);
    EXPECT_FLOAT_EQ(DistanceToSegment({3.0f, 4.0f}, start, start), 5.0f);
}

// An axis lies in two of the main planes, and the one whose normal is closer to the view direction
// wins, since a plane seen edge-on gives the mouse no usable point. The normal stays positive
// whichever side is seen. A plane handle has no choice and keeps its own plane even edge-on, as XZ
// does from above.
TEST(ManipulatorHandles, AnAxisDragsInThePlaneThatFacesTheView)
{
    struct SCase
    {
        int m_nHandle;
        KivVec3 m_vecView;
        KivVec3 m_vecNormal;
    };
    const KivVec3 down(0.0f, 0.0f, -1.0f);
    const KivVec3 slanted = KivVec3(1.0f, 1.0f, -1.0f).Normalized();
    for (const SCase& test : {
             SCase{HANDLE_TRANSLATE_X, down, c_vecUnitZ},
             SCase{HANDLE_TRANSLATE_X, c_vecUnitY, c_vecUnitY},
             SCase{HANDLE_TRANSLATE_X, slanted, c_vecUnitY}, // a tie takes XZ
             SCase{HANDLE_TRANSLATE_Y, down, c_vecUnitZ},
             SCase{HANDLE_TRANSLATE_Y, -c_vecUnitX, c_vecUnitX},
             SCase{HANDLE_TRANSLATE_Y, slanted, c_vecUnitX}, // a tie takes YZ
             SCase{HANDLE_TRANSLATE_Z, c_vecUnitY, c_vecUnitY},
             SCase{HANDLE_TRANSLATE_Z, slanted, c_vecUnitX},
             SCase{HANDLE_TRANSLATE_XZ, down, c_vecUnitY},
             SCase{HANDLE_SCALE_X, down, c_vecUnitZ},
         })
    {
        const KivPlane plane = ChooseDragPlane(test.m_nHandle, test.m_vecView);
        EXPECT_TRUE(IsNear(plane.m_vecNormal, test.m_vecNormal))
            << GetManipulatorHandleName(test.m_nHandle);
        EXPECT_EQ(plane.m_fD, 0.0f);
    }
}

TEST(ManipulatorHandles, HandlesKeepTheirAxesOfMotion)
{
    const KivVec3 motion(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(ConstrainToHandle(HANDLE_TRANSLATE_Y, motion), KivVec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(ConstrainToHandle(HANDLE_TRANSLATE_XZ, motion), KivVec3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(ConstrainToHandle(HANDLE_ROTATE_X, motion), KivVec3());
    EXPECT_EQ(ScaleAmounts(HANDLE_SCALE_YZ, 0.5f), KivVec3(0.0f, 0.5f, 0.5f));
    EXPECT_EQ(ScaleAmounts(HANDLE_SCALE_XYZ, 2.0f), KivVec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(ScaleAmounts(HANDLE_TRANSLATE_X, 2.0f), KivVec3());
    // Only the tangent's direction counts, not its length of 2: (3, 4) along (0, -1) is -4. A zero
    // tangent gives 0.
    EXPECT_FLOAT_EQ(LengthAlongTangent({3.0f, 4.0f}, {0.0f, -2.0f}), -4.0f);
    EXPECT_EQ(LengthAlongTangent({3.0f, 4.0f}, {}), 0.0f);
}

TEST(WindowMapping, ProjectsAndUnprojectsThroughAFrame)
{
    SViewRecord view = MakeTopView();
    view.m_aiViewport = {100, 50, 400, 400};
    const CWindowMapping world(view);
    // The viewport's offset puts the origin at (300, 250), and 20 pixels a unit add 40 across and
    // take 20 off the height.
    EXPECT_TRUE(IsNear(*world.Project({2.0f, -1.0f, 0.0f}), {340.0f, 230.0f, 0.75f}));

    const KivMatrix4 frame = KivMatrix4::Translation({1.0f, 1.0f, 0.0f});
    const CWindowMapping framed(view, frame);
    EXPECT_TRUE(IsNear(*framed.Project({1.0f, -2.0f, 0.0f}), {340.0f, 230.0f, 0.75f}));
    EXPECT_TRUE(IsNear(*framed.Unproject(340.0f, 230.0f, 0.75f), {1.0f, -2.0f, 0.0f}, 1e-4f));

    // The direction is not normalised. It spans the whole depth of 200, of which the ground lies
    // 150 along, hence the depth of 0.75 above.
    const KivRay ray = *world.UnprojectRay(300.0f, 250.0f);
    EXPECT_TRUE(IsNear(ray.m_vecOrigin, {0.0f, 0.0f, 150.0f}, 1e-3f));
    EXPECT_TRUE(IsNear(ray.m_vecDirection, {0.0f, 0.0f, -200.0f}, 1e-3f));

    view.m_matProjection = KivMatrix4();
    view.m_matProjection.Scale({0.0f, 1.0f, 1.0f});
    // Flattened along X, the projection has no inverse, so the result is empty.
    EXPECT_FALSE(CWindowMapping(view).Unproject(0.0f, 0.0f, 0.5f));
}

TEST(WindowMapping, ClosestPointsOfLines)
{
    const KivRay ray{{5.0f, 3.0f, 10.0f}, {0.0f, 0.0f, -2.0f}};
    EXPECT_TRUE(IsNear(*ClosestPointOnLine({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, ray),
                       {5.0f, 0.0f, 0.0f}));
    // Parallel lines have no single closest point.
    EXPECT_FALSE(ClosestPointOnLine({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, ray));
    // The ray counts as an endless line here: height 20 lies behind its origin, at a parameter of
    // -5.
    EXPECT_TRUE(IsNear(ClosestPointOnRayLine(ray, {0.0f, 0.0f, 20.0f}), {5.0f, 3.0f, 20.0f}));
}

} // namespace
