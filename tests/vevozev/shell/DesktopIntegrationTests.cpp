/*
 * Checks when the note about a missing desktop entry is given, and when a desktop counts as
 * integrated. Check drops older messages, runs CheckDesktopIntegration on a folder's `bin` and
 * returns the notes that came of it. The calls in the first test depend on their order, because a
 * folder that has had its note gets no second one.
 */
#include "document/HeadlessApp.h"
#include "shell/DesktopIntegration.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <gmock/gmock.h>

namespace
{

class DesktopIntegration : public CShellTest
{
protected:
    /// The notes that a check of `programFolder` gives.
    std::vector<std::string> Check(const std::string& programFolder, bool integrated)
    {
        m_cApp.TakeMessages();
        CheckDesktopIntegration(m_cFolder.Path(programFolder) + "/bin", integrated);
        return m_cApp.TakeMessages();
    }

    std::string Share(const std::string& programFolder) const
    {
        return "[" + m_cFolder.Path(programFolder) + "/share]";
    }

    CHeadlessApp m_cApp{StagedPath("bin")};
    CTempFolder m_cFolder;
};

TEST_F(DesktopIntegration, TheNoteComesOnceForEachFolderThatHasAnEntryTheDesktopLacks)
{
    for (const char* folder : {"one", "two"})
    {
        m_cFolder.Write(folder + std::string("/share/applications/arbolix-vevozev.desktop"), "");
    }
    // This folder has a program but no desktop entry under `share`.
    m_cFolder.Write("bare/bin/ArbolixVevozev", "");

    EXPECT_THAT(Check("one", true), testing::IsEmpty()) << "The desktop knows the program";
    EXPECT_THAT(Check("bare", false), testing::IsEmpty()) << "There is nothing to install";
    // The earlier call for "one" gave no note, so it does not count as told.
    EXPECT_THAT(Check("one", false), testing::ElementsAre(testing::HasSubstr(Share("one"))));
    EXPECT_THAT(Check("one", false), testing::IsEmpty()) << "Told once is enough";
    EXPECT_THAT(Check("two", false), testing::ElementsAre(testing::HasSubstr(Share("two"))));
}

TEST_F(DesktopIntegration, ADesktopWithoutTheEntryIsNotIntegrated)
{
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_cFolder.Path("home")));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(m_cFolder.Path("system")));
    EXPECT_FALSE(IsDesktopIntegrated());
    for (const auto& [name, value] : {std::pair("XDG_DATA_HOME", home), {"XDG_DATA_DIRS", dirs}})
    {
        // A null value means that the variable was not set; putting it back as empty would leave
        // it set for later tests.
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
}

} // namespace
