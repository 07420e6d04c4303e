// Queries over the generation graph.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"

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

void CTreeModel::GetAllDescendants(const CGenerator* generator, Generators& descendants) const
{
    const size_t first = descendants.size();
    GetLinkTargets(generator, descendants);
    for (size_t i = first, end = descendants.size(); i < end; ++i)
    {
        GetAllDescendants(descendants[i], descendants);
    }
}

void CTreeModel::GetAllAncestors(const CGenerator* generator, Generators& ancestors) const
{
    const size_t first = ancestors.size();
    GetLinkSources(generator, ancestors);
    for (size_t i = first, end = ancestors.size(); i < end; ++i)
    {
        GetAllAncestors(ancestors[i], ancestors);
    }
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
