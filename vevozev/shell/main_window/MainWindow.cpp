/*
 * Assembles the main window from its document area, console, docks, menus and tool bars, and keeps
 * it in step with the user's preferences. Construction runs in a fixed order, because later steps
 * look up widgets and actions that earlier ones made. Preferences are loaded at the start, applied
 * here and after the dialog, and saved when changed and at the end. An event filter on the whole
 * application arbitrates shortcuts, redirects tab closing and records held keys.
 */
#include "shell/main_window/MainWindow.h"

#include "asset_panes/MaterialPane.h"
#include "core/KivPrint.h"
#include "generation_editor/GenerationEditorDock.h"
#include "gl/KivTexture.h"
#include "pictures/PictureCodec.h"
#include "pictures/checks/PictureClaim.h"
#include "property_editors/PropertyBar.h"
#include "scene/Kiv3dCamera.h"
#include "shell/Autosave.h"
#include "shell/ColorTheme.h"
#include "shell/ConsoleView.h"
#include "shell/ExportCommand.h"
#include "shell/PreferencesDialog.h"
#include "shell/ShellIcons.h"
#include "shell/ShellWidgets.h"
#include "shell/main_window/DockHost.h"
#include "shell/main_window/EditCommands.h"
#include "shell/main_window/EditorKeys.h"
#include "shell/main_window/MainWindowActions.h"
#include "shell/main_window/MainWindowDocks.h"
#include "shell/main_window/PropertyBarMenu.h"
#include "tree_window/3d_display_system/ViewportCursors.h"
#include "tree_window/TreeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QToolBar>

#include <omp.h>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_pActions(std::make_unique<SActions>()),
      m_pDocks(std::make_unique<SDocks>()), m_sPreferences(SPreferences::Load())
{
    m_cRotateCursor = RotateCursor();
    // The cursors are lent as pointers to members, so the destructor has to withdraw them.
    LendViewportCursors({.m_pSizeAll = &m_cSizeAllCursor, .m_pRotate = &m_cRotateCursor});
    setObjectName("MainWindow");
    setWindowTitle("Arbolix");
    m_cClock.start();

    // Single shot: after each timeout the timer rests until something starts it again.
    m_cIdleTimer.setSingleShot(true);
    connect(&m_cIdleTimer, &QTimer::timeout, this, &MainWindow::OnIdle);
    m_cDegradationTimer.setSingleShot(true);
    connect(&m_cDegradationTimer, &QTimer::timeout, this,
            [this]
            {
                if (CTreeWindow* const window = GetActiveTreeWindow())
                {
                    window->RecoverFromDegradation();
                }
            });

    CreateDocumentArea();
    CreateConsole();
    CreateDocks();
    CreateActions();
    // Made after the docks, because the first callback reaches through them to find the generation
    // editor.
    m_pEditCommands = std::make_unique<CEditCommands>(
        this,
        [this]
        {
            auto* dock = m_pDocks->m_pwGenerationEditor;
            return dock != nullptr ? dock->GetGenerationEditor() : nullptr;
        },
        [this] { return GetActiveTreeWindow(); },
        [this]
        {
            SelectionChanged();
            RefreshGenerationEditor();
            RequestRedraw();
            UpdateActions();
        });
    CreateMenus();
    // The clipboard commands follow the Edit menu's own, and the property bar's the View menu's.
    for (QAction* menu : menuBar()->actions())
    {
        // Menus are found by their translated title including the ampersand, so a title changed
        // where the menu is created must be changed here too, or the entries silently go missing.
        if (menu->menu() != nullptr && menu->text() == tr("&Edit"))
        {
            m_pEditCommands->AddTo(*menu->menu());
        }
        if (menu->menu() != nullptr && menu->text() == tr("&View"))
        {
            AddViewOnlyMode(*menu->menu());
            menu->menu()->addSeparator();
            AddPropertyBarMenu(*menu->menu(), *m_pDocks->m_pwPropertyBar);
        }
    }
    CreateToolBars();
    ApplyPreferences();
    // Comes after the docks and tool bars are made, as a saved layout can only be applied to
    // widgets that exist.
    RestoreGeometry();

    // The list is gathered afresh on each request, so windows opened or closed later are taken
    // into account.
    m_pAutosave = std::make_unique<CAutosave>(
        [this]
        {
            std::vector<CTreeDocument*> documents;
            for (CTreeWindow* window : GetTreeWindows())
            {
                documents.push_back(window);
            }
            return documents;
        });
    m_pAutosave->SetInterval(m_sPreferences.m_iAutosaveSeconds);
    // The constructor calls the window's own virtuals, not those of a test's subclass, which do
    // not exist yet; that is meant, so the analyzer's reports of it are silenced here.
    const std::string folder =
        GetApplicationFolder(); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    m_pExport = std::make_unique<CExportCommand>(this, folder + "/../exporters");

    // Installed once the document area and docks exist, since the filter receives events for every
    // object in the application and uses these members.
    qApp->installEventFilter(this);
    UpdateActions(); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
}

