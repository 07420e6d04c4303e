#include "model/BatchArray.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{

struct SRecord
{
    int m_iValue = 0;
    float m_afPadding[34] = {};
};

/// Appends `counts` stretches, each record numbered by its place, as a batch appends skins.
CBatchArray<SRecord> Fill(std::span<const size_t> counts)
{
    CBatchArray<SRecord> array;
    int next = 0;
    for (const size_t count : counts)
    {
        for (SRecord& record : array.Grow(count))
        {
            record.m_iValue = next++;
        }
    }
    return array;
}

bool IsNumbered(const CBatchArray<SRecord>& array)
{
    int expected = 0;
    for (const SRecord& record : array)
    {
        if (record.m_iValue != expected++)
        {
            return false;
        }
    }
    return true;
}

TEST(BatchArray, KeepsEveryRecordAsItGrowsPastManyCapacities)
{
    // From a few records to more than a large block, and single records that cross a doubling.
    const std::vector<size_t> counts = {3, 1, 250, 2, 1, 4000, 1, 70000, 1, 1, 300000};
    const CBatchArray<SRecord> array = Fill(counts);

    EXPECT_EQ(array.size(), std::accumulate(counts.begin(), counts.end(), size_t{0}));
    EXPECT_TRUE(IsNumbered(array));
}

TEST(BatchArray, RefillsAfterClearingAndLeavesNothingBehindWhenMoved)
{
    CBatchArray<SRecord> array = Fill(std::vector<size_t>{5000});
    const SRecord* const memory = array.data();
    array.clear();
    EXPECT_TRUE(array.empty());

    for (SRecord& record : array.Grow(10))
    {
        record.m_iValue = static_cast<int>(&record - array.data());
    }
    EXPECT_EQ(array.data(), memory); // cleared memory is reused
    EXPECT_TRUE(IsNumbered(array));

    // What is moved from must be usable again, as a batch table that is reset is.
    CBatchArray<SRecord> moved = std::move(array);
    EXPECT_EQ(moved.size(), 10u);
    // NOLINTBEGIN(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.data(), nullptr);
    array.push_back({.m_iValue = 0});
    EXPECT_EQ(array.size(), 1u);
    // NOLINTEND(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
}

} // namespace
