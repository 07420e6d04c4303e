/*
 * Checks how a skin builds, edits, measures and searches its mesh. The skins come from MakeSheet
 * and MakeSkin, whose small whole-number coordinates let the expected values be worked out by
 * hand. A skin stores its positions relative to its anchor, while bounds, extracted meshes and
 * closest points come out in model space, so many numbers hinge on SetAnchor. With true as its
 * second argument the positions count as relative already; with false the anchor is subtracted
 * from them.
 */
#include "nodes/Octree.h"
#include "tests/support/TestApp.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/nodes/SkinShapes.h"

#include <random>

namespace
{

using Indices = std::vector<int>;

TEST(Skin, StripsAlternateTheirWindingAcrossRepeatedIndices)
{
    CSkin skin;
    skin.BeginStrip();
    for (const int index : {0, 1, 2, 3, 3, 4, 5})
    {
        skin.AddStripIndex(index);
    }
    // Each index from the third on closes a window of three: (0, 1, 2) is kept as it is and (1, 2,
    // 3) is reversed to 3, 2, 1. The windows (2, 3, 3) and (3, 3, 4) have no area and yield
    // nothing, and (3, 4, 5), the fifth, is unreversed again.
    EXPECT_EQ(ToList(skin.GetIndices()), (Indices{0, 1, 2, 3, 2, 1, 3, 4, 5}));
}

TEST(Skin, TheVertexCountOnlyGoesDown)
{
    CTestApp app;
    CSkin skin = MakeSheet(1);
    // Five is more than the four vertices there are, so the count stays and an error is printed,
    // which app catches.
    skin.SetUsedVertexCount(5);
    EXPECT_EQ(skin.GetVertexCount(), 4);
    EXPECT_TRUE(app.Printed("[INTERNAL ERROR]"));
    // Removing more than there are empties the skin, and the extras go along with the vertices.
    skin.RemoveVertices(7);
    EXPECT_TRUE(skin.GetExtras().empty());
}

TEST(Skin, AddedVerticesFollowTheOthersWithTheDefaults)
{
    CSkin skin = MakeSheet(1);
    skin.SetBoneId(3);
    const std::vector<SSkinVertex> before(skin.GetVertices().begin(), skin.GetVertices().end());
    skin.AddVertices(2);

    ASSERT_EQ(skin.GetVertexCount(), 6);
    ASSERT_EQ(skin.GetExtras().size(), 6u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), skin.GetVertices().begin()));
    EXPECT_EQ(skin.GetExtra(3).m_iBoneId, 3);
    EXPECT_EQ(skin.GetVertex(5), SSkinVertex{});
    EXPECT_EQ(skin.GetExtra(5).m_iBoneId, 0);
}

TEST(Skin, ASecondSideIsWoundAndLitTheOtherWay)
{
    CSkin skin = MakeSheet(1);
    skin.SetBoneId(3);
    skin.MakeTwoSided();
    // The second side has vertices 4 to 7. Triangle 0, 1, 3 comes back as 4, 7, 5: each index
    // raised by 4 and the last two swapped.
    EXPECT_EQ(ToList(skin.GetIndices()), (Indices{0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7}));
    EXPECT_EQ(ToList(skin.GetQuadIndices()), (Indices{0, 1, 3, 2, 4, 6, 7, 5}));
    EXPECT_EQ(skin.GetVertex(7).m_vNormal, -c_vecUnitZ);
    EXPECT_EQ(skin.GetExtra(7).m_iBoneId, 3);
    EXPECT_EQ(skin.SurfaceArea(), 2.0f);

    const Indices agreeing = ToList(skin.GetIndices());
    // Only the winding turns here and the normals stay, so OrientToNormals has something to undo.
    // FlipFaces turns both, so after it OrientToNormals changes nothing.
    skin.FlipWinding();
    EXPECT_NE(ToList(skin.GetIndices()), agreeing);
    skin.OrientToNormals();
    EXPECT_EQ(ToList(skin.GetIndices()), agreeing);

    skin.FlipFaces();
    const Indices flipped = ToList(skin.GetIndices());
    skin.OrientToNormals();
    EXPECT_EQ(ToList(skin.GetIndices()), flipped);
}

