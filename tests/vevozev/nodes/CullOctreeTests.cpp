/*
 * Compares culling by octree with a plain comparison of all pairs, and checks the result across
 * cell borders and after a cancel. Records are culled in place through pointers, so the helpers
 * take their list by value and return the changed copy, which leaves the input free for a second
 * run.
 */
#include "nodes/CullOctree.h"

#include <gmock/gmock.h>

#include <random>

namespace
{

using Records = std::vector<SCullRecord>;

constexpr KivBox c_boxCrown = {{0, 0, 0}, {10, 10, 10}};

Records RandomCrown(size_t count)
{
    // The fixed seed and the left to right order of the braces below give the same crown on each
    // call; reordering the draws changes the crown.
    std::mt19937 random(11);
    const auto draw = [&random] { return std::uniform_real_distribution<float>()(random); };
    Records records(count);
    for (SCullRecord& record : records)
    {
        record = {.m_vecPosition = KivVec3{draw(), draw(), draw()} * 10.0f,
                  .m_fCullDistance = 0.2f + draw(),
                  .m_bCulled = draw() < 0.05f,
                  .m_fFactor = draw(),
                  .m_fSize = 1.0f + draw(),
                  .m_bKeep = draw() < 0.1f};
    }
    return records;
}

std::vector<bool> Verdicts(const Records& records)
{
    std::vector<bool> culled;
    std::ranges::transform(records, std::back_inserter(culled), &SCullRecord::m_bCulled);
    return culled;
}

Records CulledByOctree(Records records)
{
    CCullOctree octree(c_boxCrown);
    for (SCullRecord& record : records)
    {
        octree.Insert(&record);
    }
    octree.Cull();
    return records;
}

/// Every record against every other, round after round.
Records CulledPairByPair(Records records)
{
    for (size_t turn = 0; turn < 3 * records.size(); ++turn)
    {
        SCullRecord& one = records[turn % records.size()];
        // Read once before the inner loop, so a record that is culled during its own turn still
        // finishes that turn.
        const bool plays = !one.m_bCulled;
        for (SCullRecord& other : records)
        {
            const auto [x, y, z] = one.m_vecPosition - other.m_vecPosition;
            // Nearness is tested along each axis, so the reach is a cube and not a ball.
            if (plays && &one != &other && !other.m_bCulled &&
                std::max({std::abs(x), std::abs(y), std::abs(z)}) <= one.m_fCullDistance)
            {
                // Two records of size 1 compare 1 with 2 * factor: at 0.4 the one whose turn it is
                // loses, at 0.6 the other does. A loser marked to be kept is not culled.
                const bool loses = one.m_fSize > (one.m_fSize + other.m_fSize) * one.m_fFactor;
                (loses ? one : other).m_bCulled = !(loses ? one : other).m_bKeep;
            }
        }
    }
    return records;
}

TEST(CullOctree, OneCellDecidesAsComparingAllPairsDoes)
{
    const Records crown = RandomCrown(500);
    EXPECT_EQ(Verdicts(CulledByOctree(crown)), Verdicts(CulledPairByPair(crown)));
    // Guards against a crown in which nothing is culled, where the comparison above would prove
    // nothing.
    EXPECT_NE(Verdicts(CulledByOctree(crown)), Verdicts(crown));
}

TEST(CullOctree, ManyCellsLeaveNoCrowdingAcrossTheirBorders)
{
    Records survivors = CulledByOctree(RandomCrown(5000));
    // Kept records may stand close to others by right, so they are left out.
    std::erase_if(survivors, [](const SCullRecord& one) { return one.m_bCulled || one.m_bKeep; });
    ASSERT_GT(survivors.size(), 100u);
    for (const SCullRecord& one : survivors)
    {
        const auto crowds = [&one](const SCullRecord& other)
        { return Distance(one.m_vecPosition, other.m_vecPosition) < one.m_fCullDistance; };
        // The one match is the record itself, at distance 0.
        ASSERT_EQ(std::ranges::count_if(survivors, crowds), 1);
    }
}

TEST(CullOctree, CullingStopsWhenTheUserCancels)
{
    Records records;
    std::vector<SCullRecord*> pointers;
    for (const float x : {0.0f, 1.0f, 5.0f, 6.0f})
    {
        records.push_back({.m_vecPosition = {x, 0, 0}, .m_fCullDistance = 1, .m_fSize = 1});
    }
    // Addresses are taken only after the vector has stopped growing, since growth could move the
    // records.
    std::ranges::transform(records, std::back_inserter(pointers), [](auto& one) { return &one; });
    // Two turns settle the pair at 0 and 1; the pair at 5 and 6 is just as crowded but its turn
    // never comes.
    CullCrowdedRecords(pointers, [](size_t turn) { return turn < 2; });
    EXPECT_THAT(Verdicts(records), testing::ElementsAre(true, false, false, false));
}

} // namespace
