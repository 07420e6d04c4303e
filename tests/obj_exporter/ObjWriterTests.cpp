/*
 * Exports small trees into a temporary folder and compares the OBJ and MTL text, the files left
 * behind and the calls that a recording host received. Tests change the sample tree, call Write
 * and then read the results by name. The last test checks the material ordering by itself, without
 * any files.
 */
#include "obj_exporter/ObjWriter.h"

#include "obj_exporter/MtlWriter.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/exporter_support/SceneDescription.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Write builds its raw data anew from `m_sTree`, so a test may alter the tree between two calls.
// The output folder and the host are kept, so files and warning counts add up over the calls of
// one test.
class ObjWriter : public testing::Test
{
protected:
    bool Write(const SObjOptions& options = {})
    {
        SRawData raw = ReadBack(m_sTree);
        // Just the last extension is replaced: "Oak.Tall.xml" leads to "Oak.Tall.obj" and
        // "Oak.Tall.mtl".
        return WriteObj(raw, m_cOutput.Path("Oak.Tall.xml"), options, m_cHost);
    }

    std::string Obj() const { return m_cOutput.Read("Oak.Tall.obj"); }
    std::string Mtl() const { return m_cOutput.Read("Oak.Tall.mtl"); }

    SRawData m_sTree = MakeSampleTree(2);
    CTempFolder m_cSources;
    CTempFolder m_cOutput;
    CRecordingHost m_cHost;
};

TEST_F(ObjWriter, WritesEveryLineAndNumbersOnAcrossLevels)
{
    SGeometry triangle = MakeCard(EGeometryType::Cap, {0, 0, 1.0f / 3.0f});
    // Corner 3 shares its position with corner 0 but not its normal. The position is therefore
    // written once, while normals and texture coordinates get four entries, and the face's first
    // corner reads 1/4/4.
    triangle.vertices[3] = triangle.vertices[0];
    // Divided by its length, this normal's last digit would read 9.
    triangle.vertices[3].normal = {0.01f, 0.07f, 0.3f};
    triangle.indices = {3, 1, 2};
    triangle.quadIndices.clear();
    m_sTree.lods = {{.caps = {triangle}}, {.leaves = {MakeCard(EGeometryType::Leaf, {0, 0, 2})}}};
    m_sTree.materials[0].shininess = 0.5f;
    // The top byte is the opacity: 0x33 is 51, and 51 / 255 gives "d 0.2" and "Tr 0.8". The green
    // byte 0xFF gives "Kd 0 1 0".
    m_sTree.materials[1].diffuse = 0x3300FF00;
    m_sTree.materials[1].useSpecular = false;

    ASSERT_TRUE(Write({.geometry = {.lod = c_iAllLods, .grouping = EGrouping::Type}}));
    // The numbers run on from one level to the next. The first level has 3 positions and 4
    // normals, so the second one's face starts at 4/5/5; starting again at 1 would point back into
    // the first level.
    EXPECT_EQ(Obj(), "# Wavefront Object File\n# Generated using Arbolix tools\n\n"
                     "mtllib Oak.Tall.mtl\n\n"
                     "v -1 -1 0.333333\nv 1 -1 0.333333\nv 1 1 0.333333\n"
                     "vn 0 0 1\nvt 0 0\nvn 0 0 1\nvt 1 0\nvn 0 0 1\nvt 1 1\n"
                     "vn 0.0324443 0.22711 0.973328\nvt 0 0\n"
                     "g Oak.Tall_Caps_LOD0\nusemtl Bark\ns 1\n\nf 1/4/4 2/2/2 3/3/3 \n\n\n\n"
                     "v -1 -1 2\nv 1 -1 2\nv 1 1 2\nv -1 1 2\n"
                     "vn 0 0 1\nvt 0 0\nvn 0 0 1\nvt 1 0\nvn 0 0 1\nvt 1 1\nvn 0 0 1\nvt 0 1\n"
                     "g Oak.Tall_Leaves_LOD1\nusemtl Leaf\ns 1\n\n"
                     "f 4/5/5 5/6/6 6/7/7 7/8/8 \n\n\n\n");
    // Leaf comes before Bark, although the tree and the OBJ have them the other way round. Without
    // a specular part, Leaf has neither Ks nor Ns and uses "illum 1"; Bark's shininess of 0.5
    // becomes "Ns 64".
    EXPECT_EQ(Mtl(), "# Wavefront Object Material File\n# Generated using Arbolix tools\n\n"
                     "newmtl Leaf\nTr 0.8\nd 0.2\nKd 0 1 0\nKa 0.501961 0.501961 0.501961\n"
                     "illum 1\n\n\n"
                     "newmtl Bark\nTr 0\nd 1\nKd 0.6 0.4 0.2\nKa 0.501961 0.501961 0.501961\n"
                     "Ks 0.0980392 0.0980392 0.0980392\nNs 64\nillum 2\n\n\n");
    EXPECT_EQ(m_cHost.m_iFacingWarnings, 0);
}

