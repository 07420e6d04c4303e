// MainWindow: adding generators from the templates, as the generation editor's menus do.

#include "shell/ShellWidgets.h"
#include "shell/main_window/MainWindow.h"
#include "shell/main_window/MainWindowDocks.h"

#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// Rebuilds the menu from nothing on each call. It stays empty when there is no generation editor
// or no active tree window.
void MainWindow::FillAddGeometryMenu(QMenu& menu)
{
    // Without this, each opening would add the templates once more.
    menu.clear();
    CGenerationEditor* editor = m_pDocks->m_pwGenerationEditor->GetGenerationEditor();
    if (editor != nullptr && GetActiveTreeWindow() != nullptr)
    {
        editor->BuildTemplateMenu(menu, {});
    }
}

// The button belongs to the tool bar and the menu to the button, so they are destroyed together.
// The sub-window is captured by address and must outlive them.
void MainWindow::AddGeometryButton(QToolBar& toolBar, QMdiSubWindow& subWindow)
{
    auto* button = new QToolButton(&toolBar);
    button->setText(tr("Add geometry"));
    button->setToolTip(tr("Add generators from the templates below the selected ones"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu, window = &subWindow]
            {
                // The templates go into the window whose tool bar was clicked.
                m_pwDocuments->setActiveSubWindow(window);
                // This has to follow the activation, since filling depends on the active tree
                // window.
                FillAddGeometryMenu(*menu);
            });
    toolBar.addWidget(button);
}
