/*
 * Builds the dock around one generation editor and passes outside requests on to it. BuildContents
 * creates the editor, its view and the ribbon; until it has run, m_pGenerationEditor is null and
 * the methods that forward to the editor return without effect. ShowModel brings in another model,
 * Refresh follows structural changes and IdleStep passes on the idle tick; the first two end in
 * Redraw, while IdleStep redraws only when the layout glides or a redraw was requested.
 * Orientation choices go to QSettings as well as to the editor.
 */
#include "generation_editor/GenerationEditorDock.h"

#include "core/KivSysApp.h"
#include "generation_editor/GenerationEditor.h"
#include "model/HandDrawing.h"
#include "model/TreeModel.h"
#include "tree_window/DisplaySystemGroupWidget.h"

#include <QCursor>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

struct SRibbonButton
{
    const char* m_szText;
    const char* m_szIcon; ///< Below the application's data folder.
    const char* m_szToolTip;
    void (CGenerationEditorDockWidget::*m_pSlot)();
};

// The rows must keep the order of the fields array in BuildRibbon, which is indexed alongside. A
// new row needs a new entry there too, since the loop runs over this table's length.
const SRibbonButton c_aRibbon[] = {
    {.m_szText = "Add",
     .m_szIcon = "Tree Window ToolBar/add_icon.png",
     .m_szToolTip = "Add geometry to the model based on a set of predefined templates.  Once a "
                    "template has been added,\nselect any of the new generators to edit the model.",
     .m_pSlot = &CGenerationEditorDockWidget::slotAdd},
    {.m_szText = "Actions",
     .m_szIcon = "Generation ToolBar/actions.png",
     .m_szToolTip = "Click here for a menu of generator operations.",
     .m_pSlot = &CGenerationEditorDockWidget::SlotActions},
    {.m_szText = "Randomize",
     .m_szIcon = "Generation ToolBar/randomize.png",
     .m_szToolTip = "Randomize the currently selected generators. The entire model will be "
                    "randomized if none are selected.",
     .m_pSlot = &CGenerationEditorDockWidget::slotRandomize},
    {.m_szText = "Simplify",
     .m_szIcon = "Generation ToolBar/simplify.png",
     .m_szToolTip = "Replace the selected generator and its descendants with images mapped to "
                    "simple geometry.\nUse this tool to aggressively reduce polygon counts in the "
                    "model.",
     .m_pSlot = &CGenerationEditorDockWidget::SlotSimplify},
};

} // namespace

CGenerationEditorDockWidget::CGenerationEditorDockWidget(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("dockGenerationEditor");
    setWindowTitle("Generation Editor");
    setAcceptDrops(true);
}

void CGenerationEditorDockWidget::BuildContents()
{
    // A second call would otherwise replace the editor and view that others may already point to.
    if (m_pGenerationEditor != nullptr)
    {
        return;
    }
    auto* container = new QWidget(this);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 4);

    auto editor = std::make_unique<CGenerationEditor>();
    // The pointer is taken before the move below, which leaves the local unique_ptr empty and
    // hands the editor to the group.
    m_pGenerationEditor = editor.get();
    m_pwDisplayGroup = new CDisplaySystemGroupWidget(
        std::move(editor), CDisplaySystemWidget::EViewKind::GenerationEditor, this);
    m_pwDisplayGroup->setAcceptDrops(true);
    m_pGenerationEditor->SetView(m_pwDisplayGroup->GetDisplayWidget());
    BuildRibbon(*m_pwDisplayGroup->GetRibbon());
    m_pwDisplayGroup->GetToolBar()->hide();
    // Comes after BuildRibbon, because UpdateButtons skips buttons that are still null and they
    // would then start enabled.
    UpdateButtons();
    layout->addWidget(m_pwDisplayGroup);
    setWidget(container);

    // A right click on the title bar chooses the orientation that the next start keeps.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QDockWidget::customContextMenuRequested, this,
            [this](const QPoint& position)
            {
                // The position is in the dock's own coordinates, so a point above the content's
                // top edge counts as the title bar. With content from y = 24, a click at 10 opens
                // the menu and one at 100 does not.
                if (widget() == nullptr || position.y() < widget()->geometry().top())
                {
                    SlotWindowLayout();
                }
            });
}

void CGenerationEditorDockWidget::BuildRibbon(QWidget& ribbon)
{
    const QString folder =
        QString::fromStdString(KivSysApp::Get().GetApplicationFolder()) + "/../app_data/";
    QPushButton** const fields[] = {&m_pwAddButton, &m_pwActionsButton, &m_pwRandomizeButton,
                                    &m_pwSimplifyButton};
    for (size_t index = 0; index < std::size(c_aRibbon); ++index)
    {
        const SRibbonButton& entry = c_aRibbon[index];
        auto* button = new QPushButton(entry.m_szText, &ribbon);
        button->setObjectName("RibbonButton");
        button->setIcon(QIcon(folder + entry.m_szIcon));
        button->setFlat(true);
        button->setCheckable(false);
        button->setToolTip(entry.m_szToolTip);
        connect(button, &QPushButton::clicked, this, entry.m_pSlot);
        if (ribbon.layout() != nullptr)
        {
            ribbon.layout()->addWidget(button);
        }
        *fields[index] = button;
    }
}

void CGenerationEditorDockWidget::UpdateButtons()
{
    const bool active = KivSysApp::Get().GetActiveDisplaySystem() != nullptr;
    for (QPushButton* button :
         {m_pwAddButton, m_pwActionsButton, m_pwRandomizeButton, m_pwSimplifyButton})
    {
        if (button != nullptr)
        {
            button->setEnabled(active);
        }
    }
}

