/*
 * Compares the octree and its overlap tests with slower methods that are simple enough to check by
 * eye. Rays against a box are held against clipping, and rays and closest points against a loop
 * over the triangles of a sphere. The sphere fixture keeps its triangles both in a vector and in
 * the octree under the same numbers, which lets the two results be compared by index. Small
 * hand-made cases cover gaps, triangles in the faces of the box and the side from which a triangle
 * counts.
 */
#include "math/Scalar.h"
#include "nodes/ClosestPoints.h"
#include "nodes/Octree.h"
#include "nodes/RayBoxOverlap.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using Triangle = std::array<KivVec3, 3>;

/// One direction for each of the 26 ways in which the signs of its components can fall.
std::vector<KivVec3> DirectionsOfAllSigns()
{
    // Three choices per axis give 27 directions, less the zero vector. The sizes are powers of
    // two, so dividing by them adds no rounding, and they differ so that the axes are not
    // interchangeable.
    std::vector<KivVec3> directions;
    for (const float x : {-1.0f, 0.0f, 0.5f})
    {
        for (const float y : {-0.25f, 0.0f, 1.0f})
        {
            for (const float z : {-2.0f, 0.0f, 1.0f})
            {
                directions.emplace_back(x, y, z);
            }
        }
    }
    std::erase(directions, KivVec3());
    return directions;
}

/// Clips the ray's line against each pair of faces in turn.
std::optional<float> EntryByClipping(const KivRay& ray, const KivBox& box)
{
    // Each axis narrows the stretch of the line that lies inside. From (-4, 0, 2) along (0.5, 0,
    // 0) into the box from (-1, -1, 1) to (2, 1, 3), x gives 3 / 0.5 = 6 to 6 / 0.5 = 12, y and z
    // do not limit it, and the entry is 6.
    float entry = -FLT_MAX;
    float exit = FLT_MAX;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = box.m_vecMin[axis] - ray.m_vecOrigin[axis];
        const float high = box.m_vecMax[axis] - ray.m_vecOrigin[axis];
        // A ray parallel to the faces cannot be divided by its speed. It misses if its origin lies
        // outside this pair, and an origin exactly on a face still counts as inside.
        if (const float speed = ray.m_vecDirection[axis]; speed != 0.0f)
        {
            entry = std::max(entry, std::min(low / speed, high / speed));
            exit = std::min(exit, std::max(low / speed, high / speed));
        }
        else if (low > 0.0f || high < 0.0f)
        {
            return std::nullopt;
        }
    }
    // The entry is negative when the ray starts inside the box, and it is returned as it is. Only
    // a box that lies wholly behind the origin is a miss.
    return entry <= exit && exit >= 0.0f ? std::optional(entry) : std::nullopt;
}

// Whole-numbered origins make both methods exact, and give many rays that only graze.
TEST(RayBoxOverlap, AgreesWithClippingInEveryDirection)
{
    const KivBox box = MakeBox({2, -1, 3}, {-1, 1, 1});
    for (const KivVec3& direction : DirectionsOfAllSigns())
    {
        for (int cell = 0; cell < 1000; ++cell)
        {
            // The digits of the cell number are the coordinates, each from -4 to 5. Cell 123
            // starts at (-1, -2, -3).
            const KivRay ray = {KivVec3(cell % 10 - 4, cell / 10 % 10 - 4, cell / 100 - 4),
                                direction};
            float entry = 0.0f;
            const bool hits = RayBoxOverlap(MakeRaySlopes(ray), box, entry);
            ASSERT_EQ(hits ? std::optional(entry) : std::nullopt, EntryByClipping(ray, box));
        }
    }
}

TEST(TriangleBoxOverlap, FindsEveryKindOfGap)
{
    const KivBox box = {{-1, -1, -1}, {1, 1, 1}};
    // No corner is inside the box, yet the triangle covers its middle.
    EXPECT_TRUE(TriangleBoxOverlap({-9, -9, 0}, {9, -9, 0}, {0, 9, 0}, box));
    EXPECT_TRUE(TriangleBoxOverlap({3, 0, 0}, {0, 3, 0}, {0, 0, 3}, box)) << "touches a corner";
    // The corner of the box reaches x + y + z = 3, which touches the triangle above but falls
    // short of this one at 4.
    EXPECT_FALSE(TriangleBoxOverlap({4, 0, 0}, {0, 4, 0}, {0, 0, 4}, box)) << "its plane passes by";
    // The bounds of the triangle overlap the box and its plane cuts through it. Only the slanted
    // edge x + y = 3 separates them, as the box reaches no more than 2.
    EXPECT_FALSE(TriangleBoxOverlap({3, 0, 0}, {0, 3, 0}, {3, 3, 0}, box)) << "an edge passes by";
    EXPECT_FALSE(TriangleBoxOverlap({2, 0, 0}, {9, 1, 0}, {9, -1, 0}, box)) << "beyond a face";
}

TEST(Octree, KeepsTrianglesThatLieInTheFacesOfItsBox)
{
    // The many heights make the box's size round in different ways. A triangle exactly in the top
    // face must not be lost to such rounding.
    for (float top = 0.1f; top < 3.0f; top += 0.1f)
    {
        COctree octree({{0, 0, -0.7f}, {1, 1, top}});
        octree.InsertTriangle(0, {0, 0, top}, {1, 0, top}, {0, 1, top});
        octree.Finish();
        EXPECT_TRUE(octree.IntersectRay({{0.25f, 0.25f, 5}, -c_vecUnitZ})) << top;
    }
}

