// Queries over the generation graph.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"

#include <algorithm>

void CTreeModel::GetLinkSources(const CGenerator* target, Generators& parents) const
{
    for (const CLink* link : GetLinks())
    {
        if (link->GetTarget() == target && link->GetSource())
        {
            parents.push_back(link->GetSource());
        }
    }
}

void CTreeModel::GetLinkTargets(const CGenerator* source, Generators& children) const
{
    for (const CLink* link : GetLinks())
    {
        if (link->GetSource() == source && link->GetTarget())
        {
            children.push_back(link->GetTarget());
        }
    }
}

void CTreeModel::GetLinksToTarget(const CGenerator* target, Links& links) const
{
    std::ranges::copy_if(GetLinks(), std::back_inserter(links),
                         [target](const CLink* link) { return link->GetTarget() == target; });
}

void CTreeModel::GetLinksFromSource(const CGenerator* source, Links& links) const
{
    std::ranges::copy_if(GetLinks(), std::back_inserter(links),
                         [source](const CLink* link) { return link->GetSource() == source; });
}

namespace
{

/// Appends what `step` reaches from the last generator of `path`: the nearest first, and then for
/// each of those its own. A generator that two ways reach is listed for each. A damaged file may
/// hold a link cycle, so a way stops where it would come back to a generator on it.
template <typename TStep>
void CollectReachable(std::vector<const CGenerator*>& path, CTreeModel::Generators& found,
                      const TStep& step)
{
    CTreeModel::Generators next;
    step(path.back(), next);
    std::erase_if(next, [&path](const CGenerator* reached)
                  { return std::ranges::find(path, reached) != path.end(); });
    const size_t first = found.size();
    found.insert(found.end(), next.begin(), next.end());
    for (size_t i = first, end = found.size(); i < end; ++i)
    {
        path.push_back(found[i]);
        CollectReachable(path, found, step);
        path.pop_back();
    }
}

/// The edited nodes of `generator`, and when `recursive` of all that it leads to, one way at a
/// time. A selected generator below the first counts only as one of those given.
int CountEditsAlong(const CTreeModel& model, std::vector<const CGenerator*>& path, bool recursive)
{
    const CGenerator* const generator = path.back();
    int total = path.size() == 1 || !generator->IsSelected() ? generator->CountEditedNodes() : 0;
    if (!recursive)
    {
        return total;
    }
    CTreeModel::Generators children;
    model.GetLinkTargets(generator, children);
    for (const CGenerator* child : children)
    {
        if (std::ranges::find(path, child) == path.end())
        {
            path.push_back(child);
            total += CountEditsAlong(model, path, recursive);
            path.pop_back();
        }
    }
    return total;
}

} // namespace

void CTreeModel::GetAllDescendants(const CGenerator* generator, Generators& descendants) const
{
    std::vector<const CGenerator*> path = {generator};
    CollectReachable(path, descendants,
                     [this](const CGenerator* source, Generators& targets)
                     { GetLinkTargets(source, targets); });
}

void CTreeModel::GetAllAncestors(const CGenerator* generator, Generators& ancestors) const
{
    std::vector<const CGenerator*> path = {generator};
    CollectReachable(path, ancestors,
                     [this](const CGenerator* target, Generators& sources)
                     { GetLinkSources(target, sources); });
}

void CTreeModel::InvalidateGenerators(const CGenerator* generator)
{
    Generators candidates;
    if (!generator)
    {
        candidates = GetGenerators();
    }
    else if (generator->GetTemplate()->IsSubDivNode() || generator->GetTemplate()->IsCageNode())
    {
        GetAllAncestors(generator, candidates);
    }

    for (CGenerator* candidate : candidates)
    {
        if (candidate->GetTemplate()->IsCageNode())
        {
            candidate->MarkNodesDirty();
        }
    }
}

int CTreeModel::CountNodeEditLosses(const Generators& generators, bool recursive) const
{
    if (!KivSysApp::Get().GetWarnAboutNodeEditLosses())
    {
        return 0;
    }

    int total = 0;
    for (const CGenerator* generator : generators)
    {
        std::vector<const CGenerator*> path = {generator};
        total += CountEditsAlong(*this, path, recursive);
    }
    return total;
}
