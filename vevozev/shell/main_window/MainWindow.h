#pragma once

// The code generator of Qt cannot read the standard library's newest headers, and needs none of
// these to see the signals and slots.
#ifndef Q_MOC_RUN
#include "document/DocumentApp.h"
#include "shell/HelpPages.h"
#include "shell/Preferences.h"
#endif

#include <QCursor>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <set>

class CAutosave;
class CDockHost;
class CEditCommands;
class CTreeModel;
class KivPlugin;
class CConsoleView;
class CExportCommand;
class CMdiAreaWithImage;
class CProgressDialog;
class CToolsMenu;
class CTreeWindow;
class CViewMenus;
class CDisplaySystemGroupWidget;
class QAction;
class QDockWidget;
class QMdiSubWindow;
class QMenu;
class QToolBar;
struct SLeftBackup;

/// The modeler's main window: the document area with one tree window per tab, the menus and tool
/// bars, the console dock, and the application that every other part of the program reaches
/// through `KivSysApp`. The commands themselves live in units of their own (export, autosave,
/// preferences); this class wires them to actions and keeps the state that they share.
///
/// Requests to redraw or refresh are flags that the next idle tick serves; the idle timer runs
/// only while something asks for it, so the program uses no processor at rest.
class MainWindow : public QMainWindow, public CDocumentApp
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The tree window of the current tab, or null.
    CTreeWindow* GetActiveTreeWindow() const;
    std::vector<CTreeWindow*> GetTreeWindows() const;

    /// Opens a model in a new window; false, with a message, when it cannot be read.
    bool OpenFile(const QString& path);

    /// A window with a new model, made of the default template.
    CTreeWindow* NewTreeWindow();

    /// Applies "-set" and "-randomize" to the active model, each with its undo step.
    bool EditCommandLineTreeProperty(const std::string& generator, const std::string& property,
                                     const std::string& value);
    void RandomizeActiveTree();

    /// Offers each backup that an earlier run left behind, and then, if asked and no model is
    /// open, starts a new one. Returns at once: the questions come once the event loop runs.
    void OfferLeftBackups(bool newTreeIfNoneOpen);

    /// For the image batch: the window that stands for the active one, and whose messages go to
    /// the standard error stream. Null ends it.
    void SetBatchWindow(CTreeWindow* window) { m_pBatchWindow = window; }

    // ---- Help and pages in the browser; a missing address is said in the console.

    /// Opens the guide at the topic's anchor, such as "Modeling.simplify".
    void ShowHelpTopic(const std::string& topic);

    /// Opens the guide at one group of those properties, such as "Gusting"; at the type's section
    /// when the guide does not describe the group.
    void ShowPropertyGroupHelp(const std::string& typeName, const std::string& group);
    void OpenHelpPage(EHelpPage page);

    /// Opens models that the user picks among the samples.
    void OpenSampleTree();

    // ---- The docks: property bar, generation editor, timeline and asset panes

    /// Every asset pane takes the active model again at the next idle step.
    void RefreshAssetPanes();

    /// Raises the pane of the kind (1 colour set to 5 mask) with the asset of that id current.
    void ShowAssetInPane(int kind, int id);

    /// The property bar, the generation editor, the timeline and the five asset panes.
    std::vector<QDockWidget*> GetDocks() const;

    /// The viewports' cursors over the separators' crossing and the manipulator's handles.
    const QCursor& GetSizeAllCursor() const { return m_cSizeAllCursor; }
    const QCursor& GetRotateCursor() const { return m_cRotateCursor; }

    /// Saves the active model to its file, or asks for one when it has none.
    bool SaveActiveTree();
    bool ConfirmClose();

    // ---- CDocumentApp and KivSysApp
    CTreeDocument* GetActiveDocument() const override;
    void WriteMessage(const std::string& text) override;
    bool WarnOnce(KivWarning warning) override;
    bool IsAutosaving() const override;
    bool IsExportingGrowthSequence() const override;
    bool IsBatchMode() const override { return m_bBatch; }
    void SetBatchMode(bool batch) override;

    void SelectionChanged() override;
    /// Deselecting also reaches the window's own scene objects (light, wind source, axis).
    void SelectAll(bool select) override;
    void RefreshPropertyBar(bool rebuild, bool now) override;
    void ClearPropertyBar() override;
    void RevertCurrentAction() override;
    void ShowProperty(const std::string& name) override;
    void ShowWindowProperties() override;
    void RefreshMaterialPane() override;
    void RefreshMeshPane(bool invalidate) override;
    /// The materials under the drop took the set, and the material pane must show it.
    void NotifyColorSetDropped() override;
    void RefreshTimeline() override;
    void RefreshGenerationEditor() override;
    void StepTimeline(int frames) override;
    void UpdateActions() override;
    void UpdateToolbar() override;
    void RequestRedraw() override;
    void RequestRedrawAll(bool viewport) override;
    void RequestRefresh() override;
    void RequestDrawPass() override;
    void FlagTreeWindowUpdate() override;
    void ScheduleDegradationRecovery() override;
    void MakeCurrent() override;
    void SetAutoPresent(bool on) override;
    void ReportShaderFailure(const std::string& message, const std::string& details,
                             bool fatal) override;
    bool UseVertexBuffers() const override;
    bool IsRenderingScreenshot() const override;
    void HighSpeedRenderingFailed(const std::string& reason) override;

    /// The property bar's basic mode, a saved switch that the bar flips; no row depends on it.
    bool IsBasicMode() const override { return m_sPreferences.m_bUseSliders; }
    void ToggleBasicMode() override;
    const SPreferences& GetPreferences() const { return m_sPreferences; }
    float GetSizeIndicator() const override { return m_sPreferences.m_fSizeIndicator; }
    int GetShadowSampleCount() const override { return m_sPreferences.GetShadowSampleCount(); }
    bool GetWarnAboutNodeEditLosses() const override;
    bool GetHighlightSelectedGeneratorsNodes() const override;
    KivFanVisibility GetFanVisibility() const override { return m_sPreferences.m_eFanVisibility; }
    void SetFanVisibility(KivFanVisibility visibility) override;
    void SetMultithreading(bool allow) override;

    bool IsControlDown() const override;
    bool IsShiftDown() const override;
    bool IsAltDown() const override;
    bool IsKeyDown(char key) const override;
    bool IsMouseButtonDown(KivMouseButton button) const override;
    bool IsInteractiveEdit() const override;
    KivControlScheme GetControlScheme() const override { return m_sPreferences.m_eControlScheme; }
    bool IsRotateGesture() const override;
    bool IsPanGesture(bool orPlain) const override;
    bool IsZoomGesture(bool orPlain) const override;

    KivConflictAnswer ResolveNodeGeneratorConflict(const std::string& text,
                                                   const std::string& details) override;
    bool ConfirmNodeEditLoss(int count) override;
    bool ConfirmWarning(const std::string& title, const std::string& text,
                        const std::string& question) override;
    bool AskWindWizard(SWindWizardAnswers& answers) override;
    std::optional<size_t> ChooseFromMenu(const std::vector<std::string>& entries) override;
    std::string AskOpenFileName(const std::string& title, const std::string& filter,
                                const std::string& start = {}) override;
    std::string AskSaveFileName(const std::string& title, const std::string& filter,
                                const std::string& defaultName) override;

    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool BeginProgress(const std::string& title, int steps, bool cancellable) override;
    bool UpdateProgress(int step, const std::string& text) override;
    void EndProgress() override;
    double GetTime() const override;

    std::string GetApplicationFolder() const override;

    /// Asks for a name for the selected generators, forces and collision objects.
    void RenameSelected() override;
    /// Switches every material of the active tree to the procedural textures beside its files.
    void SlotSubstancify();
    /// Asks for a factor, or a change of units, and scales the active tree's scene by it.
    void SlotArbitrarySceneScale();
    std::optional<KivPixels> LoadImage(const std::string& path, bool widen) override;
    std::optional<KivPixels> ResizeImage(const KivPixels& pixels, int width, int height) override;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void SlotClose();
    void SlotCloseTab(int index);
    void SlotUndo();
    void SlotRedo();
    void SlotExport(bool selected = false, bool unwrap = false, bool variations = false);
    void SlotExportSelected() { SlotExport(true); }
    void ExportUnwrapped() { SlotExport(false, true); }
    void ExportUnwrappedSelected() { SlotExport(true, true); }
    void SlotExportVariations() { SlotExport(false, false, true); }
    /// Asks for the name of an export and writes the active tree's cages beside it, as
    /// "NAME_cage.obj".
    void ExportCages();
    /// Writes the active tree's cages to the cage file of `exportPath`; false when there is no
    /// tree or the file cannot be written.
    bool ExportCagesTo(const std::string& exportPath);
    /// One raw frame file for every frame of the timeline, and their description.
    void SlotExportGrowthSequence();
    /// Where the proxies stand, as a world-building file.
    void SlotExportQtf();
    /// Saves under the next numbered name, such as "tree_002.qpm".
    void SaveIncremental();
    /// Saves under a new name and copies the asset files beside it.
    void SaveAsWithAssets();
    /// Shows the active tree through a camera of a scene file, at the timeline's frame.
    void ImportFbxCamera();
    void slotPreferences();
    /// File > Export Tree Image: the active view at the size and with the options chosen.
    void SlotExportTreeImage();
    /// File > Export material: four passes of the view into a material on the material pane's
    /// clipboard.
    void SlotExportMaterial();
    /// The simplification tool for the generator selected in the generation editor.
    void SlotSimplify();
    void ToggleFullscreen();
    void ShowConsole();
    /// Fits the active tree's wind to the plant, as the user describes it.
    void SlotWindWizard();
    /// Gives the active tree's wind its first settings again, as one step to undo.
    void SlotResetWind();
    /// Fills the menu with the generator templates, which hang below the selected generators.
    void FillAddGeometryMenu(QMenu& menu);
    /// Puts an "Add geometry" menu of the templates on a tree window's own tool bar.
    void AddGeometryButton(QToolBar& toolBar, QMdiSubWindow& subWindow);

