/*
 * Checks the closest point and ray queries on one right triangle with legs of length 3 in the
 * plane z = 0, and on its edge from A to B. The results follow by hand from these corners,
 * including those for triangles and segments that have shrunk.
 */
#include "nodes/ClosestPoints.h"

#include <gtest/gtest.h>

namespace
{

constexpr KivVec3 c_vecA{0.0f, 0.0f, 0.0f};
constexpr KivVec3 c_vecB{3.0f, 0.0f, 0.0f};
constexpr KivVec3 c_vecC{0.0f, 3.0f, 0.0f};

TEST(ClosestPoints, FindsEachFeatureOfATriangle)
{
    // Three points are nearest to a corner, three to an edge and one to the inside. For example,
    // (3, 2, 1) drops to (3, 2) and moves by (-1, -1) to the long edge x + y = 3.
    const std::pair<KivVec3, KivVec3> cases[] = {
        {{-1, -1, 2}, c_vecA},        {{5, -1, 0}, c_vecB},    {{-1, 5, 0}, c_vecC},
        {{1, -2, 1}, {1, 0, 0}},      {{-2, 1, 1}, {0, 1, 0}}, {{3, 2, 1}, {2, 1, 0}},
        {{1, 0.5f, 7}, {1, 0.5f, 0}},
    };
    for (const auto& [point, expected] : cases)
    {
        const KivVec3 closest =
            ClosestPointOnTriangle(c_vecA, c_vecB, c_vecC, c_vecB - c_vecA, c_vecC - c_vecA, point);
        EXPECT_LT(Distance(closest, expected), 1e-5f) << point.x << ", " << point.y;
    }

    // Two corners coincide.
    EXPECT_EQ(ClosestPointOnTriangle(c_vecA, c_vecA, c_vecC, {}, c_vecC, {1, 1.5f, 0}),
              KivVec3(0, 1.5f, 0));
}

TEST(ClosestPoints, ARayHitsOnlyTheFrontOfATriangle)
{
    float distance = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    const auto hits = [&](const KivVec3& origin, const KivVec3& direction) {
        return IntersectRayTriangle({origin, direction}, c_vecA, c_vecB, c_vecC, distance, u, v);
    };

    ASSERT_TRUE(hits({1.5f, 0.75f, 2}, -c_vecUnitZ));
    // The hit is 2 below the origin; u = 1.5 / 3 counts towards B and v = 0.75 / 3 towards C.
    EXPECT_EQ(KivVec3(distance, u, v), KivVec3(2.0f, 0.5f, 0.25f));

    // A triangle behind the origin still counts as hit, with a negative distance, so a caller that
    // looks only ahead has to check the sign.
    ASSERT_TRUE(hits({1, 1, -2}, -c_vecUnitZ));
    EXPECT_EQ(distance, -2.0f);

    EXPECT_FALSE(hits({1, 1, -2}, c_vecUnitZ));
    // Here u + v is 4 / 3, which is past the long edge.
    EXPECT_FALSE(hits({2, 2, 2}, -c_vecUnitZ));
}

TEST(ClosestPoints, StaysBetweenTheEndsOfASegment)
{
    KivVec3 closest;
    EXPECT_EQ(DistanceToSegment({6, 4, 0}, c_vecA, c_vecB, closest), 5.0f);
    EXPECT_EQ(closest, c_vecB);
    // This function returns the squared distance: the point is 2 away and the result is 4.
    EXPECT_EQ(ClosestPointOnSegment({1.5f, 2, 0}, c_vecA, c_vecB, closest), 4.0f);
    EXPECT_EQ(DistanceToSegment(c_vecB, c_vecA, c_vecA, closest), 3.0f);
}

} // namespace
