/*
 * Checks the geometry that a spine node grows for fronds: the flat strip, its copies and coarser
 * levels, and a mesh laid over it. The fixture turns a plain generator into a simple strip; the
 * tests change settings, grow again and read vertices by index. On that strip vertex i lies in
 * slice i / 5 and column i % 5, so 10 is on the edge of slice 2 and 12 in its middle. Skins come
 * back as references into the model, so values needed after another growth are copied first.
 */
#include "assets/Assets.h"
#include "tests/vevozev/branch/GeometryFixture.h"

namespace
{
constexpr float c_fTolerance = 0.005f;

/// A flat frond without a stem, 20 long and 5 wide in slices of 5, with the normals of its surface.
class Fronds : public CSpineGeometryTest
{
protected:
    // The initializer of m_cFrond has already run when this body starts, although it is declared
    // further down.
    Fronds()
    {
        Set(m_cFrond, "Geometry Types:Frond", true);
        Set(m_cFrond, "Geometry Types:Branch", false);
        // Four segments give the 5 vertices across that the index arithmetic in the tests relies
        // on.
        Set(m_cFrond, "Segments:Frond shape", 4.0f);
        Set(m_cFrond, "Frond:Shape:Height", 0.0f);
        Set(m_cFrond, "Frond:Normals:Alignment", 0.0f);
        Set(m_cFrond, "Frond:Normals:Spread", 0.0f);
    }

    // Grows again on each call, so the result reflects the settings made just before it.
    const CSkin& GrowFrond() { return *Part(Grow(m_cFrond)).GetFrondGeometry(); }

    CGenerator& m_cFrond = AddPlain(Tree());
};

float GetWidth(const CSkin& skin)
{
    // These are the two ends of the first slice, as long as a slice has 5 vertices.
    return Distance(skin.GetVertex(0).m_vPosition, skin.GetVertex(4).m_vPosition);
}
} // namespace

TEST_F(Fronds, StripFollowsThePathAndCarriesItsRipple)
{
    const CSkin& skin = GrowFrond();
    ASSERT_EQ(skin.GetVertexCount(), 25);
    // 4 by 4 quads of two triangles.
    EXPECT_EQ(skin.GetTriangleCount(), 32);
    EXPECT_TRUE(FacesFollowNormals(skin));
    EXPECT_NEAR(GetWidth(skin), 5.0f, c_fTolerance);
    for (int i = 0; i < 25; ++i)
    {
        const SSkinVertex& vertex = skin.GetVertex(i);
        // Vertex 13, in slice 2 and column 3, has u = 1 - 0.75 = 0.25, v = 0.5 and a ripple of 0.5
        // * |3 - 2| = 0.5. The ripple is 1 at both edges and 0 on the path.
        EXPECT_NEAR(vertex.m_vTexcoord.x, 1.0f - 0.25f * (i % 5), c_fTolerance);
        EXPECT_NEAR(vertex.m_vTexcoord.y, 0.25f * (i / 5), c_fTolerance);
        EXPECT_NEAR(vertex.m_vWindNonBranch.y, 0.5f * std::abs(i % 5 - 2), c_fTolerance);
        // The normal is packed into one float and comes back only roughly, hence the wider
        // tolerance.
        EXPECT_TRUE(IsNear(UnpackDirection(vertex.m_vWindNonBranch.x), vertex.m_vNormal, 0.05f));
    }

    Set(m_cFrond, "Frond:Shape:Lock aspect ratio", false);
    Set(m_cFrond, "Segments:Frond optimization", 1.0f);
    EXPECT_NEAR(GetWidth(GrowFrond()), 1.0f, c_fTolerance);
    // The straight path is left with its two end slices: 2 * 5 vertices and 4 * 2 triangles.
    // Vertex 4 still ends the first slice, so GetWidth still holds.
    EXPECT_EQ(GrowFrond().GetVertexCount(), 10);
    EXPECT_EQ(GrowFrond().GetTriangleCount(), 8);
}

