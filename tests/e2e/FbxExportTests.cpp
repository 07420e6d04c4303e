/*
 * Runs the FBX exporter on raw files of the sample tree and checks what it leaves behind: leading
 * bytes, wind caches, scenes read back by other importers, exit codes and messages. A test first
 * seeds the settings that stand for the dialog's choices, then passes its raw files in one run,
 * then examines the folder. Raw files and exports lie side by side, and the raw file's name
 * decides the names of the export, its object and its bones.
 */
#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/exporter_support/SceneDescription.h"
#include "tests/support/ProjectPaths.h"

#include <gmock/gmock.h>
#include <pugixml.hpp>

using namespace testing;

namespace
{
class FbxOut : public Test
{
protected:
    std::string WriteTree(const std::string& name) const
    {
        return m_cFolder.Write(name, FormatRawFile(MakeSampleTree()));
    }

    CTempFolder m_cFolder;
    CExporterRunner m_cRunner{"FbxOut", "FBXOut"};
};
} // namespace

TEST_F(FbxOut, OneConfirmationExportsABatchInEachDescribedFormat)
{
    using namespace std::string_literals;
    // Format name, extension and leading bytes of the export. The s suffix keeps the zero bytes:
    // without it the Binary entry would end after 20 characters instead of 25, and the bytes that
    // tell it from Binary6 would not be compared.
    const std::tuple<std::string, std::string, std::string> formats[] = {
        {"3ds", "3ds", "MM"},
        {"Ascii", "fbx", "; FBX 7.4"},
        {"Ascii6", "fbx", "; FBX 6.1"},
        {"Binary", "fbx", "Kaydara FBX Binary  \0\x1A\0\xE8\x1C"s},
        {"Binary6", "fbx", "Kaydara FBX Binary  \0\x1A\0\xD4\x17"s},
        {"Collada", "dae", "<?xml"},
    };

    // No format argument precedes this file. Its name has a space and an extra dot: just the last
    // extension gives way to .fbx, while the object and bones get underscores.
    std::vector<std::string> arguments = {WriteTree("Old Oak.v2.xml")};
    for (const auto& [name, extension, start] : formats)
    {
        pugi::xml_document description;
        ASSERT_TRUE(description.load_file(StagedPath("exporters/FbxOut-" + name + ".qme").c_str()));
        const pugi::xml_node root = description.child("ArbolixMeshExporter");
        EXPECT_THAT(root.child_value("FileFilter"), EndsWith("(*." + extension + ")"));
        arguments.insert(arguments.end(),
                         {root.child_value("ExtraArguments"), WriteTree(name + ".xml")});
    }
    m_cRunner.SeedSettings({{"Extra", "2"}, {"CacheFormat", "2"}, {"WindLength", "0.2"}});
    const SExporterRun run = m_cRunner.Run(arguments);

    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& [name, extension, start] : formats)
    {
        EXPECT_EQ(
            m_cFolder.Read(std::string(name).append(".").append(extension)).substr(0, start.size()),
            start);
        EXPECT_NE(m_cFolder.Read(name + ".mdd"), "");
    }
    const SSceneDescription scene = DescribeWithAssimp(m_cFolder.Path("Old Oak.v2.fbx"));
    EXPECT_EQ(scene.triangleCount, c_iSampleTriangles);
    EXPECT_THAT(scene.objects, ElementsAre("Old_Oak_v2"));
    EXPECT_THAT(scene.bones, Contains("Old_Oak_v2_Bone_2_End"));
}

