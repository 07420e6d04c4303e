/*
 * Checks how images are saved as BMP and JPEG, loaded again and embedded in a HyperFile. The
 * helpers do this in memory: one draws a two-coloured picture, one encodes it to a string, one
 * decodes such a string, and one compares a pixel with some tolerance. Tests of exact bytes
 * compare the encoded string, and tests of failures look at the ImageResult and at the folder left
 * behind.
 */
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/image/BitmapFiles.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
/// 16 by 32 pixels: the upper half in `top`, the lower black.
ImageHolder MakeImage(PixelKind kind, std::array<uint8_t, 3> top)
{
    ImageHolder holder;
    holder.Init(16, 32, kind);
    // Sets one pixel per call, the index giving column and row: 35 is column 3 of row 2. It stops
    // after 16 rows, and the rest stays as Init left it. The border at row 16 is also a border
    // between JPEG blocks, so the halves do not bleed into each other.
    for (int pixel = 0; pixel < 16 * 16; ++pixel)
    {
        holder.SetLine(pixel % 16, pixel / 16, top, PixelKind::Rgb);
    }
    return holder;
}

std::string Encode(const ImageHolder& holder, int32_t format, const GeContainer& settings = {},
                   uint32_t flags = 0)
{
    FilePath path;
    path.SetMemoryWriteMode();
    EXPECT_EQ(SaveBitmap(holder, path, format, &settings, flags), ImageResult::Done);
    const ByteView bytes = path.GetMemoryFile()->GetBytes();
    // Copies the bytes, since the view refers to the memory file behind the local path.
    return {bytes.begin(), bytes.end()};
}

ImageResult Decode(std::string_view bytes, ImageHolder& holder)
{
    FilePath path;
    path.SetMemoryReadMode(AsBytes(bytes));
    return JpgLoader::Load(path, holder);
}

void ExpectPixel(const ImageHolder& holder, int y, std::array<uint8_t, 3> expected)
{
    // Starts at 9, which is further from black than the tolerance, so a GetLine that writes
    // nothing cannot pass for a black pixel. The tolerance is there because JPEG is lossy.
    std::array<uint8_t, 3> pixel = {9, 9, 9};
    holder.GetLine(8, y, pixel, PixelKind::Rgb);
    for (size_t channel = 0; channel < pixel.size(); ++channel)
    {
        EXPECT_NEAR(pixel[channel], expected[channel], 2);
    }
}

/// Where the frame header gives the height, the width and the number of components.
size_t FindJpegSize(const std::string& jpeg)
{
    // Skips the two marker bytes, the two-byte segment length and the one-byte sample precision.
    // Height and width take two bytes each from there, so the component count is 4 further on.
    return jpeg.find("\xFF\xC0") + 5;
}
} // namespace

TEST(Bitmaps, BmpIsBottomUpAndPadded)
{
    ImageHolder holder;
    // A size of 0 by 0 becomes one pixel. Its grey 07 is written as three equal bytes and a
    // padding byte, which fills the row to four: 54 header bytes + 4 = 58 = 0x3A.
    holder.Init(0, 0, PixelKind::Grey);
    holder.SetLine(0, 0, AsBytes("\x07"), PixelKind::Grey);
    EXPECT_EQ(Encode(holder, c_iBmpFormat),
              FromHex("424D 3A000000 00000000 36000000 28000000 01000000 01000000 0100 1800"
                      "00000000 04000000 110B0000 110B0000 00000000 00000000 07070700"));

    holder.Init(1, 2, PixelKind::Rgb);
    holder.SetLine(0, 0, AsBytes("\x01\x02\x03"), PixelKind::Rgb);
    // Offset 42 is the vertical resolution, in pixels per metre: 0x2E20 = 11808 for 300 dots per
    // inch. The lower row, still black, comes first, then the upper one in the order blue, green,
    // red with its padding byte.
    EXPECT_EQ(Encode(holder, c_iBmpFormat, {{c_iBmpDotsPerInchId, 300}}).substr(42),
              FromHex("202E0000 00000000 00000000 00000000 03020100"));
}

TEST(Bitmaps, JpegConvertsBetweenGreyAndRgb)
{
    for (const PixelKind kind : {PixelKind::Rgb, PixelKind::Grey})
    {
        for (const uint32_t flags : {0u, c_uSaveGrey})
        {
            const std::string jpeg =
                Encode(MakeImage(kind, {200, 100, 50}), c_iJpegFormat, {}, flags);
            EXPECT_TRUE(JpgLoader::Identify(AsBytes(jpeg)));
            // The flag alone decides the number of components; a grey image saved without it still
            // gets three.
            EXPECT_EQ(jpeg[FindJpegSize(jpeg) + 4], flags == 0 ? 3 : 1);

            ImageHolder read;
            ASSERT_EQ(Decode(jpeg, read), ImageResult::Done);
            // Colour survives only if neither the image nor the file is grey. Otherwise the pixel
            // becomes its luma: 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2, so 124.
            const bool keepsColor = kind == PixelKind::Rgb && flags == 0;
            ExpectPixel(read, 4,
                        keepsColor ? std::array<uint8_t, 3>{200, 100, 50}
                                   : std::array<uint8_t, 3>{124, 124, 124});
            ExpectPixel(read, 28, {0, 0, 0});
        }
    }
}

