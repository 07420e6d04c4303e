// The main window's own entry points to the tools, which the framework and the panes call.

#include "shell/main_window/MainWindow.h"
#include "shell/tools/ToolsMenu.h"

void MainWindow::RenameSelected()
{
    m_pTools->RenameSelected();
}

void MainWindow::SlotSubstancify()
{
    m_pTools->SwitchToSubstances();
}

void MainWindow::SlotArbitrarySceneScale()
{
    m_pTools->ShowSceneScaleDialog();
}
