/*
 * Checks when backups of modified documents are written, what they are called and when they go
 * away. The fixture's CAutosave asks a callback for the documents on each pass, so a test adds a
 * window by appending to m_vDocuments. Tests call SaveBackups directly instead of waiting for a
 * timer, then look at the files in a temporary folder and at what FindLeftBackups reports.
 * DiscardBackup removes the backup of one document.
 */
#include "document/HeadlessApp.h"
#include "shell/Autosave.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <QFileInfo>

#include <gmock/gmock.h>

namespace
{

/// Saves as the modeler does while its autosave runs.
class CAutosavingApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;
    // The pointer is null until the fixture sets it, and up to then the answer is no; the
    // application is built before the autosave it refers to.
    bool IsAutosaving() const override { return m_pAutosave && m_pAutosave->IsAutosaving(); }
    const CAutosave* m_pAutosave = nullptr;
};

// Member order matters: the document list takes its first entry from the application, and the
// autosave is built last. The constructor's changes leave the document modified, so a test that
// needs an unmodified one saves first.
class Autosave : public CShellTest
{
protected:
    Autosave()
    {
        m_cApp.m_pAutosave = &m_cAutosave;
        m_cApp.GetModel().Randomize(false);
        m_cApp.Settle();
    }

    CTreeDocument& Document() { return m_cApp.GetDocument(); }

    CTempFolder m_cFolder;
    CAutosavingApp m_cApp{StagedPath("bin")};
    std::vector<CTreeDocument*> m_vDocuments{&m_cApp.GetDocument()};
    CAutosave m_cAutosave{[this] { return m_vDocuments; }};
};

TEST_F(Autosave, BacksUpBesideTheModelAndLeavesTheDocumentAlone)
{
    // The extra dots test the naming: only the last extension is replaced, so "oak.v2.qpm" becomes
    // "~oak.v2.qbk", and the dot in the folder's name is left alone.
    const std::string model = m_cFolder.Path("a.b/oak.v2.qpm");
    m_cFolder.Write("a.b/oak.v2.qpm", "");
    ASSERT_TRUE(Document().Save(model));
    m_cApp.GetModel().Randomize(false);
    m_cApp.Settle();
    ASSERT_TRUE(Document().IsModified());

    m_cAutosave.SaveBackups();
    const QString backup = QString::fromStdString(m_cFolder.Path("a.b/~oak.v2.qbk"));
    EXPECT_TRUE(QFileInfo::exists(backup));
    // Writing a backup must not count as saving: the document keeps its own path and stays
    // modified, or the user could close it without being asked.
    EXPECT_EQ(Document().GetFilePath(), model);
    EXPECT_TRUE(Document().IsModified());

    const std::vector<SLeftBackup> left = CAutosave::FindLeftBackups();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].m_strBackup, backup);
    EXPECT_EQ(left[0].m_strOriginal.toStdString(), model);

    m_cAutosave.DiscardBackup(Document());
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(CAutosave::FindLeftBackups().empty());
}

// Neither document has a path to derive a name from, so the names must differ by themselves; a
// shared one would let the second backup overwrite the first.
TEST_F(Autosave, UnsavedModelsKeepBackupsOfTheirOwn)
{
    CTreeDocument other;
    m_vDocuments.push_back(&other);
    other.MarkModified();
    m_cAutosave.SaveBackups();

    const QString first = m_cAutosave.GetBackupPath(Document());
    const QString second = m_cAutosave.GetBackupPath(other);
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));

    // Closing one leaves the other's backup.
    m_cAutosave.DiscardBackup(other);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(first));
    m_cAutosave.DiscardBackup(Document());
}

