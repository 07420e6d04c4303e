#pragma once

#include "branch/SpineNode.h"
#include "generation/ForceObject.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"

/// A model in which to grow branches whose shape can be worked out by hand.
class CSpineTest : public testing::Test, public CModelFixture
{
protected:
    /// One straight branch on each parent: 20 long, of radius 1, in 4 by 8 segments, and without
    /// variances, breaks, forks, displacement or caps. On the tree it stands upright at the origin.
    CGenerator& AddPlain(CGenerator& parent);

    /// A plain branch of radius 0.25 that leaves its parent half way up, at a right angle.
    CGenerator& AddPlainSideBranch(CGenerator& parent);

    /// Computes, and gives the generator's first node.
    CSpineNode& Grow(const CGenerator& generator);

    /// A force of strength 1 that acts on the whole length of the generator's branches.
    CForceObject& AddForce(EForceType type, CGenerator& generator);

    /// A wide, level mesh force that faces the ground.
    CForceObject& AddCeiling(float height, ECollideAction action, CGenerator& generator);

    /// Switches growth on, at a tenth of a unit a frame.
    void SetGrowthFrame(uint32_t frame);
};
