#include "document/HeadlessApp.h"
#include "document/RawFile.h"
#include "model/TreeModel.h"
#include "shell/Autosave.h"
#include "shell/ExportCommand.h"
#include "tests/exporter_support/ExporterAnswerer.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tests/vevozev/support/ObjExportCommand.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include <sys/mount.h>
#include <unistd.h>

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

/// A small file system of its own, which the test fills up. It needs the right to mount, and the
/// test is skipped where there is none.
class FullDisk : public CShellTest
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(m_strDisk);
        if (geteuid() != 0 ||
            mount("tmpfs", m_strDisk.c_str(), "tmpfs", 0, "size=32m,mode=0700") != 0)
        {
            GTEST_SKIP() << "No right to mount a file system here";
        }
        m_bMounted = true;
        ASSERT_TRUE(m_cApp.GetDocument().Load(StagedPath("samples/Trees/Oak.qpm")));
        m_cApp.Settle();
    }

    void TearDown() override
    {
        if (m_bMounted)
        {
            umount(m_strDisk.c_str());
        }
    }

    std::string OnDisk(const std::string& name) const { return m_strDisk + "/" + name; }

    /// Takes all the room that is left but `spare` bytes.
    void Fill(size_t spare = 0)
    {
        const std::filesystem::space_info space = std::filesystem::space(m_strDisk);
        std::ofstream filler(OnDisk("filler"), std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        for (size_t written = 0; space.available > spare + written && filler; written += 4096)
        {
            filler.write(block.data(), std::streamsize(block.size()));
            filler.flush();
        }
    }

    std::string Bytes(const std::string& name) const
    {
        std::ifstream file(OnDisk(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_strDisk))
        {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    }

    std::string Messages()
    {
        std::string all;
        for (const std::string& message : m_cApp.TakeMessages())
        {
            all += message;
        }
        return all;
    }

    CTempFolder m_cFolder;
    const std::string m_strDisk = m_cFolder.Path("disk");
    bool m_bMounted = false;
    CHeadlessApp m_cApp{StagedPath("bin")};
};

TEST_F(FullDisk, SavesBackupsAndRawFilesThatDoNotFitFailByNameAndKeepTheOldFile)
{
    CTreeDocument& document = m_cApp.GetDocument();
    ASSERT_TRUE(document.Save(OnDisk("oak.qpm")));
    ASSERT_TRUE(WriteRawFile(m_cApp.GetModel(), OnDisk("oak.xml")));
    const std::string oldModel = Bytes("oak.qpm");
    const std::string oldRaw = Bytes("oak.xml");
    m_cApp.GetModel().Randomize(false);
    m_cApp.Settle();
    document.MarkModified();
    Fill();
    Messages();

    const std::string full = std::generic_category().message(ENOSPC);
    EXPECT_FALSE(document.Save(OnDisk("oak.qpm")));
    EXPECT_THAT(Messages(), HasSubstr("<alert>There was an error saving to the file [" +
                                      OnDisk("oak.qpm") + "]\n"));
    EXPECT_TRUE(document.IsModified()) << "Nothing was saved";

    EXPECT_FALSE(WriteRawFile(m_cApp.GetModel(), OnDisk("oak.xml")));
    EXPECT_THAT(Messages(), HasSubstr("oak.xml"));

    CAutosave autosave([&] { return std::vector<CTreeDocument*>{&document}; });
    autosave.SaveBackups();
    EXPECT_THAT(Messages(), HasSubstr("~oak.qbk] could not be written: " + full));
    EXPECT_TRUE(document.IsModified());

    EXPECT_EQ(Bytes("oak.qpm"), oldModel);
    EXPECT_EQ(Bytes("oak.xml"), oldRaw);
    EXPECT_THAT(Files(), ElementsAre("filler", "oak.qpm", "oak.xml"))
        << "No torn or temporary file";
}

} // namespace

namespace
{

/// A window that counts the keys it is given.
class CKeyCounter : public QWidget
{
public:
    int m_nKeys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++m_nKeys; }
};

} // namespace

TEST_F(FullDisk, AnExportThatDoesNotFitIsReportedByItsExporterAndLeavesTheOldFile)
{
    // Room for the raw file that the exporter reads, but not for what it writes.
    ASSERT_TRUE(WriteRawFile(m_cApp.GetModel(), m_cFolder.Path("measure.xml")));
    const size_t rawSize = std::filesystem::file_size(m_cFolder.Path("measure.xml"));
    std::ofstream(OnDisk("oak.obj")) << "an earlier export";
    Fill(rawSize + 16 * 1024);
    Messages();

    std::string exporterSaid;
    {
        // A window of ours, as the main window is, that takes the focus back from the exporter.
        QWidget window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const CExporterAnswerer answerer;
        // The exporter writes where we write.
        testing::internal::CaptureStderr();
        CObjExport(&window, QString::fromStdString(OnDisk("oak.obj")))
            .Run(m_cApp.GetDocument(), {});
        exporterSaid = testing::internal::GetCapturedStderr();
    }
    // The exporter reports its own failure; the modeler adds nothing of its own.
    EXPECT_THAT(exporterSaid, HasSubstr(OnDisk("oak.obj")));
    EXPECT_THAT(Messages(), testing::Not(HasSubstr("The export to")));
    EXPECT_EQ(Bytes("oak.obj"), "an earlier export");
    EXPECT_THAT(Files(), ElementsAre("filler", "oak.obj")) << "No raw, torn or temporary file";

    // Nothing of the failed run is left for the next window: no dialog, no busy cursor, and no
    // key held down, which would keep repeating into whatever has the focus.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    CKeyCounter next;
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&next));
    QTest::qWait(1000);
    EXPECT_EQ(next.m_nKeys, 0);
}
