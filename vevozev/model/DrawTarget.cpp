// Which hand-drawn generator takes the next stroke.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "model/TreeModel.h"

void SetDrawTarget(CTreeModel& model, CGenerator* generator)
{
    if (generator->IsHandDrawn())
    {
        CTreeModel::Generators parents;
        CTreeModel::Generators siblings;
        model.GetLinkSources(generator, parents);
        if (parents.size() == 1)
        {
            model.GetLinkTargets(parents.front(), siblings);
        }
        for (CGenerator* sibling : siblings)
        {
            sibling->m_bHandDrawnTarget = false;
        }
        generator->m_bHandDrawnTarget = true;
    }
    KivSysApp::Get().RequestRedrawAll(false);
}
