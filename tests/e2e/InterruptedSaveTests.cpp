#include "core/KivText.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/support/ProjectPaths.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <signal.h>

namespace
{
using namespace std::chrono_literals;

std::string RunTool(const std::vector<std::string>& command)
{
    const std::string output(Trimmed(RunProcess(command).output));
    return output.substr(0, output.find('\n'));
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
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

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// A whole model document, as the modeler writes it without compression.
bool IsWholeModel(const std::string& bytes)
{
    pugi::xml_document xml;
    return xml.load_buffer(bytes.data(), bytes.size()) &&
           std::string(xml.document_element().name()) == "Arbolix" &&
           xml.document_element().child("Generators") && xml.document_element().child("Nodes");
}

/// Kills the modeler at random moments of the saves of a big model, many times: the file holds
/// the old model or the new one, never a part, and a backup of unsaved changes is offered at the
/// next start. The seed and the number of rounds come from ARBOLIX_KILL_SEED and
/// ARBOLIX_KILL_ROUNDS.
class InterruptedSave : public testing::Test
{
protected:
    static unsigned FromEnvironment(const char* name, unsigned fallback)
    {
        const char* text = std::getenv(name);
        return text && *text ? unsigned(std::strtoul(text, nullptr, 10)) : fallback;
    }

    void Start()
    {
        m_pModeler = std::make_unique<CChildProcess>(
            std::vector<std::string>{StagedPath("bin/ArbolixVevozev"), m_strModel, "-set", "Tree",
                                     "File:Use compression", "false", "-set", "Tree",
                                     "File:Maximize compatibility", "true"},
            std::vector<std::string>{"XDG_CONFIG_HOME=" + m_cHome.Path("config"),
                                     "XDG_DATA_HOME=" + m_cHome.Path("data")});
    }

    std::string FindWindow(const std::string& title) const
    {
        return FirstWindowId(RunProcess({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                         std::to_string(m_pModeler->GetId()), "--name", title})
                                 .output);
    }

    /// Into the main window, or the box of that title, once it is the active window: on a busy
    /// machine the window manager can take a while to hand it the focus.
    void Key(const std::string& key, const std::string& title = "^Arbolix$") const
    {
        const auto active = [&]
        {
            const std::string window = FindWindow(title);
            if (window.empty())
            {
                return false;
            }
            RunTool({"xdotool", "windowactivate", "--sync", window});
            return RunTool({"xdotool", "getactivewindow"}) == window;
        };
        WaitUntil(active, 10s);
        RunTool({"xdotool", "key", key});
    }

    /// Answers each backup question with No, until none is left.
    void DeclineBackups() const
    {
        for (int attempt = 0; attempt < 10 && !FindWindow("^Recover Backup$").empty(); ++attempt)
        {
            Key("Escape", "^Recover Backup$");
            WaitUntil([&] { return FindWindow("^Recover Backup$").empty(); }, 5s);
        }
    }

    /// On disk, and in the list of backups that the next start offers.
    bool IsBackupLeft() const
    {
        return std::filesystem::exists(m_strBackup) &&
               Read(m_cHome.Path("config/Qelvo, Inc./Vevozev.conf")).find("~big.qbk") !=
                   std::string::npos;
    }

    void Kill()
    {
        ::kill(m_pModeler->GetId(), SIGKILL);
        m_pModeler->Wait();
    }

    CTempFolder m_cHome;
    CTempFolder m_cFiles;
    const std::string m_strModel = m_cFiles.Path("big.qpm");
    const std::string m_strBackup = m_cFiles.Path("~big.qbk");
    std::unique_ptr<CChildProcess> m_pModeler;
};

TEST_F(InterruptedSave, LeavesTheOldFileOrTheNewOneAndOffersTheBackup)
{
    const unsigned seed = FromEnvironment("ARBOLIX_KILL_SEED", 1);
    const unsigned rounds = FromEnvironment("ARBOLIX_KILL_ROUNDS", 6);
    std::cout << "kill seed " << seed << ", " << rounds << " rounds" << std::endl;
    std::mt19937 random(seed);
    m_cHome.Write("config/Qelvo, Inc./Vevozev.conf", "[preferences]\nm_iAutosaveSeconds=1\n");
    std::filesystem::copy_file(StagedPath("samples/Trees/Oak.qpm"), m_strModel);

    // The first save makes the file big: no compression, and every node written.
    Start();
    ASSERT_TRUE(WaitUntil([&] { return !FindWindow("^Arbolix$").empty(); }, 60s));
    // The first key can come before the window takes keys: it is pressed again until the save.
    bool saved = false;
    for (int attempt = 0; attempt < 5 && !saved; ++attempt)
    {
        Key("ctrl+s");
        saved = WaitUntil([&] { return IsWholeModel(Read(m_strModel)); }, 10s);
    }
    ASSERT_TRUE(saved);
    Kill();

    int oldKept = 0;
    int newWritten = 0;
    bool backupDue = false;
    for (unsigned round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        // A backup left on disk is offered; with none, no question comes, so none is waited for.
        const bool leftBehind = IsBackupLeft();
        EXPECT_TRUE(leftBehind || !backupDue) << "The changes that were not saved are kept";
        Start();
        ASSERT_TRUE(WaitUntil([&] { return !FindWindow("^Arbolix$").empty(); }, 60s));
        const bool offered =
            leftBehind && WaitUntil([&] { return !FindWindow("^Recover Backup$").empty(); }, 60s);
        EXPECT_EQ(offered, leftBehind) << "The changes that were not saved are offered";
        if (offered)
        {
            // No: the model as its file holds it, and the backup goes. The settings given on the
            // command line change the model again, so a new backup may soon take its place.
            const auto written = [&]
            {
                std::error_code missing;
                return std::filesystem::last_write_time(m_strBackup, missing);
            };
            const auto left = written();
            // A key can be lost on a busy machine: it is pressed again while the question stays.
            DeclineBackups();
            ASSERT_TRUE(WaitUntil([&] { return written() != left; }, 30s));
        }

        // A change, and its backup, and then a save that is cut short at some moment.
        Key("ctrl+r");
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(m_strBackup); }, 30s));
        const std::string old = Read(m_strModel);
        Key("ctrl+s");
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        Kill();

        const std::string now = Read(m_strModel);
        if (now == old)
        {
            ++oldKept;
        }
        else
        {
            ASSERT_TRUE(IsWholeModel(now)) << "A torn file of " << now.size() << " bytes";
            ++newWritten;
        }
        // A save that did not finish leaves its backup to be offered.
        backupDue = now == old;
        EXPECT_TRUE(!backupDue || std::filesystem::exists(m_strBackup));
    }
    std::cout << oldKept << " kills kept the old file, " << newWritten << " came after the new one"
              << std::endl;

    // The next save that finishes leaves nothing of the killed ones behind.
    const bool leftBehind = IsBackupLeft();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return !FindWindow("^Arbolix$").empty(); }, 60s));
    if (leftBehind)
    {
        EXPECT_TRUE(WaitUntil([&] { return !FindWindow("^Recover Backup$").empty(); }, 60s));
        DeclineBackups();
    }
    Key("ctrl+r");
    // The save is asked again until it lands, in case a key was lost.
    bool clean = false;
    for (int attempt = 0; attempt < 5 && !clean; ++attempt)
    {
        Key("ctrl+s");
        clean =
            WaitUntil([&] { return m_cFiles.List() == std::vector<std::string>{"big.qpm"}; }, 10s);
    }
    EXPECT_TRUE(clean) << m_cFiles.List().size() << " files";
    Kill();
}

} // namespace
