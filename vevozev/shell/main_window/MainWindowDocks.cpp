/*
 * Creates the panes around the tree view and keeps them in step with the active model. The refresh
 * methods mostly set a flag in SDocks and arm the idle tick; UpdateDocks, called from OnIdle,
 * first makes sure that the docks show the active model and then serves each flag once. Its result
 * tells OnIdle whether an animation needs another tick. ClearPropertyBar is the exception that
 * acts at once, because what the bar shows may be about to disappear.
 */
#include "shell/main_window/MainWindowDocks.h"

#include "asset_panes/ColorSetPane.h"
#include "asset_panes/DisplacementPane.h"
#include "asset_panes/MaskPane.h"
#include "asset_panes/MaterialPane.h"
#include "asset_panes/MeshPane.h"
#include "generation_editor/GenerationEditorDock.h"
#include "generation_editor/TimelineDock.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "property_editors/PropertyBar.h"
#include "shell/main_window/DockHost.h"
#include "tree_window/TreeWindow.h"

#include <QChildEvent>
#include <QTabBar>

CAssetMaterialPane& MainWindow::SDocks::MaterialPane() const
{
    // The cast is unchecked and the result is dereferenced, so CreateDocks must have run and must
    // have put a CAssetMaterialPane at the place of this kind.
    return *static_cast<CAssetMaterialPane*>(Pane(int(EAssetKind::Material)));
}

bool MainWindow::event(QEvent* event)
{
    // The tabs of docked panes keep whole names and scroll when they run out of room: elided,
    // "Materials" and "Masks" would both read "Ma...".
    if (event->type() == QEvent::ChildPolished)
    {
        // QMainWindow makes these tab bars itself when docks are tabbed, so they are caught as
        // they arrive as children. For other children the cast gives null.
        if (auto* tabs = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child()))
        {
            tabs->setElideMode(Qt::ElideNone);
            tabs->setUsesScrollButtons(true);
        }
    }
    return QMainWindow::event(event);
}

void MainWindow::CreateDocks()
{
    m_pDockHost = std::make_unique<CDockHost>(*this);
    SDocks& docks = *m_pDocks;

    // The editor's GL view comes before any tree view.
    docks.m_pwGenerationEditor = new CGenerationEditorDockWidget(this);
    docks.m_pwGenerationEditor->BuildContents();
    addDockWidget(Qt::RightDockWidgetArea, docks.m_pwGenerationEditor);

    docks.m_pwPropertyBar = new CPropertyBar(this);
    docks.m_pwPropertyBar->setObjectName("dockPropertyBar");
    addDockWidget(Qt::LeftDockWidgetArea, docks.m_pwPropertyBar);

    docks.m_pwTimeline = new CTimelineDockWidget(this);
    addDockWidget(Qt::BottomDockWidgetArea, docks.m_pwTimeline);
    // Below the console, as wide as it: the slider needs the width.
    splitDockWidget(m_pwConsoleDock, docks.m_pwTimeline, Qt::Vertical);
    docks.m_pwTimeline->hide();
    docks.m_pSequenceWindow = std::make_unique<CSequenceWindow>(*this);
    // The timeline gets a plain pointer; the sequence window stays owned by SDocks.
    docks.m_pwTimeline->SetSequenceHost(docks.m_pSequenceWindow.get());
    connect(docks.m_pwTimeline, &CTimelineDockWidget::CurveEditRequested, this,
            [](CSplineProperty* curve, QPoint corner, float lastFrame)
            {
                CPropertyEditorHost::Get().ShowCurveEditor({curve}, ECurveMode::Profile, corner,
                                                           0.0f, lastFrame);
            });
    connect(docks.m_pwTimeline, &CTimelineDockWidget::GrowthWizardRequested, this,
            [this]
            {
                // The model is looked up when the signal arrives, since the active one changes
                // after this connection is made.
                if (CTreeModel* const model = GetActiveModel())
                {
                    model->RunGrowthWizard();
                }
            });

    // MaterialPane finds its pane by the value of EAssetKind, so this order must follow that enum,
    // and the names below must follow this order.
    docks.m_apAssetPanes = {new CAssetColorSetPane(this), new CAssetMaterialPane(this),
                            new CAssetMeshPane(this), new CAssetDisplacementPane(this),
                            new CAssetMaskPane(this)};
    constexpr std::array<const char*, SDocks::c_uiAssetPaneCount> names = {
        "dockColorSets", "dockMaterials", "dockMeshes", "dockDisplacements", "dockMasks"};
    for (size_t index = 0; index < docks.m_apAssetPanes.size(); ++index)
    {
        CAssetPane* const pane = docks.m_apAssetPanes[index];
        // Qt saves and restores a dock layout by object name, so changing one of these names loses
        // that pane's place in layouts saved before.
        pane->setObjectName(names[index]);
        addDockWidget(Qt::RightDockWidgetArea, pane);
        tabifyDockWidget(docks.m_pwGenerationEditor, pane);
    }
    // Brings the editor to the front of the tabs that the loop has just added to it.
    docks.m_pwGenerationEditor->raise();

    // The tree keeps most of the width; a saved layout replaces these.
    resizeDocks({docks.m_pwPropertyBar, docks.m_pwGenerationEditor}, {330, 300}, Qt::Horizontal);
}

