#include "shell/FilesAside.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* c_szRawFile = "<ArbolixRaw Version=\"7\"/>";

class FilesAside : public testing::Test
{
protected:
    /// Runs `steps` in a process of its own, which they end with `Die` at the moment of an export
    /// that is to be tried.
    static void InChild(const std::function<void()>& steps)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            steps();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    static void Die() { raise(SIGKILL); }

    void Restore() const { CFilesAside::RestoreLeftBehind(m_strJournals); }

    std::string AllMessages()
    {
        std::string all;
        for (const std::string& message : m_cApp.TakeMessages())
        {
            all += message;
        }
        return all;
    }

    CTestApp m_cApp;
    CTempFolder m_cFolder;
    const std::string m_strOak = m_cFolder.Path("files/Oak.xml");
    const std::string m_strAside = m_cFolder.Path("files/~Oak.xml.1.aside");
    const std::string m_strUsersBytes = std::string("the user's own\n\0\xff", 17);
    const QString m_strJournals = QString::fromStdString(m_cFolder.Path("journals"));
};

TEST_F(FilesAside, WhateverMomentTheProgramDiesAtTheUsersFileComesBack)
{
    struct SCase
    {
        const char* moment;
        std::function<void(CFilesAside&)> steps;
        bool restoredAtStart; ///< Otherwise the export put it back itself.
    };
    const auto writeRaw = [this] { m_cFolder.Write("files/Oak.xml", c_szRawFile); };
    const SCase cases[] = {
        {"moved aside",
         [&](CFilesAside& aside)
         {
             aside.Clear(m_strOak);
             Die();
         },
         true},
        {"the raw file in its place",
         [&](CFilesAside& aside)
         {
             aside.Clear(m_strOak);
             writeRaw();
             Die();
         },
         true},
        {"the export over", [&](CFilesAside& aside) { aside.Clear(m_strOak), writeRaw(); }, false},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.moment);
        m_cFolder.Write("files/Oak.xml", m_strUsersBytes);
        InChild(
            [&]
            {
                {
                    CFilesAside aside(m_strJournals);
                    test.steps(aside);
                }
                Die();
            });
        EXPECT_EQ(m_cFolder.Read("files/Oak.xml") == m_strUsersBytes, !test.restoredAtStart);

        AllMessages();
        Restore();
        EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), m_strUsersBytes);
        EXPECT_THAT(m_cFolder.List(), ElementsAre("files/Oak.xml")) << "No aside, no journal";
        EXPECT_EQ(AllMessages().find("[" + m_strOak + "] is back in its place") !=
                      std::string::npos,
                  test.restoredAtStart);
    }
}

TEST_F(FilesAside, TheNextStartLeavesARunningExportAndANewerFileOfTheUsersAlone)
{
    // The first process always runs: its export is going on.
    m_cFolder.Write("files/~Oak.xml.1.aside", m_strUsersBytes);
    m_cFolder.Write("files/Oak.xml", c_szRawFile);
    const std::string running = m_cFolder.Write("journals/export-1.journal",
                                                "[[\"" + m_strOak + "\", \"" + m_strAside + "\"]]");
    Restore();
    EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), c_szRawFile);
    EXPECT_EQ(m_cFolder.Read("files/~Oak.xml.1.aside"), m_strUsersBytes);
    std::filesystem::remove(running);
    std::filesystem::remove(m_strAside);

    // Where the raw file of one that died was, the user has since saved something new.
    m_cFolder.Write("files/Oak.xml", m_strUsersBytes);
    InChild(
        [&]
        {
            CFilesAside aside(m_strJournals);
            aside.Clear(m_strOak);
            Die();
        });
    m_cFolder.Write("files/Oak.xml", "newer work");
    AllMessages();
    Restore();
    EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), "newer work");
    EXPECT_EQ(m_cFolder.Read("files/~Oak.xml.1.aside"), m_strUsersBytes);
    EXPECT_THAT(AllMessages(), HasSubstr("is kept as [" + m_strAside + "]"));
}

} // namespace
