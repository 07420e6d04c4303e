/*
 * Builds pictures in memory whose headers claim certain sizes, and checks which claims are refused
 * and in what words. Two paths are covered: CheckPictureFile takes a path on disk, while
 * ReadPictureClaim reads a claim from the given bytes and a name, and RefusePictureClaim weighs
 * that claim against a file length given as a number. An empty refusal means that nothing speaks
 * against the picture. The pixel limit is state that outlives a test, so the tests here hold a
 * guard that puts it back.
 */
#include "pictures/checks/PictureClaim.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <map>

using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
/// Puts the pixel limit back for the tests that follow.
struct SLimitGuard
{
    // A limit of 0 brings back the usual 268435456 pixels. Being a destructor, this also runs when
    // an ASSERT leaves the test early.
    ~SLimitGuard() { SetPicturePixelLimit(0, ""); }
};
} // namespace

// Some sizes sit close to the limit on purpose. huge.pgm has 16384 x 16384 = 268435456 pixels,
// exactly the limit, so it passes that check and fails on its missing bytes: 2 a pixel and 21 of
// header. heavy.j2k has 256000000 pixels, which alone would pass, but its 3 channels make them
// count as 768000000.
TEST(PictureClaim, HeadersThatClaimTooMuchAreRefusedWithTheReason)
{
    const SLimitGuard guard;
    // The second argument is the text that a refusal gives in brackets, to tell the user what
    // raises the limit.
    SetPicturePixelLimit(0, "-the_setting");
    // A damaged run is the decoder's to find: its header claims nothing unusual.
    const std::map<std::string, std::string> refusals = {
        {"huge.tga", "65535 x 65535 pixels, more than the limit of 268435456 (-the_setting"},
        {"huge.dds", "65536 x 65536 pixels, more than the limit"},
        {"unbacked.bmp", "32768 x 16384 pixels, more than the limit"},
        {"huge.png", "46341 x 46341 pixels, more than the limit"},
        {"lying.png", "a chunk of it runs past the end of the file"},
        {"overrun.tga", ""},
        {"huge.iff", "65535 x 65535 pixels, more than the limit"},
        {"huge.mng", "46341 x 46341 pixels, more than the limit"},
        {"short.xbm", "it claims 64 x 64 pixels, which take 512 bytes, but the file lists only 2"},
        {"heavy.j2k", "16000 x 16000 pixels of 3 channels, which take its decoder as much memory "
                      "as 768000000 pixels, more than the limit"},
        {"huge.jp2", "65535 x 65535 pixels of 3 channels"},
        {"huge.pgm", "it claims 16384 x 16384 pixels, which take 536870933 bytes, but the file "
                     "has only 100"},
        {"huge.ppm", "it claims 8192 x 8192 pixels, which take 402653207 bytes"},
    };
    const CTempFolder folder;
    for (const SHostilePicture& picture : HostilePictures())
    {
        const std::string refusal =
            CheckPictureFile(folder.Write(picture.m_strName, picture.m_strBytes));
        // at() throws for a name without an entry, so a picture added to HostilePictures() needs
        // an entry above, if only an empty one.
        const std::string& expected = refusals.at(picture.m_strName);
        using Refusal = testing::Matcher<const std::string&>;
        // An empty expectation needs a matcher of its own, since HasSubstr("") matches any text.
        // Both are converted to one Matcher type because the two arms of ?: must agree.
        EXPECT_THAT(refusal, expected.empty() ? Refusal(IsEmpty()) : Refusal(HasSubstr(expected)))
            << picture.m_strName;
    }
}

