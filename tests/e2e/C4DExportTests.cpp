#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"

#include <filesystem>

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
    if (!file.Open(c4d::c_iDocumentIdent, c4d::FilePath::FromText(path), c4d::OpenMode::Read) ||
        !document.ReadDocument(file) || !file.IsGood())
    {
        return {"unreadable"};
    }
    std::vector<std::string> names;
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

class C4DExport : public testing::Test
{
protected:
    std::string WriteRaw(const std::string& name) const
    {
        return m_cOutput.Write(name, FormatRawFile(m_sTree));
    }

    SRawData m_sTree = MakeSampleTree(2);
    CTempFolder m_cOutput;
    CExporterRunner m_cC4DOut{"C4DOut", "C4DOut"};
};

TEST_F(C4DExport, ABatchUsesTheSettingsOfItsOneDialog)
{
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

TEST_F(C4DExport, FailuresAreNamedAndDoNotStopTheBatch)
{
    std::filesystem::create_directory(m_cOutput.Path("Blocked.c4d"));
    const std::string broken = m_cOutput.Write("Broken.xml", "<ArbolixRaw>");
    for (const auto& [bad, named] :
         {std::pair(broken, "Broken.xml"), std::pair(WriteRaw("Blocked.xml"), "Blocked.c4d")})
    {
        const SExporterRun run = m_cC4DOut.Run({bad, WriteRaw("Good.xml")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr(named));
        EXPECT_TRUE(std::filesystem::remove(m_cOutput.Path("Good.c4d")));
    }
}

TEST_F(C4DExport, CancellingOrGivingNoFileWritesNothing)
{
    EXPECT_EQ(m_cC4DOut.Run({}).exitCode, 1);
    EXPECT_EQ(m_cC4DOut.Run({WriteRaw("A.xml"), WriteRaw("B.xml")}, "Escape").exitCode, 0);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("A.xml", "B.xml"));
}
} // namespace
