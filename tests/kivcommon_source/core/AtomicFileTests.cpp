#include "core/KivAtomicFile.h"
#include "core/KivFiles.h"

#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{
/// How many entries the folders of this program give before their reading fails; none fails
/// while it is below zero.
std::atomic<int> g_iEntriesBeforeReadError = -1;

/// The number of a process that has ended, as a killed save's would be.
pid_t EndedProcess()
{
    const pid_t ended = fork();
    if (ended == 0)
    {
        _exit(0);
    }
    return ended > 0 && waitpid(ended, nullptr, 0) == ended ? ended : -1;
}
} // namespace

// Stands in for the C library's, which it calls, so that a test can make a folder fail partway.
extern "C" dirent* readdir(DIR* folder)
{
    static const auto read = reinterpret_cast<dirent* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir"));
    int expected = 0;
    if (g_iEntriesBeforeReadError.compare_exchange_strong(expected, 0))
    {
        errno = EIO;
        return nullptr;
    }
    if (expected > 0)
    {
        --g_iEntriesBeforeReadError;
    }
    return read(folder);
}

TEST(AtomicFile, FailedOrAbandonedWriteKeepsTheOldFile)
{
    const CTempFolder folder;
    const std::string path = folder.Write("tree.qpm", "old");
    {
        const CFullDisk disk(10);
        EXPECT_FALSE(WriteWholeFile(path, std::string(100, 'x')));
    }
    KivAtomicFile(path).Write("never committed");

    EXPECT_EQ(folder.Read("tree.qpm"), "old");
    EXPECT_THAT(folder.List(), ElementsAre("tree.qpm"));
    EXPECT_FALSE(WriteWholeFile(folder.Path("missing/tree.qpm"), "new"));
}

TEST(AtomicFile, ReplacingKeepsLinksAndPermissions)
{
    const CTempFolder folder;
    const std::string path = folder.Write("tree.qpm", "old");
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, ownerOnly);
    fs::create_symlink(path, folder.Path("link.qpm"));

    ASSERT_TRUE(WriteWholeFile(folder.Path("link.qpm"), "new"));

    EXPECT_EQ(folder.Read("tree.qpm"), "new");
    EXPECT_EQ(fs::status(path).permissions(), ownerOnly);
}

TEST(AtomicFile, ASaveRemovesWhatASaveThatWasKilledLeftBehind)
{
    const CTempFolder folder;
    const pid_t ended = EndedProcess();
    ASSERT_GT(ended, 0);
    folder.Write(".arbolix-" + std::to_string(ended) + "-0.tmp", "half a save");
    // A save of this program that is still running, and a file of the user's.
    const std::string running = ".arbolix-" + std::to_string(getpid()) + "-999.tmp";
    folder.Write(running, "being written");
    folder.Write(".arbolix-notes.tmp", "the user's");

    ASSERT_TRUE(WriteWholeFile(folder.Path("tree.qpm"), "new"));

    EXPECT_THAT(folder.List(), ElementsAre(running, ".arbolix-notes.tmp", "tree.qpm"));
}

TEST(AtomicFile, AFolderThatFailsPartwayEndsTheSearchForLeftoversQuietly)
{
    const CTempFolder folder;
    const pid_t ended = EndedProcess();
    ASSERT_GT(ended, 0);
    for (int number = 0; number < 3; ++number)
    {
        folder.Write(".arbolix-" + std::to_string(ended) + "-" + std::to_string(number) + ".tmp",
                     "half a save");
    }

    // ".", ".." and one of the three; the fourth read fails.
    g_iEntriesBeforeReadError = 3;
    EXPECT_NO_THROW(RemoveAbandonedTemporaries(folder.Path()));
    g_iEntriesBeforeReadError = -1;

    RemoveAbandonedTemporaries(folder.Path());
    EXPECT_THAT(folder.List(), testing::IsEmpty());
}