TEST_F(ObjWriter, KeepsOrderInAMeshOfManyChunks)
{
    m_sTree.lods = {{.branches = {MakeTube({}, 1.0f, 1.0f, 10, 1500)}}};
    ASSERT_TRUE(Write());

    std::istringstream lines(Obj());
    std::vector<float> heights;
    for (std::string line; std::getline(lines, line);)
    {
        // The space keeps out the "vn" and "vt" lines. The text after the last space is the third
        // coordinate, the height.
        if (line.starts_with("v "))
        {
            heights.push_back(std::stof(line.substr(line.rfind(' '))));
        }
    }
    // 1500 segments of ten sides have 1501 rings of ten points, and 10 * 1500 * 2 = 30000
    // triangles. Since the rings are stacked upwards, heights out of order would mean that chunks
    // were written out of order.
    EXPECT_EQ(heights.size(), 10u * 1501);
    EXPECT_TRUE(std::ranges::is_sorted(heights));
    EXPECT_EQ(DescribeWithAssimp(m_cOutput.Path("Oak.Tall.obj")).triangleCount, 30000);
}

TEST_F(ObjWriter, NamesAdjustedAndSeparatedTexturesOfEveryExportedLevel)
{
    SRawMaterial distant = {.id = 3, .name = "Far", .diffuseAdjustColor = 255};
    distant.diffuseAdjustAmount = 0.5f;
    distant.textures = {WriteSampleImage(m_cSources.Path("bark.png"), 0x80FFFFFF),
                        WriteSampleImage(m_cSources.Path("bark n.png"), 0xFF8080FF),
                        WriteSampleImage(m_cSources.Path("gloss.png"), 0xFF808080)};
    m_sTree.materials.push_back(distant);
    // The new material is used on the second level alone, so the default export must leave it out
    // and the export of all levels must name it.
    m_sTree.lods[1].branches[0].materialId = 3;

    ASSERT_TRUE(Write());
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.Tall.mtl", "Oak.Tall.obj"));
    EXPECT_THAT(Mtl(), Not(HasSubstr("Far")));
    EXPECT_EQ(m_cHost.m_iFacingWarnings, 1);

    ASSERT_TRUE(Write({.geometry = {.lod = c_iAllLods},
                       .textureFormat = ETextureFormat::Tga,
                       .separateAlpha = true}));
    // The warning waits until the textures are in place.
    EXPECT_EQ(m_cHost.m_iFacingWarnings, 2);
    // Without this check the next one would also hold with no files at all, as 0 equals 0.
    EXPECT_FALSE(m_cHost.m_vWrittenFiles.empty());
    EXPECT_EQ(m_cHost.m_uFilesBeforeFacingWarning, m_cHost.m_vWrittenFiles.size());
    // The tint becomes part of the name: colour 255 at an amount of 0.5 turns "bark" into
    // "bark_255500", which keeps it apart from an untinted copy. The space in "bark n" becomes an
    // underscore.
    EXPECT_THAT(Mtl(), HasSubstr("map_Kd bark_255500.tga\nmap_d bark_255500_Alpha.tga\n"
                                 "map_bump bark_n.tga\nbump -bm 1 bark_n.tga\nmap_Ks gloss.tga\n"));
    EXPECT_THAT(m_cOutput.List(),
                testing::IsSupersetOf({"bark_255500.tga", "bark_255500_Alpha.tga"}));
}

TEST_F(ObjWriter, TexturesThatStayBehindAreNamedSoThatTheyAreFound)
{
    const std::string broken = m_cSources.Write("broken.png", "no image");
    const std::string missing = m_cSources.Path("missing.png");
    m_sTree.materials[0].textures[0] = broken;
    m_sTree.materials[1].textures[0] = missing;

    // With copying off, the MTL points at the sources by their full paths. The unreadable file is
    // named for colour and opacity, the missing one for colour alone.
    ASSERT_TRUE(Write({.copyTextures = false}));
    EXPECT_THAT(Mtl(), HasSubstr("map_Kd " + broken + "\nmap_d " + broken + "\n"));
    EXPECT_THAT(Mtl(), HasSubstr("map_Kd " + missing + "\n\n"));

    // A file that cannot be converted keeps its full source path, while a missing one is no longer
    // mentioned.
    ASSERT_TRUE(Write({.textureFormat = ETextureFormat::Tga}));
    EXPECT_THAT(Mtl(), HasSubstr("map_Kd " + broken + "\n"));
    EXPECT_THAT(Mtl(), Not(HasSubstr("missing")));

    // For a compiler tree the bare file name is written, and nothing is copied: after three
    // exports the folder still holds two files.
    m_sTree.fromCompiler = true;
    ASSERT_TRUE(Write());
    EXPECT_THAT(Mtl(), HasSubstr("map_Kd broken.png\n"));
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.Tall.mtl", "Oak.Tall.obj"));
}

