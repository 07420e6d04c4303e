/*
 * Leaf collision is tested at two levels. Bare records go through the spreading routine and are
 * compared with a plain all-pairs relaxation, or have their progress reports counted. Whole trees
 * are then computed with the collision option on, and the leaves' centres and culled flags are
 * compared between runs: before and after the option, on one thread and on eight, and at one frame
 * reached from different frames. Those comparisons are exact, with no tolerance.
 */
#include "branch/SpineSlots.h"
#include "model/LeafSpreading.h"
#include "tests/vevozev/leaf/LeafFixture.h"

namespace
{

/// The relaxation over all pairs, which the grid must not change.
std::vector<KivVec3> SpreadPairwise(const std::vector<SSpreadRecord>& records, int iterations)
{
    std::vector<KivVec3> positions(records.size());
    std::vector<KivVec3> velocities(records.size());
    // The start is the anchor, not the record's current position, so this can also run on records
    // that have already been spread.
    std::ranges::transform(records, positions.begin(), &SSpreadRecord::m_vecAnchor);
    while (iterations-- > 0)
    {
        for (size_t i = 0; i < records.size(); ++i)
        {
            for (size_t j = i + 1; j < records.size(); ++j)
            {
                const KivVec3 offset = positions[i] - positions[j];
                // The scale comes from the record with the lower index alone, so the order of the
                // records matters. With radii of 1, a scale of 1 and centres 1.5 apart, the
                // overlap is 0.5 and each leaf is pushed by 0.15 * 0.5 = 0.075 along the line
                // between them.
                const float overlap =
                    (records[i].m_fRadius + records[j].m_fRadius) * records[i].m_fScalar -
                    offset.Length();
                // Two leaves in the same place have no direction between them, and dividing by
                // their distance would give NaN; a small fixed push parts them instead.
                const KivVec3 push =
                    offset == KivVec3()
                        ? KivVec3(0.01f, 0.01f, 0.01f)
                        : offset * (0.15f * std::max(overlap, 0.0f) / offset.Length());
                velocities[i] += push;
                velocities[j] -= push;
            }
            // Pulls each leaf back by a tenth of its distance from its anchor, against the pushes.
            velocities[i] += (records[i].m_vecAnchor - positions[i]) * 0.1f;
        }
        // Positions change only after all pairs have been seen, so every push in an iteration is
        // worked out from the same layout. Half of the velocity is carried into the next
        // iteration.
        for (size_t i = 0; i < records.size(); ++i)
        {
            positions[i] += velocities[i];
            velocities[i] *= 0.5f;
        }
    }
    return positions;
}

// Entries keep the order of the generator's nodes, so lists taken before and after a compute can
// be compared index by index.
std::vector<std::pair<KivVec3, bool>> DescribeLeaves(const CGenerator& leaves)
{
    std::vector<std::pair<KivVec3, bool>> described;
    for (const CNode* leaf : leaves.GetNodes())
    {
        described.emplace_back(leaf->GetAnchorPoint(false).m_vecCenter, leaf->IsCulled());
    }
    return described;
}

} // namespace

TEST(LeafSpreading, AgreesWithTestingEveryPair)
{
    CRandomStream random(1);
    std::vector<SSpreadRecord> records(200);
    for (SSpreadRecord& record : records)
    {
        record = {{random.Range(-6, 6), random.Range(-6, 6), random.Range(-6, 6)},
                  random.Next(),
                  random.Range(0.5f, 1.5f),
                  {}};
    }
    // Two identical records make sure that the case of zero distance is reached.
    records[7] = records[3];

    // Iterations 0 to 2 run in full and the fourth is cancelled at its first leaf. With no new
    // pushes, only the halved velocity is left: a leaf that moved 0.2 in the third iteration moves
    // another 0.1.
    SpreadRecords(records, 1.0f, [](int iteration, int) { return iteration < 3; });

    // A cancelled iteration still moves the leaves, by half of what the one before did.
    const std::vector<KivVec3> second = SpreadPairwise(records, 2);
    const std::vector<KivVec3> third = SpreadPairwise(records, 3);
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_TRUE(
            IsNear(records[i].m_vecPosition, third[i] + (third[i] - second[i]) * 0.5f, 1e-3f))
            << i;
    }
}

