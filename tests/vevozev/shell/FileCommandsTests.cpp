/*
 * Checks the exports and dialogs behind the file menu: growth sequences, world-building files,
 * unwrapped raw meshes, numbered saves, remembered folders and the image batch. Export commands
 * are subclassed so that their questions return prepared answers, while the real dialogs are
 * operated by a driver that must exist before the call that opens them. The export tests use a
 * headless application; the menu tests show a real main window. Results are read from temporary
 * folders, the stored settings and the messages. Where a command can be cancelled, the tests also
 * check what it left untouched.
 */
#include "asset_panes/AssetPaneHost.h"
#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "model/UnwrapSettings.h"
#include "nodes/ObjectManager.h"
#include "shell/ExportCommand.h"
#include "shell/GrowthSequenceExport.h"
#include "shell/UnwrapDialog.h"
#include "shell/WorldExportCommand.h"
#include "shell/main_window/ImageBatch.h"
#include "shell/main_window/MainWindow.h"
#include "tests/gl_support/QtGlContext.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Binary mode keeps every byte as it is, zeros included. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Knows when the export writes a growth sequence, as the main window does, and can cancel its
/// progress at a chosen step.
class CGrowthApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;

    // Asks the export's own static state, so it is true only while a sequence is being written.
    bool IsExportingGrowthSequence() const override { return CGrowthSequenceExport::IsExporting(); }
    // Returning false is the request to cancel. It is made at exactly one step, the chosen one.
    bool UpdateProgress(int step, const std::string& /*text*/) override
    {
        return step != m_iCancelAtStep;
    }

    // The default is there to match no step, so that exports run to their end.
    int m_iCancelAtStep = -1;
};

/// The model's own frames, in place of the timeline dock.
class CModelTimeline : public IGrowthTimeline
{
public:
    explicit CModelTimeline(CTreeModel& model) : m_rModel(model) {}

    // Both ends belong to the range: an end frame of 3 means the four frames 0 to 3.
    void GetFrameRange(uint32_t& first, uint32_t& last) const override
    {
        first = 0;
        last = m_rModel.GetTimelineData().m_uiEndFrame;
    }
    uint32_t GetCurrentFrame() const override
    {
        return m_rModel.GetTimelineData().m_uiCurrentFrame;
    }
    // Each move is noted, the final return to the starting frame included, so a test can check the
    // whole path.
    void GoToFrame(uint32_t frame) override
    {
        m_rModel.SetCurrentFrame(frame);
        m_vVisited.push_back(frame);
    }

    std::vector<uint32_t> m_vVisited;

private:
    // Only a reference: the application that owns the model must outlive this timeline.
    CTreeModel& m_rModel;
};

// Replaces the file dialog; an empty target means that the user cancelled it.
class CAnsweringGrowthExport : public CGrowthSequenceExport
{
public:
    using CGrowthSequenceExport::CGrowthSequenceExport;

    QString m_strTarget;
    QString m_strOfferedName;

protected:
    QString AskTarget(const QString& defaultName) override
    {
        m_strOfferedName = defaultName;
        return m_strTarget;
    }
};

// Holds a tree with one trunk and a short growth timeline that stands on frame 2.
class GrowthSequence : public CShellTest
{
protected:
    GrowthSequence()
    {
        CTreeModel& model = m_cApp.GetModel();
        CGenerator* trunk = CreateGenerator(&model, model.FindNodeTemplate("Spine"));
        CreateLink(&model, model.GetTreeGenerator(), trunk);
        // This is a copy, so the changes take effect only when it is set back on the model below.
        STimelineData timeline = model.GetTimelineData();
        timeline.m_bGrowth = true;
        timeline.m_uiEndFrame = 3;
        // Neither the first frame nor the last, so that a missing return to it would show in the
        // list of visited frames.
        timeline.m_uiCurrentFrame = 2;
        model.SetTimelineData(timeline);
        m_cApp.Settle();
        // Drops the messages of building the tree, which are no part of the export.
        m_cApp.TakeMessages();
        m_cExport.m_strTarget = QString::fromStdString(m_cOutput.Path("tree.xml"));
    }

