/*
 * Pins the numbers of CRandomStream, whose draws come from a fixed table, along with how seeds and
 * the table's end wrap round.
 */
#include "math/RandomStream.h"

#include <gtest/gtest.h>

TEST(RandomStream, TheTableHoldsTheNumbersThatSavedModelsRelyOn)
{
    const auto& table = CRandomStream::GetTable();
    EXPECT_EQ(table[3], 0.844266f);
    EXPECT_EQ(table[441], 5.53505e-05f);
    EXPECT_EQ(table[5498], 0.999964f);
    EXPECT_EQ(std::ranges::min(table), table[441]);
    EXPECT_EQ(std::ranges::max(table), table[5498]);
}

TEST(RandomStream, SeedsWrapAt9999AndDrawsAt10000)
{
    for (const uint32_t seed : {0u, 9999u})
    {
        CRandomStream stream(seed);
        EXPECT_EQ(stream.Next(), 0.592845f);
        EXPECT_EQ(stream.Next(), 0.715189f);
    }
    CRandomStream stream(9998);
    // The index moves on before the read: seed 9998 reads entry 9999, then wraps to entry 0.
    EXPECT_EQ(stream.Next(), 0.359298f);
    EXPECT_EQ(stream.Next(), 0.548814f);
    EXPECT_EQ(stream.Seed(4294967295u).GetIndex(), 6834u);
}

TEST(RandomStream, EveryKindOfDrawTakesOneEntry)
{
    CRandomStream stream(0);
    // Even an empty range uses up a number, so the next line gets the second one.
    EXPECT_EQ(stream.Range(2, 2), 2);
    EXPECT_FLOAT_EQ(stream.Range(10, 0), 10 - 7.15189f);
    EXPECT_FLOAT_EQ(stream.SignedUnit(), 2 * 0.844266f - 1);
}
