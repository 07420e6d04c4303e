/*
 * Feeds encoded pictures to the Targa and DDS readers and to KivImage, and compares the decoded
 * bytes or expects a refusal. The readers are called directly on bytes in memory, while KivImage
 * is given files and falls back on the application for what its own readers refuse. CDecodingApp
 * stands in for that application and gives one prepared answer to both loading and resizing.
 * Decoded rows run from the bottom up, with colours in the order blue, green, red.
 */
#include "gl/DdsReader.h"
#include "gl/TargaReader.h"
#include "pictures/checks/PictureClaim.h"
#include "tests/kivcommon_source/gl/ImageFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace
{
Bytes BytesOf(const KivImage& image)
{
    // Two pointers cannot be read as a list of bytes, so the braces pick the range constructor and
    // copy the pixels.
    return {image.GetPixels(), image.GetPixels() + image.GetByteCount()};
}

class CDecodingApp : public CTestApp
{
public:
    std::optional<KivPixels> LoadImage(const std::string&, bool widen) override
    {
        m_bWidened = widen;
        return m_cAnswer;
    }
    std::optional<KivPixels> ResizeImage(const KivPixels&, int, int) override { return m_cAnswer; }

    // While this is empty, both calls report failure. Path and size are ignored, so a test must
    // prepare an answer that fits its request.
    std::optional<KivPixels> m_cAnswer;
    bool m_bWidened = false;
};
} // namespace

TEST(Targa, DecodesEveryKindBottomUpAndRefusesEachWhenCutShort)
{
    const struct
    {
        const char* m_pszName;
        STargaFile m_sFile;
        Bytes m_vPixels;
    } cases[] = {
        {"alpha behind an id",
         {.m_uiDepth = 32, .m_uiIdLength = 5, .m_vData = {1, 2, 3, 4}},
         {1, 2, 3, 4}},
        {"grey",
         {.m_uiType = 3, .m_uiDepth = 8, .m_uiWidth = 2, .m_vData = {10, 200}},
         {10, 10, 10, 200, 200, 200}},
        {"a run across rows, then a raw packet",
         {.m_uiType = 10, .m_uiWidth = 2, .m_uiHeight = 2, .m_vData = {130, 1, 2, 3, 0, 4, 5, 6}},
         {1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6}},
        {"a grey run that stops at the last pixel",
         {.m_uiType = 11, .m_uiDepth = 8, .m_uiWidth = 2, .m_vData = {255, 9}},
         {9, 9, 9, 9, 9, 9}},
        {"top to bottom",
         {.m_uiType = 3,
          .m_uiDepth = 8,
          .m_uiWidth = 2,
          .m_uiHeight = 2,
          .m_uiDescriptor = 0x20,
          .m_vData = {1, 2, 3, 4}},
         {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}},
        {"right to left",
         {.m_uiWidth = 2, .m_uiDescriptor = 0x10, .m_vData = {1, 2, 3, 4, 5, 6}},
         {4, 5, 6, 1, 2, 3}},
    };
    for (const auto& [name, file, pixels] : cases)
    {
        SCOPED_TRACE(name);
        const std::string bytes = file.Encode();
        const std::optional<KivImage> image = DecodeTarga(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), file.m_uiWidth);
        EXPECT_EQ(BytesOf(*image), pixels);
        // No case has bytes to spare, so each shorter piece, from the empty one to one byte less
        // than the whole, lacks something needed.
        for (size_t size = 0; size < bytes.size(); ++size)
        {
            EXPECT_FALSE(DecodeTarga(bytes.substr(0, size))) << size;
        }
    }
}

TEST(Targa, RefusesOtherKindsAndSizesThatTheDataCannotFill)
{
    // The first four pictures have ample data, so the refusal comes from the field that is set. In
    // the last, 64 bytes hold at most 12 packets of 5 bytes, or 12 * 128 = 1536 pixels, against
    // more than four billion claimed; memory must not be reserved on the word of the header.
    const Bytes data(64, 255);
    for (const STargaFile& file : std::vector<STargaFile>{{.m_uiDepth = 16, .m_vData = data},
                                                          {.m_uiType = 1, .m_vData = data},
                                                          {.m_uiColorMap = 1, .m_vData = data},
                                                          {.m_uiWidth = 0, .m_vData = data},
                                                          {.m_uiType = 10,
                                                          .m_uiDepth = 32,
                                                          .m_uiWidth = 65535,
                                                          .m_uiHeight = 65535,
                                                          .m_vData = data}})
    {
        EXPECT_FALSE(DecodeTarga(file.Encode()));
    }
}

TEST(OwnReaders, RefuseWhatTheFileHoldsWhenItExceedsThePixelLimit)
{
    const std::string targa =
        STargaFile{.m_uiWidth = 4, .m_uiHeight = 2, .m_vData = Bytes(24)}.Encode();
    const std::string dds =
        SDdsFile{.m_strCode = "DXT1", .m_uiWidth = 8, .m_uiHeight = 4, .m_vData = Bytes(16)}
            .Encode();
    ASSERT_TRUE(DecodeTarga(targa));
    ASSERT_TRUE(KivLoadDDSFromMemory(dds, false));

    // The Targa picture has 4 * 2 = 8 pixels and the DDS picture 32, so both exceed a limit of 7.
    SetPicturePixelLimit(7, "");
    EXPECT_FALSE(DecodeTarga(targa));
    EXPECT_FALSE(KivLoadDDSFromMemory(dds, false));
    // The limit outlives the test, so it has to be lifted here for the tests that follow.
    SetPicturePixelLimit(0, "");
    EXPECT_TRUE(DecodeTarga(targa));
}

TEST(Image, LeavesToTheApplicationWhatItCannotDoAndSurvivesFailure)
{
    CDecodingApp app;
    const CTempFolder folder;
    const std::string odd =
        folder.Write("odd.tga", STargaFile{.m_uiDepth = 16, .m_vData = {1, 2}}.Encode());
    KivImage image;

    ASSERT_TRUE(image.Load(folder.Write("photo.TGA", STargaFile{.m_vData = {1, 2, 3}}.Encode())));
    // The reader refuses 16 bits and the application has no answer yet. Both failures must leave
    // the photo loaded before in place.
    EXPECT_FALSE(image.Load(odd));
    EXPECT_FALSE(image.Resize(2, 2));
    EXPECT_EQ(BytesOf(image), (Bytes{1, 2, 3}));

    app.m_cAnswer = KivPixels{1, 1, 4, {5, 6, 7, 8}};
    // An image without pixels has nothing to resize, even though the application would now answer.
    EXPECT_FALSE(KivImage().Resize(1, 1));
    EXPECT_TRUE(image.Load(odd, true));
    EXPECT_TRUE(app.m_bWidened);
    EXPECT_TRUE(image.HasAlpha());

    app.m_cAnswer = KivPixels{2, 1, 4, Bytes(8, 9)};
    EXPECT_TRUE(image.Resize(2, 1));
    EXPECT_EQ(image.GetWidth(), 2);
}
