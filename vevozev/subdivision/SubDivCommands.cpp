// The buttons of a subdivision branch and of its generator.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "subdivision/SubDivNode.h"

// Answers the hand-drawn button, the one slot that both handlers act on. A generator's button
// toggles through its model, while a branch's button converts that branch, then requests a redraw
// and refreshes the property bar.
void CSubDivNode::OnGeneratorCommand(int slot, CGenerator& generator)
{
    if (slot == SSubDivSlot::ToggleHandDrawn)
    {
        ToggleHandDrawn(*generator.GetModel(), &generator);
    }
}

void CSubDivNode::OnNodeCommand(int slot)
{
    if (slot == SSubDivSlot::ToggleHandDrawn)
    {
        KivSysApp& app = KivSysApp::Get();
        ConvertNodeHandDrawn(*GetModel(), this, EStrokeConversion::Toggle);
        app.RequestRedraw();
        app.RefreshPropertyBar(true, true);
    }
}
