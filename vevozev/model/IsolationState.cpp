/*
 * Works out from the hide flags on the model's objects whether an isolation is in force, and sets
 * the model's state to match.
 */
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "model/Visibility.h"
#include "nodes/Node.h"

void RestoreIsolationState(CTreeModel& model)
{
    const auto anyLeftOut = [](const auto& objects)
    { return std::ranges::any_of(objects, &KivNode::IsIsolateHidden); };
    // In node editing the flags of the single nodes count, otherwise those of the generators.
    const auto leavesOut = [&](const CGenerator* generator)
    {
        return model.IsNodeEditing() ? anyLeftOut(generator->GetNodes())
                                     : generator->IsIsolateHidden();
    };

    model.SetIsolationActive(std::ranges::any_of(model.GetGenerators(), leavesOut) ||
                             anyLeftOut(model.GetForces()) ||
                             anyLeftOut(model.GetCollisionObjects()));
}
