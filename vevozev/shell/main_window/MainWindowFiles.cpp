/*
 * Opens, saves, closes and recovers trees, each of which lives in a tab of the document area, and
 * runs undo, redo and export on the active one. Commands find their tree through
 * GetActiveTreeWindow, which puts the batch window first, then the tab a close question is about,
 * then the current tab. New, opened and recovered trees all enter through AddTreeWindow, and tabs
 * leave through CloseSubWindow after ConfirmClose has agreed. Commands that change a tree finish
 * by asking for a redraw and updating the actions.
 */
#include "shell/main_window/MainWindowActions.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "generation_editor/TimelineDock.h"
#include "gl/KivTexture.h"
#include "property_editors/PropertyBar.h"
#include "shell/Autosave.h"
#include "shell/ExportCommand.h"
#include "shell/FileDialogs.h"
#include "shell/main_window/MainWindowDocks.h"
#include "shell/main_window/SharedGlContext.h"
#include "shell/tools/ToolsMenu.h"
#include "tree_window/DisplaySystemGroupWidget.h"
#include "tree_window/TreeWindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include <utility>

namespace
{

// Shared by the open, sample and save dialogs. The double semicolon is Qt's divider between two
// filters.
const QString c_strModelFilter = QObject::tr("Arbolix models (*.qpm);;Backups (*.qbk)");

// Backslashes become slashes first, so Windows paths work on any platform: "C:\trees\oak.qpm"
// gives "oak.qpm". Without a slash lastIndexOf returns -1, the cut starts at 0 and the whole name
// is kept; an empty path gives an empty name.
QString FileNameOf(const std::string& path)
{
    QString name = QString::fromStdString(path);
    name.replace('\\', '/');
    return name.mid(name.lastIndexOf('/') + 1);
}

} // namespace

// Goes from the tab to its group widget, the display widget in it and the system shown there. Null
// at any cast, or a null tab, gives null, so callers can pass whatever CurrentTab returns.
CTreeWindow* MainWindow::TreeWindowOf(QMdiSubWindow* subWindow) const
{
    auto* group =
        subWindow ? dynamic_cast<CDisplaySystemGroupWidget*>(subWindow->widget()) : nullptr;
    return group ? dynamic_cast<CTreeWindow*>(group->GetDisplayWidget()->GetDisplaySystem())
                 : nullptr;
}

// In batch mode the tabs are not consulted at all, and the result is null while there is no batch
// window. Otherwise a tab in question takes precedence over the current one, which keeps
// ConfirmClose and the save it may start on the same tree.
CTreeWindow* MainWindow::GetActiveTreeWindow() const
{
    if (m_bBatch || m_pBatchWindow)
    {
        return m_pBatchWindow;
    }
    return TreeWindowOf(m_pTabInQuestion != nullptr ? m_pTabInQuestion.data() : CurrentTab());
}

// The area may have tabs but none of them current; the first in its list then stands in. value(0)
// gives null for an empty list, which is what ends the loop in closeEvent.
QMdiSubWindow* MainWindow::CurrentTab() const
{
    QMdiSubWindow* current = m_pwDocuments->currentSubWindow();
    return current != nullptr ? current : m_pwDocuments->subWindowList().value(0);
}

// Tabs that show no tree are left out, and the batch window is not among the results.
std::vector<CTreeWindow*> MainWindow::GetTreeWindows() const
{
    std::vector<CTreeWindow*> windows;
    for (QMdiSubWindow* subWindow : m_pwDocuments->subWindowList())
    {
        if (CTreeWindow* window = TreeWindowOf(subWindow))
        {
            windows.push_back(window);
        }
    }
    return windows;
}

CTreeDocument* MainWindow::GetActiveDocument() const
{
    return GetActiveTreeWindow();
}