TEST_F(ObjWriter, NamesCannotAddStatementsOrBecomeAlike)
{
    // Left as it is, the line break would start a "Kd" statement of its own. Replaced by an
    // underscore, the name equals that of the second material, so one of them gets "_2".
    m_sTree.materials[0].name = "A\nKd";
    m_sTree.materials[1].name = "A_Kd";
    // Both the carriage return and the line feed become underscores. Otherwise "v 9 9 9" would
    // count as a vertex and shift the numbers that faces refer to.
    m_sTree.lods[0].branches[0].generator = "B\r\nv 9 9 9";
    ASSERT_TRUE(Write({.geometry = {.grouping = EGrouping::Generator}}));
    EXPECT_THAT(Obj(), HasSubstr("g Oak.Tall_B__v 9 9 9\nusemtl A_Kd\n"));
    EXPECT_THAT(Mtl(), HasSubstr("newmtl A_Kd_2\n"));
}

TEST_F(ObjWriter, AMaterialFileThatCannotBeOpenedIsReportedAndTheObjIsStillWritten)
{
    m_cOutput.Write("Oak.Tall.obj", "earlier");
    // A folder of that name keeps the file from being opened, whatever rights the user has.
    std::filesystem::create_directory(m_cOutput.Path("Oak.Tall.mtl"));
    EXPECT_FALSE(Write());
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(m_cOutput.Path("Oak.Tall.mtl")));
    EXPECT_THAT(Obj(), HasSubstr("mtllib Oak.Tall.mtl\n"));
    EXPECT_THAT(Obj(), HasSubstr("\nf "));
}

TEST_F(ObjWriter, AFailureIsReportedAndLeavesTheEarlierFiles)
{
    m_cOutput.Write("Oak.Tall.obj", "earlier");
    // Read before the limit is set, so that the limit acts on the export alone.
    SRawData raw = ReadBack(m_sTree);
    {
        const CFullDisk disk(1000);
        EXPECT_FALSE(WriteObj(raw, m_cOutput.Path("Oak.Tall.xml"), {}, m_cHost));
    }
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(m_cOutput.Path("Oak.Tall.obj")));
    // Neither a cut-off file nor an MTL stays behind, and the earlier OBJ has not been touched.
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.Tall.obj"));
    EXPECT_EQ(Obj(), "earlier");
}

TEST_F(ObjWriter, TreesWithoutGeometryGiveOnlyTheHeader)
{
    m_sTree.lods.clear();
    ASSERT_TRUE(Write());
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.Tall.obj"));

    // A spine names a material but has no faces, so the text ends without a group.
    m_sTree.lods = {{.spines = {{.materialId = c_iSampleLeafId}}}};
    ASSERT_TRUE(Write({.geometry = {.grouping = EGrouping::Material}}));
    EXPECT_THAT(Obj(), testing::EndsWith("mtllib Oak.Tall.mtl\n\n\n\n"));
}

TEST(ObjMaterialComparator, TellsApartOnlyWhatTheFilesShow)
{
    // Two materials count as the same when neither is ordered before the other.
    const auto same = [](const SRawMaterial& a, const SRawMaterial& b)
    { return !CObjMaterialComparator().Compare(a, b) && !CObjMaterialComparator().Compare(b, a); };

    EXPECT_TRUE(same({}, {.name = "Other", .transmission = 1, .diffuseAdjustColor = 1}));
    EXPECT_TRUE(same({.useSpecular = false}, {.specular = 1, .useSpecular = false}));
    EXPECT_FALSE(same({}, {.shininess = 1.0f}));
    EXPECT_FALSE(same({}, {.textures = {"", "", "gloss.png"}}));
    // At an amount of 1 the tint colour matters, unlike in the first check, which leaves the
    // amount at its default.
    EXPECT_FALSE(
        same({.diffuseAdjustAmount = 1}, {.diffuseAdjustColor = 1, .diffuseAdjustAmount = 1}));
    EXPECT_TRUE(CObjMaterialComparator().Compare({}, {.useSpecular = false}));

    // Only the first one's amount says whether the tints count; an amount that is no number
    // tells nothing apart.
    EXPECT_TRUE(same({.diffuseAdjustColor = 5, .diffuseAdjustAmount = 0.5f},
                     {.diffuseAdjustColor = 5, .diffuseAdjustAmount = NAN}));
    EXPECT_TRUE(same({.detailAdjustColor = 5, .detailAdjustAmount = 0.5f},
                     {.detailAdjustColor = 5, .detailAdjustAmount = NAN}));
}
} // namespace