    bool Run() { return m_cExport.Run(m_cApp.GetDocument(), m_cTimeline); }

    // Takes the name from the same function as the export: frame 2 of tree.xml is tree_00002.bin.
    std::string Frame(uint32_t frame) const
    {
        return ReadBytes(GrowthFramePath(m_cOutput.Path("tree.xml"), frame));
    }

    // The declaration order is a requirement: the timeline takes its model from the application
    // above it, and the export its folder from m_cExporters.
    CGrowthApp m_cApp{StagedPath("bin")};
    CModelTimeline m_cTimeline{m_cApp.GetModel()};
    CTempFolder m_cOutput;
    CTempFolder m_cExporters;
    CAnsweringGrowthExport m_cExport{nullptr, m_cExporters.Path()};
};

TEST_F(GrowthSequence, WritesAFrameForEveryFrameOfTheTimelineAndADescription)
{
    ASSERT_TRUE(Run());
    EXPECT_EQ(m_cExport.m_strOfferedName, "New Arbolix.xml");
    EXPECT_THAT(m_cOutput.List(), ElementsAre("tree.xml", "tree_00000.bin", "tree_00001.bin",
                                              "tree_00002.bin", "tree_00003.bin"));
    // Four frames are written in order, and the fifth move goes back to frame 2, where the fixture
    // had left the timeline.
    EXPECT_THAT(m_cTimeline.m_vVisited, ElementsAre(0, 1, 2, 3, 2)) << "back where it was";

    // Each frame starts with the trunk's block, and the trunk grows from frame to frame.
    const std::string header = std::string("\x06\0\0\0Branch", 10);
    for (uint32_t frame = 1; frame <= 3; ++frame)
    {
        // The header has zero bytes inside, so it was built with an explicit length of 10: four
        // bytes and the six letters of Branch. Comparing strings, not C pointers, takes those
        // zeros into account.
        EXPECT_EQ(Frame(frame).substr(0, header.size()), header) << frame;
    }
    EXPECT_NE(Frame(1), Frame(3));

    // The description names the parts and their materials, but holds none of their vertices.
    const std::string text = ReadBytes(m_cOutput.Path("tree.xml"));
    EXPECT_THAT(text, HasSubstr("Type=\"Branch\""));
    EXPECT_THAT(text, testing::Not(HasSubstr("<OffsetX>")));
    EXPECT_THAT(text, HasSubstr("<Materials Count=\"1\""));
    // The state must end with the run, or the application would go on behaving as if it were
    // exporting.
    EXPECT_FALSE(CGrowthSequenceExport::IsExporting());

    // Without the converter the frames stay, and the console says why.
    EXPECT_THAT(m_cApp.TakeMessages(), testing::Contains(HasSubstr("AlembicOut is not installed")));
}

TEST_F(GrowthSequence, HandsTheDescriptionToTheConverter)
{
    // The script stands in for the converter under the name that the export looks for, and writes
    // its arguments beside itself, one to a line.
    m_cExporters.Write("AlembicOut", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"$0.args\"; "
                                     "done\n");
    std::filesystem::permissions(m_cExporters.Path("AlembicOut"),
                                 std::filesystem::perms::owner_all);
    ASSERT_TRUE(Run());
    // The converter gets exactly two arguments, the switch and the description's path; the frames
    // are not listed.
    EXPECT_EQ(ReadBytes(m_cExporters.Path("AlembicOut.args")),
              "-growth\n" + m_cOutput.Path("tree.xml") + "\n");
}

