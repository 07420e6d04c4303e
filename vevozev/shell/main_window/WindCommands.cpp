// MainWindow: the wind commands that act on the active tree as a whole.

#include "shell/main_window/MainWindow.h"

#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

void MainWindow::SlotWindWizard()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        window->GetModel().GetFan()->RunWindWizard();
        RefreshPropertyBar(true, false);
        RequestRedraw();
        UpdateToolbar();
    }
}

void MainWindow::SlotResetWind()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        CFan& fan = *window->GetModel().GetFan();
        AddUndoStep(&fan, "wind reset");
        fan.ResetWind();
        UpdateToolbar();
    }
}