CDisplaySystemGroupWidget* MainWindow::AddTreeWindow(std::unique_ptr<CTreeWindow> window)
{
    // Taken before the move, which leaves `window` null. The tree itself lives on inside the
    // group, so the reference stays good.
    CTreeWindow& tree = *window;
    auto* group =
        new CDisplaySystemGroupWidget(std::move(window), CDisplaySystemWidget::EViewKind::Document);
    tree.SetHostWidget(group->GetDisplayWidget());
    tree.FillToolBar(*group->GetToolBar());
    QMdiSubWindow* subWindow = m_pwDocuments->addSubWindow(group);
    AddGeometryButton(*group->GetToolBar(), *subWindow);
    subWindow->setWindowTitle(QString::fromStdString(tree.GetName()));
    subWindow->showMaximized();
    m_pwDocuments->setActiveSubWindow(subWindow);
    // The tab's own menu would close it unasked, under Ctrl+W, which is File > Close's alone: an
    // ambiguous shortcut does nothing.
    subWindow->setSystemMenu(nullptr);
    subWindow->installEventFilter(this);
    tree.OnShown();
    group->GetDisplayWidget()->update();
    group->GetDisplayWidget()->setFocus();
    UpdateActions();
    return group;
}

void MainWindow::WindowActivated(QMdiSubWindow* /*subWindow*/)
{
    // The area announces its current window again whenever the application comes back to the
    // front. That window's selection is the one shown, and announcing it anew would bring back
    // the highlight that an edit has cleared.
    QMdiSubWindow* const current = m_pwDocuments->currentSubWindow();
    // The exchange remembers the new tab and yields the last one announced. Going from tab A to B
    // announces the selection; A followed by A does not. With no current tab the selection is
    // announced each time and the remembered tab is left alone.
    if (current == nullptr || current != std::exchange(m_pAnnouncedTab, current))
    {
        SelectionChanged();
    }
    RequestRedraw();
    UpdateActions();
}

CTreeWindow* MainWindow::NewTreeWindow()
{
    auto window = std::make_unique<CTreeWindow>();
    window->BuildNewTree();
    // Fetched before the move; it stays valid for as long as the tab that now owns the tree.
    CTreeWindow* tree = window.get();
    AddTreeWindow(std::move(window));
    return tree;
}

void MainWindow::fileNew()
{
    NewTreeWindow();
}

void MainWindow::fileOpen()
{
    for (const QString& path : OpenFilesDialog(this, tr("Open Tree"), c_strModelFilter))
    {
        OpenFile(path);
    }
}

// The tree is loaded before it gets a tab, so a file that cannot be read leaves no empty tab
// behind and does not enter the recent files.
bool MainWindow::OpenFile(const QString& path)
{
    auto window = std::make_unique<CTreeWindow>();
    if (!window->Load(path.toStdString()))
    {
        ShowConsole();
        return false;
    }
    CTreeWindow& opened = *window;
    AddTreeWindow(std::move(window));
    AddRecentFile(path);
    m_pTools->OfferOcclusionOnLoad(opened);
    return true;
}

bool MainWindow::fileSave()
{
    return SaveActiveTree();
}

bool MainWindow::fileSaveAs()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    return window != nullptr && SaveTreeAs(*window);
}

// True only when the tree has been written. ConfirmClose takes the result as leave to close, so a
// cancelled dialog or a failed save must come back as false.
bool MainWindow::SaveActiveTree()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return false;
    }
    // "oak.qpm" is written in place, while a tree without a path, or one named like "~oak.qpm", is
    // asked for a name first.
    if (window->GetFilePath().empty() || FileNameOf(window->GetFilePath()).startsWith('~'))
    {
        return SaveTreeAs(*window);
    }
    if (!window->Save())
    {
        ShowConsole();
        return false;
    }
    m_pAutosave->DiscardBackup(*window);
    AddRecentFile(QString::fromStdString(window->GetFilePath()));
    UpdateActions();
    return true;
}

bool MainWindow::SaveTreeAs(CTreeWindow& window, bool withAssets)
{
    QString name = FileNameOf(window.GetFilePath());
    // With no usable file name, the window's name is proposed without its asterisks: "Oak*"
    // becomes "Oak.qpm".
    if (name.isEmpty() || name.startsWith('~'))
    {
        name = QString::fromStdString(window.GetName()).remove('*') + ".qpm";
    }
    // The filters of opening, so that both dialogs remember the same folder.
    QString path = SaveFileDialog(this, withAssets ? tr("Save Tree With Assets") : tr("Save Tree"),
                                  c_strModelFilter, name);
    if (path.isEmpty())
    {
        return false;
    }
    // Only a name without any suffix is completed: "oak" becomes "oak.qpm", while "oak.qbk" stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
    {
        path += ".qpm";
    }
    m_pAutosave->DiscardBackup(window);
    if (!window.Save(path.toStdString(), withAssets))
    {
        ShowConsole();
        return false;
    }
    AddRecentFile(path);
    UpdateActions();
    return true;
}

