/*
 * Small hand-written pictures go through the image steps of a screenshot, and single pixels are
 * compared with worked values. The steps cover masks turned into alpha, colour spread into
 * transparent areas, weaker normals and encoding to a file. The first three change the image in
 * place, so a test that needs several results builds a new picture for each.
 */
#include "tree_window/ScreenshotImage.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using Pixel = std::array<uint8_t, 4>; ///< Blue, green, red, alpha.

// Fills the image row by row in the order of the list, taking four bytes a pixel and no padding
// between rows. The list must not hold more than width x height pixels.
KivImage Picture(int width, int height, std::initializer_list<Pixel> pixels)
{
    KivImage image;
    image.Allocate(width, height, 4);
    size_t offset = 0;
    for (const Pixel& pixel : pixels)
    {
        std::copy(pixel.begin(), pixel.end(), image.GetPixels() + offset);
        offset += 4;
    }
    return image;
}

// Copies the pixel into an array, so that it can be compared as a whole.
Pixel At(const KivImage& image, int x, int y)
{
    const uint8_t* pixel = image.GetPixel(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(ScreenshotImage, TransmissionBecomesTheSpecularMapsAlpha)
{
    KivImage specular = Picture(3, 1, {{10, 20, 30, 255}, {1, 2, 3, 255}, {7, 8, 9, 255}});
    // The blue and green of 99 in the second pixel must not count; red alone gives 5 x 1.5 x 20 =
    // 150. The third would be 1500 and stops at 255.
    const KivImage transmission =
        Picture(3, 1, {{0, 0, 0, 255}, {99, 99, 20, 255}, {0, 0, 200, 255}});
    ASSERT_TRUE(CombineTransmissionMask(specular, transmission, 1.5));
    // 5 x 1.5 x red, at most 255; the colour stays the specular pass's.
    EXPECT_EQ(At(specular, 0, 0), (Pixel{10, 20, 30, 0}));
    EXPECT_EQ(At(specular, 1, 0), (Pixel{1, 2, 3, 150}));
    EXPECT_EQ(At(specular, 2, 0), (Pixel{7, 8, 9, 255}));

    const KivImage smaller = Picture(2, 1, {});
    // The masks are matched pixel by pixel, so a picture of another size is refused.
    EXPECT_FALSE(CombineTransmissionMask(specular, smaller, 1.0));
}

TEST(ScreenshotImage, AShotsMaskIsFiftyTimesRedBelowSixAndOpaqueAbove)
{
    KivImage specular = Picture(4, 1, {{1, 1, 1, 9}, {2, 2, 2, 9}, {3, 3, 3, 9}, {4, 4, 4, 9}});
    // 50 x 5 = 250 still fits in a byte, but 50 x 6 = 300 does not, hence opaque from six up. The
    // mask's own alpha plays no part: it is 0 for the pixels that give 250 and 255.
    const KivImage mask =
        Picture(4, 1, {{0, 0, 0, 0}, {0, 0, 5, 0}, {0, 0, 6, 0}, {255, 255, 255, 255}});
    ASSERT_TRUE(CombineShotMask(specular, mask));
    EXPECT_EQ(At(specular, 0, 0)[3], 0);
    EXPECT_EQ(At(specular, 1, 0)[3], 250);
    EXPECT_EQ(At(specular, 2, 0)[3], 255);
    EXPECT_EQ(At(specular, 3, 0), (Pixel{4, 4, 4, 255}));
}

TEST(ScreenshotImage, StreakedColoursFillTheTransparentPixelsOnly)
{
    // A red pixel in the middle of a transparent black row, and a far corner row below.
    KivImage image = Picture(5, 2,
                             {{0, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0, 0, 255, 255},
                              {0, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0, 0, 0, 0}});
    StreakColors(image);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 5; ++x)
        {
            const Pixel pixel = At(image, x, y);
            // Red must reach even the ends of the lower row, which has no coloured pixel of its
            // own. Alpha is left alone, so the filled pixels stay transparent.
            EXPECT_EQ(pixel[2], 255) << x << ", " << y;
            EXPECT_EQ(pixel[3], x == 2 && y == 0 ? 255 : 0) << x << ", " << y;
        }
    }
}

TEST(ScreenshotImage, NormalIntensityMovesNormalsTowardsTheFlatOne)
{
    KivImage full = Picture(1, 1, {{55, 200, 0, 255}});
    ScaleNormalIntensity(full, 1.0f);
    EXPECT_EQ(At(full, 0, 0), (Pixel{55, 200, 0, 255}));

    KivImage flat = Picture(1, 1, {{55, 200, 0, 255}});
    ScaleNormalIntensity(flat, 0.0f);
    // The flat normal is (128, 128, 255) in red, green and blue, which is stored blue first.
    EXPECT_EQ(At(flat, 0, 0), (Pixel{255, 128, 128, 255}));

    KivImage half = Picture(1, 1, {{55, 200, 0, 255}});
    ScaleNormalIntensity(half, 0.5f);
    // Halfway to the flat normal: (55 + 255) / 2 = 155, (200 + 128) / 2 = 164 and (0 + 128) / 2 =
    // 64. Alpha does not take part.
    EXPECT_EQ(At(half, 0, 0), (Pixel{155, 164, 64, 255}));
}

TEST(ScreenshotImage, TargaFilesAreUncompressedFromTheBottomUp)
{
    const KivImage image = Picture(2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    struct SCase
    {
        bool m_bAlpha;
        uint8_t m_uiBits;
        uint8_t m_uiDescriptor;
        std::string m_strPixels;
    };
    // Without alpha every fourth byte is dropped, which leaves 24 bits a pixel. The low bits of
    // the descriptor hold the number of alpha bits, so it is 8 in one case and 0 in the other.
    for (const SCase& entry :
         {SCase{true, 32, 8, {1, 2, 3, 4, 5, 6, 7, 8}}, SCase{false, 24, 0, {1, 2, 3, 5, 6, 7}}})
    {
        const std::string file = EncodeTargaImage(image, entry.m_bAlpha);
        // The header takes 18 bytes and the pixels follow it directly.
        ASSERT_EQ(file.size(), 18 + entry.m_strPixels.size());
        EXPECT_EQ(file[2], 2) << "uncompressed true colour";
        // Sizes are stored low byte first. The casts matter because char may be signed, and a byte
        // above 127 would then spoil the combined number.
        EXPECT_EQ(static_cast<uint8_t>(file[12]) | (static_cast<uint8_t>(file[13]) << 8), 2);
        EXPECT_EQ(static_cast<uint8_t>(file[14]) | (static_cast<uint8_t>(file[15]) << 8), 1);
        EXPECT_EQ(static_cast<uint8_t>(file[16]), entry.m_uiBits);
        EXPECT_EQ(static_cast<uint8_t>(file[17]), entry.m_uiDescriptor) << "origin bottom left";
        EXPECT_EQ(file.substr(18), entry.m_strPixels);
    }
}

TEST(ScreenshotImage, AFileThatCannotBeWrittenIsNamed)
{
    const KivImage image = Picture(1, 1, {{1, 2, 3, 4}});
    std::string error;
    // The folder does not exist, so opening the file fails; the caller gets false and a message
    // that contains the path.
    EXPECT_FALSE(WriteImageFile("/no/such/folder/tree.png", image, true, error));
    EXPECT_NE(error.find("/no/such/folder/tree.png"), std::string::npos) << error;
}

} // namespace