// The filter goes first, so no event reaches a half-dismantled window. Layout and preferences are
// stored while the docks are still in place.
MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    SaveGeometry();
    m_sPreferences.Save();

    // The windows go while the application is still whole, and the textures with the last one.
    const auto subWindows = m_pwDocuments->subWindowList();
    // Iterates over a copy of the list, because closing a window changes the area's own.
    for (QMdiSubWindow* subWindow : subWindows)
    {
        CloseSubWindow(subWindow);
    }
    LendViewportCursors({});
}

void MainWindow::CreateDocumentArea()
{
    m_pwDocuments = new CMdiAreaWithImage(this);
    m_pwDocuments->setObjectName("DocumentArea");
    // The area has a tab bar only in this mode, so it must be set before the search for one below.
    m_pwDocuments->setViewMode(QMdiArea::TabbedView);
    m_pwDocuments->setTabsClosable(true);
    m_pwDocuments->setTabsMovable(true);
    m_pwDocuments->setDocumentMode(true);
    m_pwDocuments->SetOpenAction([this] { fileOpen(); });
    setCentralWidget(m_pwDocuments);
    connect(m_pwDocuments, &QMdiArea::subWindowActivated, this, &MainWindow::WindowActivated);

    // The area's own handler would close a tab unasked; every close goes through the question.
    if (auto* tabs = m_pwDocuments->findChild<QTabBar*>())
    {
        disconnect(tabs, &QTabBar::tabCloseRequested, nullptr, nullptr);
        connect(tabs, &QTabBar::tabCloseRequested, this, &MainWindow::SlotCloseTab);
    }
}

void MainWindow::CreateConsole()
{
    m_pwConsoleDock = new QDockWidget(tr("Console"), this);
    // Saved layouts identify docks by object name; a changed name would lose the dock's stored
    // position.
    m_pwConsoleDock->setObjectName("dockConsole");
    m_pwConsole = new CConsoleView(m_pwConsoleDock);
    m_pwConsole->setObjectName("ConsoleView");
    m_pwConsoleDock->setWidget(m_pwConsole);
    addDockWidget(Qt::BottomDockWidgetArea, m_pwConsoleDock);

    connect(m_pwConsole, &CConsoleView::ConsoleWanted, this, &MainWindow::ShowConsole);
    connect(m_pwConsole, &CConsoleView::AlertRaised, this,
            [this](const QString& text) { QMessageBox::warning(this, tr("Alert"), text); });
    connect(m_pwConsole, &CConsoleView::FatalRaised, this,
            [this]
            {
                // The box is modal, so the user has dismissed it before the process ends.
                QMessageBox::critical(this, tr("Error"), tr("A fatal error has occured"));
                std::exit(1);
            });
}

// Showing alone is not enough when the dock is tabbed behind another; raising brings it to the
// front.
void MainWindow::ShowConsole()
{
    m_pwConsoleDock->show();
    m_pwConsoleDock->raise();
}

// Pushes the current preferences into the camera, property bar, picture limits and document area,
// then redraws. It may be run repeatedly.
void MainWindow::ApplyPreferences()
{
    // Also run by the constructor, where the window's own virtuals are the ones meant (NOLINT).
    Kiv3dCamera::SetReverseNavigation({.m_bPanning = m_sPreferences.m_bReversePanning,
                                       .m_bRotating = m_sPreferences.m_bReverseRotating,
                                       .m_bZooming = m_sPreferences.m_bReverseZooming});
    // True only permits several threads; the preference still decides.
    SetMultithreading(true); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    SetPicturePixelLimit(m_sPreferences.m_uiPicturePixelLimit,
                         "the setting preferences/picture_pixel_limit");
    m_pDocks->m_pwPropertyBar->SetGroupStacking(m_sPreferences.m_bGroupStacking);
    // Of the group click choices, 0 is the one that reveals.
    m_pDocks->m_pwPropertyBar->SetGroupClickReveals(m_sPreferences.m_iGroupClick == 0);
    ShowDocumentAreaPicture();
    RefreshPropertyBar(true, false); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    // Null during construction, when the interval is set separately once the object is made.
    if (m_pAutosave)
    {
        m_pAutosave->SetInterval(m_sPreferences.m_iAutosaveSeconds);
    }
    RequestRedrawAll(true); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
}

