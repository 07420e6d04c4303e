/*
 * Checks how geometries and spines are sorted into named groups, and how such groups become
 * meshes. The grouping tests read a sample tree back as raw data and compare the groups, in order,
 * with a one-line summary. The mesh tests alter small cards by hand and look at the shared
 * vertices and the face indices that BuildGroupedMeshes returns.
 */
#include "common_source/GroupedMesh.h"

#include "common_source/ExportPreparation.h"
#include "common_source/FormatString.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::FieldsAre;

/// Each group as its name and its numbers of geometries and spines.
std::string Summarize(const std::vector<SGeometryGroup>& groups)
{
    std::string text;
    for (const SGeometryGroup& group : groups)
    {
        // The last group is followed by a blank too, so the expected texts end in one.
        text += group.name + ":" + std::to_string(group.geometries.size()) + "+" +
                std::to_string(group.spines.size()) + " ";
    }
    return text;
}

TEST(Grouping, EachModeMakesItsGroupsInOrderOfFirstUse)
{
    SRawData raw = ReadBack(MakeSampleTree());
    // Gives one geometry no generator, which is where the Unnamed group in the last case comes
    // from.
    raw.lods[0].meshes[0].generator.clear();
    const std::pair<EGrouping, const char*> cases[] = {
        {EGrouping::All, "_L:7+2 "},
        {EGrouping::Type, "Branches_L:2+0 Fronds_L:1+0 Caps_L:1+0 Leaves_L:1+0 FacingLeaves_L:1+0 "
                          "Meshes_L:1+0 Spines_L:0+2 "},
        {EGrouping::Material, "Bark_L:4+2 Leaf_L:3+0 "},
        {EGrouping::Generator, "Trunk_L:2+1 Limb_L:2+1 Foliage_L:2+0 Unnamed_L:1+0 "},
    };
    for (const auto& [mode, summary] : cases)
    {
        EXPECT_EQ(Summarize(GroupAllGeometries(raw, raw.lods[0], mode, "_L")), summary);
    }

    // The filter applies to geometries only: one leaf geometry is left, while both spines still
    // get their groups.
    CGeometryTypeFlags leaves;
    leaves.Set(EGeometryType::Leaf);
    EXPECT_EQ(Summarize(GroupGeometries(raw, raw.lods[0], EGrouping::Node, "", leaves)),
              "Foliage_Node4:1+0 Trunk_Node0:0+1 Limb_Node1:0+1 ");
    EXPECT_EQ(Summarize(GroupGeometries(raw, raw.lods[0], EGrouping::None, "", leaves)),
              "Geometry_0:1+0 Geometry_1:0+1 Geometry_2:0+1 ");
}

TEST(Grouping, GroupsMadeBeforeTakeTheNextSuffixToo)
{
    const SRawData raw = ReadBack(MakeSampleTree(2));
    // With All, the second call adds to the group that the first one made, so 7+2 becomes 14+4.
    // With Material, it makes new groups, yet the older ones still take "_L1" after their "_L0".
    const std::pair<EGrouping, const char*> cases[] = {
        {EGrouping::All, "_L0_L1:14+4 "},
        {EGrouping::Material, "Bark_L0_L1:4+2 Leaf_L0_L1:3+0 Bark_L1:4+2 Leaf_L1:3+0 "},
    };
    for (const auto& [mode, summary] : cases)
    {
        std::vector<SGeometryGroup> groups;
        GroupGeometries(raw, raw.lods[0], mode, groups, "_L0", CGeometryTypeFlags::All());
        GroupGeometries(raw, raw.lods[1], mode, groups, "_L1", CGeometryTypeFlags::All());
        EXPECT_EQ(Summarize(groups), summary);
    }
}

TEST(Grouping, CountsObjectsAndJoints)
{
    const SRawData raw = ReadBack(MakeSampleTree(3));
    EXPECT_EQ(CountExportObjects(raw, {.lod = 1, .grouping = EGrouping::Type}, false), 6);
    EXPECT_EQ(CountExportObjects(raw, {.lod = 1, .grouping = EGrouping::Material}, true), 3);
    // With None each geometry is an object of its own, so three LODs of 7 give 21; the spines are
    // not counted here.
    EXPECT_EQ(CountExportObjects(raw, {.lod = c_iAllLods, .grouping = EGrouping::None}, false), 21);
    EXPECT_EQ(CountJoints(raw.lods[0]), 4);
}

