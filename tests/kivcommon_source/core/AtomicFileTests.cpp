#include "core/KivAtomicFile.h"
#include "core/KivFiles.h"

#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

using testing::ElementsAre;
namespace fs = std::filesystem;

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
    const pid_t ended = fork();
    if (ended == 0)
    {
        _exit(0);
    }
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    folder.Write(".arbolix-" + std::to_string(ended) + "-0.tmp", "half a save");
    // A save of this program that is still running, and a file of the user's.
    const std::string running = ".arbolix-" + std::to_string(getpid()) + "-999.tmp";
    folder.Write(running, "being written");
    folder.Write(".arbolix-notes.tmp", "the user's");

    ASSERT_TRUE(WriteWholeFile(folder.Path("tree.qpm"), "new"));

    EXPECT_THAT(folder.List(), ElementsAre(running, ".arbolix-notes.tmp", "tree.qpm"));
}
