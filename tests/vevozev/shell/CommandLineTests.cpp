/*
 * Checks how a list of arguments becomes an SCommandLine, with failures reported in m_strError
 * instead of thrown, and how a requested size maps to an entry in the unwrap dialog's list of
 * atlas sizes.
 */
#include "shell/CommandLine.h"
#include "shell/UnwrapDialog.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLine, ReadsModelSettingsAndBatch)
{
    // The switch -set takes the three words after it, so "12" is a value here and not a second
    // model.
    const SCommandLine line =
        ParseCommandLine({"oak.qpm", "-set", "Trunk", "Size:Length", "12", "-randomize"});
    EXPECT_EQ(line.m_strError, "");
    EXPECT_EQ(line.m_strModel, "oak.qpm");
    ASSERT_EQ(line.m_vSettings.size(), 1u);
    EXPECT_EQ(line.m_vSettings[0].m_strGenerator, "Trunk");
    EXPECT_EQ(line.m_vSettings[0].m_strProperty, "Size:Length");
    EXPECT_EQ(line.m_vSettings[0].m_strValue, "12");
    EXPECT_TRUE(line.m_bRandomize);
    EXPECT_TRUE(line.ChangesModels());

    const SCommandLine batch = ParseCommandLine({"-dbimages", "list.txt"});
    EXPECT_EQ(batch.m_strImageList, "list.txt");
    EXPECT_FALSE(batch.ChangesModels());
    EXPECT_TRUE(ParseCommandLine({"-h"}).m_bHelp);
}

TEST(CommandLine, RefusesWhatItCannotRead)
{
    // In order: a -set without its value, a missing list file, an unknown switch, two models, and
    // a model together with a batch.
    const std::vector<std::vector<std::string>> bad = {
        {"-set", "Trunk", "Size:Length"},   {"-dbimages"}, {"-frobnicate"}, {"a.qpm", "b.qpm"},
        {"a.qpm", "-dbimages", "list.txt"},
    };
    for (const auto& arguments : bad)
    {
        EXPECT_NE(ParseCommandLine(arguments).m_strError, "") << arguments.front();
    }
}

TEST(UnwrapDialog, TakesTheSmallestAtlasThatHoldsTheSize)
{
    // The cases fit sizes doubling from 256 at index 0 to 8192 at index 5: 257 no longer fits the
    // first, 3000 needs 4096, and 20000 stays at the largest.
    const std::pair<unsigned, int> cases[] = {{0, 0},    {256, 0},  {257, 1},  {2048, 3},
                                              {3000, 4}, {8192, 5}, {20000, 5}};
    for (const auto& [size, index] : cases)
    {
        EXPECT_EQ(CUnwrapDialog::SizeIndexFor(size), index) << size;
    }
}

} // namespace
