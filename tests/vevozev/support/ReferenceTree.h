#pragma once

class CGenerator;
class CTreeModel;

/// The generators of the tree that the regeneration benchmarks time.
struct SReferenceGenerators
{
    CGenerator* m_pTwigs = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

/// Grows a trunk with `limbs` limbs, 20 branches on each limb and 20 twigs on each branch, all
/// welded and cut into absolute segments, with 10 leaves on each twig: 420 branches and 4,000
/// leaves a limb. The model has yet to be computed.
SReferenceGenerators GrowReferenceTree(CTreeModel& model, int limbs);