TEST(PictureClaim, PlainAndBlockPixelsMustBeInTheFile)
{
    const SLimitGuard guard;
    // The file length is passed apart from the bytes, so a case can be one byte short without such
    // a file being built.
    const auto check = [](const std::string& head, uint64_t fileBytes, const char* name)
    {
        const std::optional<SPictureClaim> claim = ReadPictureClaim(head, name);
        return claim ? RefusePictureClaim(*claim, fileBytes) : "no claim";
    };
    const std::string targa = PlainTargaHeader(2, 2, 18);
    // 18 bytes of header and 2 x 2 pixels of 4 bytes make 34, so 16 bytes after the header are
    // enough and 15 are not. The suffix counts in capitals too.
    EXPECT_EQ(check(targa, 18 + 16, "a.TGA"), "");
    EXPECT_EQ(check(targa, 18 + 15, "a.tga"),
              "it claims 2 x 2 pixels, which take 34 bytes, but the file has only 33");
    // The same bytes under another suffix give no claim at all: this format is known by the name
    // of the file.
    EXPECT_EQ(check(targa, 18, "a.png"), "no claim");
    // Its decoder would take the rest of a cut header from whatever its memory holds.
    EXPECT_EQ(check(targa.substr(0, 17), 17, "a.tga"), "its header is cut short");
    // DDS is known by its first bytes even when the name says otherwise, so these five already
    // count as a header that is cut.
    EXPECT_EQ(check("DDS \x7c", 5, "a.png"), "its header is cut short");

    std::string runs = targa;
    runs[2] = 10; // run-length: one packet of a count and a pixel covers up to 128 pixels
    // Four pixels fit in one packet, so the least possible length is 18 + 1 + 4 = 23 bytes.
    EXPECT_EQ(check(runs, 23, "a.tga"), "");
    EXPECT_THAT(check(runs, 22, "a.tga"), HasSubstr("take 23 bytes"));

    // Over the limit first; under a raised limit, what the file lacks.
    const std::string bmp = HostilePictures()[2].m_strBytes;
    EXPECT_THAT(check(bmp, bmp.size(), "a.bmp"), HasSubstr("more than the limit"));
    SetPicturePixelLimit(uint64_t{1} << 30, "");
    // 32768 x 16384 is 536870912 pixels, under the raised limit of 1073741824. At 4 bytes each,
    // after 54 bytes of headers, they take 2147483702.
    EXPECT_THAT(check(bmp, bmp.size(), "a.bmp"),
                HasSubstr("which take 2147483702 bytes, but the file has only 1024"));
    // Taken by position, as the bitmap above was, so the order of HostilePictures() matters here.
    const std::string dds = HostilePictures()[1].m_strBytes;
    SetPicturePixelLimit(uint64_t{1} << 33, "");
    // 65536 x 65536 is 2^32 pixels, hence a limit of 2^33. The blocks hold a pixel in half a byte,
    // which gives 2147483648 bytes and 128 of headers.
    EXPECT_THAT(check(dds, dds.size(), "a.dds"),
                HasSubstr("which take 2147483776 bytes, but the file has only 1024"));
}

