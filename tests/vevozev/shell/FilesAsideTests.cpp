/*
 * Plays out exports that die midway and checks what the next start makes of the files they leave.
 * A case either forks a child that kills itself at a chosen moment or plants a journal by hand,
 * then has CFilesAside::RestoreLeftBehind go through the journals folder. A journal is named after
 * its writer's process number and lists pairs of paths: the original and where it was moved aside.
 * The checks compare both paths, the journal and the messages. Parent and child share the files
 * through the fixture's folder, so the child must have ended before the parent looks.
 */
#include "core/KivAtomicFile.h"
#include "shell/FilesAside.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <chrono>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

// What an export writes in the original's place. Restore replaces a file with this content,
// whereas other content there, such as "newer work" below, counts as the user's and stays.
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
            // Steps that return without dying reach the exit below. That leaves no signal in the
            // status, so the assertion fails, and the child cannot go on as a second test runner.
            steps();
            _exit(0);
        }
        int status = 0;
        // The wait also reaps the child, so its number belongs to no process by the time the
        // caller runs Restore.
        waitpid(child, &status, 0);
        // A failed assertion leaves only this function; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    // SIGKILL cannot be caught, so no destructor runs: whatever a CFilesAside or KivAtomicFile
    // would tidy at the end of its scope stays on the disk.
    static void Die() { raise(SIGKILL); }

    /// A process number that no process has any more.
    static pid_t EndedProcess()
    {
        const pid_t child = fork();
        if (child == 0)
        {
            _exit(0);
        }
        // Until it is reaped, an ended child still holds its number as a zombie. After this the
        // number is free, and a journal named after it counts as left behind.
        waitpid(child, nullptr, 0);
        return child;
    }

    std::string JournalOf(pid_t writer) const
    {
        return m_cFolder.Path("journals/export-" + std::to_string(writer) + ".journal");
    }

    // One entry of a journal; a whole journal with one move is "[" + Move(a, b) + "]". Nothing is
    // escaped, so the paths must hold no quotes or backslashes.
    std::string Move(const std::string& original, const std::string& aside) const
    {
        return "[\"" + original + "\", \"" + aside + "\"]";
    }

    /// Restores within a second, however much the journal holds.
    void RestoreInTime()
    {
        // The steady clock does not jump when the system's time is set, so only the duration of
        // Restore counts.
        const auto start = std::chrono::steady_clock::now();
        Restore();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }

    void Restore() const { CFilesAside::RestoreLeftBehind(m_strJournals); }

    // Joins the messages without separators, for searches by substring. Tests also call it just
    // before Restore and drop the result, so that the next call shows what Restore itself said.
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
    // The paths below are built from m_cFolder, so they must stay declared after it: members are
    // initialised in the order of declaration.
    const std::string m_strOak = m_cFolder.Path("files/Oak.xml");
    const std::string m_strAside = m_cFolder.Path("files/~Oak.xml.1.aside");
    // The length is given because the text holds a zero byte, at which a plain conversion would
    // stop: 14 characters, the line feed, the zero and 0xff make 17. Bytes like these show up a
    // restore that treats the file as text.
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
    // The first two cases die inside their steps, with the CFilesAside still alive. The third
    // returns, so the object is destroyed normally before the child dies.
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
                    // The inner scope decides the third case: its closing brace runs the
                    // destructor, which puts the file back, and only then does the child kill
                    // itself.
                    CFilesAside aside(m_strJournals);
                    test.steps(aside);
                }
                Die();
            });
        // Makes sure that the child really left the state its case is named for. After the first
        // two the original is missing or raw, so the comparison is false; after the third it is
        // already back.
        EXPECT_EQ(m_cFolder.Read("files/Oak.xml") == m_strUsersBytes, !test.restoredAtStart);

        AllMessages();
        Restore();
        EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), m_strUsersBytes);
        EXPECT_THAT(m_cFolder.List(), ElementsAre("files/Oak.xml")) << "No aside, no journal";
        // The message must come exactly when Restore did the work. After a finished export there
        // is nothing left to report.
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
    // The journal names a valid move and a raw file is in place, so the running writer is the only
    // reason to leave both files alone.
    const std::string running = m_cFolder.Write("journals/export-1.journal",
                                                "[[\"" + m_strOak + "\", \"" + m_strAside + "\"]]");
    Restore();
    EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), c_szRawFile);
    EXPECT_EQ(m_cFolder.Read("files/~Oak.xml.1.aside"), m_strUsersBytes);
    // Both leftovers must go before the second half, which expects the first aside name to be free
    // again.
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
    // Written by the parent after the child's death. Restore must now choose between two contents
    // of the user's, so it keeps the newer one in place and names the aside in a message.
    m_cFolder.Write("files/Oak.xml", "newer work");
    AllMessages();
    Restore();
    EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), "newer work");
    EXPECT_EQ(m_cFolder.Read("files/~Oak.xml.1.aside"), m_strUsersBytes);
    EXPECT_THAT(AllMessages(), HasSubstr("is kept as [" + m_strAside + "]"));
}