void MainWindow::ShowDocumentAreaPicture()
{
    const QColor around = ColorThemeDocumentArea(m_sPreferences.m_eColorTheme);
    const QString path = QString::fromStdString(m_sPreferences.m_strDocumentAreaPicture);
    QPixmap picture;
    // The size is checked before the picture is loaded, so that an oversized one is never decoded.
    // An empty string means no objection.
    const std::string refusal =
        path.isEmpty() ? std::string() : RefusePictureSize(m_sPreferences.m_strDocumentAreaPicture);
    if (!refusal.empty())
    {
        KivPrintf("<warning>The picture [%s] for behind the trees is not read: %s.\n",
                  m_sPreferences.m_strDocumentAreaPicture.c_str(), refusal.c_str());
    }
    else if (!path.isEmpty() && !picture.load(path))
    {
        KivPrintf("<warning>The picture [%s] for behind the trees could not be read.\n",
                  m_sPreferences.m_strDocumentAreaPicture.c_str());
    }
    // With no path, a refused size or a failed load the picture is still null, and the plain theme
    // colour is used.
    m_pwDocuments->setBackground(picture.isNull() ? QBrush(around) : QBrush(around, picture));
    m_pwDocuments->viewport()->update();
}

void MainWindow::ToggleBasicMode()
{
    m_sPreferences.m_bUseSliders = !m_sPreferences.m_bUseSliders;
    m_sPreferences.Save();
    RefreshPropertyBar(true, false);
    m_pDocks->MaterialPane().UpdateProperties(true);
    RefreshMaterialPane();
}

void MainWindow::slotPreferences()
{
    CPreferencesDialog dialog(this, m_sPreferences);
    if (dialog.exec() != QDialog::Accepted)
    {
        return;
    }
    // The old values are taken before the assignment below, as the comparisons after it need them.
    const EColorTheme theme = m_sPreferences.m_eColorTheme;
    const int shadowSamples = m_sPreferences.GetShadowSampleCount();
    m_sPreferences = dialog.GetPreferences();
    m_sPreferences.Save();
    // The sample count is built into the shaders, so open trees load theirs again.
    if (m_sPreferences.GetShadowSampleCount() != shadowSamples)
    {
        for (CTreeWindow* window : GetTreeWindows())
        {
            // Only marks the shaders as outdated; the redraw requested by ApplyPreferences at the
            // end follows it.
            window->GetModel().GetDrawState().m_bReloadShaders = true;
        }
    }
    // The application started in the saved theme; only a change needs restyling every window.
    if (m_sPreferences.m_eColorTheme != theme)
    {
        ApplyColorTheme(m_sPreferences.m_eColorTheme);
    }
    ApplyPreferences();
}

// With 8 processors this gives 8 threads if both the argument and the preference allow it, and
// otherwise 1. It governs OpenMP regions started afterwards by this thread.
void MainWindow::SetMultithreading(bool allow)
{
    omp_set_num_threads(allow && m_sPreferences.m_bMultithreading ? omp_get_num_procs() : 1);
}

// Missing settings come back as empty byte arrays, which the restore calls reject, so a first
// start falls through to the default sizes. Size and dock layout are restored independently.
void MainWindow::RestoreGeometry()
{
    const QSettings settings;
    if (!restoreGeometry(settings.value("MainWindow/Geometry").toByteArray()))
    {
        resize(1280, 860);
    }
    if (!restoreState(settings.value("MainWindow/State").toByteArray()))
    {
        // A first start: the console's own wish would take a third of the height from the view.
        constexpr int c_iFirstConsoleLines = 5;
        // With a line spacing of 17 pixels this asks for a height of 85.
        resizeDocks({m_pwConsoleDock},
                    {m_pwConsoleDock->fontMetrics().lineSpacing() * c_iFirstConsoleLines},
                    Qt::Vertical);
    }
}

void MainWindow::SaveGeometry() const
{
    QSettings settings;
    settings.setValue("MainWindow/Geometry", saveGeometry());
    settings.setValue("MainWindow/State", saveState());
}

