/*
 * Tests the list of places between 0 and 1 at which a path gets its points. Each test starts from
 * evenly spaced samples, adds weld zones, forks, ends or frond ranges, and compares the whole
 * list. The indices for fork and fronds are checked as well, since they must still fit after
 * samples were inserted or removed.
 */
#include "branch/PathSamples.h"

#include <gtest/gtest.h>

namespace
{

// Gives segments + 1 values with both ends included: 4 makes 0, 0.25, 0.5, 0.75 and 1. The count
// must be above 0, as it is the divisor.
CPathSamples MakeEvenSamples(int segments)
{
    std::vector<float> values;
    for (int i = 0; i <= segments; ++i)
    {
        values.push_back(static_cast<float>(i) / static_cast<float>(segments));
    }
    CPathSamples samples;
    samples.Reset(values);
    return samples;
}

void ExpectSamples(const CPathSamples& samples, const std::vector<float>& expected)
{
    // Ends the helper when the sizes differ, so the loop below never reads past the shorter list.
    ASSERT_EQ(samples.GetValues().size(), expected.size())
        << testing::PrintToString(samples.GetValues());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(samples.GetValues()[i], expected[i], 1e-6f) << "sample " << i;
    }
}

TEST(PathSamples, ClassicWeldZoneHasAtLeastItsSegments)
{
    CPathSamples shortZone = MakeEvenSamples(4);
    // Only one even segment touches the zone, so the 3 requested ones win. The sample at 0.25 goes
    // because it is just 0.01 past the zone, less than the 0.036 given.
    EXPECT_EQ(shortZone.AddClassicWeldZone(0.24f, 0.036f, 3), 3);
    ExpectSamples(shortZone, {0.0f, 0.08f, 0.16f, 0.24f, 0.5f, 0.75f, 1.0f});

    CPathSamples longZone = MakeEvenSamples(4);
    // Three even segments already reach into 0.6, more than the 2 requested, so the zone is split
    // into three.
    EXPECT_EQ(longZone.AddClassicWeldZone(0.6f, 0.09f, 2), 3);
    ExpectSamples(longZone, {0.0f, 0.2f, 0.4f, 0.6f, 0.75f, 1.0f});

    CPathSamples allZone = MakeEvenSamples(2);
    // A zone as long as the path leaves the samples as they were.
    EXPECT_EQ(allZone.AddClassicWeldZone(1.0f, 0.15f, 4), 1);
    ExpectSamples(allZone, {0.0f, 0.5f, 1.0f});
}

TEST(PathSamples, FixedWeldZoneHasExactlyItsSegmentsAndSparesTheTip)
{
    CPathSamples samples = MakeEvenSamples(4);
    samples.AddFixedWeldZone(0.9f, 0.135f, 2);
    // The tip stays although it is 0.1 from the zone's end, closer than 0.135.
    ExpectSamples(samples, {0.0f, 0.45f, 0.9f, 1.0f});
}

TEST(PathSamples, ForkClearsItsGapAndItsCloseNeighbours)
{
    CPathSamples samples = MakeEvenSamples(8);
    samples.AddFork(0.4f, 0.2f, 1);
    // The gap from 0.4 to 0.6 swallows 0.5, while 0.375 and 0.625 go because they nearly touch its
    // ends.
    ExpectSamples(samples, {0.0f, 0.125f, 0.25f, 0.4f, 0.6f, 0.75f, 0.875f, 1.0f});
    EXPECT_EQ(samples.GetFork(), 3);

    samples.BreakAt(0.5f);
    // The break falls into the gap, so the path ends at the far side, 0.6.
    ExpectSamples(samples, {0.0f, 0.125f, 0.25f, 0.4f, 0.6f});

    CPathSamples welded = MakeEvenSamples(8);
    welded.AddFork(0.4f, 5.0f, 4);
    // The gap reaches far past the end, yet the tip remains. With 4 as the last argument, 0.375
    // also stays, close as it is to the fork.
    ExpectSamples(welded, {0.0f, 0.125f, 0.25f, 0.375f, 0.4f, 1.0f});
}

TEST(PathSamples, AnEndOnASampleDoesNotDoubleIt)
{
    CPathSamples samples = MakeEvenSamples(4);
    samples.BreakAt(0.5f);
    ExpectSamples(samples, {0.0f, 0.25f, 0.5f});
    // Returns false as the path ends there already.
    EXPECT_FALSE(samples.EndAt(0.5f));
    EXPECT_TRUE(samples.EndAt(0.3f));
    ExpectSamples(samples, {0.0f, 0.25f, 0.3f});
}

TEST(PathSamples, FrondEndsGetSamplesAndTheForkKeepsItsOwn)
{
    CPathSamples samples = MakeEvenSamples(4);
    samples.AddFork(0.6f, 0.05f, 1);
    samples.AddFrondRange(0.1f, 0.77f, false);
    // The frond's end at 0.77 replaces the sample at 0.75, and its start at 0.1 moves the fork
    // from index 3 to 4.
    ExpectSamples(samples, {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.65f, 0.77f, 1.0f});
    EXPECT_EQ(samples.GetFrondStart(), 1);
    EXPECT_EQ(samples.GetFork(), 4);
    EXPECT_EQ(samples.GetFrondEnd(), 6);
}

TEST(PathSamples, GrowingFrondsAddNoSamples)
{
    CPathSamples samples = MakeEvenSamples(4);
    samples.SnapFrondRange(0.3f, 0.75f);
    EXPECT_EQ(samples.GetCount(), 5);
    // The start at 0.3 moves to the nearest sample, 0.25.
    EXPECT_EQ(samples.GetFrondStart(), 1);
    EXPECT_EQ(samples.GetFrondEnd(), 3);
}

} // namespace