TEST_F(Fronds, MappingsDifferOnALopsidedContour)
{
    Set(m_cFrond, "Frond:Shape:Height", 2.0f);
    Curve(m_cFrond, "Frond:Shape:Contour").SetProfileSpline(KivCurvePreset::ExpGrowth);
    const auto getU = [&](EFrondMapping mapping, int vertex)
    {
        Set(m_cFrond, "Frond:Mapping", static_cast<int>(mapping));
        return GrowFrond().GetVertex(vertex).m_vTexcoord.x;
    };
    // Planar mapping takes no notice of the contour, so column 3 keeps 1 - 0.75.
    EXPECT_EQ(getU(EFrondMapping::Planar, 3), 0.25f);
    // Measured along the surface, the middle column moves away from 0.5, because the two halves of
    // the contour differ in length.
    EXPECT_GT(getU(EFrondMapping::Surface, 2), 0.6f);
    // Centering pins the middle column to 0.5, while column 3 still follows the surface and stays
    // above its planar 0.25.
    EXPECT_NEAR(getU(EFrondMapping::CenteredSurface, 2), 0.5f, c_fTolerance);
    EXPECT_GT(getU(EFrondMapping::CenteredSurface, 3), 0.3f);
    // The contour's height must not lift the middle of the slice off the path, which starts at the
    // origin.
    EXPECT_TRUE(IsNear(GrowFrond().GetVertex(2).m_vPosition, KivVec3(), c_fTolerance));
}

TEST_F(Fronds, GeneratorFlipsEveryOtherFrondAndANodeItself)
{
    SetCount(m_cFrond, 2);
    Set(m_cFrond, "Frond:Flip", static_cast<int>(EFrondFlip::Mapping));
    const auto getFirstU = [&](size_t node)
    {
        Compute();
        return Part(Node<CSpineNode>(m_cFrond, node)).m_pFrondSkin->GetVertex(0).m_vTexcoord.x;
    };
    // Node 0 takes the generator's flip, so its u starts at 0 instead of 1. Node 1 is left as it
    // is.
    EXPECT_EQ(getFirstU(0), 0.0f);
    EXPECT_EQ(getFirstU(1), 1.0f);

    // The node's property holds the enum value plus one. It overrides the generator: node 0 loses
    // its flip and node 1 gains one.
    Node(m_cFrond, 0)
        .SetNodePropertyInt(1 + static_cast<int>(EFrondFlip::None), SSpineSlot::FrondFlip);
    Node(m_cFrond, 1)
        .SetNodePropertyInt(1 + static_cast<int>(EFrondFlip::Both), SSpineSlot::FrondFlip);
    EXPECT_EQ(getFirstU(0), 1.0f);
    EXPECT_EQ(getFirstU(1), 0.0f);
}

TEST_F(Fronds, NormalsAreShapedForLighting)
{
    const KivVec3 surface = GrowFrond().GetVertex(10).m_vNormal;

    Set(m_cFrond, "Frond:Normals:Spread", 0.5f);
    const SSkinVertex edge = GrowFrond().GetVertex(10);
    EXPECT_TRUE(IsNear(GrowFrond().GetVertex(12).m_vNormal, surface, c_fTolerance));
    // A spread of 0.5 turns the edge normal by half of 90 degrees, while the middle one stays put.
    EXPECT_NEAR(AngleBetween(edge.m_vNormal, surface), 45.0f, 0.1f);
    // The angle leaves open which way the normal leans. The positive dot product says outwards,
    // away from the path.
    EXPECT_GT(Dot(DropZ(edge.m_vNormal), DropZ(edge.m_vPosition)), 0.0f);

    Set(m_cFrond, "Frond:Normals:Alignment", 1.0f);
    EXPECT_TRUE(IsNear(GrowFrond().GetVertex(12).m_vNormal, c_vecUnitZ, c_fTolerance));

    // At full strength the growth axis wins over the spread and alignment that are still set.
    SetConstant(m_cFrond, "Frond:Normals:Light seam reduction", 1.0f);
    EXPECT_TRUE(
        IsNear(GrowFrond().GetVertex(10).m_vNormal, Grow(m_cFrond).GetGrowthAxis(), c_fTolerance));
}

TEST_F(Fronds, CopiesAreTurnedAboutThePathAndMayHaveTwoSides)
{
    m_cModel.SetLeafQuads(true);
    Set(m_cFrond, "Frond:Count", 3.0f);
    Set(m_cFrond, "Frond:Normals:Two sided", true);
    const CSkin& skin = GrowFrond();
    // Three copies with two sides of 25 vertices make 150, so the highest index below is 149.
    ASSERT_EQ(skin.GetVertexCount(), 2 * 3 * 25);
    EXPECT_EQ(skin.GetTriangleCount(), 2 * 3 * 32);
    EXPECT_EQ(skin.GetFaceCount(), 2 * 3 * 16);
    EXPECT_TRUE(FacesFollowNormals(skin));
    // Vertex 50 starts the third block of 25. Copies are 360 / 3 = 120 degrees apart, and one
    // turned by 240 also measures 120 from the first, so it does not matter whether sides or
    // copies come first in the list.
    EXPECT_NEAR(AngleBetween(skin.GetVertex(0).m_vPosition, skin.GetVertex(50).m_vPosition), 120.0f,
                0.1f);
    EXPECT_EQ(std::ranges::max(skin.GetQuadIndices()), 149);
}