void MainWindow::AddViewOnlyMode(QMenu& view)
{
    m_pViewOnly = new QAction(tr("Full screen, &trees only"), this);
    m_pViewOnly->setToolTip(tr("Fill the screen with the trees, without docks or tool bars"));
    m_pViewOnly->setShortcut(QKeySequence(tr("Ctrl+Shift+F11")));
    m_pViewOnly->setCheckable(true);
    connect(m_pViewOnly, &QAction::triggered, this, &MainWindow::ToggleFullscreen);
    // Beside the two other window modes.
    const QList<QAction*> entries = view.actions();
    const qsizetype fullScreen = entries.indexOf(m_pActions->m_pFullScreen);
    // Inserts before the entry that follows the full screen one: found at 3, it goes before 4. If
    // that entry is last or absent the position is null, and the action is appended.
    view.insertAction(fullScreen >= 0 ? entries.value(fullScreen + 1) : nullptr, m_pViewOnly);
}

// Switches between normal, full screen and trees only, according to which action sent the signal.
// A saved layout that is not empty is the sign that trees only is active. Any other sender, or a
// direct call, leads back to the normal window.
void MainWindow::ToggleFullscreen()
{
    const bool wasViewOnly = !m_baLayoutBeforeViewOnly.isEmpty();
    if (wasViewOnly)
    {
        // Restores the docks and empties the saved layout in one step, so the code below already
        // sees the mode as left.
        restoreState(std::exchange(m_baLayoutBeforeViewOnly, {}));
    }
    const QObject* const mode = sender();
    // Choosing the mode that is already active leaves it; choosing the other one switches. In
    // trees only, the full screen action gives true == false on the inner comparison's sides, so
    // full screen is wanted and only the docks return.
    const bool wanted = (mode == m_pActions->m_pFullScreen || mode == m_pViewOnly) &&
                        !(isFullScreen() && (mode == m_pViewOnly) == wasViewOnly);
    if (wanted && mode == m_pViewOnly)
    {
        // Must precede the hiding, or the hidden state would be what gets restored.
        m_baLayoutBeforeViewOnly = saveState();
        for (QDockWidget* dock : findChildren<QDockWidget*>())
        {
            dock->hide();
        }
        // Direct children only, so tool bars inside the document windows stay visible.
        for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        {
            bar->hide();
        }
    }
    if (wanted && !isFullScreen())
    {
        showFullScreen();
    }
    else if (!wanted && isFullScreen())
    {
        showNormal();
    }
    // A click has already flipped the action's check mark, so both marks are set from the real
    // state. Doing so emits no triggered signal and cannot re-enter this slot.
    m_pActions->m_pFullScreen->setChecked(isFullScreen() && m_baLayoutBeforeViewOnly.isEmpty());
    if (m_pViewOnly != nullptr)
    {
        m_pViewOnly->setChecked(!m_baLayoutBeforeViewOnly.isEmpty());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An editor with the focus keeps the keys that it handles itself, whatever the menus claim.
    if (event->type() == QEvent::ShortcutOverride &&
        EditorClaimsKey(qobject_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event)))
    {
        // Accepting the override makes Qt deliver the key to the widget as an ordinary press
        // instead of firing the shortcut.
        event->accept();
        return true;
    }
    // A tab closed by any other way than ours still asks first; ours delete it without an event.
    if (event->type() == QEvent::Close)
    {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(watched);
            subWindow != nullptr && TreeWindowOf(subWindow) != nullptr)
        {
            event->ignore();
            // Queued so that the question is asked after this event has finished. The tab may be
            // deleted in the meantime, hence the guarded pointer.
            QMetaObject::invokeMethod(
                this,
                [this, tab = QPointer<QMdiSubWindow>(subWindow)]
                {
                    const auto tabs = m_pwDocuments->subWindowList(QMdiArea::CreationOrder);
                    if (tab != nullptr)
                    {
                        SlotCloseTab(int(tabs.indexOf(tab.data())));
                    }
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    // The table of held keys, for the viewport's questions about them.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // Limits the table to printable ASCII, which keeps the cast to char lossless. Repeats are
        // ignored, as they do not change whether a key is held.
        if (!keyEvent->isAutoRepeat() && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        {
            const char character = static_cast<char>(std::toupper(key));
            if (event->type() == QEvent::KeyPress)
            {
                // One press can pass through the filter for several objects in turn; a set makes
                // the repeated insertion harmless.
                m_setKeysDown.insert(character);
            }
            else
            {
                m_setKeysDown.erase(character);
            }
        }
    }
    else if (event->type() == QEvent::ApplicationDeactivate)
    {
        // Releases that happen while another application is active never arrive here, and the keys
        // would otherwise seem held for good.
        m_setKeysDown.clear();
    }
    // Key events are only recorded above, not consumed, and go on to their widget.
    return QMainWindow::eventFilter(watched, event);
}
