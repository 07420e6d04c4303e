// Which hand-drawn generator takes the next stroke, and on which nodes it may start.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"

namespace
{

// The flags are saved with the generator, so a change of one marks the document, though it records
// no undo step.
void SetDrawTargetFlag(const CTreeModel& model, CGenerator* generator, bool isTarget)
{
    if (generator->m_bHandDrawnTarget != isTarget)
    {
        generator->m_bHandDrawnTarget = isTarget;
        model.GetHost().MarkModified();
    }
}

// Every generator linked from `parent` loses the flag, the one about to receive it included, so
// callers set their own flag only after this.
void ClearDrawTargetsBelow(const CTreeModel& model, const CGenerator* parent)
{
    CTreeModel::Generators children;
    model.GetLinkTargets(parent, children);
    for (CGenerator* child : children)
    {
        SetDrawTargetFlag(model, child, false);
    }
}

} // namespace

void SetDrawTarget(CTreeModel& model, CGenerator* generator)
{
    if (generator->IsHandDrawn())
    {
        CTreeModel::Generators parents;
        model.GetLinkSources(generator, parents);
        // Siblings are cleared only when there is exactly one parent. With none or several, their
        // flags stay and the generator is flagged beside them.
        if (parents.size() == 1)
        {
            ClearDrawTargetsBelow(model, parents.front());
        }
        SetDrawTargetFlag(model, generator, true);
    }
    KivSysApp::Get().RequestRedrawAll(false);
}

void ToggleDrawTarget(CTreeModel& model)
{
    for (CGenerator* generator : model.GetGenerators())
    {
        if (!generator->IsSelected() || !generator->IsHandDrawn())
        {
            continue;
        }

        // Read before the clearing below, which reaches this generator too. When two selected
        // siblings both start without the flag, the second takes it back from the first, so the
        // later one in the model's list ends up as the target.
        const bool becomesTarget = !generator->m_bHandDrawnTarget;
        CTreeModel::Generators parents;
        model.GetLinkSources(generator, parents);
        // Switching off leaves the siblings alone. Switching on clears those below the first
        // parent only, however many there are.
        if (becomesTarget && !parents.empty())
        {
            ClearDrawTargetsBelow(model, parents.front());
        }
        SetDrawTargetFlag(model, generator, becomesTarget);
    }
    KivSysApp::Get().RequestRedrawAll(false);
}

void ToggleLockSelected(CTreeModel& model)
{
    for (CGenerator* generator : model.GetGenerators())
    {
        if (generator->IsSelected())
        {
            // Each selected generator flips its own flag, so a mixed selection stays mixed.
            generator->m_bHandDrawnSource = !generator->m_bHandDrawnSource;
            model.GetHost().MarkModified();
        }
    }
    KivSysApp::Get().RequestRedrawAll(false);
}