TEST_F(GrowthSequence, CancelAndFailuresChangeNoFile)
{
    // Shares its name with the first frame, so an export that gives up midway has something to
    // spoil.
    m_cOutput.Write("tree_00000.bin", "an older export");

    // A cancelled file dialog must end the run before the timeline moves at all.
    m_cExport.m_strTarget.clear();
    EXPECT_FALSE(Run());
    EXPECT_THAT(m_cTimeline.m_vVisited, IsEmpty());

    m_cExport.m_strTarget = QString::fromStdString(m_cOutput.Path("tree.xml"));
    // Cancels when frames are already under way. Afterwards the new ones must be gone and the
    // older file must hold its old content.
    m_cApp.m_iCancelAtStep = 2;
    EXPECT_FALSE(Run());
    // Frame 2 is where the fixture had put the timeline.
    EXPECT_EQ(m_cTimeline.m_vVisited.back(), 2u);
    EXPECT_THAT(m_cOutput.List(), ElementsAre("tree_00000.bin"));
    EXPECT_EQ(Frame(0), "an older export");

    m_cApp.TakeMessages();
    // The folder does not exist, and the export reports an error instead of creating it.
    m_cExport.m_strTarget = QString::fromStdString(m_cOutput.Path("missing/tree.xml"));
    EXPECT_FALSE(Run());
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::Contains(HasSubstr("<error>The growth sequence [" +
                                            m_cOutput.Path("missing/tree.xml"))));
}

/// Answers the world-building export's questions, and remembers what it was offered.
class CAnsweringWorldExport : public CWorldExportCommand
{
public:
    using CWorldExportCommand::CWorldExportCommand;

    // Empty stands for a cancelled options dialog, as an empty target does for the file dialog.
    std::optional<SWorldExportChoice> m_oChoice;
    QString m_strTarget;
    // Stays empty until the question is put, which lets a test tell that it was put at all.
    std::optional<SWorldExportChoice> m_oOfferedChoice;
    QString m_strOfferedFilter;
    QString m_strOfferedName;

protected:
    // The choice passed in is what the dialog would show at first; it is recorded before the
    // prepared answer goes back.
    std::optional<SWorldExportChoice> AskChoice(const SWorldExportChoice& last) override
    {
        m_oOfferedChoice = last;
        return m_oChoice;
    }
    QString AskTarget(const QString& filter, const QString& defaultName) override
    {
        m_strOfferedFilter = filter;
        m_strOfferedName = defaultName;
        return m_strTarget;
    }
};

class WorldExport : public CShellTest
{
protected:
    CHeadlessApp m_cApp{StagedPath("bin")};
    CAnsweringWorldExport m_cExport{nullptr};
    CTempFolder m_cOutput;
};

TEST_F(WorldExport, RemembersTheChoiceOnlyWhenTheExportGoesAhead)
{
    // Both stored values are unusable: 0 tiles is below the range, and the format is text where a
    // number belongs. Each falls back on its own, to 1 tile and to Qwa.
    QSettings().setValue("WorldExport_Tile", 0);
    QSettings().setValue("WorldExport_Format", "qtf");
    const SWorldExportChoice chosen{.m_iTiles = 7,
                                    .m_eNameSource = EInstanceNameSource::GeneratorName,
                                    .m_eFormat = EWorldFormat::Qtf};

    m_cExport.m_oChoice = std::nullopt;
    EXPECT_FALSE(m_cExport.Run(m_cApp.GetDocument()));
    ASSERT_TRUE(m_cExport.m_oOfferedChoice);
    EXPECT_EQ(m_cExport.m_oOfferedChoice->m_iTiles, 1) << "out of range";
    EXPECT_EQ(m_cExport.m_oOfferedChoice->m_eFormat, EWorldFormat::Qwa) << "not a number";

    m_cExport.m_oChoice = chosen;
    // The options were confirmed but the target is still empty. The load below still finds 1 tile,
    // so nothing was stored on the way.
    EXPECT_FALSE(m_cExport.Run(m_cApp.GetDocument())) << "cancelled at the file";
    EXPECT_EQ(m_cExport.m_strOfferedFilter, "QTF (ascii v5.2) (*.qtf)");
    EXPECT_EQ(m_cExport.m_strOfferedName, "New Arbolix.qtf");
    EXPECT_EQ(SWorldExportChoice::Load().m_iTiles, 1);

    // A tree without proxies writes no file, but the choice was made.
    m_cExport.m_strTarget = QString::fromStdString(m_cOutput.Path("world"));
    // The run fails because there is nothing to write, yet the message already names world.qtf:
    // the missing extension comes from the chosen format.
    EXPECT_FALSE(m_cExport.Run(m_cApp.GetDocument()));
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::Contains(HasSubstr("[" + m_cOutput.Path("world.qtf") + "]")));
    // Loaded afresh from the settings, so the values below have really been stored and are not
    // just remembered by the command.
    const SWorldExportChoice stored = SWorldExportChoice::Load();
    EXPECT_EQ(stored.m_iTiles, 7);
    EXPECT_EQ(stored.m_eNameSource, EInstanceNameSource::GeneratorName);
    EXPECT_EQ(stored.m_eFormat, EWorldFormat::Qtf);
    EXPECT_THAT(m_cOutput.List(), IsEmpty());
}

