/*
 * Works out where each spine breaks, as a fraction of its length. An obstacle on the trunk settles
 * the matter at once, unless the trunk forks below it. Otherwise a spot ruled by chance breaks
 * either the trunk or its forks, and obstacles on the forks then move those breaks nearer or add
 * new ones.
 */
#include "branch/Breaks.h"

#include "branch/SpineNode.h"

using enum SSpineSlot::E;

namespace
{

float GetLastIndex(const SGrownSpine& spine)
{
    // With 11 points this is 10, so index 5 becomes the fraction 0.5. The spine needs at least two
    // points, since callers divide by this.
    return static_cast<float>(spine.m_vPoints.size() - 1);
}

void BreakTrunk(SSpineSkeleton& skeleton, float spot)
{
    // With this cleared, `ResolveBreaks` also skips pruning the forks.
    skeleton.m_bBifurcated = false;
    skeleton.m_aSpines[PART_TRUNK].m_bBroken = true;
    skeleton.m_aSpines[PART_TRUNK].m_fBreakT = spot;
}

void BreakFork(SGrownSpine& fork, float spot, float forkSpot)
{
    if (spot > 0.0f)
    {
        // With the fork at 0.4, a spot of 0.2 becomes 0.4. A spot of 1.3 becomes 1, which leaves
        // the fork whole.
        fork.m_fBreakT = std::min(std::max(spot, forkSpot), 1.0f);
        fork.m_bBroken = fork.m_fBreakT < 1.0f;
    }
}

/// Where chance or the user breaks the branch; 0 when it stays whole.
float ChooseBreakSpot(const CSpineNode& node, float fullLength)
{
    CRandomStream random(node.GetSeedValue(SpineBreakSeed));
    if (!node.DecideByChance(SpineBroken, SpineBreakChance, random))
    {
        return 0.0f;
    }

    // Never inside the parent.
    const float spot = node.Value(SpineBreakSpot).GetFloat();
    const float parentRadius = node.GetRadiusOnParent().m_fRadius;
    // A parent radius of 0.5 on a length of 10 raises a spot of 0.02 to 0.05.
    return parentRadius > 0.0f ? std::max(spot, SafeRatio(parentRadius, fullLength)) : spot;
}

void BreakForks(const CSpineNode& node, float spot, bool leftByChance, bool rightByChance,
                SSpineSkeleton& skeleton)
{
    const auto style = node.GetChoice<EForkBreakStyle>(ForkBreakStyle);
    const bool isRandom = style == EForkBreakStyle::Random;
    const bool both = style == EForkBreakStyle::Both;
    SGrownSpine& left = skeleton.m_aSpines[PART_LEFT];
    SGrownSpine& right = skeleton.m_aSpines[PART_RIGHT];

    if (both || style == EForkBreakStyle::Left || (isRandom && leftByChance))
    {
        BreakFork(left, node.Value(ForkLeftBreakSpot).GetFloat() + spot, skeleton.m_fForkT);
    }
    // The left fork must be settled first: in the random style the right one also breaks whenever
    // the left stayed whole.
    if (both || style == EForkBreakStyle::Right || (isRandom && (rightByChance || !left.m_bBroken)))
    {
        BreakFork(right, node.Value(ForkRightBreakSpot).GetFloat() + spot, skeleton.m_fForkT);
    }
}

void PruneFork(SGrownSpine& fork, int index)
{
    if (index != c_iNotPruned)
    {
        const float spot = static_cast<float>(index) / GetLastIndex(fork);
        // Index 4 of 10 gives 0.4, which replaces a break at 0.7 but not one at 0.3.
        fork.m_fBreakT = fork.m_fBreakT == c_fNoFraction ? spot : std::min(fork.m_fBreakT, spot);
        fork.m_bBroken = true;
    }
}

} // namespace

void ResolveBreaks(const CSpineNode& node, const PruneIndices& prunes, CRandomStream& forkRandom,
                   SSpineSkeleton& skeleton)
{
    // Both numbers are drawn before any early return, so the stream moves on equally whatever
    // breaks. The right fork draws first, and swapping the two would change which forks break.
    const bool rightByChance = forkRandom.Next() < 0.5f;
    const bool leftByChance = forkRandom.Next() < 0.5f;
    for (SGrownSpine& spine : skeleton.m_aSpines)
    {
        spine.m_fBreakT = c_fNoFraction;
        spine.m_bBroken = false;
    }

    const float lastIndex = GetLastIndex(skeleton.m_aSpines[PART_TRUNK]);
    const int trunkPrune = prunes[PART_TRUNK];
    if (trunkPrune != c_iNotPruned &&
        (!skeleton.m_bBifurcated || trunkPrune <= skeleton.m_iForkIndex))
    {
        BreakTrunk(skeleton, static_cast<float>(trunkPrune) / lastIndex);
        return;
    }

    if (const float spot = ChooseBreakSpot(node, skeleton.m_fFullLength); spot > 0.0f)
    {
        // With a last index of 10 and the fork at index 6, a spot of 0.62 breaks the forks and one
        // of 0.5 the trunk.
        if (skeleton.m_bBifurcated && SaturateToInt(spot * lastIndex) >= skeleton.m_iForkIndex)
        {
            BreakForks(node, spot, leftByChance, rightByChance, skeleton);
        }
        else
        {
            BreakTrunk(skeleton, spot);
        }
    }

    if (skeleton.m_bBifurcated)
    {
        PruneFork(skeleton.m_aSpines[PART_LEFT], prunes[PART_LEFT]);
        PruneFork(skeleton.m_aSpines[PART_RIGHT], prunes[PART_RIGHT]);
    }
}