std::vector<QDockWidget*> MainWindow::GetDocks() const
{
    const SDocks& docks = *m_pDocks;
    std::vector<QDockWidget*> all = {docks.m_pwPropertyBar, docks.m_pwGenerationEditor,
                                     docks.m_pwTimeline};
    all.insert(all.end(), docks.m_apAssetPanes.begin(), docks.m_apAssetPanes.end());
    return all;
}

void MainWindow::ShowModelInDocks(CTreeModel* model)
{
    SDocks& docks = *m_pDocks;
    // UpdateDocks calls this on each tick, so an unchanged model must cost nothing; refilling the
    // panes each time would also discard what the user has open in them.
    if (docks.m_pShownModel == model)
    {
        return;
    }
    docks.m_pShownModel = model;
    // This marks the selection as pending, so the bar emptied here is filled from the new model
    // later in the same UpdateDocks.
    ClearPropertyBar();
    docks.m_pwGenerationEditor->ShowModel(model);
    for (CAssetPane* pane : docks.m_apAssetPanes)
    {
        pane->SetTreeModel(model);
    }
    docks.m_pwTimeline->Refresh();
}

bool MainWindow::UpdateDocks()
{
    SDocks& docks = *m_pDocks;
    CTreeModel* const model = GetActiveModel();
    ShowModelInDocks(model);

    // The window's page takes the place of the selection's, so the pending selection is dropped;
    // otherwise the next block would replace the page at once. The exchange stands first, so
    // without a model the request is discarded, not kept for later.
    if (std::exchange(docks.m_bShowWindowPending, false) && model != nullptr)
    {
        docks.m_pwPropertyBar->UpdateSelection(CollectSelection(true), false);
        docks.m_bSelectionPending = false;
    }
    if (std::exchange(docks.m_bSelectionPending, false))
    {
        docks.m_pwPropertyBar->UpdateSelection(CollectSelection(false), false);
        docks.m_pwGenerationEditor->Redraw();
    }
    // A rebuild lays the page out too, so it cancels a waiting relayout.
    if (std::exchange(docks.m_bRebuildPending, false))
    {
        docks.m_bRelayoutPending = false;
        docks.m_pwPropertyBar->RebuildPage();
    }
    if (std::exchange(docks.m_bRelayoutPending, false))
    {
        docks.m_pwPropertyBar->Relayout();
    }
    // Comes after the selection and the rebuild, so the property is looked for on the new page.
    // The exchange empties the name before the call.
    if (!docks.m_strShowProperty.empty())
    {
        docks.m_pwPropertyBar->ShowProperty(std::exchange(docks.m_strShowProperty, {}));
    }
    if (std::exchange(docks.m_bAssetPanesPending, false))
    {
        for (CAssetPane* pane : docks.m_apAssetPanes)
        {
            pane->Refresh();
        }
    }
    if (std::exchange(docks.m_bMaterialPanePending, false))
    {
        docks.MaterialPane().UpdatePreview();
    }
    if (std::exchange(docks.m_bTimelinePending, false))
    {
        docks.m_pwTimeline->Refresh();
    }
    if (std::exchange(docks.m_bEditorPending, false))
    {
        docks.m_pwGenerationEditor->Refresh();
    }
    docks.m_pwGenerationEditor->UpdateButtons();

    // Both run before they are combined: written as one || expression, a gliding editor would keep
    // the timeline from advancing.
    const bool gliding = docks.m_pwGenerationEditor->IdleStep();
    const bool playing = docks.m_pwTimeline->AdvancePlayback();
    return gliding || playing;
}