// Asks about the tree that GetActiveTreeWindow returns, so a caller that means a certain tab sets
// m_pTabInQuestion first. True means that closing may go on, which includes having no tree at all.
bool MainWindow::ConfirmClose()
{
    // Brings a minimized window back up, so that the questions appear over a visible window.
    if (isMinimized())
    {
        showMaximized();
    }
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return true;
    }

    // Comes before the check for changes, so an unmodified tree with unconfirmed meshes is asked
    // about too. Choosing Close here only leads on to the next question.
    const std::vector<std::string> missing = window->GetModel().GetAssets().GetMissingMeshFiles();
    if (!missing.empty())
    {
        QString text = tr("The following meshes were unembedded but their "
                          "associated files have not been confirmed via "
                          "reloading or reassigning.\n\n");
        for (const std::string& entry : missing)
        {
            text += QString::fromStdString(entry) + "\n";
        }
        QMessageBox box(QMessageBox::Warning, tr("Close"), text,
                        QMessageBox::Close | QMessageBox::Cancel, this);
        box.setInformativeText(tr("Close anyway?"));
        if (box.exec() == QMessageBox::Cancel)
        {
            return false;
        }
    }

    if (!window->IsModified())
    {
        return true;
    }
    const QString text =
        window->GetFilePath().empty()
            ? tr("This tree has been modified.")
            : tr("The tree [%1] has been modified.").arg(FileNameOf(window->GetFilePath()));
    QMessageBox box(QMessageBox::Warning, tr("Close"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Do you wish to save your changes?"));
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec())
    {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        // Saving must succeed for the tab to close; backing out of the file dialog keeps it open.
        return SaveActiveTree();
    default:
        return false;
    }
}

// Closes without asking; the question is the caller's part. The order matters: the docks let go of
// the model, the backup is dropped and the tree's context made current, all while the tree still
// exists.
void MainWindow::CloseSubWindow(QMdiSubWindow* subWindow)
{
    if (CTreeWindow* const window = TreeWindowOf(subWindow))
    {
        // No dock may hold on to the model.
        if (m_pDocks->m_pShownModel == &window->GetModel())
        {
            ShowModelInDocks(nullptr);
        }
        m_pAutosave->DiscardBackup(*window);
        m_pAutosave->Forget(*window);
        // The model's GL objects go with it, in the context they were made in.
        if (QWidget* host = window->GetHostWidget())
        {
            // The cast is unchecked and relies on the host being an OpenGL widget. AddTreeWindow
            // sets the group's display widget as host.
            static_cast<QOpenGLWidget*>(host)->makeCurrent();
        }
    }
    // Takes the group widget and the tree with it, so `window` must not be used from here on.
    delete subWindow;
    // The timeline finds the active tree for itself, which was the closing one until now.
    m_pDocks->m_pwTimeline->Refresh();
}

void MainWindow::MaximizeTabTakingOver()
{
    // The area hands over to another tab as a small window over the others. Only that one is
    // maximized: maximizing a tab makes it current, and the area has chosen which one is. The
    // others follow when they are shown, as the area maximizes a tab that takes over from a
    // maximized one.
    if (QMdiSubWindow* next = CurrentTab())
    {
        next->showMaximized();
    }
}

void MainWindow::SlotClose()
{
    CloseTabAsked(CurrentTab());
}

void MainWindow::SlotCloseTab(int index)
{
    const QList<QMdiSubWindow*> subWindows = m_pwDocuments->subWindowList(QMdiArea::CreationOrder);
    // The index counts tabs in the order of their creation. One outside the list, such as -1, is
    // ignored.
    if (index < 0 || index >= subWindows.size())
    {
        return;
    }
    m_pwDocuments->setActiveSubWindow(subWindows[index]);
    CloseTabAsked(subWindows[index]);
}

