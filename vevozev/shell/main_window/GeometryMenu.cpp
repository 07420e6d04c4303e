// MainWindow: adding generators from the templates, as the generation editor's menus do.

#include "shell/main_window/MainWindow.h"
#include "shell/main_window/MainWindowDocks.h"

#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"

#include <QMenu>

void MainWindow::FillAddGeometryMenu(QMenu& menu)
{
    menu.clear();
    CGenerationEditor* editor = m_pDocks->m_pwGenerationEditor->GetGenerationEditor();
    if (editor != nullptr && GetActiveTreeWindow() != nullptr)
    {
        editor->BuildTemplateMenu(menu, {});
    }
}
