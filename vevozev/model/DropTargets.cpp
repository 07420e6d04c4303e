// Which objects a drop on one of them applies to.

#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/Selection.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

// An object within the selection stands for all of it, while one outside is the only target, and
// the selection is neither used nor changed. Results are appended in the order of `all`, and what
// `targets` already holds is kept.
template <typename T>
void AppendTargets(T* droppedOn, const std::vector<T*>& all, std::vector<T*>& targets)
{
    if (droppedOn->IsSelected())
    {
        std::ranges::copy_if(all, std::back_inserter(targets), &T::IsSelected);
    }
    else
    {
        targets.push_back(droppedOn);
    }
}

} // namespace

void GetDropTargets(const CTreeModel& model, CGenerator* generator,
                    std::vector<CGenerator*>& targets)
{
    AppendTargets(generator, model.GetGenerators(), targets);
}

void GetDropTargetNodes(CTreeModel& model, CNode* node, std::vector<CNode*>& targets)
{
    // The list holds selected nodes already, so the filter in `AppendTargets` matters here only
    // for `node` itself.
    std::vector<CNode*> selected;
    model.CollectSelectedNodes(selected);
    AppendTargets(node, selected, targets);
}

void GetDropTargetForces(const CTreeModel& model, CForceObject* force,
                         std::vector<CForceObject*>& targets)
{
    AppendTargets(force, model.GetForces(), targets);
}
