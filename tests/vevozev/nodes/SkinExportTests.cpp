/*
 * Checks what a skin writes for the exporters, both as XML and as a binary frame. The fixture
 * keeps a document open inside its Geometries element, to which the tests add skins; saving it and
 * reading it through SRawData shows what arrives. The text of the columns is made only while
 * saving, so several tests compare saves on different numbers of threads, or with a document whose
 * columns were opened beforehand.
 */
#include "common_source/RawData.h"
#include "nodes/RawBinaryFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/nodes/SkinShapes.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "xml/KivMasterXMLInterface.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

class SkinExport : public testing::Test
{
protected:
    SkinExport()
    {
        xml.New("ArbolixRaw");
        xml.BeginChild("Lods");
        xml.BeginChild("Lod");
        xml.BeginChild("Geometries");
    }

    void AddGeometry(const CSkin& skin, const SSkinExportOptions& options)
    {
        AddGeometry(xml, skin, options);
    }

    static void AddGeometry(KivXMLInterface& document, const CSkin& skin,
                            const SSkinExportOptions& options)
    {
        document.BeginChild("Geometry");
        document.SetStringAttribute("Type", "Branch");
        // This text looks like markup of its own. It has to come back unchanged, as the large
        // file's test checks at its end.
        document.SetStringAttribute("Node", "<?deferred 0?>");
        skin.WriteRawExport(document, options);
        // Climbs back to where the geometry was begun, so that the next one becomes its sibling
        // and not its child.
        document.Parent();
    }

    /// As the exporters read them.
    std::vector<SGeometry> SaveAndRead()
    {
        EXPECT_TRUE(xml.Save(folder.Path("raw.xml"), false));
        SRawData raw;
        EXPECT_TRUE(raw.Read(folder.Path("raw.xml"))) << raw.readError;
        // The type "Branch" set above is what puts the geometries into this list.
        return raw.lods.at(0).branches;
    }

    int CountChildren()
    {
        int count = 0;
        for (bool found = xml.FirstChild(); found; found = xml.NextSibling())
        {
            ++count;
        }
        // Pairs with the step down made by FirstChild, so the count leaves the document where it
        // was.
        xml.Parent();
        return count;
    }

    CTempFolder folder;
    KivMasterXMLInterface xml;
};

TEST_F(SkinExport, FacesWithoutAreaGoAndTheRestIsRenumbered)
{
    // The first triangle, 0 1 3, lies on one line and is dropped. The second uses 5, 2 and 7,
    // which become 0, 1 and 2 in the order of their use, and the remaining vertices are not
    // written.
    CSkin skin =
        MakeSkin({{0, 0, 0}, {1, 0, 0}, {1, 2, 4}, {2, 0, 0}, {}, {1, 3, 4}, {}, {2, 2, 4}},
                 {0, 1, 3, 5, 2, 7});
    skin.SetAnchor({1, 2, 3}, false);
    skin.GetVertex(5).m_vTexcoord.x = 0.01f;
    skin.GetExtra(2).m_iBoneId = 4;
    skin.WriteRawExport(xml, {});

    EXPECT_EQ(xml.ReadString("Indices"), "0 1 2 ");
    EXPECT_FALSE(xml.FindChild("QuadIndices"));
    ASSERT_TRUE(xml.FindChild("Vertices"));
    EXPECT_EQ(xml.ReadIntAttribute("Count"), 3);
    EXPECT_EQ(xml.ReadString("OffsetZ"), "1. 1. 1. ");
    // Offsets are relative to the anchor: the heights 3, 2 and 2 less 2 give 1, 0 and 0.
    EXPECT_EQ(xml.ReadString("OffsetY"), "1. 0. 0. ");
    EXPECT_EQ(xml.ReadString("TexcoordU"), "1.e-002 0. 0. ");
    // Bone numbers are written one lower, so 4 becomes 3 and a vertex without a bone gets -1.
    EXPECT_EQ(xml.ReadString("BoneID"), "-1 3 -1 ");
    EXPECT_EQ(CountChildren(), 31);
}

