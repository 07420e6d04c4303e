/*
 * Checks that DDS data in memory is split into mipmap levels of the right size and that files
 * which are damaged, cut short or of an unsupported format give no image. SDdsFile describes a
 * file field by field, and Encode turns it into the bytes that are loaded.
 */
#include "gl/DdsReader.h"
#include "tests/kivcommon_source/gl/ImageFiles.h"

#include <gtest/gtest.h>

TEST(Dds, SplitsTheDataIntoLevelsAndIgnoresThoseBelowOnePixel)
{
    const SDdsFile file = {.m_strCode = "DXT1",
                           .m_uiWidth = 256,
                           .m_uiHeight = 256,
                           .m_uiLevels = 0xFFFFFFFF,
                           .m_vData = Bytes(43704)};
    // DXT1 stores 4 x 4 pixels in 8 bytes, so the first level takes 64 * 64 * 8 = 32768. Nine
    // levels lead from 256 down to 1 and fill the 43704 bytes exactly; the claimed level count is
    // cut to that. Levels smaller than a block still take 8 bytes.
    const std::optional<SDdsImage> image = KivLoadDDSFromMemory(file.Encode(), true);
    ASSERT_TRUE(image);

    std::vector<size_t> sizes;
    for (const SDdsLevel& level : image->m_vLevels)
    {
        sizes.push_back(level.m_vBytes.size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{32768, 8192, 2048, 512, 128, 32, 8, 8, 8}));
}

TEST(Dds, RefusesDamagedAndUnsupportedFiles)
{
    const Bytes data(64);
    // A size must not wrap around before it is compared with the data: 32768 x 32768 pixels of 4
    // bytes are 2^32 bytes, which is 0 in 32 bits.
    for (const SDdsFile& file : std::vector<SDdsFile>{
             {.m_strCode = "ATI2", .m_vData = data},
             {.m_strCode = "DXT1", .m_uiSecondCaps = 0x200, .m_vData = data},
             {.m_strCode = "DXT1", .m_uiWidth = 0, .m_vData = data},
             {.m_strCode = "DXT5",
             .m_uiWidth = 0x80000000,
             .m_uiHeight = 0x80000000,
             .m_vData = data},
             {.m_uiWidth = 32768, .m_uiHeight = 32768, .m_uiBits = 32, .m_vData = data},
             {.m_uiBits = 16, .m_uiRedMask = 0xF800, .m_vData = data},
             {.m_uiBits = 32, .m_uiRedMask = 0x3FF, .m_vData = data}})
    {
        EXPECT_FALSE(KivLoadDDSFromMemory(file.Encode(), true));
    }

    const std::string whole =
        SDdsFile{.m_strCode = "DXT1", .m_uiLevels = 3, .m_vData = Bytes(24)}.Encode();
    EXPECT_TRUE(KivLoadDDSFromMemory(whole, true));
    EXPECT_FALSE(KivLoadDDSFromMemory("X" + whole.substr(1), true));
    // The three levels need all 24 bytes, so each shorter beginning must be refused, whether the
    // cut falls in the header or in the data.
    for (size_t size = 0; size < whole.size(); ++size)
    {
        EXPECT_FALSE(KivLoadDDSFromMemory(whole.substr(0, size), true)) << size;
    }
}
