/*
 * Builds the window's actions, hangs them in the menus and tool bars, and keeps their enabled,
 * checked and text state in step with the active tree window; the recent-file list and the cage
 * export live here too. CreateActions makes the actions and ends in ConnectActions, while
 * CreateMenus and CreateToolBars place the same action objects, so one change of state shows in
 * both. CreateActions has to run first, and the docks and the console dock must exist before
 * CreateMenus. UpdateActions reads the state afresh from the window, its undo history and its fan,
 * and UpdateToolbar merely asks for that at the next idle tick.
 */
#include "shell/main_window/MainWindowActions.h"

#include "generation_editor/TimelineDock.h"
#include "shell/main_window/MainWindowDocks.h"
#include "shell/main_window/ViewMenus.h"

#include "core/KivPrint.h"
#include "model/AssetKinds.h"
#include "model/TreeModel.h"
#include "shell/FileDialogs.h"
#include "shell/ShellIcons.h"
#include "shell/ShellWidgets.h"
#include "shell/tools/ToolsMenu.h"
#include "subdivision/CageExport.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>

namespace
{

// Staying below 10 keeps the number in each recent entry to one digit, so that every entry has its
// own keyboard mnemonic; a tenth entry, "&10", would share the key 1 with the first.
constexpr int c_iMaxRecentFiles = 8;
// AddRecentFile writes under this key and RebuildRecentMenu reads it back; with another key, the
// lists that users have already saved would no longer be found.
constexpr const char* c_szRecentFilesKey = "recentFileList";

// One row of the wind menu: the label, which goes through tr() when the action is made, and the
// conditions that a click applies.
struct SGustMenuEntry
{
    const char* m_szText;
    EGustConditions m_eConditions;
};

// The position in this table is the only link between an action and its conditions. CreateActions
// stores the action of row 0, "Breezy", in m_apGustConditions[0], and ConnectActions gives that
// same index EGustConditions::Breezy. The order here is also the order in the menu, and the action
// array needs a place for every row.
constexpr std::array<SGustMenuEntry, 5> c_aGustEntries = {{
    {"Breezy", EGustConditions::Breezy},
    {"Calm, occasional gusts", EGustConditions::OccasionalGusts},
    {"Calm, occasional breezes", EGustConditions::OccasionalBreezes},
    {"Calm", EGustConditions::Calm},
    {"Stormy", EGustConditions::Stormy},
}};

// The parent owns the action, so nobody deletes it by hand. One tip serves both the tool tip and
// the status bar. A standard key such as QKeySequence::New converts to the platform's own binding;
// without a shortcut or an icon the action simply has none.
QAction* MakeAction(QObject* parent, const QString& text, const QString& tip,
                    const QKeySequence& shortcut = {}, const QIcon& icon = {})
{
    auto* action = new QAction(icon, text, parent);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

// Needs m_pActions to exist already. It is meant to run once: a second run would make new actions
// beside the old ones, which would still belong to the window.
void MainWindow::CreateActions()
{
    // The window owns this object as its parent. UpdateActions uses the pointer without a test for
    // null, so it must be set before the first update.
    m_pViewMenus = new CViewMenus(*this);
    SActions& a = *m_pActions;
    a.m_pNew = MakeAction(this, tr("&New"), tr("Start a new tree"), QKeySequence::New,
                          ShellIcon(EShellIcon::New));
    a.m_pOpen = MakeAction(this, tr("&Open..."), tr("Open a tree model"), QKeySequence::Open,
                           ShellIcon(EShellIcon::Open));
    a.m_pSave = MakeAction(this, tr("&Save"), tr("Save the tree"), QKeySequence::Save,
                           ShellIcon(EShellIcon::Save));
    a.m_pSaveAs = MakeAction(this, tr("Save &As..."), tr("Save the tree under another name"),
                             QKeySequence(tr("Ctrl+Shift+S")));
    a.m_pClose = MakeAction(this, tr("&Close"), tr("Close the tree"), QKeySequence(tr("Ctrl+W")));
    a.m_pQuit = MakeAction(this, tr("&Quit"), tr("Leave the program"), QKeySequence::Quit);
    a.m_pExport = MakeAction(this, tr("&Export mesh..."), tr("Hand the tree to an exporter"),
                             QKeySequence(tr("Ctrl+E")), ShellIcon(EShellIcon::Export));
    a.m_pExportSelected = MakeAction(this, tr("Ex&port selected as mesh..."),
                                     tr("Export only the selected generators"));
    a.m_pExportUnwrapped = MakeAction(this, tr("Export unwrapped mesh..."),
                                      tr("Export with the textures baked into one atlas"));
    a.m_pExportUnwrappedSelected =
        MakeAction(this, tr("Export selected as unwrapped mesh..."),
                   tr("Export the selection with the textures baked into one atlas"));
    a.m_pExportVariations = MakeAction(this, tr("Export &variations..."),
                                       tr("Export several random variations of the tree"));
    a.m_pPreferences = MakeAction(this, tr("P&references..."), tr("Change the preferences"),
                                  QKeySequence(tr("Ctrl+,")));

    a.m_pUndo = MakeAction(this, tr("&Undo"), tr("Undo the last change"), QKeySequence::Undo,
                           ShellIcon(EShellIcon::Undo));
    a.m_pRedo = MakeAction(this, tr("&Redo"), tr("Redo the change"), QKeySequence::Redo,
                           ShellIcon(EShellIcon::Redo));
    a.m_pSelectAll =
        MakeAction(this, tr("Select &all"), tr("Select every object"), QKeySequence::SelectAll);
    a.m_pRandomize = MakeAction(this, tr("Rando&mize"), tr("Give every generator new seeds"),
                                QKeySequence(tr("Ctrl+R")), ShellIcon(EShellIcon::Randomize));

    a.m_pFrameAll = MakeAction(this, tr("&Frame the tree"), tr("Show the whole tree"),
                               QKeySequence(tr("Home")), ShellIcon(EShellIcon::Frame));
    a.m_pFrameSelection =
        MakeAction(this, tr("Frame the &selection"), tr("Show the selected objects"),
                   QKeySequence(tr("Shift+Home")));
    a.m_pNormal = MakeAction(this, tr("&Normal"), tr("Leave full-screen mode"));
    a.m_pFullScreen =
        MakeAction(this, tr("F&ull screen"), tr("Fill the screen"), QKeySequence::FullScreen);
    // A click flips the check mark of a checkable action by itself, before the command runs;
    // UpdateActions later sets the mark from isFullScreen(), so the window's real state wins.
    a.m_pFullScreen->setCheckable(true);
    a.m_pExportSequence = MakeAction(this, tr("Export &image sequence..."),
                                     tr("Render the timeline's frames to numbered pictures"));
    a.m_pExportCages = MakeAction(this, tr("Export ca&ges..."),
                                  tr("Write the control cages as a Wavefront OBJ file"));

    a.m_pWind = MakeAction(this, tr("&Wind"), tr("Switch the wind on or off"),
                           QKeySequence(tr("Ctrl+Shift+W")), ShellIcon(EShellIcon::Wind));
    a.m_pWind->setCheckable(true);
    a.m_pGusting = MakeAction(this, tr("&Gusting"), tr("Let the wind gust"));
    a.m_pGusting->setCheckable(true);
    for (size_t index = 0; index < c_aGustEntries.size(); ++index)
    {
        a.m_apGustConditions[index] = MakeAction(this, tr(c_aGustEntries[index].m_szText),
                                                 tr("Set the wind to these conditions"));
    }
    a.m_pCopyWind = MakeAction(this, tr("&Copy"), tr("Copy the wind settings"));
    a.m_pPasteWind = MakeAction(this, tr("&Paste"), tr("Paste the copied wind settings"));
    a.m_pResetWind =
        MakeAction(this, tr("&Reset"), tr("Give every wind setting its first value again"));
    a.m_pWindWizard = MakeAction(this, tr("Wind wi&zard..."), tr("Fit the wind to the plant"));

    a.m_pUserGuide = MakeAction(this, tr("&User guide"), tr("Read how the program works"),
                                QKeySequence::HelpContents);
    a.m_pVideos = MakeAction(this, tr("&Video tutorials"), tr("Watch the video tutorials"));
    a.m_pStore = MakeAction(this, tr("&Store"), tr("Visit the store"));
    a.m_pSystemInformation =
        MakeAction(this, tr("&System information..."), tr("Show what the graphics driver offers"));

    // These actions need nothing but an active tree window, and UpdateActions switches them as one
    // group. Undo, redo and paste stay out because each has a further condition of its own. This
    // assignment replaces the whole list, so additions, such as the gust actions below and the
    // "Add geometry" menu in CreateMenus, must come after it.
    a.m_vNeedModel = {a.m_pSave,
                      a.m_pSaveAs,
                      a.m_pClose,
                      a.m_pExport,
                      a.m_pExportSelected,
                      a.m_pExportUnwrapped,
                      a.m_pExportUnwrappedSelected,
                      a.m_pExportVariations,
                      a.m_pExportCages,
                      a.m_pExportSequence,
                      a.m_pSelectAll,
                      a.m_pRandomize,
                      a.m_pFrameAll,
                      a.m_pFrameSelection,
                      a.m_pWind,
                      a.m_pGusting,
                      a.m_pCopyWind,
                      a.m_pResetWind,
                      a.m_pWindWizard};
    for (QAction* action : a.m_apGustConditions)
    {
        a.m_vNeedModel.push_back(action);
    }
    CreateFileCommandActions();
    // Comes last because connect needs the finished action objects; a null sender would leave the
    // command without effect.
    ConnectActions();
}

// Must run once for a set of actions. Connecting twice would run each command twice per click, and
// a toggle such as the wind would then end where it began.
void MainWindow::ConnectActions()
{
    const SActions& a = *m_pActions;
    connect(a.m_pNew, &QAction::triggered, this, &MainWindow::fileNew);
    connect(a.m_pOpen, &QAction::triggered, this, &MainWindow::fileOpen);
    connect(a.m_pSave, &QAction::triggered, this, &MainWindow::fileSave);
    connect(a.m_pSaveAs, &QAction::triggered, this, &MainWindow::fileSaveAs);
    connect(a.m_pClose, &QAction::triggered, this, &MainWindow::SlotClose);
    connect(a.m_pQuit, &QAction::triggered, this, &QWidget::close);
    // The lambda lets SlotExport's three default arguments apply. The signal carries a single
    // bool, so the member with its three parameters cannot be connected directly; the other export
    // commands go through wrappers without parameters.
    connect(a.m_pExport, &QAction::triggered, this, [this] { SlotExport(); });
    connect(a.m_pExportSelected, &QAction::triggered, this, &MainWindow::SlotExportSelected);
    connect(a.m_pExportUnwrapped, &QAction::triggered, this, &MainWindow::ExportUnwrapped);
    connect(a.m_pExportUnwrappedSelected, &QAction::triggered, this,
            &MainWindow::ExportUnwrappedSelected);
    connect(a.m_pExportVariations, &QAction::triggered, this, &MainWindow::SlotExportVariations);
    connect(a.m_pPreferences, &QAction::triggered, this, &MainWindow::slotPreferences);
    connect(a.m_pUndo, &QAction::triggered, this, &MainWindow::SlotUndo);
    connect(a.m_pRedo, &QAction::triggered, this, &MainWindow::SlotRedo);
    connect(a.m_pSelectAll, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(a.m_pRandomize, &QAction::triggered, this, &MainWindow::RandomizeActiveTree);
    connect(a.m_pNormal, &QAction::triggered, this, &MainWindow::ToggleFullscreen);
    connect(a.m_pFullScreen, &QAction::triggered, this, &MainWindow::ToggleFullscreen);

    // Wraps a command on a tree window into a slot. The active window is looked up at the click,
    // not now, so one connection serves whichever tab is current, and without a tab nothing
    // happens. The command is captured by value because the returned lambda outlives this
    // function. After a click on Wind, for instance, the fan is toggled, a redraw is requested,
    // and UpdateActions sets the check mark from the fan's new state.
    auto withWindow = [this](auto command)
    {
        return [this, command]
        {
            if (CTreeWindow* const window = GetActiveTreeWindow())
            {
                command(*window);
                RequestRedraw();
                UpdateActions();
            }
        };
    };
    connect(a.m_pFrameAll, &QAction::triggered, this,
            withWindow([](CTreeWindow& window) { window.Zoom(KivDisplaySystem::EZoom::All); }));
    connect(
        a.m_pFrameSelection, &QAction::triggered, this,
        withWindow([](CTreeWindow& window) { window.Zoom(KivDisplaySystem::EZoom::Selection); }));
    connect(a.m_pExportCages, &QAction::triggered, this, &MainWindow::ExportCages);
    // The timeline is reached through m_pDocks at the click, so making this connection does not
    // need the docks.
    connect(a.m_pExportSequence, &QAction::triggered, this,
            [this] { m_pDocks->m_pwTimeline->SlotRender(); });
    connect(a.m_pWind, &QAction::triggered, this,
            withWindow([](CTreeWindow& window) { window.GetModel().GetFan()->ToggleWind(); }));
    connect(a.m_pGusting, &QAction::triggered, this,
            withWindow([](CTreeWindow& window) { window.GetModel().GetFan()->ToggleGusting(); }));
    for (size_t index = 0; index < c_aGustEntries.size(); ++index)
    {
        // A copy for each turn of the loop: the lambda keeps its own value after the loop has
        // ended.
        const EGustConditions conditions = c_aGustEntries[index].m_eConditions;
        connect(a.m_apGustConditions[index], &QAction::triggered, this,
                withWindow(
                    [this, conditions](CTreeWindow& window)
                    {
                        CFan& fan = *window.GetModel().GetFan();
                        // Called while the fan still has its old settings; the other way round,
                        // the undo step would be handed a fan that has already changed.
                        AddUndoStep(&fan, "wind conditions");
                        fan.ApplyGustConditions(conditions);
                    }));
    }
    connect(a.m_pCopyWind, &QAction::triggered, this,
            withWindow([](CTreeWindow& window) { window.GetModel().GetFan()->CopyWind(); }));
    connect(a.m_pPasteWind, &QAction::triggered, this,
            withWindow([](CTreeWindow& window) { window.GetModel().GetFan()->PasteWind(); }));
    connect(a.m_pResetWind, &QAction::triggered, this, &MainWindow::SlotResetWind);
    connect(a.m_pWindWizard, &QAction::triggered, this, &MainWindow::SlotWindWizard);

    connect(a.m_pUserGuide, &QAction::triggered, this, [this] { OpenHelpPage(EHelpPage::Guide); });
    connect(a.m_pVideos, &QAction::triggered, this, [this] { OpenHelpPage(EHelpPage::Videos); });
    connect(a.m_pStore, &QAction::triggered, this, [this] { OpenHelpPage(EHelpPage::Store); });
    connect(a.m_pSystemInformation, &QAction::triggered, this,
            [this]
            {
                const QString folder = QString::fromStdString(GetApplicationFolder());
                // With a folder list given, the search covers that folder alone and not the
                // system's PATH. The tool is started detached, so it keeps running after this
                // program ends. A tool that is not found and one that fails to start lead to the
                // same message.
                const QString program = QStandardPaths::findExecutable("RigScope", {folder});
                if (program.isEmpty() || !QProcess::startDetached(program, {}))
                {
                    KivPrintf(
                        "<warning>The system information tool RigScope is not installed beside "
                        "the program.\n");
                }
            });
}

// The order of the calls is the order on the menu bar. Besides the actions, this needs
// m_pViewMenus, the console dock and the docks, all of which it uses without a test for null.
void MainWindow::CreateMenus()
{
    SActions& a = *m_pActions;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({a.m_pNew, a.m_pOpen});
    // Must be set before RebuildRecentMenu runs, which clears the menu without a test for null. As
    // AddRecentFile ends in that call too, no recent file can be added before the menus exist.
    m_pwRecentMenu = file->addMenu(tr("Open &recent"));
    file->addActions(
        {a.m_pSave, a.m_pSaveAs, a.m_pSaveIncremental, a.m_pSaveWithAssets, a.m_pClose});
    file->addSeparator();
    file->addActions({a.m_pExport, a.m_pExportSelected, a.m_pExportUnwrapped,
                      a.m_pExportUnwrappedSelected, a.m_pExportVariations, a.m_pExportCages,
                      a.m_pExportSequence, a.m_pExportGrowth, a.m_pExportWorld});
    for (QAction* action : CreatePictureActions())
    {
        file->addAction(action);
    }
    file->addSeparator();
    file->addAction(a.m_pImportFbxCamera);
    file->addSeparator();
    file->addAction(a.m_pPreferences);
    file->addSeparator();
    file->addAction(a.m_pQuit);
    RebuildRecentMenu();

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({a.m_pUndo, a.m_pRedo});
    edit->addSeparator();
    edit->addActions({a.m_pSelectAll, a.m_pRandomize});
    edit->addSeparator();
    QMenu* addGeometry = edit->addMenu(tr("Add &geometry"));
    // Filled at each opening instead of once here, so the entries are made for the state at that
    // moment.
    connect(addGeometry, &QMenu::aboutToShow, this,
            [this, addGeometry] { FillAddGeometryMenu(*addGeometry); });
    // Disabling the action that stands for a submenu greys out the whole submenu, so without a
    // tree it cannot be opened.
    a.m_vNeedModel.push_back(addGeometry->menuAction());

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addActions({a.m_pFrameAll, a.m_pFrameSelection});
    view->addSeparator();
    // This action belongs to the dock, which keeps its check mark in step with its visibility;
    // UpdateActions therefore leaves it alone.
    view->addAction(m_pwConsoleDock->toggleViewAction());
    for (QDockWidget* dock : GetDocks())
    {
        view->addAction(dock->toggleViewAction());
    }
    view->addSeparator();
    view->addActions({a.m_pNormal, a.m_pFullScreen});
    m_pViewMenus->AddMenus(*menuBar());

    QMenu* wind = menuBar()->addMenu(tr("&Wind"));
    wind->addActions({a.m_pWind, a.m_pGusting});
    wind->addSeparator();
    for (QAction* action : a.m_apGustConditions)
    {
        wind->addAction(action);
    }
    wind->addSeparator();
    wind->addActions({a.m_pCopyWind, a.m_pPasteWind});
    wind->addSeparator();
    wind->addAction(a.m_pResetWind);
    wind->addAction(a.m_pWindWizard);

    m_pTools = new CToolsMenu(*this, {m_pDocks->m_pwGenerationEditor,
                                      m_pDocks->Pane(int(EAssetKind::Material)),
                                      m_pDocks->Pane(int(EAssetKind::Mesh))});
    menuBar()->addMenu(m_pTools->GetMenu());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addActions({a.m_pUserGuide, a.m_pVideos, a.m_pStore});
    help->addSeparator();
    help->addAction(a.m_pSystemInformation);
}

// QMainWindow recognises tool bars by object name when it saves and restores a layout. The titles
// are translated and cannot serve for that, and a renamed object would lose its saved place.
void MainWindow::CreateToolBars()
{
    SActions& a = *m_pActions;
    QToolBar* file = addToolBar(tr("File"));
    file->setObjectName("toolBarFile");
    file->addActions({a.m_pNew, a.m_pOpen, a.m_pSave, a.m_pExport});

    QToolBar* edit = addToolBar(tr("Edit"));
    edit->setObjectName("toolBarEdit");
    edit->addActions({a.m_pUndo, a.m_pRedo, a.m_pRandomize});

    QToolBar* view = addToolBar(tr("View"));
    view->setObjectName("toolBarView");
    view->addActions({a.m_pFrameAll, a.m_pWind});
}

void MainWindow::UpdateActions()
{
    // Cleared before the work, so that a request raised during the update stays pending for the
    // next tick and is not lost.
    m_bActionsPending = false;
    SActions& a = *m_pActions;
    CTreeWindow* const window = GetActiveTreeWindow();
    for (QAction* action : a.m_vNeedModel)
    {
        action->setEnabled(window != nullptr);
    }
    // Stays null until CreateMenus makes the Tools menu, so an update that comes earlier passes
    // over it.
    if (m_pTools != nullptr)
    {
        m_pTools->UpdateActions(window);
    }

    // Without a window the history is null, and both actions are disabled with their plain texts.
    // The description is read only when there is a step: "wind conditions" gives "&Undo wind
    // conditions", and once no step is left the text falls back to "&Undo", so no old description
    // remains.
    const CUndoHistory* history = window ? &window->GetUndoHistory() : nullptr;
    a.m_pUndo->setEnabled(history && history->CanUndo());
    a.m_pRedo->setEnabled(history && history->CanRedo());
    a.m_pUndo->setText(
        history && history->CanUndo()
            ? tr("&Undo %1").arg(QString::fromStdString(history->GetUndoDescription()))
            : tr("&Undo"));
    a.m_pRedo->setText(
        history && history->CanRedo()
            ? tr("&Redo %1").arg(QString::fromStdString(history->GetRedoDescription()))
            : tr("&Redo"));

    const CFan* fan = window ? window->GetModel().GetFan() : nullptr;
    // setChecked does not emit triggered, the signal that the commands hang on, so showing the
    // fan's state here cannot toggle the wind again.
    a.m_pWind->setChecked(fan && fan->IsWindEnabled());
    a.m_pGusting->setChecked(fan && fan->GetProperty(SFanSlot::GustingEnabled).GetBool());
    // The clipboard test is static and asks no particular fan, so it does not matter which tree
    // the settings were copied from.
    a.m_pPasteWind->setEnabled(window && CFan::HasWindClipboard());
    a.m_pFullScreen->setChecked(isFullScreen());
    m_pViewMenus->Update(window);

    // Covers every tab, not just the active one, so a changed name shows wherever the tree is; a
    // subwindow without a tree window keeps its title.
    for (QMdiSubWindow* subWindow : m_pwDocuments->subWindowList())
    {
        if (const CTreeWindow* tree = TreeWindowOf(subWindow))
        {
            subWindow->setWindowTitle(QString::fromStdString(tree->GetName()));
        }
    }
}

// Does no work itself, so many calls between two idle ticks cost a single update. UpdateActions
// clears only the first flag; the second stays set until the view's tool bar is served.
void MainWindow::UpdateToolbar()
{
    m_bActionsPending = true;
    m_bToolbarPending = true;
    ArmIdle();
}

void MainWindow::AddRecentFile(const QString& path)
{
    QSettings settings;
    QStringList files = settings.value(c_szRecentFilesKey).toStringList();
    // Made absolute so that the same file, opened by a relative path, matches its earlier entry.
    // Removing before prepending moves a known file to the front: A, B, C with C opened again
    // becomes C, A, B. Links are not resolved, so a file reached through one counts as another
    // file.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    // A loop and not a single removal, because a stored list may be longer than the limit: 12
    // saved entries and a new one make 13, which are cut to 8.
    while (files.size() > c_iMaxRecentFiles)
    {
        files.removeLast();
    }
    settings.setValue(c_szRecentFilesKey, files);
    RebuildRecentMenu();
}

// Reads the list from the settings, its only store, so the menu matches what was last saved.
// Clearing the menu also deletes the entries it made before, together with their connections.
void MainWindow::RebuildRecentMenu()
{
    m_pwRecentMenu->clear();
    const QStringList files = QSettings().value(c_szRecentFilesKey).toStringList();
    int number = 1;
    for (const QString& path : files)
    {
        // The number is filled in first and the file name last, so a name that itself contains
        // "%1" is left as it is. The entry shows only the file name, as in "1 oak.qpm"; the full
        // path in the tips tells apart files of the same name.
        QAction* action = m_pwRecentMenu->addAction(
            QString("&%1 %2").arg(number++).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    m_pwRecentMenu->setEnabled(!files.isEmpty());
}

void MainWindow::ExportCages()
{
    // An empty path means that the user cancelled, and nothing is written.
    const QString path = SaveFileDialog(this, tr("Export cages"), tr("Wavefront OBJ (*.obj)"), {});
    if (!path.isEmpty())
    {
        ExportCagesTo(path.toStdString());
    }
}

// Asks nothing, so it also serves a caller that already has a path. It writes the cages of all the
// model's generators, whatever is selected, and the path given is only the base from which
// MakeCageFilePath forms the real file name.
bool MainWindow::ExportCagesTo(const std::string& exportPath)
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return false;
    }
    const std::vector<CGenerator*>& generators = window->GetModel().GetGenerators();
    return WriteCageObj(generators, MakeCageFilePath(exportPath));
}