TEST(Bitmaps, JpegQualityIsASetting)
{
    const ImageHolder holder = MakeImage(PixelKind::Rgb, {1, 2, 3});
    const std::string usual = Encode(holder, c_iJpegFormat);
    // Equal bytes show that 95 is the quality used when no setting is given.
    EXPECT_EQ(Encode(holder, c_iJpegFormat, {{c_iJpegQualityId, 95}}), usual);
    EXPECT_NE(Encode(holder, c_iJpegFormat, {{c_iJpegQualityId, 60}}), usual);
}

TEST(Bitmaps, DamagedJpegsFailUnlessMerelyCutShort)
{
    std::string jpeg = Encode(MakeImage(PixelKind::Rgb, {200, 100, 50}), c_iJpegFormat);
    ImageHolder holder;
    // Losing the end marker and the last four bytes before it is tolerated; a file that stops
    // within its headers is not.
    EXPECT_EQ(Decode(jpeg.substr(0, jpeg.size() - 6), holder), ImageResult::Done);
    EXPECT_EQ(Decode(jpeg.substr(0, 30), holder), ImageResult::Failed);
    EXPECT_EQ(Decode("", holder), ImageResult::Failed);
    // Claims 61680 by 61680 pixels, which the data cannot fill. The string is changed in place, so
    // the intact JPEG is gone afterwards.
    EXPECT_EQ(Decode(jpeg.replace(FindJpegSize(jpeg), 4, "\xF0\xF0\xF0\xF0"), holder),
              ImageResult::Failed);
    // A well-formed header with four components gets a result of its own, apart from damage.
    EXPECT_EQ(Decode(FromHex("FFD8 FFC0 0014 08 0001 0001 04 011100 021100 031100 041100"
                             "FFDA 000E 04 0100 0200 0300 0400 003F00"),
                     holder),
              ImageResult::Unsupported);

    EXPECT_FALSE(JpgLoader::Identify(AsBytes(FromHex("FFD9"))));
    // The start marker is not enough: after the empty FFE0 segment the next marker has to begin
    // with FF, and here it begins with 00.
    EXPECT_FALSE(JpgLoader::Identify(AsBytes(FromHex("FFD8 FFE0 0002 00E0 0002"))));
}

TEST(Bitmaps, RefusesWhatCannotBeStored)
{
    const CTempFolder folder;
    const FilePath path = FilePath::FromText(folder.Path("image"));
    const FilePath missing = FilePath::FromText(folder.Path("no/image"));
    ImageHolder holder;
    EXPECT_EQ(JpgLoader::Load(missing, holder), ImageResult::CannotOpen);
    // The refused size leaves no image in the holder, which is why the save after it fails.
    EXPECT_EQ(holder.Init(128001, 10, PixelKind::Rgb), ImageResult::Unsupported);
    EXPECT_EQ(SaveBitmap(holder, path, c_iJpegFormat), ImageResult::Failed);

    holder.Init(65001, 1, PixelKind::Grey);
    EXPECT_EQ(SaveBitmap(holder, path, c_iJpegFormat), ImageResult::TooLargeForFormat);
    holder.Init(32001, 1, PixelKind::Grey);
    EXPECT_EQ(SaveBitmap(holder, path, c_iBmpFormat), ImageResult::TooLargeForFormat);
    EXPECT_EQ(SaveBitmap(holder, path, 1103), ImageResult::Failed);
    // The width 32001, too large for BMP above, is accepted for JPEG, so this save gets as far as
    // opening the file.
    EXPECT_EQ(SaveBitmap(holder, missing, c_iJpegFormat), ImageResult::CannotWrite);
    holder.Init(1, 1, PixelKind::Rgb);
    EXPECT_EQ(SaveBitmap(holder, missing, c_iBmpFormat), ImageResult::CannotWrite);
    // None of the refused saves may leave a file behind, not even an empty one.
    EXPECT_THAT(folder.List(), ElementsAre());
}

TEST(Bitmaps, ImageBlocksAreAlwaysWellFormed)
{
    const ImageHolder pixels = MakeImage(PixelKind::Rgb, {1, 2, 3});
    const std::string bytes = WriteToBytes(
        [&](HyperFile& file)
        {
            file.WriteImage(&pixels, c_iJpegFormat);
            // An unknown format and a null image each still write an image block, with no bytes in
            // it. A reader that expects three blocks thus stays in step.
            file.WriteImage(&pixels, 1103);
            file.WriteImage(nullptr, c_iJpegFormat);
        });
    const SChunkValue tree = ParseChunkTree(bytes).value();
    const std::string jpeg = Encode(pixels, c_iJpegFormat);
    EXPECT_EQ(tree[0].m_strBytes, jpeg);
    EXPECT_THAT(tree.Describe(), testing::EndsWith(" image:0 image:0"));

    CReadFile file(bytes);
    ImageHolder read = pixels;
    // The second block is empty: reading it succeeds and leaves the picture from the first in
    // place.
    EXPECT_TRUE(file.ReadImage(read) && file.ReadImage(read));
    // Although BMP is asked for, the JPEG bytes that were read come out again unchanged, so
    // loading and saving costs no quality.
    const std::string again =
        WriteToBytes([&](HyperFile& out) { out.WriteImage(&read, c_iBmpFormat); });
    EXPECT_EQ(ParseChunkTree(again).value()[0].m_strBytes, jpeg);
}
