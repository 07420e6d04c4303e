// Queries over the generation graph.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"

#include <unordered_set>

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

/// Appends what `step` reaches from `generator`, the nearest first and then for each of those its
/// own. A damaged file may hold a link cycle, so each generator is listed once, and the start not
/// at all.
template <typename TStep>
void CollectReachable(const CGenerator* generator, CTreeModel::Generators& found,
                      std::unordered_set<const CGenerator*>& seen, const TStep& step)
{
    CTreeModel::Generators next;
    step(generator, next);
    const size_t first = found.size();
    for (CGenerator* reached : next)
    {
        if (seen.insert(reached).second)
        {
            found.push_back(reached);
        }
    }
    for (size_t i = first, end = found.size(); i < end; ++i)
    {
        CollectReachable(found[i], found, seen, step);
    }
}

} // namespace

void CTreeModel::GetAllDescendants(const CGenerator* generator, Generators& descendants) const
{
    std::unordered_set<const CGenerator*> seen = {generator};
    CollectReachable(generator, descendants, seen,
                     [this](const CGenerator* source, Generators& targets)
                     { GetLinkTargets(source, targets); });
}

void CTreeModel::GetAllAncestors(const CGenerator* generator, Generators& ancestors) const
{
    std::unordered_set<const CGenerator*> seen = {generator};
    CollectReachable(generator, ancestors, seen,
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

    Generators affected = generators;
    if (recursive)
    {
        for (const CGenerator* generator : generators)
        {
            GetAllDescendants(generator, affected);
        }
    }

    int total = 0;
    for (const CGenerator* generator : std::set(affected.begin(), affected.end()))
    {
        total += generator->CountEditedNodes();
    }
    return total;
}