void MainWindow::CloseTabAsked(QMdiSubWindow* tab)
{
    // Whatever the area takes for current meanwhile, the question and the close are about `tab`.
    m_pTabInQuestion = tab;
    const bool confirmed = ConfirmClose();
    // Reset before anything is closed, so that the active tree follows the area's current tab
    // again.
    m_pTabInQuestion = nullptr;
    if (confirmed && tab != nullptr)
    {
        m_bClosing = true;
        // Emptied while the tree still exists, since the bar may be showing properties that are
        // about to be deleted with it.
        ClearPropertyBar();
        tab->setFocus(Qt::OtherFocusReason);
        m_pwDocuments->setActiveSubWindow(tab);
        CloseSubWindow(tab);
        MaximizeTabTakingOver();
        m_bClosing = false;
    }
    // Reached after a refusal as well, and after a call with no tab.
    RefreshAssetPanes();
    SelectionChanged();
    UpdateActions();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    ClearPropertyBar();
    m_pActions->m_pNormal->trigger();
    m_bClosing = true;
    m_cIdleTimer.stop();

    // Every round closes one tab or gives up. The QPointer turns null if the tab is deleted while
    // its question is open; the close is then skipped and the loop goes on with the next tab.
    while (QPointer<QMdiSubWindow> current = CurrentTab())
    {
        m_pwDocuments->setActiveSubWindow(current);
        m_pTabInQuestion = current;
        const bool confirmed = ConfirmClose();
        m_pTabInQuestion = nullptr;
        if (!confirmed)
        {
            // Tabs closed in earlier rounds stay closed: if the second of three is refused, the
            // first is gone and two remain. Ignoring the event keeps the main window open.
            m_bClosing = false;
            event->ignore();
            // The docks follow the tab that is left, as after any close.
            SelectionChanged();
            UpdateActions();
            return;
        }
        if (current != nullptr)
        {
            CloseSubWindow(current);
            MaximizeTabTakingOver();
        }
    }
    // The cached textures go while a context that shares them is current.
    CSharedGlContext context;
    // Without a current context the purge is skipped, and the window closes all the same.
    if (context.MakeCurrent())
    {
        KivTexture::PurgeCache(true);
        context.DoneCurrent();
    }
    event->accept();
}

void MainWindow::SlotUndo()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        ReplayStep([window] { window->Undo(); });
        AfterUndoOrRedo();
        RequestRedraw();
        UpdateActions();
    }
}

void MainWindow::SlotRedo()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        ReplayStep([window] { window->Redo(); });
        AfterUndoOrRedo();
        RequestRedraw();
        UpdateActions();
    }
}

CTreeModel* MainWindow::GetActiveModel() const
{
    CTreeWindow* const window = GetActiveTreeWindow();
    return window ? &window->GetModel() : nullptr;
}

// Runs an undo, redo or revert so that the property bar is not left showing something the replay
// has removed. A selected control point clears the bar beforehand; otherwise it is cleared only if
// a shown property is lost.
void MainWindow::ReplayStep(const std::function<void()>& replay)
{
    CPropertyBar& bar = *m_pDocks->m_pwPropertyBar;
    if (bar.HasControlPointSelected())
    {
        ClearPropertyBar();
    }
    // Must be gathered before the replay, as it is what the state afterwards is compared with.
    const CPropertyBar::ShownProperties shown = bar.GatherShownProperties();
    replay();
    if (bar.LostShownProperty(shown))
    {
        ClearPropertyBar();
    }
}

void MainWindow::RevertCurrentAction()
{
    // The qualified name calls the base class's version; without it this would call itself
    // endlessly.
    ReplayStep([this] { CDocumentApp::RevertCurrentAction(); });
}

void MainWindow::AfterUndoOrRedo()
{
    SelectionChanged();
    RefreshGenerationEditor();
    RefreshAssetPanes();
    RefreshTimeline();
}