TEST(GroupedMesh, SharesPositionsWithinAGeometryOnly)
{
    SGeometry quad = MakeCard(EGeometryType::Mesh, {});
    quad.materialIndex = 5;

    // The last vertex lies where the first does, though by another sum and with a negative zero.
    SGeometry triangle = MakeCard(EGeometryType::Leaf, {});
    // Position is anchor plus offset, here (-1, -1, -0). The vertex must be matched by that sum,
    // and with -0 equal to 0, to share the first vertex's place.
    triangle.vertices[3] = {.anchor = {-2, -1, -0.0f}, .offset = {1, 0, -0.0f}};
    triangle.indices = {3, 1, 2};
    triangle.quadIndices.clear();

    const std::vector<SGroupedMesh> meshes =
        BuildGroupedMeshes({{.geometries = {&triangle, &quad}}, {.geometries = {&quad}}, {}});
    const SGroupedMesh& mesh = meshes.at(0);
    EXPECT_EQ(mesh.allVertices.size(), 8u);
    // The triangle's four vertices lie in three places and the quad adds four of its own, as
    // places are not shared between the two geometries.
    ASSERT_EQ(mesh.uniqueVertices.size(), 7u);
    EXPECT_EQ(mesh.uniqueVertices[0], &triangle.vertices[0]);
    EXPECT_THAT(mesh.uniqueVertexMaterials, ElementsAre(0, 0, 0, 5, 5, 5, 5));
    EXPECT_EQ(mesh.uniqueVertexTypes[3], EGeometryType::Mesh);
    EXPECT_EQ(mesh.faceCount, 2);
    // The unique indices come first, then the raw ones. Raw corner 3 maps to place 0, and a
    // triangle repeats its last corner as the fourth.
    EXPECT_THAT(mesh.materialFaces.at(0),
                ElementsAre(FieldsAre(ElementsAre(0, 1, 2, 2), ElementsAre(3, 1, 2, 2))));
    // Indices continue after the triangle's geometry, which took three places but four raw
    // vertices, so the quad starts at 3 in one list and at 4 in the other.
    EXPECT_THAT(mesh.materialFaces.at(5),
                ElementsAre(FieldsAre(ElementsAre(3, 4, 5, 6), ElementsAre(4, 5, 6, 7))));
    EXPECT_TRUE(mesh.notOnlyMeshes);
    EXPECT_FALSE(meshes.at(1).notOnlyMeshes);
    EXPECT_EQ(meshes.at(2).faceCount, 0);
}

TEST(GroupedMesh, AQuadWithTwoCornersInOnePlaceKeepsEveryCorner)
{
    // The quad (0, 1, 2, 3) with one vertex moved onto another, as where a tube closes: the face
    // still names all four raw corners and their places, whichever corners meet.
    const struct
    {
        int moved;
        int onto;
        std::array<int, 4> unique;
    } cases[] = {
        {.moved = 2, .onto = 1, .unique = {0, 1, 1, 2}},
        {.moved = 3, .onto = 0, .unique = {0, 1, 2, 0}},
        {.moved = 2, .onto = 0, .unique = {0, 1, 0, 2}},
    };
    // Places are numbered in vertex order. In the first case vertex 2 joins vertex 1 in place 1,
    // so vertex 3 gets the next free number, 2.
    for (const auto& [moved, onto, unique] : cases)
    {
        SGeometry quad = MakeCard(EGeometryType::Branch, {});
        quad.vertices[moved].offset = quad.vertices[onto].offset;

        const SGroupedMesh mesh = BuildGroupedMeshes({{.geometries = {&quad}}}).at(0);
        const SGroupedFace& face = mesh.materialFaces.at(0).at(0);
        EXPECT_EQ(face.uniqueIndex, unique);
        EXPECT_THAT(face.rawIndex, ElementsAre(0, 1, 2, 3));
        // Two equal unique indices do not make the face a triangle, since its four raw corners
        // still differ.
        EXPECT_TRUE(face.IsQuad());
    }
}
TEST(FormatString, FormatsTextsOfAnyLength)
{
    EXPECT_EQ(FormatString("Geometry_%d", 12), "Geometry_12");
    EXPECT_EQ(FormatString("%s_%d", "Bone", -3), "Bone_-3");
    const std::string empty;
    EXPECT_EQ(FormatString(empty.c_str(), 12), "");
    // Far more than twice the format.
    const std::string long300(300, 'x');
    EXPECT_EQ(FormatString("%s", long300.c_str()), long300);
}
} // namespace