// Each journal here must be refused as a whole: no file moves, and the journal is renamed with the
// ending ".1.unplayable" and reported. A played move would show, since files/Oak.xml does not
// exist in any round.
TEST_F(FilesAside, AJournalThatTheProgramCannotHaveWrittenIsKeptAsideAndNotPlayed)
{
    const std::string secret = m_cFolder.Write("elsewhere/secret", "another file of the user's");
    const std::string otherAside = m_cFolder.Path("elsewhere/~Oak.xml.1.aside");
    m_cFolder.Write("elsewhere/~Oak.xml.1.aside", "another file of the user's");
    // Its content could be played, so when a link leads here, the link is the only ground for
    // refusing it.
    const std::string valid =
        m_cFolder.Write("elsewhere/valid.journal", "[" + Move(m_strOak, m_strAside) + "]");
    struct SCase
    {
        const char* what;
        std::function<void(const std::string& journal)> make;
    };
    // Makes a step that writes the given bytes as the journal. The inner lambda copies them, since
    // the reference is gone by the time the step runs.
    const auto write = [&](const std::string& bytes)
    { return [=, this](const std::string& journal) { m_cFolder.Write(journal, bytes); }; };
    // Most entries differ from a playable journal in one point. The way round, for instance, leads
    // from files/../elsewhere to the very folder of its aside, so only the ".." gives it away, and
    // 01 differs from the accepted 1 by its leading zero.
    const SCase cases[] = {
        {"a move of any file to anywhere", write("[" + Move(m_strOak, secret) + "]")},
        {"an aside in another folder", write("[" + Move(m_strOak, otherAside) + "]")},
        {"a path with a way round",
         write("[" + Move(m_cFolder.Path("files/../elsewhere/Oak.xml"), otherAside) + "]")},
        {"a path from nowhere", write("[[\"Oak.xml\", \"~Oak.xml.1.aside\"]]")},
        {"a number that the program does not write",
         write("[" + Move(m_strOak, m_cFolder.Path("files/~Oak.xml.01.aside")) + "]")},
        {"no journal", write("[[")},
        {"a list of something else", write("[[1, 2]]")},
        {"a link to a journal",
         [&](const std::string& journal) { fs::create_symlink(valid, m_cFolder.Path(journal)); }},
        {"a pipe", [&](const std::string& journal)
         { ASSERT_EQ(mkfifo(m_cFolder.Path(journal).c_str(), 0600), 0); }},
        {"a journal of 1.5 GB",
         [&](const std::string& journal)
         {
             // The file starts with a playable move and is then stretched with zero bytes, which
             // take up hardly any disk space where sparse files are supported. Reading it all
             // would endanger the limit of one second.
             m_cFolder.Write(journal, "[" + Move(m_strOak, m_strAside) + "]   ");
             fs::resize_file(m_cFolder.Path(journal), 1'500'000'000);
         }},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        m_cFolder.Write("files/~Oak.xml.1.aside", "must stay aside");
        const std::string journal =
            "journals/export-" + std::to_string(EndedProcess()) + ".journal";
        test.make(journal);
        AllMessages();
        RestoreInTime();

        EXPECT_FALSE(fs::exists(m_cFolder.Path("files/Oak.xml")));
        EXPECT_EQ(m_cFolder.Read("files/~Oak.xml.1.aside"), "must stay aside");
        EXPECT_EQ(m_cFolder.Read("elsewhere/secret"), "another file of the user's");
        EXPECT_EQ(m_cFolder.Read("elsewhere/~Oak.xml.1.aside"), "another file of the user's");
        const std::string kept = m_cFolder.Path(journal + ".1.unplayable");
        // Asks about the entry itself, because the kept journal may be a link or a pipe;
        // fs::exists would answer for a link's target.
        EXPECT_TRUE(fs::symlink_status(kept).type() != fs::file_type::not_found);
        EXPECT_THAT(AllMessages(), HasSubstr("kept as [" + kept + "]"));
        // Removes a link and not the journal it points to, and frees the name in case a process
        // number comes up again.
        fs::remove(kept);
    }
}

// The journals here are playable, but a path that they name holds a link or a pipe. Restore must
// move nothing, return in time and still remove the journal.
TEST_F(FilesAside, NoLinkIsFollowedAndNoPipeWaitedForWhenAFileIsPutBack)
{
    const std::string secret = m_cFolder.Write("elsewhere/secret", "another file of the user's");
    struct SCase
    {
        const char* what;
        std::function<void()> make;
        fs::file_type original;
        fs::file_type aside;
    };
    // The last two members are the types expected after Restore, which are also those that the
    // case set up.
    const SCase cases[] = {
        {"an aside that is a link", [&] { fs::create_symlink(secret, m_strAside); },
         fs::file_type::not_found, fs::file_type::symlink},
        {"an aside that is a pipe", [&] { ASSERT_EQ(mkfifo(m_strAside.c_str(), 0600), 0); },
         fs::file_type::not_found, fs::file_type::fifo},
        {"a pipe in the original's place",
         [&]
         {
             m_cFolder.Write("files/~Oak.xml.1.aside", m_strUsersBytes);
             ASSERT_EQ(mkfifo(m_strOak.c_str(), 0600), 0);
         },
         fs::file_type::fifo, fs::file_type::regular},
        {"a link to a raw file in the original's place",
         [&]
         {
             m_cFolder.Write("files/~Oak.xml.1.aside", m_strUsersBytes);
             // Followed, this link would show a raw file that may be replaced. It must be judged
             // as a link, and so be left.
             fs::create_symlink(m_cFolder.Write("elsewhere/raw.xml", c_szRawFile), m_strOak);
         },
         fs::file_type::symlink, fs::file_type::regular},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The end of each round removes this folder, and neither create_symlink nor mkfifo makes
        // missing parents.
        fs::create_directories(m_cFolder.Path("files"));
        test.make();
        m_cFolder.Write("journals/export-" + std::to_string(EndedProcess()) + ".journal",
                        "[" + Move(m_strOak, m_strAside) + "]");
        // Opening a pipe to read blocks until somebody opens it to write, unless the opener asks
        // not to wait. Nobody writes here.
        RestoreInTime();

        EXPECT_EQ(fs::symlink_status(m_strOak).type(), test.original);
        EXPECT_EQ(fs::symlink_status(m_strAside).type(), test.aside);
        EXPECT_EQ(m_cFolder.Read("elsewhere/secret"), "another file of the user's");
        EXPECT_THAT(m_cFolder.List(), testing::Not(testing::Contains(HasSubstr("journals/"))));
        fs::remove_all(m_cFolder.Path("files"));
    }
}

TEST_F(FilesAside, ALinkInTheWayIsNeitherWrittenThroughNorMade)
{
    // A dangling link at the first aside name leads where the user's file must not go.
    m_cFolder.Write("files/Oak.xml", m_strUsersBytes);
    fs::create_directories(m_cFolder.Path("elsewhere"));
    // fs::exists says false for a dangling link, so a check that follows links would take this
    // name as free, and a copy written to it would appear as elsewhere/copy.
    fs::create_symlink(m_cFolder.Path("elsewhere/copy"), m_strAside);
    {
        CFilesAside aside(m_strJournals);
        ASSERT_TRUE(aside.Clear(m_strOak));
        EXPECT_FALSE(fs::exists(m_cFolder.Path("elsewhere/copy")));
        // The first name is taken by the link, so the aside gets number 2.
        EXPECT_EQ(m_cFolder.Read("files/~Oak.xml.2.aside"), m_strUsersBytes);
        m_cFolder.Write("files/Oak.xml", c_szRawFile);
    }
    // The block's end has put the file back over the raw one; the link at the first name is
    // untouched.
    EXPECT_EQ(fs::symlink_status(m_strOak).type(), fs::file_type::regular);
    EXPECT_EQ(m_cFolder.Read("files/Oak.xml"), m_strUsersBytes);
    EXPECT_EQ(fs::symlink_status(m_strAside).type(), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(m_cFolder.Path("elsewhere/copy")));

    // A link in the raw file's place is the user's: the export stops and leaves it.
    fs::remove(m_strOak);
    fs::create_symlink(m_cFolder.Write("elsewhere/target", "linked"), m_strOak);
    CFilesAside aside(m_strJournals);
    EXPECT_FALSE(aside.Clear(m_strOak));
    EXPECT_EQ(fs::read_symlink(m_strOak), m_cFolder.Path("elsewhere/target"));
    EXPECT_THAT(AllMessages(), HasSubstr("[" + m_strOak + "] is in the way of the export"));
}

TEST_F(FilesAside, WhatAKilledWriterLeftInTheExportsFolderIsCleared)
{
    // The child makes no CFilesAside of its own, so the temporary that it leaves is for the
    // parent's object to clear.
    const auto killedWhileWriting = [&]
    {
        InChild(
            [&]
            {
                KivAtomicFile file(m_strOak);
                file.Write("half a raw file");
                Die();
            });
    };
    // Carries the number of this test's own process, which is running, so the file must survive
    // every clearing. The one after it has no process number and must survive too.
    const std::string running = ".arbolix-" + std::to_string(getpid()) + "-999.tmp";
    m_cFolder.Write("files/" + running, "being written");
    m_cFolder.Write("files/.arbolix-notes.tmp", "the user's");
    // Leaves out the two files planted above: with the temporary and the journal, four files are
    // listed and 2 are left.
    const auto left = [&] { return m_cFolder.List().size() - 2; };

    // The modeler is killed while it writes a raw file: its next start clears up.
    InChild(
        [&]
        {
            CFilesAside aside(m_strJournals);
            // The folder has to be noted before the writing starts, since Restore is given only
            // the journals folder and learns from there where to look for temporaries.
            aside.NoteFolder(m_cFolder.Path("files"));
            KivAtomicFile file(m_strOak);
            file.Write("half a raw file");
            Die();
        });
    ASSERT_EQ(left(), 2u) << "The temporary and the journal";
    Restore();
    EXPECT_THAT(m_cFolder.List(), ElementsAre("files/" + running, "files/.arbolix-notes.tmp"));

    // The exporter is killed while the modeler waits for it: the export itself clears up.
    {
        CFilesAside aside(m_strJournals);
        aside.NoteFolder(m_cFolder.Path("files"));
        killedWhileWriting();
        // The temporary is the dead child's, while the journal belongs to this process and lasts
        // until the object is destroyed.
        EXPECT_EQ(left(), 2u);
    }
    EXPECT_THAT(m_cFolder.List(), ElementsAre("files/" + running, "files/.arbolix-notes.tmp"));
}

} // namespace
