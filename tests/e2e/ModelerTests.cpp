#include "core/KivText.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/exporter_support/SceneDescription.h"
#include "tests/support/ProjectPaths.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include <signal.h>

namespace
{
using namespace std::chrono_literals;

std::string RunTool(const std::vector<std::string>& command)
{
    return std::string(Trimmed(RunProcess(command).output));
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 60s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

/// The modeler as its user drives it: keys into the windows that it shows, under settings and
/// data folders of its own.
class CModeler
{
public:
    explicit CModeler(const CTempFolder& home) : m_rHome(home) {}

    void Start(const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> command = {StagedPath("bin/ArbolixVevozev")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        m_pProcess = std::make_unique<CChildProcess>(
            command, std::vector<std::string>{"XDG_CONFIG_HOME=" + m_rHome.Path("config"),
                                              "XDG_DATA_HOME=" + m_rHome.Path("data")});
        ASSERT_TRUE(WaitUntil([this] { return !FindWindow("^Arbolix$").empty(); }))
            << "The main window did not appear";
        // Its first frames compute the tree.
        std::this_thread::sleep_for(1s);
    }

    /// The first visible window of the modeler whose title matches.
    std::string FindWindow(const std::string& title) const
    {
        return FirstWindowId(RunProcess({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                         std::to_string(m_pProcess->GetId()), "--name", title})
                                 .output);
    }

    static void Focus(const std::string& window)
    {
        RunTool({"xdotool", "windowactivate", "--sync", window});
    }

    void Keys(const std::string& keys) const
    {
        Focus(FindWindow("^Arbolix$"));
        RunTool({"xdotool", "key", "--delay", "60", keys});
        std::this_thread::sleep_for(300ms);
    }

    /// Presses `keys` until the file dialog of that title opens, then answers it with a path. On a
    /// busy machine the first press can come before the window takes keys.
    void ChooseFile(const std::string& keys, const std::string& title,
                    const std::string& path) const
    {
        std::string dialog;
        for (int attempt = 0; attempt < 6 && dialog.empty(); ++attempt)
        {
            Keys(keys);
            WaitUntil([&] { return !(dialog = FindWindow(title)).empty(); }, 10s);
        }
        ASSERT_FALSE(dialog.empty()) << "No dialog " << title;
        // Typed keys can be lost too: the path is typed again while the dialog stays open.
        for (int attempt = 0; attempt < 4 && !dialog.empty(); ++attempt)
        {
            Focus(dialog);
            RunTool({"xdotool", "key", "ctrl+a"});
            RunTool({"xdotool", "type", "--delay", "20", path});
            RunTool({"xdotool", "key", "Return"});
            WaitUntil([&] { return (dialog = FindWindow(title)).empty(); }, 15s);
        }
    }

    /// Exports through the OBJ exporter, whose own dialogs are answered with Return.
    void ExportObj(const std::string& path) const
    {
        ChooseFile("ctrl+e", "^Export Mesh$", path);
        const bool exported = WaitUntil(
            [&]
            {
                const std::string active = RunTool({"xdotool", "getactivewindow"});
                const std::string owner = RunTool({"xdotool", "getwindowpid", active});
                if (!active.empty() && owner != std::to_string(m_pProcess->GetId()))
                {
                    RunTool({"xdotool", "key", "Return"});
                }
                return std::filesystem::exists(path) &&
                       owner == std::to_string(m_pProcess->GetId());
            });
        ASSERT_TRUE(exported) << path;
        std::this_thread::sleep_for(500ms);
    }

    SProcessResult Quit()
    {
        Keys("ctrl+q");
        return m_pProcess->Wait();
    }

    void Kill() { ::kill(m_pProcess->GetId(), SIGKILL), m_pProcess->Wait(); }

private:
    const CTempFolder& m_rHome;
    std::unique_ptr<CChildProcess> m_pProcess;
};

bool SameTree(const SSceneDescription& a, const SSceneDescription& b)
{
    return a.triangleCount == b.triangleCount &&
           Distance(a.bounds.m_vecMin, b.bounds.m_vecMin) < 1e-4f &&
           Distance(a.bounds.m_vecMax, b.bounds.m_vecMax) < 1e-4f;
}

class Modeler : public testing::Test
{
protected:
    SSceneDescription Describe(const std::string& name) const
    {
        const SSceneDescription scene = DescribeWithAssimp(m_cFiles.Path(name));
        EXPECT_EQ(scene.error, "") << name;
        EXPECT_GT(scene.triangleCount, 0) << name;
        return scene;
    }

    CTempFolder m_cHome;
    CTempFolder m_cFiles;
    CModeler m_cModeler{m_cHome};
};

TEST_F(Modeler, SavesUndoesReopensAndExports)
{
    m_cModeler.Start();
    m_cModeler.ChooseFile("ctrl+s", "^Save Tree$", m_cFiles.Path("start.qpm"));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(m_cFiles.Path("start.qpm")); }));
    m_cModeler.ExportObj(m_cFiles.Path("saved.obj"));

    m_cModeler.Keys("ctrl+r");
    m_cModeler.ExportObj(m_cFiles.Path("changed.obj"));
    m_cModeler.Keys("ctrl+z");
    m_cModeler.ExportObj(m_cFiles.Path("undone.obj"));