TEST_F(Fronds, CoarserLevelsHaveFewerAndLargerFronds)
{
    SetLevelCount(3);
    Set(m_cFrond, "Frond:Count", 3.0f);
    Curve(m_cFrond, "Level of Detail:Frond count").SetProfileSpline(KivCurvePreset::LinearDecay);
    Set(m_cFrond, "Level of Detail:Frond size scalar", 2.0f);
    const CSpineNode& node = Grow(m_cFrond);
    const CSkin& finest = *Part(node).m_pFrondSkin;
    EXPECT_NEAR(finest.GetVertex(0).m_vPosition.Length(), 2.5f, c_fTolerance);
    // Half the width of 5 puts the corner 2.5 from the path. The size grows from 1 to 2 over three
    // levels and is 1.5 at the next one, so the corner heads for 3.75.
    EXPECT_NEAR(finest.GetVertex(0).m_vLodPosition.Length(), 3.75f, c_fTolerance);
    // Vertex 25 opens the second strip, which is gone at the next level and therefore shrinks onto
    // the path.
    EXPECT_NEAR(finest.GetVertex(25).m_vLodPosition.Length(), 0.0f, c_fTolerance);
    EXPECT_EQ(Part(node, PART_TRUNK, 2).m_iFrondCount, 1);
    // The frond that is left has the full scalar: 2.5 * 2 = 5.
    EXPECT_NEAR(Part(node, PART_TRUNK, 2).m_pFrondSkin->GetVertex(0).m_vPosition.Length(), 5.0f,
                c_fTolerance);
}

TEST_F(Fronds, MeshLiesOnTheStripAndRisesFromItsFront)
{
    const int mesh = AddTentMesh();
    // Taken from the plain strip before a mesh is set. The mesh must rise to this side with either
    // flip.
    const KivVec3 front = GrowFrond().GetVertex(0).m_vNormal;
    // With Spine the mesh's height is scaled by the length of 20, as its width and its y are: 0.1
    // gives 2, the width of 0.5 gives 10 and the peak's y of 0.4 gives 8 along the path.
    const std::pair<EFrondMeshOffset, float> heights[] = {{EFrondMeshOffset::Frond, 0.2f},
                                                          {EFrondMeshOffset::Spine, 2.0f}};
    for (const auto& [offset, height] : heights)
    {
        for (const EFrondFlip flip : {EFrondFlip::None, EFrondFlip::Shape})
        {
            Set(m_cFrond, "Frond:Mesh:Offset direction", static_cast<int>(offset));
            Set(m_cFrond, "Frond:Flip", static_cast<int>(flip));
            const SSpinePart& part = Part(GrowWithFrondMesh(m_cFrond, mesh));
            ASSERT_TRUE(part.m_pFrondMeshSkin);
            const CSkin& skin = *part.m_pFrondMeshSkin;
            // The mesh takes the place of the strip, whose skin still exists but is empty.
            EXPECT_FALSE(part.m_pFrondSkin->HasVertices());
            EXPECT_TRUE(FacesFollowNormals(skin));

            const SSkinVertex& peak = skin.GetVertex(4);
            const KivVec3 rightward = skin.GetVertex(1).m_vPosition - skin.GetVertex(0).m_vPosition;
            EXPECT_NEAR(rightward.Length(), 10.0f, c_fTolerance);
            EXPECT_TRUE(IsNear(peak.m_vPosition, front * height + KivVec3(0, 0, 8), c_fTolerance));
            EXPECT_TRUE(IsNear(peak.m_vNormal, front, c_fTolerance));
            // The tent has its Tangent along y and its Binormal along x. In the skin they are the
            // other way round: the tangent runs across the frond and the binormal along the path.
            EXPECT_TRUE(IsNear(peak.m_vTangent, rightward.Normalized(), c_fTolerance));
            EXPECT_TRUE(IsNear(peak.m_vBinormal, c_vecUnitZ, c_fTolerance));
            EXPECT_NEAR(part.m_vFrondMeshPercent[4], 0.4f, c_fTolerance);
        }
    }
}