TEST(Skin, BoundsAndCopiesAreInModelSpace)
{
    // The NAN vertex must not spoil the box although the triangle uses it, and (7, 7, 7) must not
    // widen it, as no triangle does.
    CSkin skin = MakeSkin({{0, 1, 0}, {1, 2, 3}, {9, NAN, 9}, {7, 7, 7}}, {0, 1, 2});
    skin.SetAnchor({10, 0, 0}, true);

    // The anchor counts too, though no triangle reaches it.
    KivBox bounds;
    CSkin(skin).ExpandBounds(bounds);
    EXPECT_EQ(bounds, (KivBox{{10, 0, 0}, {11, 2, 3}}));

    SExtractedMesh mesh;
    // Extraction takes the unused vertex too, unlike the bounds: its x is 7 + 10 = 17.
    EXPECT_EQ(skin.ExtractMesh(mesh.m_vVertices, mesh.m_vIndices), 4);
    EXPECT_EQ(mesh.m_vVertices[3].m_vPosition, KivVec3(17, 7, 7));
}

TEST(Skin, DistancesToPointsEqualThoseOfAFullSearch)
{
    // The default seed draws the same points on every run. They may fall outside the 10 by 10
    // sheet, in y as far as -4 and 24.
    std::mt19937 random;
    std::uniform_real_distribution<float> draw(-2.0f, 12.0f);
    std::vector<KivVec3> points(60);
    std::ranges::generate(points,
                          [&] {
                              return KivVec3{draw(random), 2 * draw(random), draw(random)};
                          });

    CSkin skin = MakeSheet(10);
    skin.StoreDistanceToPoints(points);
    for (const SSkinVertex& vertex : skin.GetVertices())
    {
        const auto distance = [&](const KivVec3& point)
        { return Distance(point, vertex.m_vPosition); };
        // The comparison is exact, so the skin's search must end at the very distance that
        // measuring all 60 points gives.
        EXPECT_EQ(vertex.m_vDetailTexcoord.y, distance(std::ranges::min(points, {}, distance)));
    }

    skin.StoreDistanceToPoints({});
    EXPECT_EQ(skin.GetVertex(0).m_vDetailTexcoord.y, FLT_MAX);
}

TEST(Skin, BatchesGetShadedVertices)
{
    CSkin skin = MakeSheet(1);
    skin.SetAnchor({1, 1, 1}, false);
    skin.GetExtra(1).m_sOcclusion.m_fVisibility = 0.4f;
    const KivBox box = {{0, 0, 0}, {5, 5, 5}};
    const SOcclusionParams occlusion = {.m_fOffset = 0, .m_fContrast = 2, .m_fMax = 0.9f};

    std::vector<SSkinVertex> batch(4);
    KivBox bounds;
    skin.SetAttributes(false, occlusion, box, true);
    skin.CopyToBatch(batch, bounds, false);
    // The result fits a contrast about the middle: (0.4 - 0.5) * 2 + 0.5 = 0.3. A fully visible
    // vertex would come to 1.5 and is held at the maximum of 0.9.
    EXPECT_FLOAT_EQ(batch[1].m_fAmbientOcclusion, 0.3f);
    EXPECT_EQ(batch[0].m_fAmbientOcclusion, 0.9f);
    EXPECT_EQ(batch[1].m_vPosition, KivVec3(0, -1, -1));
    EXPECT_EQ(batch[1].m_vAnchor, KivVec3(1, 1, 1));
    // The box handed to SetAttributes is what comes back, not the extent of the four vertices.
    EXPECT_EQ(bounds, box);

    skin.SetAttributes(true, occlusion, box, false);
    // After this SetAttributes call the last argument decides: true applies the occlusion, false
    // leaves the vertex at 1.
    skin.CopyToBatch(batch, bounds, true);
    EXPECT_FLOAT_EQ(batch[1].m_fAmbientOcclusion, 0.3f);
    skin.CopyToBatch(batch, bounds, false);
    EXPECT_EQ(batch[1].m_fAmbientOcclusion, 1.0f);
}