TEST(LeafSpreading, ReportsEveryLeafAndStopsAtTheOneCancelled)
{
    // Ten rows of five, a leaf's width apart.
    std::vector<SSpreadRecord> records;
    records.reserve(50);
    for (int row = 0; row < 10; ++row)
    {
        for (int column = 0; column < 5; ++column)
        {
            const KivVec3 place(static_cast<float>(column), static_cast<float>(row), 0.0f);
            records.push_back({place, 1.0f, 1.0f, place});
        }
    }
    std::vector<std::pair<int, int>> reported;
    SpreadRecords(records, 1.0f,
                  [&](int iteration, int leaf)
                  {
                      reported.emplace_back(iteration, leaf);
                      return iteration < 1 || leaf < 7;
                  });
    // Iteration 0 reports all 50 leaves. Iteration 1 reports leaves 0 to 7, the refused one
    // included, which makes 8 more.
    ASSERT_EQ(reported.size(), records.size() + 8);
    EXPECT_EQ(reported[49], std::pair(0, 49));
    EXPECT_EQ(reported.back(), std::pair(1, 7));
}

TEST_F(CLeafTest, CollisionSparesEditedLeavesAndIsTakenBack)
{
    CGenerator& leaves = AddLeaves(200);
    Settle();
    const auto untouched = DescribeLeaves(leaves);
    Leaf(leaves, 100).MarkEdited();

    Set(Tree(), "Leaf Collision:Cull tolerance", 1.0f);
    Set(Tree(), "Leaf Collision:Enabled", true);
    ASSERT_TRUE(Compute());
    const auto thinned = DescribeLeaves(leaves);
    // Makes sure that collision really culled leaves, and the next check that it moved some;
    // without these the comparisons below could pass with nothing done.
    EXPECT_GT(std::ranges::count_if(leaves.GetNodes(), &CNode::IsCulled), 10);
    EXPECT_TRUE(std::ranges::any_of(leaves.GetNodes(),
                                    [](const CNode* leaf) {
                                        return leaf->GetAnchorPoint(true).m_vecCenter !=
                                               leaf->GetAnchorPoint(false).m_vecCenter;
                                    }));
    // The edited leaf keeps both its centre and its culled flag.
    EXPECT_EQ(thinned[100], untouched[100]);

    Set(Tree(), "Leaf Collision:Enabled", false);
    ASSERT_TRUE(Compute());
    EXPECT_TRUE(DescribeLeaves(leaves) == untouched);
}

TEST(LeafCollision, GivesTheSameCrownOnAnyNumberOfThreads)
{
    const auto grow = [](int threads)
    {
        // Held for the whole growth, and the fixture is built anew each time, so the two runs
        // differ only in their number of threads.
        const CThreadCount threadCount(threads);
        CModelFixture fixture;
        CGenerator& trunk = fixture.SetCount(fixture.Add("Spine", fixture.Tree()), 1);
        CGenerator& limbs = fixture.SetCount(fixture.Add("Spine", trunk), 40);
        fixture.SetConstant(limbs, "Spine:Start angle", 0.4f);
        CGenerator& leaves = fixture.SetCount(fixture.Add("Leaf", limbs), 100);
        fixture.Set(fixture.Tree(), "Leaf Collision:Enabled", true);
        fixture.Compute();
        return DescribeLeaves(leaves);
    };

    const auto serial = grow(1);
    // At most 1 * 40 * 100 = 4000 leaves can grow; a crown this large gives the threads real work
    // to share.
    EXPECT_GT(serial.size(), 3000u);
    EXPECT_TRUE(std::ranges::any_of(serial, [](const auto& leaf) { return leaf.second; }));
    EXPECT_TRUE(serial == grow(8));
}

TEST_F(CLeafTest, LeavesThatHaveNotSproutedCrowdNobodyWhateverFrameCameBefore)
{
    CGenerator& leaves = AddLeaves(60, c_iSimpleLeafMesh);
    Set(leaves, "Growth:Timing:Sync with", static_cast<int>(EGrowthSync::InPlace));
    Set(leaves, "Growth:Speed scale", 20.0f);
    Set(Tree(), "Leaf Collision:Enabled", true);
    const auto listShownAt = [&](uint32_t frame)
    {
        GrowTo(frame);
        std::vector<KivVec3> shown;
        for (const CNode* leaf : leaves.GetNodes())
        {
            // Leaves that are not placed at this frame, or that collision culled, are left out.
            if (leaf->IsPlaced() && !leaf->IsCulled())
            {
                shown.push_back(leaf->GetAnchorPoint(false).m_vecCenter);
            }
        }
        return shown;
    };

    const std::vector<KivVec3> young = listShownAt(100);
    ASSERT_FALSE(young.empty());
    // More leaves at frame 900 means that some had not sprouted at 100. Going back to 100 then
    // shows whether their later places still push the young ones.
    ASSERT_GT(listShownAt(900).size(), young.size());
    EXPECT_TRUE(listShownAt(100) == young);
}
