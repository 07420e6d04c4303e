// Which hand-drawn generator takes the next stroke, and on which nodes it may start.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "model/TreeModel.h"

namespace
{

// The flags are saved with the generator, so each change is a step that marks the document.
constexpr const char* c_szDrawTargetLabel = "draw target";
constexpr const char* c_szLockLabel = "lock";

void SetDrawTargetFlag(CGenerator* generator, bool isTarget)
{
    if (generator->m_bHandDrawnTarget != isTarget)
    {
        KivSysApp::Get().AddUndoStep(generator, c_szDrawTargetLabel);
        generator->m_bHandDrawnTarget = isTarget;
    }
}

void ClearDrawTargetsBelow(const CTreeModel& model, const CGenerator* parent)
{
    CTreeModel::Generators children;
    model.GetLinkTargets(parent, children);
    for (CGenerator* child : children)
    {
        SetDrawTargetFlag(child, false);
    }
}

} // namespace

void SetDrawTarget(CTreeModel& model, CGenerator* generator)
{
    if (generator->IsHandDrawn())
    {
        CTreeModel::Generators parents;
        model.GetLinkSources(generator, parents);
        if (parents.size() == 1)
        {
            ClearDrawTargetsBelow(model, parents.front());
        }
        SetDrawTargetFlag(generator, true);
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

        const bool becomesTarget = !generator->m_bHandDrawnTarget;
        CTreeModel::Generators parents;
        model.GetLinkSources(generator, parents);
        if (becomesTarget && !parents.empty())
        {
            ClearDrawTargetsBelow(model, parents.front());
        }
        SetDrawTargetFlag(generator, becomesTarget);
    }
    KivSysApp::Get().RequestRedrawAll(false);
}

void ToggleLockSelected(CTreeModel& model)
{
    for (CGenerator* generator : model.GetGenerators())
    {
        if (generator->IsSelected())
        {
            KivSysApp::Get().AddUndoStep(generator, c_szLockLabel);
            generator->m_bHandDrawnSource = !generator->m_bHandDrawnSource;
        }
    }
    KivSysApp::Get().RequestRedrawAll(false);
}
