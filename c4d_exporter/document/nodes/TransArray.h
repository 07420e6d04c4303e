#pragma once

#include "c4d_exporter/document/nodes/GeAliasLink.h"

#include <map>

namespace c4d
{
/// Joins new links with new goals, by the identities of the old ones, while a file is read or nodes
/// are copied. A link that comes before its goal waits at a placeholder.
class TransArray
{
public:
    /// Makes `goal` the one that answers for the identity, in place of the links it had.
    void ResolveGoal(uint64_t identity, GeAliasGoal& goal);

    /// The goal that answers for the identity; null while none does but a placeholder.
    const GeAliasGoal* FindGoal(uint64_t identity) const;

    /// Attaches `link` to whatever answers for the identity; 0 unlinks it. `source` is the goal
    /// that the identity came from, null when reading.
    void TranslateLink(uint64_t identity, GeAliasLink& link, GeAliasGoal* source);

    /// Empties the table. Links that still wait go back to their source with `reattach`, and reach
    /// nothing without.
    void Finish(bool reattach);

private:
    struct TransEntry
    {
        TransEntry() { m_cForward.AttachToGoal(&m_cPlaceholder); }

        GeAliasGoal m_cPlaceholder;
        GeAliasLink m_cForward; ///< To the goal that answers now; a link, since that goal may die.
        GeAliasLink m_cSource;
    };

    /// Ordered, since the identities are whatever a file says: keys chosen to collide would
    /// make a hash table slow.
    std::map<uint64_t, TransEntry> m_mEntries;
};
} // namespace c4d
