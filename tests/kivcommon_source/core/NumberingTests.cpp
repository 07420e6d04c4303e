#include "core/KivNumbering.h"

#include <gtest/gtest.h>

#include <array>

TEST(Numbering, NumbersKeysByFirstAppearanceAndByBytes)
{
    KivNumbering<std::array<float, 2>> numbering;
    EXPECT_EQ(numbering.Number({1.0f, 2.0f}), 0);
    EXPECT_EQ(numbering.Number({0.0f, 0.0f}), 1);
    EXPECT_EQ(numbering.Number({-0.0f, 0.0f}), 2); // another sign of zero is another key
    EXPECT_EQ(numbering.Number({1.0f, 2.0f}), 0);
    EXPECT_EQ(numbering.GetKeys().size(), 3u);
    EXPECT_EQ(numbering.GetKeys()[2][0], -0.0f);
}

TEST(Numbering, KeepsEveryNumberWhileTheTableGrows)
{
    // Far more keys than the first table holds, each asked for twice, the second time after the
    // table has grown several times over.
    KivNumbering<std::array<int, 3>> numbering;
    constexpr int c_iKeys = 20'000;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int key = 0; key < c_iKeys; ++key)
        {
            ASSERT_EQ(numbering.Number({key % 7, key, -key}), key) << "pass " << pass;
        }
    }
    EXPECT_EQ(numbering.GetKeys().size(), static_cast<size_t>(c_iKeys));
}