    // Undone, the model is as it was saved, so it closes without a question.
    m_cModeler.Keys("ctrl+w");
    m_cModeler.ChooseFile("ctrl+o", "^Open Tree$", m_cFiles.Path("start.qpm"));
    m_cModeler.ExportObj(m_cFiles.Path("reopened.obj"));
    const SProcessResult quit = m_cModeler.Quit();
    EXPECT_EQ(quit.exitCode, 0) << quit.output;
    EXPECT_THAT(quit.output, testing::Not(testing::HasSubstr("Ambiguous shortcut")));

    const SSceneDescription saved = Describe("saved.obj");
    EXPECT_FALSE(SameTree(saved, Describe("changed.obj")));
    EXPECT_TRUE(SameTree(saved, Describe("undone.obj")));
    EXPECT_TRUE(SameTree(saved, Describe("reopened.obj")));
    EXPECT_FALSE(std::filesystem::exists(m_cFiles.Path("saved.xml"))) << "Raw files are removed";

    // Pictures without a window: each model that can be read gets one, and each failure is named.
    const std::string list = m_cFiles.Write("list.txt", "start.qpm\nmissing.qpm\n");
    const SProcessResult batch =
        CChildProcess({StagedPath("bin/ArbolixVevozev"), "-dbimages", list, "-randomize"},
                      {"XDG_CONFIG_HOME=" + m_cHome.Path("config")})
            .Wait();
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_THAT(batch.output, testing::HasSubstr("missing.qpm"));
    EXPECT_TRUE(std::filesystem::exists(m_cFiles.Path("start.jpg")));
    EXPECT_TRUE(std::filesystem::exists(m_cFiles.Path("start_edited.qpm")));
}

TEST_F(Modeler, OffersTheBackupAfterAKill)
{
    m_cHome.Write("config/Qelvo, Inc./Vevozev.conf", "[preferences]\nm_iAutosaveSeconds=1\n");
    const std::string backups = m_cHome.Path("data/Qelvo, Inc./Vevozev/backups");

    m_cModeler.Start();
    // The backup before the export. A key that comes while a compute's progress dialog holds the
    // window is lost, so the change is made again until a backup appears.
    const auto backedUp = [&]
    { return std::filesystem::exists(backups) && !std::filesystem::is_empty(backups); };
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            m_cModeler.Keys("ctrl+r");
            return WaitUntil(backedUp, 10s);
        }));
    m_cModeler.ExportObj(m_cFiles.Path("before.obj"));
    // The last change reaches the backup at a tick with no dialog open: one written after the
    // export.
    const auto exported = std::filesystem::file_time_type::clock::now();
    const auto writtenSince = [&]
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(backups, error))
        {
            if (entry.last_write_time(error) > exported)
            {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil(writtenSince, 30s)) << "No backup after the export";
    m_cModeler.Kill();

    m_cModeler.Start();
    std::string question;
    ASSERT_TRUE(
        WaitUntil([&] { return !(question = m_cModeler.FindWindow("^Recover Backup$")).empty(); }));
    CModeler::Focus(question);
    RunTool({"xdotool", "key", "Return"});
    std::this_thread::sleep_for(1s);
    // The recovered model computes first, and a key that comes meanwhile is lost.
    ASSERT_TRUE(WaitUntil([&] { return m_cModeler.FindWindow("^Compute$").empty(); }));
    m_cModeler.ExportObj(m_cFiles.Path("recovered.obj"));
    m_cModeler.Kill();

    const SSceneDescription before = Describe("before.obj");
    const SSceneDescription recovered = Describe("recovered.obj");
    EXPECT_TRUE(SameTree(before, recovered))
        << before.triangleCount << " " << recovered.triangleCount << " " << before.bounds.m_vecMax.z
        << " " << recovered.bounds.m_vecMax.z;
}

TEST_F(Modeler, AKillDuringAnExportGivesTheUsersFileBackAtTheNextStart)
{
    // The raw file of an export to Oak.obj is Oak.xml, which is the user's.
    const std::string users = std::string("<mine>\n\0\xfe</mine>", 16);
    m_cFiles.Write("Oak.xml", users);
    m_cModeler.Start();
    m_cModeler.ChooseFile("ctrl+e", "^Export Mesh$", m_cFiles.Path("Oak.obj"));
    std::string exporter;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            exporter = FirstWindowId(
                RunProcess({"xdotool", "search", "--onlyvisible", "--name", "OBJ Exporter$"})
                    .output);
            return !exporter.empty();
        }));
    const std::string exporterId = RunTool({"xdotool", "getwindowpid", exporter});
    EXPECT_NE(m_cFiles.Read("Oak.xml"), users) << "The raw file stands in its place";

    m_cModeler.Kill();
    ::kill(std::stoi(exporterId), SIGKILL);
    m_cModeler.Start();
    EXPECT_TRUE(WaitUntil([&] { return m_cFiles.Read("Oak.xml") == users; }, 10s));
    EXPECT_THAT(m_cFiles.List(), testing::ElementsAre("Oak.xml"));
    m_cModeler.Quit();
}

TEST(ModelerCommandLine, PrintsItsUsageWithoutADisplay)
{
    // No display and the platform that needs one: the usage must come before any window system.
    const SProcessResult result =
        RunProcess({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb",
                    StagedPath("bin/ArbolixVevozev"), "-h"});
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_THAT(result.output, testing::StartsWith("Usage: ArbolixVevozev [MODEL]"));
}

} // namespace
