/*
 * Compares the bytes of small Maya caches with chunks put together by hand, and checks how the
 * writers behave on a full disk. Word, McHeader and c_strMcChannel build the expected text, and
 * WriteTwoFrames feeds every writer the same two frames, so the samples differ in nothing but
 * their time.
 */
#include "fbx_exporter/scene/PointCache.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace std::string_literals;

namespace
{
const SPointCacheShape c_sShape = {.m_strChannel = "Tree", .m_uiPointCount = 1, .m_fFrameRate = 24};

// A big-endian 32-bit number below 256. The s suffix keeps the zeros, which would end a plain C
// string.
std::string Word(char value)
{
    return "\0\0\0"s + value;
}

// The 40 counts what follows it: 4 for CACH and three chunks of 12, each a tag, a length and 4
// bytes of data.
std::string McHeader(char startTime, char endTime)
{
    return "FOR4" + Word(40) + "CACHVRSN" + Word(4) + "0.1\0STIM"s + Word(4) + Word(startTime) +
           "ETIM" + Word(4) + Word(endTime);
}

/// The channel with the one point (2, 0, 0).
const std::string c_strMcChannel = "CHNM" + Word(5) + "Tree\0\0\0\0SIZE"s + Word(4) + Word(1) +
                                   "FVCA" + Word(12) + "\x40\0\0\0"s + Word(0) + Word(0);

/// 250 ticks, a frame at 24 a second.
constexpr char c_cSecondFrame = '\xFA';

void WriteTwoFrames(CPointCacheWriter& cache)
{
    cache.WriteFrame(std::array{KivVec3(2, 0, 0)});
    cache.WriteFrame(std::array{KivVec3(2, 0, 0)});
    cache.Close();
}
} // namespace

TEST(McCache, OneFileHoldsEveryFrameWithItsTime)
{
    const CTempFolder folder;
    WriteTwoFrames(*OpenMcCache(folder.Path("Tree.xml"), c_sShape, false));

    // 64 is 4 for MYCH, 12 for the time and 48 for the channel. Files of single frames have no
    // time here, which leaves the 52 in the next test.
    const auto sample = [](char time)
    { return "FOR4" + Word(64) + "MYCHTIME" + Word(4) + Word(time) + c_strMcChannel; };
    EXPECT_EQ(folder.Read("Tree.mc"),
              McHeader(0, c_cSecondFrame) + sample(0) + sample(c_cSecondFrame));
    EXPECT_THAT(folder.Read("Tree.xml"),
                AllOf(HasSubstr(R"(Type="OneFile")"), HasSubstr(R"(Range="0-250")"),
                      HasSubstr(R"(ChannelName="Tree")")));
}

TEST(McCache, FilesOfSingleFramesHaveTheTimeInTheirHeader)
{
    const CTempFolder folder;
    WriteTwoFrames(*OpenMcCache(folder.Path("Tree.xml"), c_sShape, true));

    EXPECT_THAT(folder.List(), ElementsAre("Tree.xml", "TreeFrame0.mc", "TreeFrame1.mc"));
    EXPECT_EQ(folder.Read("TreeFrame1.mc"), McHeader(c_cSecondFrame, c_cSecondFrame) + "FOR4" +
                                                Word(52) + "MYCH" + c_strMcChannel);
    EXPECT_THAT(folder.Read("Tree.xml"), HasSubstr(R"(Type="OneFilePerFrame")"));
}

TEST(PointCache, AFullDiskIsReportedAndLeavesNothing)
{
    const CTempFolder folder;
    for (const auto& cache : {OpenPc2Cache(folder.Path("a.pc2"), c_sShape),
                              OpenMcCache(folder.Path("b.xml"), c_sShape, false),
                              OpenMcCache(folder.Path("c.xml"), c_sShape, true)})
    {
        // The caches are already open when the disk fills up, so the failure comes while writing
        // or closing.
        const CFullDisk disk(40);
        WriteTwoFrames(*cache);
        EXPECT_NE(cache->GetError(), "");
    }
    // Checked after the loop, when the writers are destroyed too.
    EXPECT_THAT(folder.List(), IsEmpty());
}
