/*
 * Saves skins to XML and loads them back, in two forms. The short form brings back no vertices:
 * the loaded skin keeps the stored occlusion until its owner has reserved vertices again and calls
 * ApplyVertexRecords. The full form replaces the whole surface, which comes back in model space
 * with no anchor. Counts and indices that the stored data cannot back up leave the skin empty.
 */
#include "tests/vevozev/nodes/SkinShapes.h"
#include "xml/KivMasterXMLInterface.h"

#include <gtest/gtest.h>

namespace
{

class SkinXml : public testing::Test
{
protected:
    SkinXml() { xml.New("Node"); }

    KivMasterXMLInterface xml;
    CSkin skin = MakeSheet(1);
    CSkin loaded;
};

TEST_F(SkinXml, OcclusionWaitsForARebuildOfTheSameSize)
{
    skin.GetExtra(0).m_sOcclusion.m_fVisibility = 0.5f;
    skin.GetExtra(1).m_sOcclusion.m_fVisibility = 1.7f;
    skin.GetExtra(2).m_sOcclusion.m_fVisibility = -0.2f;
    skin.SaveXml(xml, "LeafMesh");
    // No "FrondMesh" was saved, so the second name is the one found. The cursor has to be back on
    // the node afterwards.
    loaded.LoadXml(xml, "FrondMesh", "LeafMesh");
    EXPECT_EQ(xml.GetNodeName(), "Node");
    EXPECT_FALSE(loaded.HasVertices());

    const auto rebuild = [&](int count, bool discard)
    {
        loaded.ReserveVertices(count);
        loaded.ApplyVertexRecords(false, discard);
        return std::vector{loaded.GetExtra(0).m_sOcclusion.m_fVisibility,
                           loaded.GetExtra(1).m_sOcclusion.m_fVisibility,
                           loaded.GetExtra(2).m_sOcclusion.m_fVisibility};
    };
    // Five vertices do not match the four stored records, so none is applied, but they are kept
    // for the next rebuild.
    EXPECT_EQ(rebuild(5, false), (std::vector{1.0f, 1.0f, 1.0f}));
    // Visibility is stored in steps of 1/255 and cut off, not rounded: 0.5 * 255 = 127.5 becomes
    // 127. Values of 1.7 and -0.2 are clamped to 1 and 0. The discard flag then drops the records,
    // so the next rebuild finds none.
    EXPECT_EQ(rebuild(4, true), (std::vector{127 / 255.0f, 1.0f, 0.0f}));
    EXPECT_EQ(rebuild(4, false), (std::vector{1.0f, 1.0f, 1.0f}));
}

TEST_F(SkinXml, TheFullFormBringsTheSurfaceBack)
{
    // With a different number in each float, a field that is lost or read into another's place
    // shows up in the final comparison.
    NumberTheFields(skin);
    skin.SetAnchor({0, 0, 5}, true);
    // A value below 1 makes vertex 1 blended, and with it the triangle 0, 1, 3, which is moved
    // behind 0, 3, 2.
    skin.GetVertex(1).m_vBranchBlendTexcoord.z = 0.99f;
    skin.GetVertex(3).m_vWindBranch = {2345.678f, 7, -1.5f, 8};
    skin.GetExtra(3) = {.m_vDetailTexcoordFree{},
                        .m_sOcclusion = {{1, 2, 3}, 0.3f},
                        .m_iBoneId = 9,
                        .m_vRingTexcoordRange{},
                        .m_vGrowthVector{},
                        .m_vFrondAnchor{}};
    skin.SaveXml(
        xml, "Branch",
        {.m_bFull = true, .m_bWithDetail = true, .m_bWithWindExtra = true, .m_bWithBlend = true});

    // Starts with 16 vertices to show that loading replaces a surface and does not add to it.
    loaded = MakeSheet(3);
    loaded.LoadXml(xml, "Branch", "", true);
    ASSERT_EQ(loaded.GetVertexCount(), 4);
    EXPECT_EQ(ToList(loaded.GetFaceIndices()), (std::vector{0, 3, 2, 0, 1, 3})) << "blended last";
    EXPECT_TRUE(loaded.HasNonBranchWind());
    EXPECT_EQ(loaded.GetExtra(3).m_iBoneId, 9);
    EXPECT_EQ(loaded.GetExtra(3).m_sOcclusion.m_vDirection, KivVec3(1, 2, 3));
    // No occlusion pass reached the others: they are stored as fully seen, from along x.
    EXPECT_EQ(loaded.GetExtra(0).m_sOcclusion.m_vDirection, c_vecUnitX);
    EXPECT_EQ(loaded.GetExtra(0).m_sOcclusion.m_fVisibility, 1.0f);

    SSkinVertex expected = skin.GetVertex(3);
    // Positions were saved with the anchor's 5 added, and the loaded anchor is zero.
    expected.m_vPosition.z += 5;
    expected.m_vLodPosition.z += 5;
    // The first and third numbers lose their fraction and come back as thousandths: 2345.678 gives
    // 2345 and then 2.345, and -1.5 gives -1 and then -0.001.
    expected.m_vWindBranch = {2.345f, 7, -0.001f, 8};
    expected.m_fAmbientOcclusion = 1;
    // Vertex 3 is not blended, so its blend coordinates are not kept and return as the defaults.
    expected.m_vBranchBlendTexcoord = {0, 0, 1};
    expected.m_vBranchBlendDetailTexcoord = {};
    expected.m_vAnchor = {};
    EXPECT_EQ(loaded.GetVertex(3), expected);
}

TEST_F(SkinXml, DamagedCountsAndIndicesLeaveTheSkinEmpty)
{
    const struct
    {
        int m_iVertices;
        int m_iIndices;
        int m_iLastIndex;
        bool m_bSound = false;
    } cases[] = {{3, 3, 2, true},
                 {2'000'000'000, 3, 2},
                 {-3, 3, 2},
                 {4, 3, 2},
                 {3, 2'000'000'001, 2},
                 {3, -3, 2},
                 {3, 2, 2},
                 {3, 3, 3},
                 {3, 3, -1}};

    for (const auto& [vertices, indices, lastIndex, sound] : cases)
    {
        const KivVec3 positions[3] = {};
        const int triangle[3] = {0, 1, lastIndex};
        xml.New("Node");
        // The full form of "Cap" is looked up as "CapSkin".
        xml.BeginChild("CapSkin");
        xml.WriteInt("m_uiNumVertices", vertices);
        xml.WriteBinary("Positions", positions, sizeof(positions));
        xml.WriteInt("m_uiNumIndices", indices);
        xml.WriteBinary("m_pIndices", triangle, sizeof(triangle));
        xml.Parent();

        // Begins with a surface, so that an empty result can only come from the load.
        loaded = MakeSheet(1);
        loaded.LoadXml(xml, "Cap", "", true);
        SCOPED_TRACE(testing::Message() << vertices << " " << indices << " " << lastIndex);
        EXPECT_EQ(loaded.HasVertices(), sound);
        EXPECT_EQ(loaded.GetFaceCount(), sound ? 1 : 0);
    }
}

} // namespace