/// Exports to the raw filter, without asking.
class CRawExport : public CExportCommand
{
public:
    using CExportCommand::CExportCommand;
    QString m_strTarget;

protected:
    bool AskUnwrapSettings(SUnwrapSettings&) override { return true; }
    QString AskTarget(const QString&, const QString&, QString& filter) override
    {
        // Sets the filter outright, so the raw format is used whatever was offered first.
        filter = "Arbolix Raw Mesh (*.xml)";
        return m_strTarget;
    }
};

using UnwrappedExport = WorldExport;

TEST_F(UnwrappedExport, KeptRawFilesFindTheirAtlasInTheSystemsTemporaryFolder)
{
    CQtGlContext context;
    ASSERT_TRUE(m_cApp.GetDocument().Load(StagedPath("samples/Trees/Bush.qpm")));
    m_cApp.Settle();
    // The folder does not exist, so there are no descriptions to read and the raw format is enough
    // for this run.
    CRawExport exporter(nullptr, m_cOutput.Path("no exporters"));
    exporter.m_strTarget = QString::fromStdString(m_cOutput.Path("bush.xml"));
    exporter.Run(m_cApp.GetDocument(), {.m_bUnwrap = true});

    // It outlives the program, as the raw files do.
    const std::string atlas =
        QDir::tempPath().toStdString() + "/bush" + SUnwrapSettings::Get().Suffix + ".tga";
    EXPECT_TRUE(std::filesystem::exists(atlas)) << atlas;
    EXPECT_THAT(ReadBytes(m_cOutput.Path("bush.xml")), HasSubstr("Diffuse=\"" + atlas + "\""));
    // The atlas must not appear beside the raw file as well.
    EXPECT_FALSE(
        std::filesystem::exists(m_cOutput.Path("bush") + SUnwrapSettings::Get().Suffix + ".tga"));
    // The temporary folder is shared and outlives the test, so the atlas and its companion maps
    // are removed by hand. A map that was never written does no harm here.
    for (const char* map : {"", "_Normal", "_Specular"})
    {
        std::filesystem::remove(QDir::tempPath().toStdString() + "/bush" +
                                SUnwrapSettings::Get().Suffix + map + ".tga");
    }
}