// The lengths in the table can be counted by hand. Planes: 48 bytes of headers and 2 rows of one
// 16-pixel word are 52. Chunky rows: 3 pixels of a byte are padded to 4, so 2 rows take 8. Text
// bitmap: 7 bytes of header and 4 digits are 11. Text colour map: 3 digits need 2 separators, so
// 19 + 5 = 24. Plain bitmap: 9 pixels take 2 bytes, so 7 + 2 x 2 = 11.
TEST(PictureClaim, TheOtherFormatsGiveTheirSizeAndMustHoldTheirPixels)
{
    const SLimitGuard guard;
    // Ends before the brace, so that a case decides what stands on that line and the next. Its
    // first 37 characters are the two #define lines, where some cases cut it.
    const std::string declaration =
        "#define a_width 8\n#define a_height 2\nstatic char a_bits[] = ";
    // An empty m_szRefusal expects a picture that passes. A width and height of 0 expect a claim
    // whose size could not be read, and which is refused for that reason.
    const struct
    {
        const char* m_szName;
        std::string m_strBytes;
        uint64_t m_uiWidth;
        uint64_t m_uiHeight;
        const char* m_szRefusal;
    } cases[] = {
        {"planes", InterchangeBitmap(16, 2, {1, 0, 4, true}), 16, 2, ""},
        {"planes cut short", InterchangeBitmap(16, 2, {1, 0, 2, true}), 16, 2,
         "which take 52 bytes, but the file has only 50"},
        // Two planes of 17 pixels take two 16-pixel words each.
        {"planes in whole words", InterchangeBitmap(17, 1, {2, 0, 8, true}), 17, 1, ""},
        {"chunky rows padded to even", InterchangeBitmap(3, 2, {8, 0, 8, false}), 3, 2, ""},
        // 1 MB of pixels in runs takes at least 8192 packets of two bytes, after 48 of headers.
        {"runs", InterchangeBitmap(1024, 1024, {8, 1, 16384, false}), 1024, 1024, ""},
        // Its decoder would skip forever to the end of a chunk that ends past the file, or to
        // pixels that the file does not reach.
        {"a chunk past the end",
         InterchangeBitmap(16, 2, {1, 0, 4, true}).insert(40, std::string("ANNO\0\0\x03\xE8", 8)),
         0, 0, "its header is cut short"},
        {"a file that ends before its pixels",
         InterchangeBitmap(16, 2, {1, 0, 4, true}).substr(0, 44), 0, 0, "its header is cut short"},
        {"too few runs", InterchangeBitmap(1024, 1024, {8, 1, 1000, false}), 1024, 1024,
         "which take 16432 bytes, but the file has only 1048"},
        // The frame or the picture, whichever has more pixels.
        {"animation", Animation(5, 3), 16, 16, ""},
        {"animation of a picture larger than its frame", Animation(40, 10), 40, 10, ""},
        // Their decoders allocate a chunk or box at the length that it gives.
        {"a chunk longer than the animation",
         Animation(5, 3).replace(8, 4, std::string("\xFF\x46\0\x1C", 4)), 0, 0,
         "its header is cut short"},
        {"a box longer than the wavelet file",
         WaveletFile(30, 20, 3).replace(32, 4, std::string("\x7F\xFF\xFF\xFF", 4)), 0, 0,
         "its header is cut short"},
        {"stream", WaveletStream(4, 4, 1), 4, 4, ""},
        {"wavelet file", WaveletFile(30, 20, 3), 30, 20, ""},
        {"a wavelet file whose stream lacks its start",
         WaveletFile(30, 20, 3).replace(70, 4, std::string(4, '\0')), 0, 0,
         "its header is cut short"},
        {"paint file", std::string("\0\x60", 2) + std::string(10001, '\x11'), 320, 200, ""},
        {"paint file cut short", std::string("\0\x60", 2) + std::string(100, '\x11'), 320, 200,
         "which take 10003 bytes, but the file has only 102"},
        {"source bitmap", declaration + "{\n0x55, 0xAA };\n", 8, 2, ""},
        {"source bitmap with its brace on the next line",
         "#define a_width 8\n#define a_height 2\nstatic char a_bits[] =\n{ 0x55,\n 0xaa };\n", 8, 2,
         ""},
        {"source bitmap whose height is defined twice",
         declaration.substr(0, 37) +
             "#define a_height 9\nstatic char a_bits[] = {\n0x55, 0xaa };\n",
         0, 0, "its width and height are not each defined once"},
        {"source bitmap of shorts",
         "#define a_width 16\n#define a_height 1\nstatic short a_bits[] = {\n0x5555 };\n", 16, 1,
         ""},
        {"an array of bytes whose name holds \"short\"",
         "#define a_width 16\n#define a_height 1\nstatic char shortcut_bits[] = {\n0x55 };\n", 16,
         1, "which take 2 bytes, but the file lists only 1"},
        {"a word that looks like several numbers", declaration + "{\n0x0x0x0x };\n", 8, 2,
         "which take 2 bytes, but the file lists only 0"},
        // Its decoder reads from the line after the declaration, and waits for what is missing.
        {"bytes on the declaration's line", declaration + "{ 0x55, 0xAA };\n", 8, 2,
         "its bytes are not declared as a static array of char or short"},
        {"a line out of place before the declaration",
         declaration.substr(0, 37) + "junk\n" + declaration.substr(37) + "{\n0x55, 0xAA };\n", 8, 2,
         "its bytes are not declared"},
        {"no height", "#define a_width 8\n#define a_height 0\n", 0, 0,
         "its width and height are not each defined once"},
        // Text samples take a digit each, apart but for those of a bitmap; plain samples over 255
        // take two bytes, and a plain bitmap's rows whole bytes.
        {"text bitmap", "P1\n2 2\n0101", 2, 2, ""},
        {"text bitmap short of a digit", "P1\n2 2\n010", 2, 2,
         "it claims 2 x 2 pixels, which take 11 bytes, but the file has only 10"},
        {"text grey map", "P2 2 1 9 0 9", 2, 1, ""},
        {"text colour map with a comment", "P3\n# 99 99\n1 1\n255\n0 0 0", 1, 1, ""},
        {"text colour map short of a sample", "P3\n# 99 99\n1 1\n255\n0 0", 1, 1,
         "which take 24 bytes, but the file has only 22"},
        {"plain grey map of two bytes a sample", "P5\n2 2\n65535\n" + std::string(8, '\0'), 2, 2,
         ""},
        {"plain grey map short of a byte", "P5\n2 2\n65535\n" + std::string(7, '\0'), 2, 2,
         "which take 21 bytes, but the file has only 20"},
        {"plain bitmap", "P4 9 2\n" + std::string(4, '\0'), 9, 2, ""},
        {"plain bitmap short of a byte", "P4 9 2\n" + std::string(3, '\0'), 9, 2,
         "which take 11 bytes"},
        {"a header whose decoder passes over what is no digit", "P6 x1 1 255\nabc", 1, 1, ""},
        {"a header cut short", "P5 16 16", 0, 0, "its header is cut short"},
    };
    for (const auto& [name, bytes, width, height, refusal] : cases)
    {
        // The name has no suffix, so these formats have to be told by their bytes alone.
        const std::optional<SPictureClaim> claim = ReadPictureClaim(bytes, "picture");
        // A header that is cut or contradicts itself must still give a claim, or there would be
        // nothing to refuse below.
        ASSERT_TRUE(claim) << name;
        EXPECT_EQ(claim->m_uiWidth, width) << name;
        EXPECT_EQ(claim->m_uiHeight, height) << name;
        const std::string refused = RefusePictureClaim(*claim, bytes.size());
        // Compared whole, because a search for an empty text would succeed on any refusal.
        if (*refusal == '\0')
        {
            EXPECT_EQ(refused, "") << name;
        }
        else
        {
            EXPECT_THAT(refused, HasSubstr(refusal)) << name;
        }
    }
    // A stream of many channels counts each as a pixel.
    SetPicturePixelLimit(1000, "");
    // 10 x 10 pixels of 10 channels count as 1000, which is the limit itself and still passes; an
    // eleventh channel makes 1100.
    EXPECT_EQ(RefusePictureClaim(*ReadPictureClaim(WaveletStream(10, 10, 10), ""), 1000), "");
    EXPECT_THAT(RefusePictureClaim(*ReadPictureClaim(WaveletStream(10, 10, 11), ""), 1000),
                HasSubstr("as much memory as 1100 pixels, more than the limit of 1000"));
}