/// A sphere of 5000 triangles and radius 10.
class SphereOctree : public testing::Test
{
protected:
    SphereOctree()
    {
        const auto point = [](int around, int up)
        {
            // The remainder makes the last column reuse the very points of the first, so the seam
            // closes without a gap.
            const float longitude = c_fTwoPi * (around % 50) / 50;
            // Row 0 is the pole at -Z and row 50 the one at +Z. The triangles that have two
            // corners at a pole have next to no area.
            const float polar = c_fPi * (1 - up / 50.0f);
            const float ring = std::sin(polar);
            return KivVec3(ring * std::cos(longitude), ring * std::sin(longitude),
                           std::cos(polar)) *
                   10.0f;
        };
        for (int quad = 0; quad < 2500; ++quad)
        {
            const int around = quad % 50;
            const int up = quad / 50;
            Add({point(around, up), point(around + 1, up), point(around + 1, up + 1)});
            Add({point(around, up), point(around + 1, up + 1), point(around, up + 1)});
        }
        octree.Finish();
    }

    void Add(const Triangle& triangle)
    {
        // The number is taken before the triangle is appended, so that it equals the position in
        // the vector. TrianglesOn relies on this.
        octree.InsertTriangle(triangles.size(), triangle[0], triangle[1], triangle[2]);
        triangles.push_back(triangle);
    }

    KivVec3 RandomDirection()
    {
        // Normally distributed components give directions spread evenly over the sphere, and the
        // fixed seed repeats the same ones in each run.
        std::normal_distribution<float> normal;
        return KivVec3{normal(random), normal(random), normal(random)}.Normalized();
    }

    std::set<int> TrianglesOn(const KivRay& ray) const
    {
        std::set<int> found;
        for (size_t index = 0; index < triangles.size(); ++index)
        {
            const auto& [a, b, c] = triangles[index];
            float distance = 0, u = 0, v = 0;
            // A hit behind the origin has a negative distance and is no hit for a ray.
            if (IntersectRayTriangle(ray, a, b, c, distance, u, v) && distance >= 0)
            {
                found.insert(index);
            }
        }
        return found;
    }

    std::vector<Triangle> triangles;
    COctree octree{{{-10, -10, -10}, {10, 10, 10}}};
    std::mt19937 random{3};
};

TEST_F(SphereOctree, RaysFindWhatAnExhaustiveSearchFinds)
{
    for (const KivVec3& direction : DirectionsOfAllSigns())
    {
        for (const float miss : {3.0f, 9.0f, 14.0f})
        {
            // The ray passes through a point at distance miss from the centre. The shortest
            // direction is 0.25 long, so stepping back 120 of them is still 30 units, which puts
            // the start outside the sphere.
            const KivRay ray = {RandomDirection() * miss - direction * 120.0f, direction};
            std::vector<SOctreeRayHit> hits;
            octree.IntersectRayAll(ray, hits);
            std::set<int> found;
            for (const SOctreeRayHit& hit : hits)
            {
                found.insert(hit.m_iTriangle);
                EXPECT_LT(Distance(hit.m_vecPoint, ray.PointAt(hit.m_fDistance)), 0.01f);
                // The flat faces lie slightly inside radius 10, so this holds only for a normal of
                // about unit length that points outwards.
                EXPECT_GT(Dot(hit.m_vecNormal, hit.m_vecPoint), 9.9f);
            }
            EXPECT_EQ(found, TrianglesOn(ray));
            // Through a point at 3 or 9 the ray has to hit the surface. At 14 it may pass by.
            EXPECT_TRUE(miss > 10.0f || !found.empty());
        }
    }
}

TEST_F(SphereOctree, TheFirstHitIsTheOneInFront)
{
    Add({{{-1, -1, -5}, {1, -1, -5}, {0, 1, -5}}});
    // Adding to the finished octree needs another Finish before it is searched.
    octree.Finish();
    EXPECT_NEAR(octree.IntersectRay({{0.1f, 0.2f, 30}, -c_vecUnitZ})->m_fDistance, 20, 0.05f);
    // From the centre the added triangle at z = -5 comes before the sphere's far side at about
    // -10.
    EXPECT_NEAR(octree.IntersectRay({{0.1f, 0.2f, 0}, -c_vecUnitZ})->m_fDistance, 5, 1e-4f);
    EXPECT_FALSE(octree.IntersectRay({{0.1f, 0.2f, 30}, c_vecUnitZ}));
}

TEST_F(SphereOctree, ClosestPointsMatchAnExhaustiveSearchFromOutside)
{
    for (float radius = 10.1f; radius < 40.0f; radius *= 1.03f)
    {
        const KivVec3 point = RandomDirection() * radius;
        float nearest = FLT_MAX;
        for (const auto& [a, b, c] : triangles)
        {
            nearest = std::min(
                nearest, Distance(point, ClosestPointOnTriangle(a, b, c, b - a, c - a, point)));
        }
        const std::optional<SOctreeClosest> closest = octree.FindClosestPoint(point);
        ASSERT_TRUE(closest);
        // Only distances are compared, because a point may be equally near to several triangles
        // that share an edge or corner.
        EXPECT_NEAR(closest->m_fDistance, nearest, 1e-5f);
        EXPECT_NEAR(Distance(closest->m_vecPoint, point), nearest, 1e-5f);
    }
}

TEST(Octree, HasNoClosestPointBehindItsTriangles)
{
    // The box has no height, which must not keep the triangle from being found. Its normal points
    // to +Z, so the point below it gets no answer.
    COctree octree({{0, 0, 0}, {1, 1, 0}});
    octree.InsertTriangle(0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    octree.Finish();
    EXPECT_TRUE(octree.FindClosestPoint({0, 0, 1}));
    EXPECT_FALSE(octree.FindClosestPoint({0, 0, -1}));
}

} // namespace
