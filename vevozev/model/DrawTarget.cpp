// Which hand-drawn generator takes the next stroke, and on which nodes it may start.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "model/TreeModel.h"

namespace
{

void ClearDrawTargetsBelow(const CTreeModel& model, const CGenerator* parent)
{
    CTreeModel::Generators children;
    model.GetLinkTargets(parent, children);
    for (CGenerator* child : children)
    {
        child->m_bHandDrawnTarget = false;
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
        generator->m_bHandDrawnTarget = true;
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
        generator->m_bHandDrawnTarget = becomesTarget;
    }
    KivSysApp::Get().RequestRedrawAll(false);
}

void ToggleLockSelected(CTreeModel& model)
{
    for (CGenerator* generator : model.GetGenerators())
    {
        if (generator->IsSelected())
        {
            generator->m_bHandDrawnSource = !generator->m_bHandDrawnSource;
        }
    }
    KivSysApp::Get().RequestRedrawAll(false);
}