TEST_F(UnwrappedExport, TheDialogGivesBackWhatItWasGiven)
{
    CUnwrapDialog dialog(nullptr);
    // 0.53 and 0.59 times 100 fall just below the whole number in single precision: cut off, the
    // slider would show the step below, and OK would keep it.
    for (const float fraction : {0.6f, 0.29f, 0.57f, 0.05f, 0.53f, 0.59f})
    {
        SUnwrapSettings settings{.TextureSize = 4096,
                                 .Favor = fraction,
                                 .Margin = fraction / 4.0f,
                                 .UseDetail = false,
                                 .MaintainUV = true};
        // The dialog keeps hundredths, so the expected margin is rounded to them first: 0.29 / 4
        // is 0.0725, which becomes 0.07.
        settings.Margin = std::round(settings.Margin * 100.0f) / 100.0f;
        dialog.Load(settings);
        // A fresh object, separate from the one loaded, so the values compared below can only have
        // come through the dialog.
        SUnwrapSettings stored;
        dialog.Store(stored);
        EXPECT_FLOAT_EQ(stored.Favor, fraction);
        EXPECT_FLOAT_EQ(stored.Margin, settings.Margin) << fraction;
        EXPECT_EQ(stored.TextureSize, 4096u);
        EXPECT_FALSE(stored.UseDetail);
        EXPECT_TRUE(stored.MaintainUV);
    }
}

/// Finds the shaders and pictures where the program would.
class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

class FileMenu : public CShellTest
{
protected:
    // Shown before each test, since the keyboard test needs a window that can become active.
    FileMenu() { m_cWindow.show(); }

    CStagedMainWindow m_cWindow;
    CTempFolder m_cFolder;
};

TEST_F(FileMenu, SaveIncrementalTakesTheNextNumberAndNeverOverwrites)
{
    CTreeWindow& tree = *m_cWindow.NewTreeWindow();
    // A tree that was never saved has no name to add a number to, so the command leaves it without
    // a path.
    m_cWindow.SaveIncremental();
    EXPECT_TRUE(tree.GetFilePath().empty()) << "nothing to number";

    ASSERT_TRUE(tree.Save(m_cFolder.Path("oak.qpm")));
    // Changes the tree, so that the cleared modified flag below is evidence of a save.
    m_cWindow.RandomizeActiveTree();
    m_cWindow.SaveIncremental();
    EXPECT_EQ(tree.GetFilePath(), m_cFolder.Path("oak_001.qpm"));
    EXPECT_FALSE(tree.IsModified());
    EXPECT_EQ(QSettings().value("recentFileList").toStringList().value(0),
              QString::fromStdString(m_cFolder.Path("oak_001.qpm")));

    // Takes the next number. The command then gives up and does not move on to 003: the path stays
    // at oak_001.qpm and the changes stay unsaved.
    m_cFolder.Write("oak_002.qpm", "the user's");
    m_cWindow.RandomizeActiveTree();
    m_cWindow.SaveIncremental();
    EXPECT_EQ(tree.GetFilePath(), m_cFolder.Path("oak_001.qpm"));
    EXPECT_TRUE(tree.IsModified());
    EXPECT_EQ(ReadBytes(m_cFolder.Path("oak_002.qpm")), "the user's");
    EXPECT_THAT(m_cFolder.List(), ElementsAre("oak.qpm", "oak_001.qpm", "oak_002.qpm"));
}

TEST_F(FileMenu, OpeningStartsInTheFolderOfTheLastSave)
{
    m_cWindow.NewTreeWindow();
    const QString saved = QString::fromStdString(m_cFolder.Path("oak.qpm"));
    {
        // The inner block ends this driver before the next one is made for the same kind of
        // dialog. With true it accepts the dialog after selecting the name.
        const CDialogDriver<QFileDialog> save(
            [&saved](QFileDialog& dialog) { dialog.selectFile(saved); }, true);
        ASSERT_TRUE(m_cWindow.fileSaveAs());
    }
    ASSERT_TRUE(QFileInfo::exists(saved));

    QString start;
    // Reads the folder in which the dialog opens and then dismisses it, so nothing is loaded.
    const CDialogDriver<QFileDialog> open(
        [&start](QFileDialog& dialog) { start = dialog.directory().absolutePath(); }, false);
    m_cWindow.fileOpen();
    EXPECT_EQ(start.toStdString(), m_cFolder.Path());
}