// ---- What the docks' users ask for

void MainWindow::ClearPropertyBar()
{
    // Now, since the caller is about to delete what the bar may show.
    CPropertyEditorHost::Get().ClosePopups();
    m_pDocks->m_pwPropertyBar->UpdateSelection({}, true);
    m_pDocks->MaterialPane().ClearProperties();
    // The next tick fills the bar again with whatever is still selected by then.
    m_pDocks->m_bSelectionPending = true;
    ArmIdle();
}

void MainWindow::RefreshPropertyBar(bool rebuild, bool now)
{
    SDocks& docks = *m_pDocks;
    (rebuild ? docks.m_bRebuildPending : docks.m_bRelayoutPending) = true;
    // The actions show what can be done with the selection.
    m_bActionsPending = true;
    // Serves all waiting dock requests at once, not just this one. In batch mode the flag stays
    // set, as ArmIdle starts no tick there.
    if (now && !m_bBatch)
    {
        UpdateDocks();
        docks.MaterialPane().UpdateProperties(rebuild);
        return;
    }
    ArmIdle();
}

void MainWindow::ShowProperty(const std::string& name)
{
    // One name is kept, so if two are asked for before the tick, the later one wins.
    m_pDocks->m_strShowProperty = name;
    ArmIdle();
}

void MainWindow::ShowWindowProperties()
{
    SelectAll(false);
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        // Comes after the deselection, so the window ends up as the selected object.
        window->SetSelected(true);
    }
    m_pDocks->m_bShowWindowPending = true;
    ArmIdle();
}

void MainWindow::RefreshAssetPanes()
{
    m_pDocks->m_bAssetPanesPending = true;
    ArmIdle();
}

void MainWindow::RefreshMaterialPane()
{
    m_pDocks->m_bMaterialPanePending = true;
    ArmIdle();
}

void MainWindow::NotifyColorSetDropped()
{
    RefreshAssetPanes();
}

void MainWindow::RefreshMeshPane(bool /*invalidate*/)
{
    // Taking the model again builds the preview anew.
    RefreshAssetPanes();
}

void MainWindow::RefreshTimeline()
{
    m_pDocks->m_bTimelinePending = true;
    ArmIdle();
}

void MainWindow::RefreshGenerationEditor()
{
    m_pDocks->m_bEditorPending = true;
    ArmIdle();
}

void MainWindow::StepTimeline(int frames)
{
    // Acts at once, without waiting for the idle tick as RefreshTimeline does.
    m_pDocks->m_pwTimeline->StepFrames(frames);
}

void MainWindow::ShowAssetInPane(int kind, int id)
{
    // A kind without a pane is ignored. The pane is shown before it is raised, so it comes to the
    // front even if the user had closed it.
    if (CAssetPane* const pane = m_pDocks->Pane(kind))
    {
        pane->show();
        pane->raise();
        pane->SelectAssetById(id);
    }
}
