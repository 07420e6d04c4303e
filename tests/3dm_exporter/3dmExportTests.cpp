/*
 * Tests the 3DM export from the outside in: the exporter run as a program, Write3dm called
 * directly, and the chunk writer alone. The fixture holds a sample tree that a test alters before
 * exporting it to a temporary folder. Results are mostly checked as lines that a Node script
 * prints about the model, and as raw bytes where exact storage matters. A recording host keeps the
 * warnings and failed paths for the tests to look at.
 */
#include "3dm_exporter/3dmWriter.h"
#include "3dm_exporter/archive/ChunkWriter.h"

#include "core/KivFiles.h"
#include "pictures/checks/PictureClaim.h"
#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/FullDisk.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace
{
using namespace testing;

class Export3dm : public Test
{
protected:
    bool Write(const S3dmOptions& options)
    {
        // Each call exports a fresh copy made from the tree, so a test can write several times
        // without carrying over what an export does to its data.
        SRawData raw = ReadBack(m_sTree);
        // Only the folder and the stem of this path matter to the tests: no Oak.xml is written
        // here, and the model appears as Oak.3dm.
        return Write3dm(raw, m_cOutput.Path("Oak.xml"), options, m_cHost);
    }

    /// The lines in which rhino3dm describes a file of the output folder.
    std::vector<std::string> Describe(const std::string& name) const
    {
        const SProcessResult result =
            CChildProcess(
                {"node", SourcePath("tests/3dm_exporter/describe_3dm.js"), m_cOutput.Path(name)},
                {"NODE_PATH=" + StagedPath("../node_modules")})
                .Wait();
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. After a
        // failed script the test goes on with whatever lines were printed.
        EXPECT_EQ(result.exitCode, 0) << result.output;

        std::vector<std::string> lines;
        std::istringstream text(result.output);
        for (std::string line; std::getline(text, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    SRawData m_sTree = MakeSampleTree(2);
    CRecordingHost m_cHost;
    // Source images live apart from the output, so a listing of the output folder shows what the
    // export itself put there.
    CTempFolder m_cSources;
    CTempFolder m_cOutput;
};

TEST_F(Export3dm, TheProgramWritesATreeThatAnotherReaderOpens)
{
    // Has a letter outside ASCII and a character that takes two UTF-16 units, so a mistake in
    // converting or counting would show in the name.
    m_sTree.materials[0].name = "Écorce🌳";
    // Red is the lowest byte, so this reads as 1,2,3 in the description.
    m_sTree.materials[0].ambient = 0xFF030201;
    // The top byte is the opacity: 0x33 is 51, and 51 / 255 is 0.2, which gives the transparency
    // of 0.8 below.
    m_sTree.materials[0].diffuse = 0x33060504;
    m_sTree.materials[0].useSpecular = false;
    // The alpha of 0x80 makes the image translucent, which is why leaf_Alpha.png is expected
    // beside the model.
    m_sTree.materials[1].textures[0] = WriteSampleImage(m_cSources.Path("leaf.png"), 0x8020C020);
    m_sTree.materials[1].textures[1] = WriteSampleImage(m_cSources.Path("bump.png"), 0xFF8080FF);
    m_sTree.lods[0].caps[0].quadIndices.clear();
    const CExporterRunner exporter("3dmOut", "3DMOut");
    exporter.SeedSettings({{"CoordSys", "1"}, {"EmbedTextures", "false"}});

    const SExporterRun run = exporter.Run({m_cOutput.Write("Oak.xml", FormatRawFile(m_sTree))});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The normal map bump.png is absent: it is neither copied nor named by the material.
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.3dm", "Oak.xml", "leaf.png", "leaf_Alpha.png"));
    EXPECT_THAT(Describe("Oak.3dm"),
                ElementsAre("version 4 by Arbolix (https://qelvo.example) layers=1 bitmaps=0",
                            "material Écorce🌳 ambient=1,2,3 diffuse=4,5,6 specular=0,0,0 "
                            "transparency=0.8 textures=,",
                            "material Leaf ambient=128,128,128 diffuse=51,204,102 "
                            "specular=25,25,25 transparency=0.0 textures=leaf.png,leaf_Alpha.png",
                            "object Écorce🌳 valid=true material=Écorce🌳 groups=Oak vertices=48 "
                            "quads=25 triangles=2 last=-1,0,-6/0,1,0/0,1",
                            "object Leaf valid=true material=Leaf groups=Oak vertices=12 quads=3 "
                            "triangles=0 last=-1,13,0/0,1,0/0,1"));
}

TEST_F(Export3dm, AQuadWithNeighbouringCornersInOnePlaceIsATriangleOfAValidMesh)
{
    // A card of the leaves' material with one vertex moved onto the next, or the last onto the
    // first, beside the three whole leaf cards.
    for (const auto& [moved, onto] : {std::pair(2, 1), std::pair(3, 0)})
    {
        SGeometry card = MakeCard(EGeometryType::Branch, {0, 0, 5});
        // Makes two neighbouring corners of the quad coincide. The pair 3 and 0 covers the edge
        // that closes the outline.
        card.vertices[moved].offset = card.vertices[onto].offset;
        m_sTree.lods[0].branches = {card};
        ASSERT_TRUE(Write({}));
        // The three whole cards have 12 vertices and the altered one adds 4, so 16 shows that the
        // triangle keeps its spare vertex.
        EXPECT_THAT(Describe("Oak.3dm"),
                    Contains(StartsWith("object Leaf valid=true material=Leaf groups=Oak "
                                        "vertices=16 quads=3 triangles=1")))
            << moved;
    }
}

TEST_F(Export3dm, TheAllGroupAndItsMembersAreGroupOne)
{
    ASSERT_TRUE(Write({}));

    // A text is its UTF-16 length with the terminating zero, then those units.
    const auto text = [](std::string_view ascii)
    {
        // The length is a four-byte little-endian number of which only the lowest byte is set,
        // enough for these short names. "Leaf" gives 5, then four letters and a zero of two bytes
        // each.
        std::string units(4, '\0');
        units[0] = static_cast<char>(ascii.size() + 1);
        for (const char letter : ascii)
        {
            units += {letter, '\0'};
        }
        return units + std::string(2, '\0');
    };
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; as a plain literal the string would end at the first of
    // them.
    const std::string one = "\x01\0\0\0"s;
    const std::string bytes = m_cOutput.Read("Oak.3dm");
    EXPECT_THAT(bytes, HasSubstr(one + text("Oak")));
    // The member's name and web address, then its one group and its visibility.
    EXPECT_THAT(bytes, HasSubstr(text("Leaf") + std::string(4, '\0') + one + one + "\x01"));
}

TEST_F(Export3dm, MaterialsThatShareAnImageBothKeepItWhenItIsEmbedded)
{
    const std::string image = WriteSampleImage(m_cSources.Path("map.png"), 0x8020C020);
    m_sTree.materials[0].textures[0] = image;
    // A different diffuse color keeps the two materials from being merged into one, which would
    // leave nothing to share.
    m_sTree.materials[0].diffuse = 0xFF102030;
    m_sTree.materials[1].textures[0] = image;

    ASSERT_TRUE(Write({.embedTextures = false}));
    // These bytes serve as the pattern that copiesOfAlpha looks for in the model. The reader shows
    // one bitmap of each name, so only a search of the file can tell one stored copy from two.
    const std::string alphaBytes = m_cOutput.Read("map_Alpha.png");
    ASSERT_TRUE(Write({}));

    const auto copiesOfAlpha = [&]
    {
        const std::string model = m_cOutput.Read("Oak.3dm");
        size_t count = 0;
        for (size_t at = model.find(alphaBytes); at != std::string::npos;
             at = model.find(alphaBytes, at + 1))
        {
            ++count;
        }
        return count;
    };

    // The pictures that the first export left are the user's now: the second writes none, and
    // embeds them for each material that names them (the reader takes one of each name).
    std::vector<std::string> lines = Describe("Oak.3dm");
    EXPECT_THAT(lines, Contains(EndsWith("bitmaps=2")));
    EXPECT_THAT(lines, Contains(EndsWith("textures=map.png,map_Alpha.png")).Times(2));
    EXPECT_EQ(copiesOfAlpha(), 2u);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.3dm", "map.png", "map_Alpha.png"));
    EXPECT_TRUE(FileExists(image));

    // Those that an export brings go into the model once, and leave the folder.
    std::filesystem::remove(m_cOutput.Path("map.png"));
    // With both pictures gone from the folder, the next export has to bring its own again.
    std::filesystem::remove(m_cOutput.Path("map_Alpha.png"));
    ASSERT_TRUE(Write({}));
    lines = Describe("Oak.3dm");
    EXPECT_THAT(lines, Contains(EndsWith("bitmaps=2")));
    EXPECT_THAT(lines, Contains(EndsWith("textures=map.png,map_Alpha.png")).Times(2));
    EXPECT_EQ(copiesOfAlpha(), 1u);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.3dm"));
}

TEST_F(Export3dm, AnImageLongerThanAnyPictureIsNamedButNotEmbedded)
{
    // One that stands beside the target is named as it is; one that the converter fails on is
    // named where it lies. Neither is read, at whatever length.
    SetPicturePixelLimit(64, "the setting");
    // Stands in the output folder already, while the other file holds plain text that cannot be
    // converted.
    const std::string beside = WriteSampleImage(m_cOutput.Path("bark.png"), 0xFF804020);
    const std::string broken = m_cSources.Write("leaf.png", "no image");
    for (const std::string& path : {beside, broken})
    {
        // Lengthens both files to 1 MiB, far more than a picture within the limit of 64 pixels
        // would need.
        ASSERT_EQ(truncate(path.c_str(), off_t{1} << 20), 0);
    }
    m_sTree.materials[0].textures[0] = beside;
    m_sTree.materials[1].textures[0] = broken;

    const bool written = Write({});
    // Restored before the assertion, because a failed ASSERT_TRUE leaves the test at once and the
    // limit would stay in force for later tests.
    SetPicturePixelLimit(0, "");
    ASSERT_TRUE(written);
    EXPECT_THAT(Describe("Oak.3dm"), Contains(EndsWith("bitmaps=0")));
    // Each source is 1 MiB long, so a smaller model cannot contain either of them whole.
    EXPECT_LT(std::filesystem::file_size(m_cOutput.Path("Oak.3dm")), size_t{1} << 20);
    // Nor is anything said of it.
    EXPECT_THAT(m_cHost.m_vWarnings, Not(Contains(HasSubstr("embedded"))));
}

TEST_F(Export3dm, ObjectsFindTheirMaterialWhenOthersAreLeftOut)
{
    // The bark sorts first, and only its culling tells it from the leaves.
    m_sTree.materials[1] = m_sTree.materials[0];
    // The copy brought the bark's id along; the leaf id goes back in so that the leaf geometry
    // still refers to this material.
    m_sTree.materials[1].id = c_iSampleLeafId;
    m_sTree.materials[1].name = "Leaf";
    m_sTree.materials[1].culling = m_sTree.materials[0].culling + 1;
    S3dmOptions options = {
        .geometry = {.lod = c_iAllLods, .types = {}, .grouping = EGrouping::None}};
    // Leaves are the only type exported, so the bark material drops out and the leaf material
    // moves to the front. An object that kept the old position would name the wrong material or
    // none.
    options.geometry.types.Set(EGeometryType::Leaf);

    ASSERT_TRUE(Write(options));

    // The first line describes the file. The single material line after it shows that the bark was
    // left out, and the space after "groups=" that the objects belong to no group.
    EXPECT_THAT(
        Describe("Oak.3dm"),
        ElementsAre(_, StartsWith("material Leaf"),
                    StartsWith("object Geometry_0_LOD0 valid=true material=Leaf groups= "),
                    StartsWith("object Geometry_0_LOD1 valid=true material=Leaf groups= ")));
}

TEST_F(Export3dm, ATintDoesNotKeepMaterialsApart)
{
    m_sTree.materials[1] = m_sTree.materials[0];
    m_sTree.materials[1].id = c_iSampleLeafId;
    // Color and amount both differ from the bark's, and one material line is still expected: the
    // tint plays no part in this format's comparison.
    m_sTree.materials[1].diffuseAdjustColor = 0xFF0000FF;
    m_sTree.materials[1].diffuseAdjustAmount = 0.5f;

    ASSERT_TRUE(Write({}));

    EXPECT_THAT(Describe("Oak.3dm"), Contains(StartsWith("material ")).Times(1));
}

TEST_F(Export3dm, AFullDiskFailsTheExportAndKeepsTheOldFileWithItsImages)
{
    m_sTree.materials[0].textures[0] = WriteSampleImage(m_cSources.Path("map.png"), 0xFF20C020);
    const std::string path = m_cOutput.Write("Oak.3dm", "old");
    // Made before the disk fills up, so that only the export itself meets the shortage.
    SRawData raw = ReadBack(m_sTree);
    {
        // The inner scope ends the shortage before the folder is examined.
        const CFullDisk disk(1000);
        EXPECT_FALSE(Write3dm(raw, m_cOutput.Path("Oak.xml"), {}, m_cHost));
    }
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(path));
    EXPECT_EQ(m_cOutput.Read("Oak.3dm"), "old");
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.3dm", "map.png"));
}

TEST_F(Export3dm, TheProgramAnswersOneWhenNothingOrNotAllIsWritten)
{
    // A folder that bears the name of the output file keeps the model from being written there.
    std::filesystem::create_directory(m_cOutput.Path("Blocked.3dm"));
    // The element is never closed, so the raw file cannot be parsed as XML.
    const std::string broken = m_cOutput.Write("Broken.xml", "<ArbolixRaw>");
    const std::string blocked = m_cOutput.Write("Blocked.xml", FormatRawFile(m_sTree));
    const CExporterRunner exporter("3dmOut", "3DMOut");
    const struct
    {
        std::vector<std::string> arguments;
        const char* named; ///< The file that the program's output names.
    } cases[] = {{{}, ""}, {{broken}, "Broken.xml"}, {{blocked}, "Blocked.3dm"}};
    // The cases are no argument at all, a raw file that cannot be read and a model that cannot be
    // written; each must end with exit code 1.
    for (const auto& [arguments, named] : cases)
    {
        const SExporterRun run = exporter.Run(arguments);
        EXPECT_EQ(run.exitCode, 1) << named;
        EXPECT_THAT(run.output, HasSubstr(named));
    }
}

// The reader above forgives wrong checksums; other readers do not.
TEST(ChunkWriter3dm, AChecksumLeavesOutNestedChunks)
{
    C3dmChunkWriter writer;
    // The chunk's own bytes are split around two nested chunks. Without those they read
    // "123456789", the usual test input for CRC-32.
    writer.WriteChunk(E3dmChunk::Anonymous,
                      [&]
                      {
                          writer.WriteBytes("1234");
                          writer.WriteChunk(E3dmChunk::Comment, [&] { writer.WriteBytes("x"); });
                          writer.WriteValueChunk(E3dmChunk::ClassEnd, 0);
                          writer.WriteBytes("56789");
                      });

    using namespace std::string_literals;
    // The checksum of "123456789" is 0xCBF43926, stored lowest byte first. The length 0x1E is 30:
    // 9 plain bytes, 9 for the comment chunk, 8 for the value chunk and 4 for the checksum.
    EXPECT_THAT(writer.Take(),
                AllOf(StartsWith("\x00\x80\x00\x40\x1E\0\0\0"s), EndsWith("\x26\x39\xF4\xCB")));
}
} // namespace
