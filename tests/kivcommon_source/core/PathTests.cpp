/*
 * Checks the functions that cut a path into folder, file name, base name and extension, and the
 * plain text splitters that cut at a character without regard to folders. Both kinds of slash end
 * a folder, but the colon of a drive does not.
 */
#include "core/KivPaths.h"

#include <gmock/gmock.h>

TEST(Paths, SplitIntoFolderNameAndExtension)
{
    // The folder keeps its final slash, so folder plus base name must give the path without its
    // extension.
    struct SCase
    {
        std::string m_strPath, m_strFolder, m_strFileName, m_strBaseName, m_strExtension;
    };
    const SCase cases[] = {
        {"C:/maps\\bark.height.png", "C:/maps\\", "bark.height.png", "bark.height", "png"},
        {"my.maps/bark", "my.maps/", "bark", "bark", ""},
        {"C:c.png", "", "C:c.png", "C:c", "png"},
        {"/maps/", "/maps/", "", "", ""},
        {".hidden", "", ".hidden", "", "hidden"},
        {"name.", "", "name.", "name", ""},
        {"", "", "", "", ""},
    };
    for (const auto& [path, folder, fileName, baseName, extension] : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(FolderOfPath(path), folder);
        EXPECT_EQ(FileNameOfPath(path), fileName);
        EXPECT_EQ(BaseNameOfPath(path), baseName);
        EXPECT_EQ(ExtensionOfPath(path), extension);
        EXPECT_EQ(PathWithoutExtension(path), folder + baseName);
    }
}

TEST(Paths, TextSplittersKnowNoFolders)
{
    EXPECT_EQ(SuffixAfterLast("my.dir/file", '.'), "dir/file");
    EXPECT_EQ(PrefixBeforeLast("my.dir/file", '.'), "my");
    EXPECT_EQ(FileNameOfPath("a/b", ""), "a/b");
    EXPECT_EQ(FolderOfPath("a/b", ""), "");
}

TEST(Paths, AnAssetIsNamedByWhatPrecedesTheLastDotWithoutItsFolder)
{
    EXPECT_EQ(AssetNameOfPath("C:/maps\\bark.height.png"), "bark.height");
    EXPECT_EQ(AssetNameOfPath("C:/maps/bark"), "bark");
    // The last dot is cut first, wherever it stands: "C:/my.maps/bark" becomes "C:/my", and
    // without its folder "my".
    EXPECT_EQ(AssetNameOfPath("C:/my.maps/bark"), "my");
}