TEST_F(Fronds, MeshTakesTheWindNormalThatTheStripHandsOnPacked)
{
    // Turned so that packing the normal again moves it to a neighbouring value.
    Set(m_cFrond, "Frond:Roll", 0.25f);
    const float onStrip = GrowFrond().GetVertex(0).m_vWindNonBranch.x;
    const auto readBack = [](float packed)
    { return PackDirection(UnpackDirection(packed).Normalized()); };
    // One pass and two passes must differ for this normal, or the exact comparison below could not
    // tell them apart.
    ASSERT_NE(readBack(readBack(onStrip)), readBack(onStrip));

    // Once from the strip into the sample of a slice, and once from there into the mesh.
    const CSkin& skin = *Part(GrowWithFrondMesh(m_cFrond, AddTentMesh())).m_pFrondMeshSkin;
    for (const SSkinVertex& vertex : skin.GetVertices())
    {
        EXPECT_EQ(vertex.m_vWindNonBranch.x, readBack(readBack(onStrip)));
    }
}

TEST_F(Fronds, MeshIndexPicksALevelOrTheNearestFinerOne)
{
    const int mesh = AddTentMesh();
    SMeshAsset& asset = m_cModel.GetAssets().GetMeshes().back();
    asset.Lods[1] = asset.Lods[0];
    // Two flat triangles that leave out the peak, so the triangle count tells which level was
    // used.
    asset.Lods[1].Indices = {0, 1, 2, 0, 2, 3};

    // 1 picks Lods[0] and 0.5 picks Lods[1]. 0 asks for a coarser level without a mesh and falls
    // back to Lods[1], not to Lods[0].
    const std::pair<float, int> triangles[] = {{1.0f, 4}, {0.5f, 2}, {0.0f, 2}};
    for (const auto& [index, count] : triangles)
    {
        SetConstant(m_cFrond, "Level of Detail:Frond mesh index", index);
        const SSpinePart& part = Part(GrowWithFrondMesh(m_cFrond, mesh));
        EXPECT_EQ(part.GetFrondGeometry()->GetTriangleCount(), count) << index;
    }
}

TEST_F(Fronds, MeshThatCannotBeMappedIsReportedAndLeftOut)
{
    const int mesh = AddTentMesh();
    // A single NaN coordinate is enough to leave out the whole mesh, and no strip is put in its
    // place.
    m_cModel.GetAssets().GetMeshes().back().Lods[0].Vertices[4].Position.z = NAN;
    EXPECT_FALSE(Part(GrowWithFrondMesh(m_cFrond, mesh)).GetFrondGeometry());
    EXPECT_TRUE(m_cApp.Printed("Failed to map mesh to frond"));
}

TEST_F(Fronds, LeafStyleIsTheSameShapeMeasuredFromTheNode)
{
    const int mesh = AddTentMesh();
    CGenerator& side = AddPlainSideBranch(m_cFrond);
    Set(side, "Geometry Types:Frond", true);
    for (const int choice : {c_iNoAsset, mesh})
    {
        Set(side, "Geometry Types:Leaf style fronds", false);
        // A copy, because the node grows again before the two are compared.
        const CSkin plain = *Part(GrowWithFrondMesh(side, choice)).GetFrondGeometry();
        Set(side, "Geometry Types:Leaf style fronds", true);
        // The mesh set above stays with the node when it grows again, so a plain Grow is enough.
        const CSkin& leaf = *Part(Grow(side)).GetFrondGeometry();

        ASSERT_TRUE(leaf.IsRelative());
        EXPECT_NEAR(leaf.GetAnchor().z, 10.0f, 0.05f);
        for (int i = 0; i < plain.GetVertexCount(); ++i)
        {
            // Leaf vertices are stored relative to the anchor, so the two shapes are compared in
            // model space.
            EXPECT_TRUE(IsNear(leaf.GetModelPosition(i), plain.GetModelPosition(i), c_fTolerance));
            // A leaf style frond has no other shape to move to between levels.
            EXPECT_EQ(leaf.GetVertex(i).m_vLodPosition, leaf.GetVertex(i).m_vPosition);
        }
        const KivVec3& firstPhases = leaf.GetVertex(0).m_vBranchBlendTexcoord;
        // The first phase differs between these two vertices, while the second is common to both.
        EXPECT_NE(firstPhases.x, leaf.GetVertex(1).m_vBranchBlendTexcoord.x);
        EXPECT_EQ(firstPhases.y, leaf.GetVertex(1).m_vBranchBlendTexcoord.y);
    }
}