TEST_F(FbxOut, EveryFbxFormShowsTheConverterTheUnitAndAxesThatTheDialogChose)
{
    // glTF is in metres with Y up, so from either axis system the tree stands up at its size.
    const std::tuple<std::string, std::string, float> choices[] = {
        {"1", "0", 0.3048f}, // feet, Z-up
        {"6", "1", 1.0f},    // metres, Y-up
        {"4", "1", 0.001f},  // millimetres, Y-up
    };
    // Turning Z-up into Y-up maps (x, y, z) to (x, z, -y). The sign change swaps the ends: y from
    // -1 to 3 becomes z from -3 to 1, so the minimum is built from the largest y.
    const KivBox bounds = {{c_vecSampleMin.x, c_vecSampleMin.z, -c_vecSampleMax.y},
                           {c_vecSampleMax.x, c_vecSampleMax.z, -c_vecSampleMin.y}};

    for (const auto& [units, axes, scale] : choices)
    {
        std::vector<std::string> arguments;
        for (const std::string form : {"binary", "ascii", "binary6", "ascii6"})
        {
            arguments.insert(arguments.end(), {"-" + form, WriteTree(form + ".xml")});
        }
        m_cRunner.SeedSettings({{"Units", units}, {"CoordSys", axes}, {"Extra", "3"}});
        const SExporterRun run = m_cRunner.Run(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        for (const std::string form : {"binary", "ascii", "binary6", "ascii6"})
        {
            SCOPED_TRACE(Message() << form << " in units " << units);
            const SSceneDescription scene = DescribeWithConverter(m_cFolder.Path(form + ".fbx"));
            ASSERT_EQ(scene.error, "");
            EXPECT_EQ(scene.triangleCount, c_iSampleTriangles);
            EXPECT_THAT(scene.objects, ElementsAre(form));
            EXPECT_THAT(scene.bones, Contains(form + "_Bone_2_End"));
            // The tolerance shrinks with the unit: for millimetres it is 1e-4 * 0.001 = 1e-7 m,
            // where a fixed 1e-4 m would allow a tenth of a unit.
            EXPECT_LT(Distance(scene.bounds.m_vecMin, bounds.m_vecMin * scale), 1e-4f * scale);
            EXPECT_LT(Distance(scene.bounds.m_vecMax, bounds.m_vecMax * scale), 1e-4f * scale);
        }
    }
}

TEST_F(FbxOut, AnOutputThatCannotBeWrittenFromTheDialogIsNamedAndEndsTheBatch)
{
    m_cRunner.SeedSettings({{"Extra", "1"}, {"WindLength", "0.1"}, {"LeafCards", "false"}});
    // A folder named a.fbx blocks the scene itself; a plain file named a_fpc blocks the folder of
    // the wind cache.
    for (const char* obstacle : {"a.fbx/folder", "a_fpc"})
    {
        const CTempFolder folder;
        folder.Write(obstacle, "");
        const std::string tree = FormatRawFile(MakeSampleTree());
        const SExporterRun run =
            m_cRunner.Run({folder.Write("a.xml", tree), folder.Write("b.xml", tree)});

        EXPECT_EQ(run.exitCode, 1);
        // The first five characters of either obstacle are the blocked path: a.fbx or a_fpc.
        EXPECT_THAT(run.output, HasSubstr(folder.Path(std::string(obstacle, 5))));
        // b.xml comes second, so a missing b.fbx shows that the batch stopped at the first
        // failure.
        EXPECT_THAT(folder.List(), Not(Contains("b.fbx")));
    }
}

TEST_F(FbxOut, AWindCacheThatCannotBeWrittenLeavesTheSavedSceneItsTextures)
{
    // The picture lies in a folder of its own, so the bark.png listed beside Oak.fbx at the end
    // has to be the exporter's copy.
    CTempFolder sources;
    SRawData tree = MakeSampleTree();
    tree.materials[0].textures[0] = WriteSampleImage(sources.Path("bark.png"), 0xFF804020);
    m_cFolder.Write("Oak_fpc", "a file in the cache folder's place");
    m_cRunner.SeedSettings({{"Extra", "1"}, {"WindLength", "0.1"}});
    const SExporterRun run = m_cRunner.Run({m_cFolder.Write("Oak.xml", FormatRawFile(tree))});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr(m_cFolder.Path("Oak_fpc/")));
    EXPECT_THAT(m_cFolder.List(), ElementsAre("Oak.fbx", "Oak.xml", "Oak_fpc", "bark.png"));
}
