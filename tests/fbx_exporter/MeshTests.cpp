/*
 * Checks the nodes, polygons, vertex colours and UV sets of the scene that Assemble builds in
 * memory, without writing a scene file. Each test sets up the tree and the options first, since
 * Assemble reads them afresh and replaces the scene of the call before.
 */
#include "tests/fbx_exporter/FbxExportTest.h"

using namespace testing;

using FbxMeshes = CFbxExportTest;

TEST_F(FbxMeshes, AllLevelsShareTheirMaterialsAndCarryTheirSuffix)
{
    m_sTree = MakeSampleTree(2);
    m_sOptions.geometry = {.lod = c_iAllLods, .grouping = EGrouping::Material};
    Assemble();

    EXPECT_THAT(ListNodes(), ElementsAre("Oak_Bark_LOD0__LOD0", "Oak_Leaf_LOD0__LOD0",
                                         "Oak_Bark_LOD1__LOD1", "Oak_Leaf_LOD1__LOD1"));
    // Four nodes share two materials; each node refers to its own by index in the scene's list.
    ASSERT_EQ(m_cScene.Materials().size(), 2u);
    EXPECT_THAT(Node("Oak_Leaf_LOD1__LOD1").m_vMaterials, ElementsAre(1));
    EXPECT_EQ(m_cScene.Materials()[1].m_strName, "Leaf");
}

TEST_F(FbxMeshes, QuadsLoseTheirRepeatedCorners)
{
    SGeometry card = MakeCard(EGeometryType::Leaf, {});
    card.vertices.push_back(card.vertices[1]);
    // Vertex 4 lies where vertex 1 does. The first quad stays whole; 0 2 4 1 and 0 1 4 2 each lose
    // a corner and become triangles; 1 4 1 2 has only two places left and is dropped.
    card.quadIndices = {0, 1, 2, 3, 0, 2, 4, 1, 0, 1, 4, 2, 1, 4, 1, 2};
    KeepOnly(card);
    Assemble();

    const SFbxMesh& mesh = Mesh("Oak");
    EXPECT_THAT(mesh.m_vPolygonSizes, ElementsAre(4, 3, 3));
    EXPECT_THAT(mesh.m_vCornerPoints, ElementsAre(0, 1, 2, 3, 0, 2, 1, 0, 1, 2));
    // Points merge vertices of one place, so vertex 4 has point 1, but the corner still remembers
    // vertex 4 itself.
    EXPECT_THAT(mesh.m_vCornerVertices, ElementsAre(0, 1, 2, 3, 0, 2, 4, 0, 1, 2));
}

TEST_F(FbxMeshes, VertexColorsTakeOverTheDiffuseColorWhereTheyHoldIt)
{
    // From the lowest byte up: red 0.2, green 1, blue 0 and alpha 0.2.
    m_sTree.materials[0].diffuse = 0x3300FF33;
    const struct
    {
        EVertexColor mode;
        std::array<double, 4> color;
        // Where the vertices hold the diffuse colour, the surface turns white, or the two would
        // multiply. Occlusion halves red from 0.2 to 0.1 but leaves alpha at 0.2.
        double surfaceRed;
    } cases[] = {
        {EVertexColor::AmbientOcclusion, {0.5, 0.5, 0.5, 1.0}, 0.2},
        {EVertexColor::Diffuse, {0.2, 1.0, 0.0, 0.2}, 1.0},
        {EVertexColor::DiffuseAndOcclusion, {0.1, 0.5, 0.0, 0.2}, 1.0},
    };

    for (const auto& [mode, color, surfaceRed] : cases)
    {
        m_sOptions.vertexColor = mode;
        Assemble();
        const std::vector<double>& colors = Mesh("Oak").m_vColors;
        ASSERT_EQ(colors.size(), 4 * Mesh("Oak").PointCount());
        EXPECT_THAT(std::vector(&colors[0], &colors[4]), Pointwise(DoubleNear(1e-6), color));
        EXPECT_NEAR(m_cScene.Materials()[0].m_vDiffuse[0], surfaceRed, 1e-6);
    }
}

TEST_F(FbxMeshes, SeamBlendingAddsItsWeightTwoUvSetsAndWhiteColors)
{
    SGeometry card = MakeCard(EGeometryType::Cap, {});
    card.vertices[0].branchBlendTexCoord = {0.25f, 0.5f, 0.75f};
    card.vertices[0].branchBlendDetailTexCoord = {2.0f, 3.0f};
    // The flipped tangent shows in V of set 2: 0 for the first vertex, 1 for this one.
    card.vertices[1].tangent = -card.vertices[1].tangent;
    KeepOnly(card);
    m_sTree.materials[0].useBranchSeamBlending = true;
    const auto firstUvs = [&](size_t set)
    {
        const std::vector<float>& all = Mesh("Oak").m_vUvSets.at(set).m_vCoordinates;
        // Four floats are the UV pairs of the first two vertices.
        return std::vector(all.begin(), all.begin() + 4);
    };

    // The material's switch alone is not enough: until the option allows blending, the weight in U
    // stays 1 and the two blend sets are missing.
    Assemble();
    EXPECT_THAT(Mesh("Oak").m_vUvSets, SizeIs(3));
    EXPECT_THAT(Mesh("Oak").m_vColors, IsEmpty());
    EXPECT_THAT(firstUvs(2), ElementsAre(1, 0, 1, 1));

    m_sOptions.allowBranchBlending = true;
    Assemble();
    EXPECT_THAT(Mesh("Oak").m_vColors, AllOf(SizeIs(16), Each(1.0)));
    EXPECT_THAT(firstUvs(2), ElementsAre(0.75, 0, 1, 1));
    EXPECT_THAT(firstUvs(3), ElementsAre(0.25, 0.5, 0, 0));
    EXPECT_THAT(firstUvs(4), ElementsAre(2, 3, 0, 0));
}
