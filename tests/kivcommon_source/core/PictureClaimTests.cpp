/*
 * Checks that a picture is judged by the size its header claims before it is decoded.
 * ReadPictureClaim takes the claim from the first bytes and the file name, and RefusePictureClaim
 * compares it with the pixel limit and then with the length of the file, giving a reason or an
 * empty text. The limit is shared by the whole process, so each test that sets it holds an
 * SLimitGuard.
 */
#include "core/PictureClaim.h"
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
    ~SLimitGuard() { SetPicturePixelLimit(0, ""); }
};
} // namespace

TEST(PictureClaim, HeadersThatClaimTooMuchAreRefusedWithTheReason)
{
    const SLimitGuard guard;
    // A limit of 0 selects the default of 268435456 pixels. The text is quoted in the refusal
    // behind the limit.
    SetPicturePixelLimit(0, "-the_setting");
    // A damaged run is the decoder's to find: its header claims nothing unusual.
    const std::map<std::string, std::string> refusals = {
        {"huge.tga", "65535 x 65535 pixels, more than the limit of 268435456 (-the_setting"},
        {"huge.dds", "65536 x 65536 pixels, more than the limit"},
        {"unbacked.bmp", "32768 x 16384 pixels, more than the limit"},
        {"huge.png", "46341 x 46341 pixels, more than the limit"},
        {"overrun.tga", ""},
    };
    const CTempFolder folder;
    for (const SHostilePicture& picture : HostilePictures())
    {
        const std::string refusal =
            CheckPictureFile(folder.Write(picture.m_strName, picture.m_strBytes));
        // at() throws for a name that is not in the table, so a picture added to HostilePictures
        // needs an entry here.
        const std::string& expected = refusals.at(picture.m_strName);
        using Refusal = testing::Matcher<const std::string&>;
        EXPECT_THAT(refusal, expected.empty() ? Refusal(IsEmpty()) : Refusal(HasSubstr(expected)))
            << picture.m_strName;
    }
}

TEST(PictureClaim, PlainAndBlockPixelsMustBeInTheFile)
{
    const SLimitGuard guard;
    const auto check = [](const std::string& head, uint64_t fileBytes, const char* name)
    {
        const std::optional<SPictureClaim> claim = ReadPictureClaim(head, name);
        return claim ? RefusePictureClaim(*claim, fileBytes) : "no claim";
    };
    const std::string targa = PlainTargaHeader(2, 2, 18);
    // Four pixels of 4 bytes follow a header of 18 bytes, which makes 34; one byte fewer is
    // refused.
    EXPECT_EQ(check(targa, 18 + 16, "a.TGA"), "");
    EXPECT_EQ(check(targa, 18 + 15, "a.tga"),
              "it claims 2 x 2 pixels, which take 34 bytes, but the file has only 33");
    // The same header makes no claim under another extension, whereas the DDS header below is
    // known by its first bytes despite its name.
    EXPECT_EQ(check(targa, 18, "a.png"), "no claim");
    EXPECT_EQ(check("DDS \x7c", 5, "a.png"), "its header is cut short");

    std::string runs = targa;
    runs[2] = 10; // run-length: one packet of a count and a pixel covers up to 128 pixels
    // One packet of 1 + 4 bytes can cover all four pixels, so 18 + 5 = 23 bytes are enough.
    EXPECT_EQ(check(runs, 23, "a.tga"), "");
    EXPECT_THAT(check(runs, 22, "a.tga"), HasSubstr("take 23 bytes"));

    // Over the limit first; under a raised limit, what the file lacks.
    const std::string bmp = HostilePictures()[2].m_strBytes;
    EXPECT_THAT(check(bmp, bmp.size(), "a.bmp"), HasSubstr("more than the limit"));
    SetPicturePixelLimit(uint64_t{1} << 30, "");
    EXPECT_THAT(check(bmp, bmp.size(), "a.bmp"),
                HasSubstr("which take 2147483702 bytes, but the file has only 1024"));
    const std::string dds = HostilePictures()[1].m_strBytes;
    // 65536 x 65536 is 2^32 pixels, a count that no longer fits in 32 bits. At half a byte each
    // they take 2^31 bytes, plus 128 for the header.
    SetPicturePixelLimit(uint64_t{1} << 33, "");
    EXPECT_THAT(check(dds, dds.size(), "a.dds"),
                HasSubstr("which take 2147483776 bytes, but the file has only 1024"));
}