void MainWindow::OpenSampleTree()
{
    const QString samples =
        QDir::cleanPath(QString::fromStdString(GetApplicationFolder()) + "/../samples/Trees") + "/";
    for (const QString& path :
         OpenFilesDialog(this, tr("Open Sample Tree"), c_strModelFilter, samples))
    {
        OpenFile(path);
    }
}

void MainWindow::RandomizeActiveTree()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        window->GetModel().Randomize(false);
        window->EndUndoAction();
        RequestRedraw();
        UpdateActions();
    }
}

bool MainWindow::EditCommandLineTreeProperty(const std::string& generator,
                                             const std::string& property, const std::string& value)
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return false;
    }
    // The edit can be undone like one made in the property bar.
    CTreeModel& model = window->GetModel();
    const auto found = std::ranges::find(model.GetGenerators(), generator, &CGenerator::GetName);
    if (found != model.GetGenerators().end() && (*found)->FindProperty(property) != nullptr)
    {
        // Recorded before the value changes, and only if both the generator and the property
        // exist, so a mistyped name adds no step.
        AddUndoStep(*found, "property change");
    }
    const bool set = model.SetGeneratorProperty(generator, property, value);
    window->EndUndoAction();
    window->MarkModified();
    RequestRedraw();
    UpdateActions();
    return set;
}

void MainWindow::SlotExport(bool selected, bool unwrap, bool variations)
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    m_pExport->Run(*window,
                   {.m_bSelected = selected, .m_bUnwrap = unwrap, .m_bVariations = variations});
    RequestRedraw();
    UpdateActions();
}

void MainWindow::OfferLeftBackups(bool newTreeIfNoneOpen)
{
    // Queued, so the questions come up from the event loop and not inside the caller. The backups
    // go first: a new tree is made only if none of them, nor anything else, has opened a tab.
    QMetaObject::invokeMethod(
        this,
        [this, newTreeIfNoneOpen]
        {
            for (const SLeftBackup& backup : CAutosave::FindLeftBackups())
            {
                RecoverBackup(backup);
            }
            if (newTreeIfNoneOpen && GetTreeWindows().empty())
            {
                NewTreeWindow();
            }
        },
        Qt::QueuedConnection);
}

// Ends in one of three ways: refused, the backup is deleted and unlisted; unreadable, it is set
// aside under another name; loaded, it becomes a tab.
void MainWindow::RecoverBackup(const SLeftBackup& backup)
{
    const QString name = backup.m_strOriginal.isEmpty()
                             ? tr("an unsaved tree")
                             : FileNameOf(backup.m_strOriginal.toStdString());
    const QString when = QFileInfo(backup.m_strBackup).lastModified().toString(Qt::TextDate);
    QMessageBox box(
        QMessageBox::Question, tr("Recover Backup"),
        tr("Arbolix did not close properly. A backup of %1 from %2 was found.").arg(name, when),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(tr("Do you wish to recover it? Otherwise the backup is deleted."));
    box.setDefaultButton(QMessageBox::Yes);
    // Any answer but Yes counts as a refusal.
    if (box.exec() != QMessageBox::Yes)
    {
        QFile::remove(backup.m_strBackup);
        CAutosave::Unlist(backup.m_strBackup);
        return;
    }

    auto window = std::make_unique<CTreeWindow>();
    if (!window->Load(backup.m_strBackup.toStdString()))
    {
        // Refused once, it is not offered again, but kept for whoever can make something of it.
        const QString kept = CAutosave::SetAside(backup.m_strBackup);
        KivPrintf("<warning>The backup [%s] cannot be read. It is kept as [%s] and no longer "
                  "offered.\n",
                  backup.m_strBackup.toStdString().c_str(), kept.toStdString().c_str());
        ShowConsole();
        return;
    }
    // Saving then goes to the original file and not to the backup. For a tree that was never saved
    // the path is empty, which sends its first save through SaveTreeAs.
    window->SetFilePath(backup.m_strOriginal.toStdString());
    window->MarkModified();
    // Has to come before AddTreeWindow, since the move leaves `window` null.
    m_pAutosave->Adopt(*window, backup.m_strBackup);
    AddTreeWindow(std::move(window));
}
