// The File menu's commands beyond opening, saving and the mesh exports: incremental saving, saving
// with the assets, the growth-sequence and world-building exports, and scene-file cameras.

#include "shell/main_window/MainWindowActions.h"

#include "assets/FbxScene.h"
#include "core/KivPrint.h"
#include "generation_editor/TimelineDock.h"
#include "shell/Autosave.h"
#include "shell/FileDialogs.h"
#include "shell/GrowthSequenceExport.h"
#include "shell/WorldExportCommand.h"
#include "shell/main_window/MainWindowDocks.h"
#include "tree_window/TreeWindow.h"

#include <QInputDialog>

namespace
{

/// The timeline dock, as the growth-sequence export walks it.
class CDockTimeline final : public IGrowthTimeline
{
public:
    // Holds only a reference, so the dock must outlive this object. SlotExportGrowthSequence makes
    // it on the stack for the length of one Run.
    explicit CDockTimeline(CTimelineDockWidget& dock) : m_rDock(dock) {}

    void GetFrameRange(uint32_t& first, uint32_t& last) const override
    {
        m_rDock.GetFrameRange(first, last);
    }
    uint32_t GetCurrentFrame() const override { return m_rDock.GetCurrentFrame(); }
    void GoToFrame(uint32_t frame) override { m_rDock.GoToFrame(frame); }

private:
    CTimelineDockWidget& m_rDock;
};

// The parent owns the action. Text and tip come in already translated, because the callers go
// through MainWindow's tr, and one tip serves both the tool tip and the status bar.
QAction* MakeFileAction(QObject* parent, const QString& text, const QString& tip)
{
    auto* action = new QAction(text, parent);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    return action;
}

} // namespace

void MainWindow::CreateFileCommandActions()
{
    SActions& a = *m_pActions;
    a.m_pSaveIncremental =
        MakeFileAction(this, tr("Save incre&mental"),
                       tr("Save under the next numbered name, leaving the last file as it is"));
    a.m_pSaveIncremental->setShortcut(QKeySequence(tr("Ctrl+Alt+S")));
    a.m_pSaveWithAssets = MakeFileAction(
        this, tr("Save as with asse&ts..."),
        tr("Save under a new name, with copies of the textures and meshes beside it"));
    a.m_pExportGrowth =
        MakeFileAction(this, tr("Export gro&wth sequence..."),
                       tr("Write the tree at every frame of the timeline, for an animated file"));
    a.m_pExportWorld =
        MakeFileAction(this, tr("Export wor&ld building..."),
                       tr("Write where the proxies stand, for a level editor to place objects"));
    a.m_pImportFbxCamera =
        MakeFileAction(this, tr("Import FB&X camera..."),
                       tr("Look at the tree through a camera of an FBX, Collada or 3DS scene"));

    // Appended, not assigned, so that whatever the list held before stays in it. The handlers
    // below still look for an active tree themselves and return quietly when there is none.
    a.m_vNeedModel.insert(a.m_vNeedModel.end(),
                          {a.m_pSaveIncremental, a.m_pSaveWithAssets, a.m_pExportGrowth,
                           a.m_pExportWorld, a.m_pImportFbxCamera});

    connect(a.m_pSaveIncremental, &QAction::triggered, this, &MainWindow::SaveIncremental);
    connect(a.m_pSaveWithAssets, &QAction::triggered, this, &MainWindow::SaveAsWithAssets);
    connect(a.m_pExportGrowth, &QAction::triggered, this, &MainWindow::SlotExportGrowthSequence);
    connect(a.m_pExportWorld, &QAction::triggered, this, &MainWindow::SlotExportQtf);
    connect(a.m_pImportFbxCamera, &QAction::triggered, this, &MainWindow::ImportFbxCamera);
}

bool MainWindow::IsExportingGrowthSequence() const
{
    return CGrowthSequenceExport::IsExporting();
}

// The tree window chooses the numbered name and writes the file; this method only does the
// bookkeeping around it. A failed save brings up the console and leaves the backup and the recent
// files untouched.
void MainWindow::SaveIncremental()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    if (!window->SaveIncremental())
    {
        ShowConsole();
        UpdateActions();
        return;
    }
    // Dropped only once the save has succeeded, so a failed one still leaves the backup to fall
    // back on.
    m_pAutosave->DiscardBackup(*window);
    // The path is read after the save, so that the list gets the name the tree has now, not the
    // one it had before.
    AddRecentFile(QString::fromStdString(window->GetFilePath()));
    UpdateActions();
}

void MainWindow::SaveAsWithAssets()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        SaveTreeAs(*window, true);
    }
}

void MainWindow::SlotExportGrowthSequence()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    CDockTimeline timeline(*m_pDocks->m_pwTimeline);
    // The exporters folder is looked for beside the application's own folder, one level up from
    // it.
    CGrowthSequenceExport exporter(this, GetApplicationFolder() + "/../exporters");
    exporter.Run(*window, timeline);
    // The exporter can move the timeline through GoToFrame, so the view is drawn anew once it is
    // done.
    RequestRedraw();
    UpdateActions();
}

void MainWindow::SlotExportQtf()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    CWorldExportCommand(this).Run(*window);
    RequestRedraw();
}

void MainWindow::ImportFbxCamera()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    const QString path = OpenFileDialog(this, tr("Import FBX Camera"),
                                        tr("Scenes with cameras (*.fbx *.dae *.3ds)"));
    if (path.isEmpty())
    {
        return;
    }

    // Held by a unique_ptr because the window takes the scene over below. On an early return the
    // scene is freed here.
    auto scene = std::make_unique<CFbxScene>(path.toStdString());
    const std::vector<std::string> cameras = scene->GetCameraNames();
    // An unreadable scene and one without cameras both end here, and only the message tells them
    // apart. Past this point `cameras` has at least one entry, which front() relies on.
    if (!scene->IsLoaded() || cameras.empty())
    {
        KivPrintf(scene->IsLoaded() ? "<error>The scene [%s] holds no camera.\n"
                                    : "<error>The scene [%s] could not be read.\n",
                  path.toStdString().c_str());
        ShowConsole();
        return;
    }

    // A single camera is taken without a question; the list is shown from two cameras on.
    std::string camera = cameras.front();
    if (cameras.size() > 1)
    {
        QStringList names;
        for (const std::string& name : cameras)
        {
            names.push_back(QString::fromStdString(name));
        }
        bool chosen = false;
        // The list is not editable, so the answer is one of the names offered. Cancelling leaves
        // `chosen` false, and the view stays as it was.
        const QString name = QInputDialog::getItem(
            this, tr("Import FBX Camera"), tr("Look through the camera"), names, 0, false, &chosen);
        if (!chosen)
        {
            return;
        }
        camera = name.toStdString();
    }

    // Read before the scene is moved into the window: after the move `scene` is null and could not
    // be asked for the message below.
    const int lastFrame = scene->GetLastFrame();
    window->ShowFbxCamera(std::move(scene), camera);
    KivPrintf("The view looks through the camera [%s] of [%s]; its animation ends at frame %d. "
              "The mouse wheel steps the timeline there, five frames with Shift.\n",
              camera.c_str(), path.toStdString().c_str(), lastFrame);
    RequestRedraw();
    UpdateActions();
}
