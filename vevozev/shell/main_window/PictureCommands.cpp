// MainWindow: the commands that make pictures of the active tree window, and the simplification
// tool that replaces a generator by pictures of it.

#include "asset_panes/MaterialPane.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditorDock.h"
#include "model/TreeModel.h"
#include "shell/main_window/MainWindowActions.h"
#include "shell/main_window/MainWindowDocks.h"
#include "shell/tool_dialogs/MaterialCapture.h"
#include "shell/tool_dialogs/ScreenshotDialog.h"
#include "shell/tool_dialogs/SimplifyDialog.h"
#include "tree_window/TreeWindow.h"

#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

// Gives the tree windows their screenshot dialog, makes the two export actions and ties the
// generation editor's request to SlotSimplify. The docks and the action lists must exist by now,
// since both are used here.
std::vector<QAction*> MainWindow::CreatePictureActions()
{
    // The dialog outlives no main window: it is the window's child.
    CTreeWindow::SetScreenshotDialogFactory(
        [window = QPointer<MainWindow>(this)]() -> std::unique_ptr<IScreenshotDialog>
        {
            // The factory is kept outside this object and may be called after the main window is
            // gone; the pointer then reads null and the caller gets no dialog.
            if (window == nullptr)
            {
                return nullptr;
            }
            return std::make_unique<CScreenshotDialogHost>(window.data());
        });

    auto* treeImage = new QAction(tr("Export &Tree Image..."), this);
    treeImage->setStatusTip(tr("Save a picture of the view, or copy it to the clipboard"));
    connect(treeImage, &QAction::triggered, this, &MainWindow::SlotExportTreeImage);
    auto* material = new QAction(tr("Export material..."), this);
    connect(material, &QAction::triggered, this, &MainWindow::SlotExportMaterial);

    connect(m_pDocks->m_pwGenerationEditor, &CGenerationEditorDockWidget::SimplifyRequested, this,
            &MainWindow::SlotSimplify);

    // Only the tree image is listed as needing a model; the material command relies on the null
    // check in its slot.
    m_pActions->m_vNeedModel.push_back(treeImage);
    return {treeImage, material};
}

bool MainWindow::IsRenderingScreenshot() const
{
    return CTreeWindow::IsRenderingScreenshot();
}

void MainWindow::SlotExportTreeImage()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    QString path;
    // An empty path goes on to the render here, as this picture may be meant for the clipboard and
    // then needs no file.
    if (window == nullptr || !window->ShowScreenshotDialog(path, false, 0, false))
    {
        return;
    }
    window->RenderScreenshot(path, false, 0);
    RequestRedraw();
}

void MainWindow::SlotExportMaterial()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    QString path;
    // Here an empty path ends the command, because the names of the image files are derived from
    // it.
    if (window == nullptr || !window->ShowScreenshotDialog(path, true, 0, false) || path.isEmpty())
    {
        return;
    }
    CaptureMaterial(*window, path,
                    [this](const SMaterial& captured)
                    {
                        // The pane may be of another type or not there, in which case the cast
                        // gives null and the material is not put on its clipboard.
                        if (auto* pane = dynamic_cast<CAssetMaterialPane*>(m_pDocks->Pane(2)))
                        {
                            pane->SetClipboard(captured);
                        }
                    });
}

void MainWindow::SlotSimplify()
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    CTreeModel& model = window->GetModel();
    std::vector<CGenerator*> selected;
    for (CGenerator* generator : model.GetGenerators())
    {
        if (generator->IsSelected())
        {
            selected.push_back(generator);
        }
    }
    // The root with another generator selected is two generators, not one.
    if (selected.size() != 1 || selected.front() == model.GetTreeGenerator())
    {
        QMessageBox note(QMessageBox::Information, tr("Simplify"),
                         tr("<b>Note:</b>  You must select exactly one generator that contains "
                            "geometry for this operation.  That generator and all of its "
                            "descendants will be replaced by images when the operation is "
                            "complete."),
                         QMessageBox::Ok | QMessageBox::Help, this);
        note.setDefaultButton(QMessageBox::Ok);
        note.setWindowModality(Qt::ApplicationModal);
        if (note.exec() == QMessageBox::Help)
        {
            ShowHelpTopic("Modeling.simplify");
        }
        return;
    }

    // Shared, because the timer at the end holds the dialog after this function has returned.
    std::shared_ptr<CSimplifyDialog> dialog;
    int result = QDialog::Rejected;
    {
        // The tool focuses, computes and draws the model itself while it runs.
        const QScopedValueRollback busy(m_bBusy, true);
        dialog = std::make_shared<CSimplifyDialog>(selected.front());
        // Without a folder the tool never opens. The constructor has already run, so the
        // visibility is restored on this path as well.
        if (!dialog->IsOutputFolderChosen())
        {
            dialog->RestoreGeneratorVisibility();
            return;
        }
        result = dialog->exec();
    }
    // The block has ended, so m_bBusy has its former value again before anything below refreshes
    // or redraws.
    dialog->RestoreGeneratorVisibility();
    if (result != QDialog::Accepted)
    {
        // A rejected run ends the focus compute here and asks only for a redraw, while an accepted
        // one refreshes the editor and the panes and redraws everything.
        model.EndFocusCompute();
        RequestRedraw();
        return;
    }
    RefreshGenerationEditor();
    RefreshAssetPanes();
    RequestRedrawAll(true);
    // The report waits until the dialog is gone and the tree has been computed again.
    QTimer::singleShot(30, this, [dialog] { dialog->WriteReport(); });
}