void CGenerationEditorDockWidget::ShowModel(CTreeModel* model)
{
    if (m_pGenerationEditor == nullptr)
    {
        return;
    }
    // A null model is passed on as well, so that the editor lets go of its pointers into the old
    // one. SetTreeModel comes first, since the calls after it work on the model it sets.
    m_pGenerationEditor->SetTreeModel(model);
    m_pGenerationEditor->UpdateDescendantFlags();
    m_pGenerationEditor->RequestZoom();
    UpdateButtons();
    Redraw();
}

void CGenerationEditorDockWidget::Refresh()
{
    if (m_pGenerationEditor == nullptr)
    {
        return;
    }
    // Unlike ShowModel, this keeps the same model and requests no zoom.
    m_pGenerationEditor->UpdateDescendantFlags();
    m_pGenerationEditor->Rebuild();
    Redraw();
}

bool CGenerationEditorDockWidget::IdleStep()
{
    if (m_pGenerationEditor == nullptr)
    {
        return false;
    }
    // The editor's step runs first, because it may itself request a redraw, for instance when node
    // counts changed. Only gliding is returned, so such a single redraw does not count as more
    // idle work.
    const bool gliding = m_pGenerationEditor->IdleStep();
    if (gliding || m_pGenerationEditor->IsRedrawRequested())
    {
        m_pGenerationEditor->ClearRedrawRequest();
        Redraw();
    }
    return gliding;
}

void CGenerationEditorDockWidget::Redraw()
{
    if (m_pwDisplayGroup != nullptr)
    {
        // update() only schedules a paint, and Qt merges several calls before it into one.
        m_pwDisplayGroup->GetDisplayWidget()->update();
    }
}

void CGenerationEditorDockWidget::slotZoomAll()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->SlotZoomAll();
    }
}

void CGenerationEditorDockWidget::slotRename()
{
    if (m_pGenerationEditor != nullptr)
    {
        KivSysApp::Get().RenameSelected();
    }
}

void CGenerationEditorDockWidget::slotArrange()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->ArrangeGenerators();
    }
}

void CGenerationEditorDockWidget::slotRandomize()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->SlotRandomize();
    }
}

void CGenerationEditorDockWidget::slotReset()
{
    // The editor can exist without a model, when no tree is open, so both are checked.
    if (m_pGenerationEditor != nullptr && m_pGenerationEditor->GetTreeModel() != nullptr)
    {
        m_pGenerationEditor->GetTreeModel()->ResetNodeEdits();
    }
}

void CGenerationEditorDockWidget::slotAdd()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->ShowTemplateMenu();
    }
}

void CGenerationEditorDockWidget::slotTarget()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->SlotTarget();
    }
}

void CGenerationEditorDockWidget::slotLock()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->SlotToggleLock();
    }
}

void CGenerationEditorDockWidget::slotDelete()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->SlotDelete();
    }
}

void CGenerationEditorDockWidget::slotToggleVisibility()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->SlotToggleVisibility();
    }
}

void CGenerationEditorDockWidget::SlotWindowLayout()
{
    if (m_pGenerationEditor == nullptr)
    {
        return;
    }
    QMenu menu;
    const char* const names[] = {"Portrait", "Landscape", "Automatic"};
    // Automatic outranks the landscape flag: with both set, entry 2 is ticked. The numbers are the
    // indices in names and the choices that ApplyOrientationChoice takes.
    const int checked = m_pGenerationEditor->IsAutoLandscape() ? 2
                        : m_pGenerationEditor->IsLandscape()   ? 1
                                                               : 0;
    for (int index = 0; index < 3; ++index)
    {
        QAction* action = menu.addAction(names[index]);
        action->setCheckable(true);
        action->setChecked(index == checked);
        action->setData(index);
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    // The menu owns its actions, so chosen is read while the menu is still in scope. A dismissed
    // menu returns null and gives -1, which is no entry's number.
    ApplyOrientationChoice(chosen != nullptr ? chosen->data().toInt() : -1);
}

void CGenerationEditorDockWidget::ApplyOrientationChoice(int choice)
{
    if (m_pGenerationEditor == nullptr)
    {
        return;
    }
    // Starts from the current flags, so that a choice changes only what it names. Choosing 2 while
    // in landscape stores true for both.
    bool landscape = m_pGenerationEditor->IsLandscape();
    bool automatic = m_pGenerationEditor->IsAutoLandscape();
    switch (choice)
    {
    case 0:
        landscape = false;
        automatic = false;
        break;
    case 1:
        landscape = true;
        automatic = false;
        break;
    case 2:
        automatic = true;
        break;
    default:
        break;
    }
    QSettings settings;
    // CGenerationEditor's constructor reads these two keys, so a new name must change in both
    // places.
    settings.setValue("preferences/generation_editor_landscape", landscape);
    settings.setValue("preferences/generation_editor_auto_landscape", automatic);
    m_pGenerationEditor->SetOrientation(landscape, automatic);
}

void CGenerationEditorDockWidget::SlotSimplify()
{
    if (m_pGenerationEditor != nullptr)
    {
        // The dock does no simplifying itself; that is left to whoever is connected to the signal.
        emit SimplifyRequested();
    }
}

void CGenerationEditorDockWidget::SlotActions()
{
    if (m_pGenerationEditor != nullptr)
    {
        m_pGenerationEditor->ShowContextMenu();
    }
}