TEST_F(SkinExport, TheExportersReadEveryFieldBack)
{
    CSkin skin = MakeSheet(1);
    NumberTheFields(skin);
    skin.SetAnchor({1, 2, 3}, false);
    skin.SetBoneId(7);
    skin.GetExtra(1).m_sOcclusion.m_fVisibility = 0.25f;
    const SOcclusionParams occlusion = {.m_fOffset = 0.5f};
    AddGeometry(skin, {.m_sOcclusion = occlusion, .m_bWithBlend = true});
    skin.SetUnshaded(true);
    AddGeometry(skin, {.m_sOcclusion = occlusion, .m_bRelative = true});
    AddGeometry(CSkin(), {});

    const SSkinVertex written = skin.GetVertex(1);
    // Emptying the skin before the save shows that the document holds its own copy of the values,
    // although their text is made later. The vertex to compare with is therefore copied first.
    skin.ClearVertices(true);
    const std::vector<SGeometry> geometries = SaveAndRead();
    ASSERT_EQ(geometries.size(), 3u);
    EXPECT_EQ(geometries[0].indices, (std::vector{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(geometries[0].quadIndices, (std::vector{0, 1, 2, 3}));
    EXPECT_EQ(geometries[0].maxIndex, 3);

    const auto pair = [](const KivVector2& v) { return std::array{v.x, v.y}; };
    const SRawVertex& read = geometries[0].vertices.at(1);
    const KivVec4& wind = written.m_vWindBranch;
    const KivVec3& blend = written.m_vBranchBlendTexcoord;
    EXPECT_EQ(read.anchor, KivVec3(1, 2, 3));
    EXPECT_EQ(read.Position(), written.m_vPosition);
    EXPECT_EQ(read.anchor + read.lodOffset, written.m_vLodPosition);
    EXPECT_EQ(read.normal, written.m_vNormal);
    EXPECT_EQ(read.tangent, written.m_vTangent);
    EXPECT_EQ(read.binormal, written.m_vBinormal);
    EXPECT_EQ(read.texcoord, pair(written.m_vTexcoord));
    EXPECT_EQ(read.detailTexcoord, pair(written.m_vDetailTexcoord));
    EXPECT_EQ(read.windBranch, (std::array{wind.x, wind.y, wind.z, wind.w}));
    EXPECT_EQ(read.windNonBranch,
              (std::array{written.m_vWindNonBranch.x, written.m_vWindNonBranch.y,
                          written.m_fWindNonBranchZ}));
    EXPECT_EQ(read.boneId, 6);
    // The visibility of 0.25 and the offset of 0.5 add up. The second geometry was written
    // unshaded and reads 1 despite the same options.
    EXPECT_EQ(read.ambientOcclusion, 0.75f);
    EXPECT_EQ(read.branchBlendTexCoord, (std::array{blend.x, blend.y, blend.z}));
    EXPECT_EQ(read.branchBlendDetailTexCoord, pair(written.m_vBranchBlendDetailTexcoord));

    const SRawVertex& relative = geometries[1].vertices.at(1);
    // The relative form leaves the anchor out of the calculation and writes the position itself.
    EXPECT_EQ(relative.offset, written.m_vPosition);
    EXPECT_EQ(relative.ambientOcclusion, 1.0f);
    EXPECT_TRUE(geometries[2].vertices.empty());
}

TEST_F(SkinExport, ALargeFileIsTheSameOnAnyNumberOfThreads)
{
    // Large and tiny sheets are mixed, so that the order of the pieces would show if threads
    // finished out of turn.
    for (const int side : {100, 2, 40, 40, 1, 60})
    {
        AddGeometry(MakeSheet(side), {.m_bWithBlend = true});
    }

    const auto save = [&](int threads)
    {
        const CThreadCount count(threads);
        EXPECT_TRUE(xml.Save(folder.Path("raw.xml"), false));
        return folder.Read("raw.xml");
    };
    // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
    EXPECT_TRUE(save(1) == save(4));

    const std::vector<SGeometry> geometries = SaveAndRead();
    ASSERT_EQ(geometries.size(), 6u);
    EXPECT_EQ(geometries[0].vertices.back().offset, KivVec3(100, 100, 0));
    EXPECT_EQ(geometries[5].quadIndices.size(), 4u * 60 * 60);
    EXPECT_EQ(geometries[5].node, "<?deferred 0?>");
}

/// Opens every element, which turns the columns whose text is made while saving into plain ones.
void OpenAll(KivXMLInterface& xml)
{
    for (bool found = xml.FirstChild(); found; found = xml.NextSibling())
    {
        OpenAll(xml);
    }
    xml.Parent();
}

TEST_F(SkinExport, AFileIsSavedAsIfEveryColumnWereWrittenOneByOne)
{
    KivMasterXMLInterface deferred;
    KivMasterXMLInterface plain;
    for (KivMasterXMLInterface* document : {&deferred, &plain})
    {
        document->New("ArbolixRaw");
        document->BeginChild("Geometries");
        AddGeometry(*document, MakeSheet(1), {.m_bWithBlend = true});
        AddGeometry(*document, MakeSheet(50), {});
        AddGeometry(*document, MakeSkin({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), {});
        AddGeometry(*document, CSkin(), {.m_bWithBlend = true});
    }
    // OpenAll works downwards from the current element, which at this point is still inside the
    // document.
    ASSERT_TRUE(plain.GoToRoot());
    OpenAll(plain);

    ASSERT_TRUE(deferred.Save(folder.Path("deferred.xml"), false));
    ASSERT_TRUE(plain.Save(folder.Path("plain.xml"), false));
    const std::string text = folder.Read("deferred.xml");
    EXPECT_EQ(text, folder.Read("plain.xml"));
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    // The empty skin has columns without values, and these must be written as closed elements.
    EXPECT_NE(text.find("\n<AnchorX />\n"), std::string::npos);
    EXPECT_TRUE(deferred.SaveToBuffer() == plain.SaveToBuffer()) << "indented";
}

TEST_F(SkinExport, AFrameHoldsTheRecordsAndTellsOfAFullDisk)
{
    CSkin skin = MakeSkin({{1, 0, 5}, {0, 1, 5}, {0, 0, 5}}, {0, 1, 2});
    skin.SetAnchor({0, 0, 2}, false);
    skin.SetBoneId(8);
    skin.GetExtra(0).m_vGrowthVector.z = 6;
    const auto write = [&]
    {
        SRawBinaryFile file(folder.Path("frame"));
        skin.WriteRawBinary(file, {});
        return file.Commit();
    };

    ASSERT_TRUE(write());
    const std::string bytes = folder.Read("frame");
    // The frame has 126 words: the vertex count, three records of 40 words, and five words for the
    // indices.
    std::array<int32_t, 126> words;
    // Has to hold before the copy below, which reads as many bytes as the array takes.
    ASSERT_EQ(bytes.size(), sizeof(words));
    std::memcpy(words.data(), bytes.data(), sizeof(words));

    const int32_t* const record = &words[1];
    EXPECT_EQ(words[0], 3);
    // The height of 5 less the anchor's 2.
    EXPECT_EQ(std::bit_cast<float>(record[5]), 3.0f);
    // Unlike the XML, the binary record keeps the bone number as it is.
    EXPECT_EQ(record[29], 8);
    EXPECT_EQ(std::bit_cast<float>(record[39]), 6.0f);
    // The index count and the three indices, followed by a zero, as this skin has only a triangle.
    EXPECT_EQ(ToList(std::span(words).last(5)), (std::vector{3, 0, 1, 2, 0}));

    const CFullDisk full(100);
    // Commit has to report the failed write, because its result is all that the caller learns of
    // it.
    EXPECT_FALSE(write());
}

} // namespace
