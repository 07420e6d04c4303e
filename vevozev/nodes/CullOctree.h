#pragma once

#include "nodes/OctreeCell.h"

#include <functional>
#include <span>

/// What leaf culling needs to know of one leaf.
struct SCullRecord
{
    KivVec3 m_vecPosition;
    float m_fCullDistance = 0.0f; ///< Neighbours within this distance on every axis are too near.
    bool m_bCulled = false;       ///< The state so far; afterwards the decision.
    float m_fFactor = 0.0f;       ///< A random number in [0, 1) that settles this leaf's contests.
    float m_fSize = 0.0f;         ///< Of two leaves, the larger is likelier to go.
    bool m_bKeep = false;         ///< It is never culled, though it may cull others.
};

/// Thins out records that crowd each other. Each record that is not culled when its turn comes
/// contests its place with every unculled neighbour, and the loser of each contest is culled.
///
/// One round is final: whoever survives it has met all its surviving neighbours, and would get the
/// same verdicts again. `progress` is told whose turn is next and may answer false to stop there.
void CullCrowdedRecords(std::span<SCullRecord* const> records,
                        const std::function<bool(size_t)>& progress = {});

/// Culls a large tree cell by cell: only records that reach into the same cell contest each other.
class CCullOctree
{
public:
    explicit CCullOctree(const KivBox& box);

    /// The record must stay where it is until `Cull` has run.
    void Insert(SCullRecord* record);

    void Cull();

private:
    using Cell = COctreeCell<SCullRecord*, 500>;

    Cell m_cRoot;
};