TEST(Skin, ARayFindsTheNearestFrontFaceThatTheOptionsAllow)
{
    CSkin skin = MakeSkin({{0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {0, 0, 3}, {4, 0, 3}, {0, 4, 3}},
                          {0, 1, 2, 3, 4, 5});
    // Lifts the triangles from heights 1 and 3 to 3 and 5, but only for a ray query that adds the
    // anchor.
    skin.SetAnchor({0, 0, 2}, true);
    skin.GetVertex(4).m_vTexcoord = {1, 0};
    skin.GetExtra(5).m_vRingTexcoordRange.w = 8;
    const KivRay down = {{1, 2, 6}, -c_vecUnitZ};
    const auto distance = [&](const KivRay& ray, const SSkinRayOptions& options)
    {
        SSkinHit hit;
        return skin.IntersectRay(ray, hit, options) ? hit.m_fDistance : -1.0f;
    };

    SSkinHit hit;
    ASSERT_TRUE(skin.IntersectRay(down, hit, {.m_bAddAnchor = true}));
    EXPECT_EQ(hit.m_sVertex.m_vPosition, KivVec3(1, 2, 5));
    // The point (1, 2) weighs the corners 0.25, 0.25 and 0.5, so 1 at the second corner gives 0.25
    // and 8 at the third gives 4.
    EXPECT_EQ(hit.m_sVertex.m_vTexcoord.x, 0.25f);
    EXPECT_EQ(hit.m_sExtra.m_vRingTexcoordRange.w, 4.0f);

    // Without the anchor the upper triangle is at height 3, so 3 away from 6. Accepting anything
    // within 10 stops at the lower one, which comes first in the index list.
    EXPECT_EQ(distance(down, {}), 3.0f);
    EXPECT_EQ(distance(down, {.m_bStopWhenNear = true, .m_fNearEnough = 10}), 5.0f);
    // Index 6 is past both triangles. Going up, the ray meets only backs, and from height 2 going
    // down the upper triangle is behind it.
    EXPECT_EQ(distance(down, {.m_iFirstIndex = 6}), -1.0f);
    EXPECT_EQ(distance({{1, 2, 0}, c_vecUnitZ}, {}), -1.0f);
    EXPECT_EQ(distance({{1, 2, 2}, -c_vecUnitZ}, {}), 1.0f);

    for (const int corner : {3, 4, 5})
    {
        skin.GetVertex(corner).m_vNormal = -c_vecUnitZ;
    }
    // The winding still faces up, but the upper triangle's normals now point down, so the facing
    // limit passes it over for the lower one.
    EXPECT_EQ(distance(down, {.m_fFacing = 0}), 5.0f);
}

TEST(Skin, QueriesAnswerInModelSpaceWithAndWithoutAnOctree)
{
    CSkin skin = MakeSheet(12);
    skin.SetAnchor({100, 0, 1}, true);
    // Run with the cache alone and again with the octree, as both must give the same answers. The
    // sheet ends at x = 112 and lies at z = 1, so the first point is 3 and 4 away along x and z,
    // which makes 5.
    const auto expectClosestPoints = [&]
    {
        KivVec3 closest;
        float distance = 0.0f;
        EXPECT_GE(skin.ClosestPoint({115, 2.5f, 5}, closest, distance), 0);
        EXPECT_TRUE(IsNear(closest, {112, 2.5f, 1}));
        EXPECT_FLOAT_EQ(distance, 5.0f);
        EXPECT_EQ(skin.ClosestPoint({105, 5, 0}, closest, distance), -1) << "from behind";
    };

    const KivRay ray = {{103.25f, 4.5f, 3}, -c_vecUnitZ};
    SSkinHit hit;
    skin.BuildTriangleCache();
    expectClosestPoints();
    EXPECT_FALSE(skin.IntersectRayOctree(ray, hit));

    // The box encloses the stored positions, 0 to 12, and not the sheet's place in model space.
    skin.BuildOctree({{-1, -1, -1}, {13, 13, 2}});
    expectClosestPoints();
    ASSERT_TRUE(skin.IntersectRayOctree(ray, hit));
    EXPECT_TRUE(IsNear(hit.m_sVertex.m_vPosition, {103.25f, 4.5f, 1}));

    std::vector<SOctreeRayHit> hits(1);
    skin.IntersectRayAll(ray, hits);
    // Hits are added behind what the list already holds, so the blank first entry survives.
    EXPECT_EQ(hits.front().m_vecPoint, KivVec3());
    EXPECT_TRUE(IsNear(hits.back().m_vecPoint, {103.25f, 4.5f, 1}));
}

} // namespace
