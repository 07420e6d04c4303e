/*
 * Checks boxes, planes, rectangles, 2D distances and packed colours with small figures worked out
 * by hand. Each test stands alone, and most of them look at borders: empty shapes, single points,
 * rays that run along a plane, and rounding.
 */
#include "math/KivBox.h"
#include "math/KivMatrix4.h"
#include "math/KivPlane.h"
#include "math/KivRect.h"
#include "math/PackedColor.h"
#include "tests/support/VectorMatchers.h"

TEST(Box, TransformBoundsTheCornersAndLeavesAnEmptyBoxEmpty)
{
    KivMatrix4 matrix = KivMatrix4::Translation({0, 0, 3});
    matrix.Rotate(c_vecUnitZ, 45);

    KivBox box = {{-1, -1, 0}, {1, 1, 0}};
    box.Transform(matrix);
    // The corner (1, 1) turns to (0, 1.41421). The result is a new box along the axes around all
    // turned corners, so it grows and would not shrink back under the reverse turn.
    EXPECT_TRUE(IsNear(box.m_vecMin, {-1.41421f, -1.41421f, 3}));
    EXPECT_TRUE(IsNear(box.m_vecMax, {1.41421f, 1.41421f, 3}));

    KivBox empty;
    empty.Transform(matrix);
    EXPECT_EQ(empty, KivBox());
}

TEST(Box, IsValidOnlyWithinTheLargestFloatsAndInOrder)
{
    const std::pair<KivBox, bool> cases[] = {
        {{{1, 2, 3}, {1, 2, 3}}, true},
        {{{-FLT_MAX, 0, 0}, {FLT_MAX, 0, 0}}, true},
        {{{0, 0, FLT_MAX}, {1, 1, FLT_MAX}}, false},
        {{{0, -FLT_MAX, 0}, {1, -FLT_MAX, 1}}, false},
        {{{0, 2, 0}, {1, 1, 1}}, false},
        {KivBox(), false},
    };
    for (const auto& [box, valid] : cases)
    {
        EXPECT_EQ(box.IsValid(), valid) << box.m_vecMin.z << " " << box.m_vecMax.y;
    }
}

TEST(Plane, IsHitOnlyAheadOfTheRay)
{
    const KivPlane plane = KivPlane::Through({0, 0, 4}, c_vecUnitZ);
    KivVec3 point;
    float distance = 99;

    EXPECT_FALSE(plane.IntersectRay({{}, c_vecUnitX}, point, distance));
    // A ray along the plane leaves the distance untouched. One that points away still writes it,
    // here -4, but leaves the point alone, so only the return value tells of a hit.
    EXPECT_EQ(distance, 99);

    EXPECT_FALSE(plane.IntersectRay({{}, -c_vecUnitZ}, point, distance));
    EXPECT_EQ(distance, -4);
    EXPECT_TRUE(point.IsZero());

    EXPECT_TRUE(plane.IntersectRay({{1, 0, 0}, {0, 1, 2}}, point, distance));
    // The distance counts lengths of the direction, which need not be a unit vector: (1, 0, 0) + 2
    // * (0, 1, 2) = (1, 2, 4).
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(point, KivVec3(1, 2, 4));
}

TEST(Plane, ThroughThreePointsIsMetOnlyFromItsFront)
{
    // Faces +z: x cross y.
    const KivPlane plane = PlaneFromThreePoints({0, 0, 4}, {1, 0, 4}, {0, 1, 4});
    EXPECT_EQ(plane.m_vecNormal, c_vecUnitZ);
    // The normal times a point of the plane, plus m_fD, is zero: 4 - 4 = 0.
    EXPECT_EQ(plane.m_fD, -4);

    const struct
    {
        KivRay m_sRay;
        std::optional<KivVec3> m_vecExpected;
    } cases[] = {
        {{{1, 0, 6}, {0, 1, -2}}, KivVec3(1, 1, 4)}, {{{0, 0, 4}, -c_vecUnitZ}, KivVec3(0, 0, 4)},
        {{{0, 0, 0}, c_vecUnitZ}, std::nullopt},     {{{0, 0, 6}, c_vecUnitX}, std::nullopt},
        {{{0, 0, 2}, -c_vecUnitZ}, std::nullopt},
    };
    for (const auto& [ray, expected] : cases)
    {
        EXPECT_EQ(IntersectRayPlane(ray, plane), expected) << ray.m_vecOrigin.z;
    }

    // Points on one line span no plane. The normal stays zero, and no ray meets such a plane.
    const KivPlane onALine = PlaneFromThreePoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_TRUE(onALine.m_vecNormal.IsZero());
    EXPECT_FALSE(IntersectRayPlane({{0, 0, 5}, -c_vecUnitZ}, onALine));
}

TEST(Rect, ASinglePointIsValidButHasNoArea)
{
    KivRect rect;
    EXPECT_FALSE(rect.IsValid());

    rect.Extend({1, 2});
    EXPECT_TRUE(rect.IsValid());
    EXPECT_FALSE(rect.HasArea());

    rect.Extend({-3, 5});
    EXPECT_EQ(rect, (KivRect{-3, 2, 1, 5}));
    EXPECT_TRUE(rect.HasArea());
}

TEST(Vector2, DistancesToLinesAndSegmentsIgnoreZ)
{
    const KivVec3 start(0, 0, 7);
    const KivVec3 end(10, 0, -2);
    EXPECT_FLOAT_EQ(KivVector2(14, 3).DistanceToLine(start, end), 3);
    // The foot of the point lies beyond the end at x = 10, so the distance is to that end: 4
    // across and 3 up give 5.
    EXPECT_FLOAT_EQ(KivVector2(14, 3).DistanceToSegment(start, end), 5);
    EXPECT_FLOAT_EQ(KivVector2(-4, 3).DistanceToSegment(start, end), 5);
    EXPECT_FLOAT_EQ(KivVector2(4, -3).DistanceToSegment(start, end), 3);
    // A segment of no length must act as a point rather than divide by zero.
    EXPECT_FLOAT_EQ(KivVector2(4, 3).DistanceToSegment(start, start), 5);
}

TEST(PackedColor, TruncatesWithRedLowestAndSurvivesUnpacking)
{
    // Half of 255 is 127.5, which is cut to 127, or 7F.
    EXPECT_EQ(PackColorRGBA(1, 0.5f, 0, 1), 0xFF007FFFu);
    for (uint32_t level = 0; level < 256; ++level)
    {
        // The shift binds before the or: red gets the level and blue its complement. All 256
        // levels are tried because truncation would drop one by 1 if unpacking rounded it slightly
        // low.
        const uint32_t packed = level | (255 - level) << 16;
        EXPECT_EQ(PackColorRGBA(UnpackColorRGBA(packed)), packed);
    }
}
