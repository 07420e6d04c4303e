/*
 * Walks the link targets breadth-first from one generator; the result list doubles as the queue of
 * generators still to expand.
 */
#include "generation_editor/Descendants.h"

#include "model/TreeModel.h"

#include <set>

std::vector<CGenerator*> CollectDescendants(const CTreeModel& model, const CGenerator* generator)
{
    std::vector<CGenerator*> found;
    // The start is seen from the outset, so a cycle never lists it as its own descendant.
    std::set<const CGenerator*> seen{generator};
    CTreeModel::Generators children;
    model.GetLinkTargets(generator, children);
    for (size_t next = 0;; ++next)
    {
        for (CGenerator* child : children)
        {
            if (seen.insert(child).second)
            {
                found.push_back(child);
            }
        }
        if (next >= found.size())
        {
            return found;
        }
        children.clear();
        model.GetLinkTargets(found[next], children);
    }
}
