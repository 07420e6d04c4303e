/*
 * Decodes small pictures written to a temporary folder and compares the bytes that come out, then
 * checks that damaged or oversized files give an empty result. DecodePicture yields blue, green,
 * red and, where present, alpha, with the bottom row first. The hostile pictures go through the
 * same call, while the test application collects the messages printed on the way.
 */
#include "pictures/PictureCodec.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <QImage>
#include <gmock/gmock.h>

#include <chrono>

using testing::ElementsAre;

TEST(PictureCodec, DecodesToTightRowsFromTheBottomUp)
{
    const CTempFolder folder;
    QImage picture(1, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x04010203);
    picture.setPixel(0, 1, 0x00050607);
    for (const char* name : {"alpha.png", "alpha.tif"})
    {
        ASSERT_TRUE(picture.save(folder.Path(name).c_str()));
        // Pixel 0x00050607 is the lower one and comes first, as 7, 6, 5, 0. It keeps its colour
        // although its alpha is 0.
        EXPECT_THAT(DecodePicture(folder.Path(name), false)->m_vBytes,
                    ElementsAre(7, 6, 5, 0, 3, 2, 1, 4));
    }
    ASSERT_TRUE(
        picture.convertToFormat(QImage::Format_RGB32).save(folder.Path("plain.bmp").c_str()));
    EXPECT_THAT(DecodePicture(folder.Path("plain.bmp"), false)->m_vBytes,
                ElementsAre(7, 6, 5, 3, 2, 1));

    // With true, a width of 1 grows to 16 at 3 bytes a pixel and to 4 at 4 bytes: rows of 48 and
    // 16 bytes, both whole multiples of 16.
    EXPECT_EQ(DecodePicture(folder.Path("plain.bmp"), true)->m_iWidth, 16);
    EXPECT_EQ(DecodePicture(folder.Path("alpha.png"), true)->m_iWidth, 4);
    EXPECT_FALSE(
        DecodePicture(folder.Write("cut.png", folder.Read("alpha.png").substr(0, 40)), true));
}

TEST(PictureCodec, DecodesCompressedDds)
{
    // One DXT1 block, whose top row is red and whose other rows are blue.
    std::array<uint32_t, 34> words = {0x20534444, 124, 0x81007, 4, 4, 8};
    words[19] = 32;
    words[20] = 4;
    words[21] = 0x31545844;
    words[27] = 0x1000;
    // The low half, 0xF800, is the first colour, red, and the high half, 0x001F, the second, blue.
    // The next word has 2 bits a pixel with the top row in its lowest byte, so 0x00 picks red and
    // 0x55 blue.
    words[32] = 0x001FF800;
    words[33] = 0x55555500;
    const std::string_view bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));

    const CTempFolder folder;
    const KivPixels pixels = DecodePicture(folder.Write("block.DDS", bytes), false).value();
    ASSERT_EQ(pixels.m_vBytes.size(), 64u);
    // The bottom row leads, so a blue pixel is at 0, and the red top row starts after 3 rows of 16
    // bytes, at 48.
    EXPECT_THAT(std::vector(&pixels.m_vBytes[0], &pixels.m_vBytes[4]), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(std::vector(&pixels.m_vBytes[48], &pixels.m_vBytes[52]),
                ElementsAre(0, 0, 255, 255));
    EXPECT_FALSE(DecodePicture(folder.Write("cut.dds", bytes.substr(0, 50)), false));
    // 128 bytes are the headers alone, without the block of 8.
    EXPECT_FALSE(DecodePicture(folder.Write("headless.dds", bytes.substr(0, 128)), false));
}

TEST(PictureCodec, ResizingKeepsTheColorOfTransparentPixels)
{
    const KivPixels pixels = {2, 1, 4, {200, 0, 40, 0, 100, 0, 40, 0}};
    // (200 + 100) / 2 = 150. Weighted by alpha, both pixels would count for nothing and their
    // colour would be lost.
    EXPECT_THAT(ResizePicture(pixels, 1, 1)->m_vBytes, ElementsAre(150, 0, 40, 0));
}

TEST(PictureCodec, RefusesHostileHeadersAtOnceAndNamesTheFile)
{
    CTestApp app;
    const CTempFolder folder;
    for (const SHostilePicture& picture : HostilePictures())
    {
        SCOPED_TRACE(picture.m_strName);
        const std::string path = folder.Write(picture.m_strName, picture.m_strBytes);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(DecodePicture(path, true));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        // The damaged run is found by decoding; the others' headers already claim too much.
        EXPECT_EQ(RefusePictureSize(path).empty(), picture.m_strName == "overrun.tga");
    }
    EXPECT_TRUE(app.Printed("The picture [" + folder.Path("huge.png") +
                            "] is not read: it claims 46341 x 46341 pixels"));
    EXPECT_TRUE(app.Printed("[" + folder.Path("huge.tga") + "] is not read"));
}
