/*
 * Runs the C4DOut exporter as a whole on raw files in a temporary folder and checks its exit code,
 * its output and the files it leaves. CExporterRunner stores the settings before a run and answers
 * the windows that appear. Written documents are read back through the c4d classes, to compare the
 * tree of objects or the points with the raw data. Failures are brought about by giving a folder
 * the name of a file that is to be written.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

/// The names of the objects of a written file, depth first, each indented by its depth.
std::vector<std::string> DescribeObjects(const std::string& path)
{
    c4d::HyperFile file;
    c4d::BaseDocument document;
    // The order matters: the document can be read only from an opened file, and IsGood is asked
    // after the reading. A failure gives a single odd entry, which no expected list contains, so
    // the test fails with a readable message.
    if (!file.Open(c4d::c_iDocumentIdent, c4d::FilePath::FromText(path), c4d::OpenMode::Read) ||
        !document.ReadDocument(file) || !file.IsGood())
    {
        return {"unreadable"};
    }
    std::vector<std::string> names;
    // The lambda gets itself as a parameter, since it cannot name itself in its own body. Siblings
    // are taken by the loop and children by a call, so the calls nest only as deep as the tree.
    const auto visit = [&](const c4d::BaseObject* object, int depth, auto& self) -> void
    {
        for (; object != nullptr; object = object->GetNext())
        {
            names.push_back(std::string(2 * depth, ' ') + object->GetName().ToText());
            self(object->GetDown(), depth + 1, self);
        }
    };
    visit(document.GetObjects().GetFirst(), 0, visit);
    return names;
}

/// Positions rounded finely enough that the float values of the raw file compare exactly.
using SPoint = std::array<long long, 3>;

SPoint Round(double x, double y, double z)
{
    // Four decimals are kept: 1.23456 becomes 12346. As whole numbers the points can be sorted,
    // put in a set and compared exactly.
    const auto round = [](double value) { return std::llround(value * 1e4); };
    return {round(x), round(y), round(z)};
}

class C4DExport : public testing::Test
{
protected:
    std::string WriteRaw(const std::string& name) const
    {
        // The tree is written as it is at this moment, so a test has to make its changes to
        // m_sTree first.
        return m_cOutput.Write(name, FormatRawFile(m_sTree));
    }

    SRawData m_sTree = MakeSampleTree(2);
    CTempFolder m_cOutput;
    CExporterRunner m_cC4DOut{"C4DOut", "C4DOut"};
};

TEST_F(C4DExport, ABatchUsesTheSettingsOfItsOneDialog)
{
    // The settings must be stored before the run, because the dialog takes them up when it opens.
    // One dialog then serves all three files.
    m_cC4DOut.SeedSettings({{"LOD", "1"}, {"Group", "1"}, {"Extra", "3"}, {"Meshes", "false"}});
    const SExporterRun run =
        m_cC4DOut.Run({WriteRaw("A.xml"), WriteRaw("B.xml"), WriteRaw("Oak.v2.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LE(run.answeredWindows.size(), 2u) << "The dialog, and the warning of facing leaves";

    for (const char* name : {"A.c4d", "B.c4d"})
    {
        EXPECT_TRUE(std::filesystem::exists(m_cOutput.Path(name))) << name;
    }
    // Bone 1 starts at the end of bone 0, and so takes that joint; bone 2 does not. Each object
    // has a skin below it.
    EXPECT_THAT(DescribeObjects(m_cOutput.Path("Oak.v2.c4d")),
                ElementsAre("Oak", "  Skeleton", "    Bone_0", "      Bone_1", "        Bone_1_End",
                            "      Bone_2", "        Bone_2_End", "  Branches", "    ", "  Fronds",
                            "    ", "  Caps", "    ", "  Leaves", "    ", "  FacingLeaves", "    ",
                            "  Spines", "    "));
}

TEST_F(C4DExport, ReadingTheFileBackGivesTheRawGeometry)
{
    // Facing leaves are turned towards the camera, so they are left out of the comparison.
    m_cC4DOut.SeedSettings({{"LOD", "0"}, {"Group", "0"}, {"LeafCards", "false"}});
    // The output takes its name from the input with the extension replaced, here Oak.c4d.
    const SExporterRun run = m_cC4DOut.Run({WriteRaw("Oak.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    c4d::HyperFile file;
    c4d::BaseDocument document;
    ASSERT_TRUE(file.Open(c4d::c_iDocumentIdent, c4d::FilePath::FromText(m_cOutput.Path("Oak.c4d")),
                          c4d::OpenMode::Read));
    ASSERT_TRUE(document.ReadDocument(file) && file.IsGood());
    // The first object stands for the tree. With everything in one group, the object below it
    // holds all the geometry.
    const auto* all =
        dynamic_cast<const c4d::PolygonObject*>(document.GetObjects().GetFirst()->GetDown());
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetName().ToText(), "All");

    // Each geometry keeps one point per position; the file has Y and Z exchanged.
    const SRawData raw = ReadBack(m_sTree);
    std::vector<SPoint> expected;
    int polygons = 0;
    for (const SGeometry* geometry : raw.lods[0].ListGeometries())
    {
        if (geometry->type == EGeometryType::FacingLeaf)
        {
            continue;
        }
        // The set joins vertices of one geometry that differ only in other data, such as the
        // normal. It starts anew for each geometry, so a position found in two of them counts
        // twice, as in the file.
        std::set<SPoint> positions;
        for (const SRawVertex& vertex : geometry->vertices)
        {
            const KivVec3 position = vertex.Position();
            positions.insert(Round(position.x, position.z, position.y));
        }
        expected.insert(expected.end(), positions.begin(), positions.end());
        // Where a geometry has quads they replace its triangles: a card of four corners counts as
        // one polygon by its 4 quad indices, not as two by its 6 triangle indices.
        polygons +=
            static_cast<int>(geometry->quadIndices.empty() ? geometry->indices.size() / 3
                                                           : geometry->quadIndices.size() / 4);
    }
    std::vector<SPoint> read;
    for (int32_t point = 0; point < all->GetPointCount(); ++point)
    {
        const c4d::Vector& position = all->GetPointW()[point];
        read.push_back(Round(position.x, position.y, position.z));
    }
    // The order of the points is not part of the check, so both lists are sorted. Repeated
    // positions stay in them and have to match in number.
    std::ranges::sort(expected);
    std::ranges::sort(read);
    EXPECT_EQ(read, expected);
    // This has to stop the test on a mismatch, because the loop below uses the expected number to
    // index the polygons of the file.
    ASSERT_EQ(all->GetPolygonCount(), polygons);
    for (int32_t polygon = 0; polygon < polygons; ++polygon)
    {
        const c4d::PolygonCorners& corners = all->GetPolygonW()[polygon];
        // The fourth corner is checked for triangles as well, so it has to name an existing point
        // there too.
        for (const int32_t corner : {corners.a, corners.b, corners.c, corners.d})
        {
            ASSERT_TRUE(corner >= 0 && corner < all->GetPointCount()) << polygon;
        }
    }
}

TEST_F(C4DExport, FailuresAreNamedAndOnlyTheDialogsEndsTheBatch)
{
    // A folder with the name of the output keeps the exporter from creating that file.
    std::filesystem::create_directory(m_cOutput.Path("Blocked.c4d"));
    // The root element is never closed, so this file cannot be read as XML.
    const std::string broken = m_cOutput.Write("Broken.xml", "<ArbolixRaw>");
    const std::string blocked = WriteRaw("Blocked.xml");
    const std::string first = WriteRaw("First.xml");
    const std::string good = WriteRaw("Good.xml");
    struct SCase
    {
        std::vector<std::string> arguments;
        const char* named;
        bool goodWritten;
    };
    for (const SCase& run : {
             // An unreadable file is skipped, and the next one gets the dialog.
             SCase{{broken, good}, "Broken.xml", true},
             // The user saw the dialog's export fail: nothing more is written.
             SCase{{blocked, good}, "Blocked.c4d", false},
             // A batch file that fails does not stop the files after it.
             SCase{{first, blocked, good}, "Blocked.c4d", true},
         })
    {
        const SExporterRun result = m_cC4DOut.Run(run.arguments);
        // One failed file is enough for an exit code of 1, even if the others were written.
        EXPECT_EQ(result.exitCode, 1) << run.named;
        EXPECT_THAT(result.output, HasSubstr(run.named));
        // Removing the file tells whether it was there and also clears it away, so the next case
        // cannot find a leftover.
        EXPECT_EQ(std::filesystem::remove(m_cOutput.Path("Good.c4d")), run.goodWritten)
            << run.named;
    }
}

TEST_F(C4DExport, AWindCacheThatCannotBeWrittenLeavesTheSavedDocumentItsTextures)
{
    // The source picture lies in a folder of its own, so it does not turn up in the list of
    // outputs.
    CTempFolder sources;
    m_sTree.materials[0].textures[0] = WriteSampleImage(sources.Path("bark.png"), 0x80804020);
    // The cache is named after the document and its object "All", so this folder stands in its
    // way.
    std::filesystem::create_directory(m_cOutput.Path("Oak_All.mdd"));
    m_cC4DOut.SeedSettings(
        {{"LOD", "0"}, {"Group", "0"}, {"Extra", "1"}, {"WindFormat", "1"}, {"WindLength", "0.1"}});
    const SExporterRun run = m_cC4DOut.Run({WriteRaw("Oak.xml")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("\"" + m_cOutput.Path("Oak_All.mdd") + "\""));
    // The document and its textures are saved although the run failed. The blocking folder is
    // absent because List names files only.
    EXPECT_THAT(m_cOutput.List(), ElementsAre("Oak.c4d", "Oak.xml", "bark.tga", "bark_Alpha.tga"));
}

TEST_F(C4DExport, CancellingOrGivingNoFileWritesNothing)
{
    // A run without a file is an error, while leaving the dialog by Escape is a normal end with
    // exit code 0. It also ends the batch, since B.xml gives no output either.
    EXPECT_EQ(m_cC4DOut.Run({}).exitCode, 1);
    EXPECT_EQ(m_cC4DOut.Run({WriteRaw("A.xml"), WriteRaw("B.xml")}, "Escape").exitCode, 0);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("A.xml", "B.xml"));
}
} // namespace
