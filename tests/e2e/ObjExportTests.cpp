/*
 * Exports the sample tree through the OBJ exporter and judges the result from outside, by
 * importing it again, listing the output folder and searching the printed messages. A test adjusts
 * the tree or the settings first, because the raw file is a snapshot of the tree and the run reads
 * both. Between them the tests cover faithful geometry and textures, batches with one dialog,
 * damaged input, name clashes, unusable textures and cancelling.
 */
#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/exporter_support/SceneDescription.h"
#include "tests/support/ProjectPaths.h"

#include <filesystem>
#include <functional>
#include <regex>

#include <unistd.h>

#include <gmock/gmock.h>

namespace
{
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;

class ObjExport : public testing::Test
{
protected:
    // Formats the tree as it stands at the call, so materials have to be changed before this, not
    // after.
    std::string WriteRaw(const std::string& name) const
    {
        return m_cOutput.Write(name, FormatRawFile(m_sTree));
    }

    SRawData m_sTree = MakeSampleTree(2);
    // Kept apart from the output folder, so that a picture found there was either written by the
    // exporter or put there by the test itself.
    CTempFolder m_cSources;
    CTempFolder m_cOutput;
    CExporterRunner m_cObjOut{"ObjOut", "OBJOut"};
};

TEST_F(ObjExport, OtherProgramsSeeTheTree)
{
    // Two of the pictures are called map.png, so the second used becomes map_2.tga instead of
    // replacing the first. Just that one has a colour starting with 0x80 rather than 0xFF, and it
    // alone gets an _Alpha file.
    m_sTree.materials[0].textures[0] = WriteSampleImage(m_cSources.Path("a/map.png"), 0xFF804020);
    m_sTree.materials[0].textures[1] = WriteSampleImage(m_cSources.Path("a/bumps.png"), 0xFF8080FF);
    m_sTree.materials[1].textures[0] = WriteSampleImage(m_cSources.Path("葉/map.png"), 0x8020C020);
    m_cObjOut.SeedSettings({{"CoordSys", "1"}, {"SeparateAlpha", "true"}, {"TextureFormat", "5"}});

    // A user whose locale writes decimal commas.
    m_cObjOut.SetEnvironment("LOCPATH=" + StagedPath("../locales"));
    // German number format would turn 0.5 into 0,5, which OBJ readers do not take as one number;
    // the bounds below would then be wrong. LOCPATH supplies the locale, so the machine need not
    // have it installed.
    m_cObjOut.SetEnvironment("LC_NUMERIC=de_DE");

    const SExporterRun run = m_cObjOut.Run({WriteRaw("Chêne.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const auto describe : {DescribeWithAssimp, DescribeWithBlender})
    {
        const SSceneDescription scene = describe(m_cOutput.Path("Chêne.obj"));
        ASSERT_EQ(scene.error, "");
        EXPECT_EQ(scene.triangleCount, c_iSampleTriangles);
        const KivVec3 min(c_vecSampleMin.x, c_vecSampleMin.z, -c_vecSampleMax.y);
        const KivVec3 max(c_vecSampleMax.x, c_vecSampleMax.z, -c_vecSampleMin.y);
        EXPECT_LT(Distance(scene.bounds.m_vecMin, min) + Distance(scene.bounds.m_vecMax, max),
                  1e-4);
        EXPECT_THAT(scene.materials,
                    ElementsAre(Pair("Bark", ElementsAre("bumps.tga", "map.tga")),
                                Pair("Leaf", ElementsAre("map_2.tga", "map_2_Alpha.tga"))));
    }
}

TEST_F(ObjExport, ABatchUsesTheSettingsOfItsOneDialog)
{
    m_cObjOut.SeedSettings({{"LOD", "1"}, {"Meshes", "false"}});
    const SExporterRun run =
        m_cObjOut.Run({WriteRaw("A.xml"), WriteRaw("B.xml"), WriteRaw("C.xml")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LE(run.answeredWindows.size(), 2u) << "The dialog, and the warning of facing leaves";
    // The last file is the one examined: settings that were lost after the first file would show
    // here.
    EXPECT_EQ(DescribeWithAssimp(m_cOutput.Path("C.obj")).triangleCount, 32);
}

TEST_F(ObjExport, FailuresAreNamedAndDoNotStopTheBatch)
{
    std::filesystem::create_directory(m_cOutput.Path("Blocked.obj"));
    const std::string broken = m_cOutput.Write("Broken.xml", "<ArbolixRaw>");
    for (const auto& [bad, named] :
         {std::pair(broken, "Broken.xml"), std::pair(WriteRaw("Blocked.xml"), "Blocked.obj")})
    {
        // The bad file goes first, so a Good.obj can exist only if the batch went on after the
        // failure.
        const SExporterRun run = m_cObjOut.Run({bad, WriteRaw("Good.xml")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr(named));
        // remove returns false when there was nothing to remove, so this checks the export and
        // also clears it, lest the next round find the old one.
        EXPECT_TRUE(std::filesystem::remove(m_cOutput.Path("Good.obj")));
    }
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Blocked.xml", "Broken.xml", "Good.mtl", "Good.xml"));
}

TEST_F(ObjExport, ADamagedFileIsExportedAsWellAsItCanBeReadAndSaysSo)
{
    // Makes a function that damages just the first match in a raw file's text. The captured
    // pointers outlive this call because the patterns and replacements are string literals.
    const auto replaceFirst = [](const char* pattern, const char* replacement)
    {
        return [=](const std::string& text)
        {
            return std::regex_replace(text, std::regex(pattern), replacement,
                                      std::regex_constants::format_first_only);
        };
    };
    // Each damage is paired with the report it has to cause. The two counts take different paths:
    // 2000000000 still fits a signed 32-bit integer, 4000000000 does not, and their messages
    // differ.
    const std::pair<std::function<std::string(const std::string&)>, std::string> cases[] = {
        {replaceFirst("<Vertices Count=\"[0-9]+\"", "<Vertices Count=\"2000000000\""),
         "Vertices Count=\"2000000000\" disagrees with its data"},
        {replaceFirst("<Indices Count=\"[0-9]+\"", "<Indices Count=\"4000000000\""),
         "Indices Count=\"4000000000\" is no possible count"},
        {replaceFirst("MaterialID=\"[0-9]+\"", "MaterialID=\"999\""),
         "MaterialID=\"999\" names no material of the file"},
        {replaceFirst("Level=\"1\"", "Level=\"5000\""), "Lod Level=\"5000\" lies outside"},
    };
    m_sTree.materials[0].textures[0] = WriteSampleImage(m_cSources.Path("bark.png"), 0xFF804020);
    for (const auto& [damage, report] : cases)
    {
        const std::string raw = m_cOutput.Write("Oak.xml", damage(FormatRawFile(m_sTree)));
        const SExporterRun run = m_cObjOut.Run({raw});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("\"" + raw + "\" is damaged: "));
        EXPECT_THAT(run.output, HasSubstr(report));
        EXPECT_EQ(DescribeWithAssimp(m_cOutput.Path("Oak.obj")).triangleCount, c_iSampleTriangles)
            << report;
    }

    // A texture moved away since the tree was made is no damage of the raw file.
    const std::string raw = m_cOutput.Write(
        "Oak.xml", std::regex_replace(FormatRawFile(m_sTree), std::regex("\"[^\"]*/bark\\.png\""),
                                      "\"/nowhere/bark.png\""));
    const SExporterRun run = m_cObjOut.Run({raw});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("texture \"/nowhere/bark.png\" does not exist"));
    EXPECT_THAT(run.output, Not(HasSubstr("damaged")));
}

TEST_F(ObjExport, TheUsersOwnFilesBesideTheTargetAreNotReplaced)
{
    m_sTree.materials[0].textures[0] = WriteSampleImage(m_cSources.Path("OakBark.png"), 0xFF804020);
    m_cOutput.Write("OakBark.png", "the user's own");
    // The second run finds its own OakBark_2.png from the first. It has to use that name again: an
    // OakBark_3.png would fail the exact list below.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "first export" : "the same again");
        ASSERT_EQ(m_cObjOut.Run({WriteRaw("Tree.xml")}).exitCode, 0);
        EXPECT_EQ(m_cOutput.Read("OakBark.png"), "the user's own");
        EXPECT_THAT(DescribeWithAssimp(m_cOutput.Path("Tree.obj")).materials,
                    Contains(Pair("Bark", ElementsAre("OakBark_2.png"))));
        EXPECT_THAT(m_cOutput.List(), ElementsAre("OakBark.png", "OakBark_2.png", "Tree.mtl",
                                                  "Tree.obj", "Tree.xml"));
    }
}

TEST_F(ObjExport, ATextureThatIsNoPictureFileIsNamedAndNotCopied)
{
    const std::string sparse = WriteSampleImage(m_cSources.Path("long.png"), 0xFF804020);
    // Extends the picture to 20 GiB, on most file systems without filling the disk. The shift has
    // to be done in off_t, since 20 << 30 overflows a 32-bit int.
    ASSERT_EQ(truncate(sparse.c_str(), off_t{20} << 30), 0);
    m_sTree.materials[0].textures[0] = "/proc/self/mem";
    m_sTree.materials[0].textures[1] = sparse;

    const SExporterRun run = m_cObjOut.Run({WriteRaw("Oak.xml")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // At most 256 MiB in use shows that the 20 GiB file was not read into memory whole.
    EXPECT_LT(run.peakMemory, size_t{256} << 20);
    EXPECT_THAT(run.output, HasSubstr("\"/proc/self/mem\" could not be written as \"" +
                                      m_cOutput.Path("mem") + "\": it is not a regular file"));
    EXPECT_THAT(run.output, HasSubstr("\"" + sparse + "\" could not be written as"));
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.mtl", "Oak.obj", "Oak.xml"));
}

TEST_F(ObjExport, CancellingOrGivingNoFileWritesNothing)
{
    // A run without files counts as a failure, while a dialog closed with Escape is the user's
    // choice and ends with 0.
    EXPECT_EQ(m_cObjOut.Run({}).exitCode, 1);
    EXPECT_EQ(m_cObjOut.Run({WriteRaw("A.xml"), WriteRaw("B.xml")}, "Escape").exitCode, 0);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("A.xml", "B.xml"));
}
} // namespace
