/*
 * Keeps one table entry per identity while links and goals turn up in either order. TranslateLink
 * parks a link at whatever the entry's forward link reaches, at first its placeholder; ResolveGoal
 * later moves everything that waits there to the real goal. Finish comes last, as it clears the
 * table.
 */
#include "c4d_exporter/document/nodes/TransArray.h"

#include "c4d_exporter/document/base/LibraryError.h"

namespace c4d
{
void TransArray::ResolveGoal(uint64_t identity, GeAliasGoal& goal)
{
    if (identity == 0)
    {
        goal.DetachLinks();
        return;
    }

    GeAliasGoal* const answering = m_mEntries[identity].m_cForward.GetGoal();
    // Stops before DetachLinks, which would drop the links that already wait at this goal.
    if (answering == &goal)
    {
        return;
    }
    goal.DetachLinks();
    if (answering)
    {
        answering->MoveLinksTo(goal);
    }
    else
    {
        ReportLibraryError();
    }
}

const GeAliasGoal* TransArray::FindGoal(uint64_t identity) const
{
    const auto entry = m_mEntries.find(identity);
    if (entry == m_mEntries.end())
    {
        return nullptr;
    }
    const GeAliasGoal* const answering = entry->second.m_cForward.GetGoal();
    return answering == &entry->second.m_cPlaceholder ? nullptr : answering;
}

void TransArray::TranslateLink(uint64_t identity, GeAliasLink& link, GeAliasGoal* source)
{
    if (identity == 0)
    {
        link.AttachToGoal(nullptr);
        return;
    }

    TransEntry& entry = m_mEntries[identity];
    entry.m_cSource.AttachToGoal(source);
    link.AttachToGoal(entry.m_cForward.GetGoal());
    if (!link.GetGoal())
    {
        ReportLibraryError();
    }
}

void TransArray::Finish(bool reattach)
{
    for (auto& [identity, entry] : m_mEntries)
    {
        if (GeAliasGoal* source = entry.m_cSource.GetGoal(); source && reattach)
        {
            // Has to precede the clear below, which destroys the placeholders that these links
            // point at.
            entry.m_cPlaceholder.MoveLinksTo(*source);
        }
    }
    m_mEntries.clear();
}
} // namespace c4d