protected:
    /// Hands an address to the desktop's browser; false when none takes it.
    virtual bool OpenUrl(const QUrl& url);

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SActions;
    struct SDocks;

    // Building the window
    void CreateDocumentArea();
    void CreateConsole();
    void CreateDocks();
    void CreateActions();
    /// Ties the actions that `CreateActions` made to what they do.
    void ConnectActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateFileCommandActions();
    /// The picture commands of the File menu, in their order there.
    std::vector<QAction*> CreatePictureActions();
    void ApplyPreferences();
    void RestoreGeometry();
    void SaveGeometry() const;

    // Documents
    CDisplaySystemGroupWidget* AddTreeWindow(std::unique_ptr<CTreeWindow> window);
    CTreeWindow* TreeWindowOf(QMdiSubWindow* subWindow) const;
    void WindowActivated(QMdiSubWindow* subWindow);
    bool SaveTreeAs(CTreeWindow& window, bool withAssets = false);
    void CloseSubWindow(QMdiSubWindow* subWindow);
    /// The tab that the area made current after a close fills the area, as the closed one did.
    void MaximizeTabTakingOver();
    /// Closes the tab once the user agrees.
    void CloseTabAsked(QMdiSubWindow* tab);
    /// The current tab, or the first one when none is current.
    QMdiSubWindow* CurrentTab() const;
    /// The docks show what the undo step changed.
    void AfterUndoOrRedo();
    /// Runs an undo, redo or revert, with the property bar emptied before it when control points
    /// are shown, and after it when the step read back a table without rows that the bar shows.
    void ReplayStep(const std::function<void()>& replay);
    void RecoverBackup(const SLeftBackup& backup);

    void OpenInBrowser(EHelpPage page, const QUrl& url);
    void ShowDocumentAreaPicture();
    void AddViewOnlyMode(QMenu& view);

    // Recent files
    void AddRecentFile(const QString& path);
    void RebuildRecentMenu();

    // The idle tick
    void ArmIdle();
    void OnIdle();

    // The docks follow the active window and its selection.
    void ShowModelInDocks(CTreeModel* model);
    /// True while a dock wants more idle steps.
    bool UpdateDocks();
    /// What the property bar shows: the selected objects, or with `window` the active window.
    std::vector<KivPlugin*> CollectSelection(bool window) const;
    CTreeModel* GetActiveModel() const;

    std::unique_ptr<SActions> m_pActions;
    std::unique_ptr<CDockHost> m_pDockHost; ///< Before the docks, which ask it from the start.
    std::unique_ptr<SDocks> m_pDocks;
    CMdiAreaWithImage* m_pwDocuments = nullptr;
    QDockWidget* m_pwConsoleDock = nullptr;
    CConsoleView* m_pwConsole = nullptr;
    QMenu* m_pwRecentMenu = nullptr;
    CViewMenus* m_pViewMenus = nullptr; ///< A child of the window.

    SPreferences m_sPreferences;
    std::unique_ptr<CAutosave> m_pAutosave;
    std::unique_ptr<CExportCommand> m_pExport;
    CToolsMenu* m_pTools = nullptr; ///< A child of the window.

    QCursor m_cSizeAllCursor{Qt::SizeAllCursor};
    QCursor m_cRotateCursor;
    QTimer m_cIdleTimer;
    QTimer m_cDegradationTimer;
    QElapsedTimer m_cClock;
    bool m_bBatch = false;
    bool m_bBusy = false; ///< While set, the idle step does nothing: a tool has the model.
    CTreeWindow* m_pBatchWindow = nullptr;
    bool m_bClosing = false;
    std::atomic<bool> m_bRedrawPending = false; ///< Also asked for by worker threads.
    bool m_bSelectionChanged = false;
    bool m_bActionsPending = false;
    bool m_bToolbarPending = false; ///< The active view's own toolbar, at the next idle tick.
    bool m_bHighSpeedFailed = false;
    bool m_bShaderFailureShown =
        false; ///< The box comes once in the process, at the first failure.
    std::set<std::pair<const void*, KivWarning>> m_setWarned;
    std::set<char> m_setKeysDown;

    std::unique_ptr<CProgressDialog> m_pProgress;
    QElapsedTimer m_cProgressClock;
    qint64 m_iLastProgressMs = 0;
    QString m_strProgressTitle;
    int m_iProgressSteps = 0;
    bool m_bProgressCancellable = false;
    int m_iWaitCursors = 0;

    std::unique_ptr<CEditCommands> m_pEditCommands;
    QAction* m_pViewOnly = nullptr; ///< The third window mode: the screen holds the trees alone.
    QByteArray m_baLayoutBeforeViewOnly; ///< The docks and tool bars to bring back.
    /// The tab that a close asks about stands for the active one until it is answered.
    QPointer<QMdiSubWindow> m_pTabInQuestion;
    /// The tab whose selection the docks were last told of.
    QPointer<QMdiSubWindow> m_pAnnouncedTab;
};