TEST_F(FileMenu, TheAssetAndCageDialogsStartWhereTheyLastChose)
{
    m_cWindow.NewTreeWindow();
    CAssetPaneHost& panes = CAssetPaneHost::Get();
    struct SCase
    {
        std::string m_strFolder;
        std::string m_strFile; ///< Chosen there; it must exist to be opened, and not to be saved.
        bool m_bOpens;
        std::function<void()> m_fnAsk;
    };
    // Each has a filter and a folder of its own, and is asked again after all the others chose.
    const SCase cases[] = {
        {"cages", "tree.obj", false, [this] { m_cWindow.ExportCages(); }},
        {"meshes", "cut.qtm", false,
         [&] { panes.AskSaveFileName(nullptr, "Save Mesh", "Arbolix mesh (*.qtm)"); }},
        {"textures", "bark.png", true,
         [&] { panes.AskOpenFileName(nullptr, "Open Texture", "Pictures (*.png)", {}); }},
        {"leaves", "leaf.obj", true,
         [&] { panes.AskOpenFileNames(nullptr, "Open Mesh", "Wavefront object (*.obj)"); }},
    };
    for (const SCase& test : cases)
    {
        const std::string relative = test.m_strFolder + "/" + test.m_strFile;
        // A file to be opened has to exist. For a save, a neighbouring file creates the folder and
        // leaves the chosen name free, so no question about overwriting comes up.
        m_cFolder.Write(test.m_bOpens ? relative : test.m_strFolder + "/other.txt", "the user's");
        const QString chosen = QString::fromStdString(m_cFolder.Path(relative));
        const CDialogDriver<QFileDialog> driver(
            [&chosen](QFileDialog& dialog) { dialog.selectFile(chosen); }, true);
        test.m_fnAsk();
    }
    // A separate second pass: if the dialogs shared one remembered folder, the first three would
    // now start in leaves, which was chosen last.
    for (const SCase& test : cases)
    {
        // Stays empty if no dialog opens, and the comparison below then fails.
        QString start;
        {
            const CDialogDriver<QFileDialog> driver([&start](QFileDialog& dialog)
                                                    { start = dialog.directory().absolutePath(); },
                                                    false);
            test.m_fnAsk();
        }
        EXPECT_EQ(start.toStdString(), m_cFolder.Path(test.m_strFolder)) << test.m_strFile;
    }
}

TEST_F(FileMenu, ControlWClosesTheTree)
{
    m_cWindow.NewTreeWindow();
    m_cWindow.activateWindow();
    // Until the window is active there may be no focus widget, and the key press would have
    // nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_cWindow));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(m_cWindow.GetTreeWindows().empty());
}

TEST_F(FileMenu, TheImageBatchTakesItsListOnlyFromARegularFileNoLongerThanADocument)
{
    const std::string longList = m_cFolder.Write("long.txt", "oak.qpm\n");
    // Stretches the file to one byte over 1024 MB. Its first line still names a model, so the
    // refusal must come from the size and not from the content.
    ASSERT_EQ(truncate(longList.c_str(), (off_t{1} << 30) + 1), 0);
    const std::string pipe = m_cFolder.Path("pipe.txt");
    // A pipe without a writer would block an ordinary open for reading. The mode lets the owner
    // read it, so permissions are not the reason for the refusal.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {longList, " is over 1024 MB, more than any list of models holds.\n"},
        {pipe, " cannot be read.\n"},
    };
    for (const auto& [list, refusal] : cases)
    {
        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunImageBatch(m_cWindow, ParseCommandLine({"-dbimages", list})), 1);
        // The limit shows that the refusal comes before any long work, such as reading the
        // gigabyte through.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        // An exact match: the refusal is the only thing written there, with no further complaint
        // about models.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "The list of models " + list + refusal);
    }
}

} // namespace