TEST_F(Autosave, TwoWindowsOfOneFileKeepBackupsOfTheirOwn)
{
    const std::string model = m_cFolder.Path("oak.qpm");
    ASSERT_TRUE(Document().Save(model));
    CTreeDocument again;
    ASSERT_TRUE(again.Load(model));
    m_vDocuments.push_back(&again);
    Document().MarkModified();
    again.MarkModified();
    m_cAutosave.SaveBackups();

    const QString first = m_cAutosave.GetBackupPath(Document());
    const QString second = m_cAutosave.GetBackupPath(again);
    EXPECT_EQ(first, QString::fromStdString(m_cFolder.Path("~oak.qbk")));
    // The plain name goes to the document listed first, and the second window of the same file
    // gets a number.
    EXPECT_EQ(second, QString::fromStdString(m_cFolder.Path("~oak (2).qbk")));
    EXPECT_EQ(CAutosave::FindLeftBackups().size(), 2u);

    // Saving either window leaves the other's unsaved work in its backup.
    m_cAutosave.DiscardBackup(Document());
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    // The first document is still modified, so this pass writes its backup again under the plain
    // name. The second keeps "(2)" although the plain name was free in between; a document's
    // backup name does not move while it is in use.
    m_cAutosave.SaveBackups();
    EXPECT_EQ(m_cAutosave.GetBackupPath(Document()), first);
    EXPECT_EQ(m_cAutosave.GetBackupPath(again), second);
    m_cAutosave.DiscardBackup(again);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(Autosave, AnUnmodifiedModelWritesNoBackup)
{
    const std::string model = m_cFolder.Path("oak.qpm");
    ASSERT_TRUE(Document().Save(model));
    m_cAutosave.SaveBackups();
    // Comparing the whole folder also rules out stray files under other names.
    EXPECT_THAT(m_cFolder.List(), testing::ElementsAre("oak.qpm"));
}

} // namespace

TEST_F(Autosave, WaitsWhileADialogIsOpen)
{
    const std::string model = m_cFolder.Path("oak.qpm");
    ASSERT_TRUE(Document().Save(model));
    Document().MarkModified();
    const QString backup = QString::fromStdString(m_cFolder.Path("~oak.qbk"));

    // The timer fires inside the dialog's own event loop, as it does while the user types a name.
    bool writtenWhileOpen = true;
    QTimer::singleShot(0,
                       [&]
                       {
                           m_cAutosave.SaveBackups();
                           writtenWhileOpen = QFileInfo::exists(backup);
                           QApplication::activeModalWidget()->close();
                       });
    // Blocks until the timer's function closes the dialog, which is why that function has to be
    // queued first.
    QMessageBox(QMessageBox::Question, "Save Tree", "A name?").exec();
    EXPECT_FALSE(writtenWhileOpen);

    // The skipped pass is only put off: the document is still modified, so the next one writes the
    // backup.
    m_cAutosave.SaveBackups();
    EXPECT_TRUE(QFileInfo::exists(backup));
}

TEST_F(Autosave, AFailingBackupIsWarnedOfOnceWithItsCauseUntilItSucceeds)
{
    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
    Document().MarkModified();
    // Picks out the warnings about this one backup. Taking the messages also empties the list, so
    // each call sees only what came since the last.
    const auto warnings = [this]
    {
        std::vector<std::string> found;
        for (const std::string& message : m_cApp.TakeMessages())
        {
            if (message.find("~oak.qbk] could not be written") != std::string::npos)
            {
                found.push_back(message);
            }
        }
        return found;
    };
    const auto failTwice = [this]
    {
        // The simulated failure ends with this scope, so the SaveBackups that follows failTwice
        // succeeds.
        const CFullDisk full(64);
        m_cAutosave.SaveBackups();
        m_cAutosave.SaveBackups();
    };

    failTwice();
    const std::vector<std::string> first = warnings();
    ASSERT_EQ(first.size(), 1u);
    // The system supplies the expected wording, which differs between platforms.
    EXPECT_THAT(first[0], testing::HasSubstr(std::generic_category().message(EFBIG)));
    m_cAutosave.SaveBackups();
    EXPECT_THAT(warnings(), testing::IsEmpty());
    failTwice();
    EXPECT_EQ(warnings().size(), 1u) << "Warned again once it had succeeded";
    m_cAutosave.DiscardBackup(Document());
}
