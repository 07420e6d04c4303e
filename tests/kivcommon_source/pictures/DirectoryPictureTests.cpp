/*
 * Builds small icon and layered picture files byte by byte and checks which of them are refused,
 * and why. Each builder gives a sound file by default, and its fields let a test falsify one
 * number at a time, so that the refusal can be tied to that number. The sound files are also
 * loaded with FreeImage, which shows that the builders write real pictures and not just bytes that
 * please the checks. Damaged files are written to a temporary folder and go through
 * CheckPictureFile.
 */
#include "pictures/checks/IconPictureCheck.h"
#include "pictures/checks/LayeredPictureCheck.h"
#include "pictures/checks/PictureClaim.h"
#include "tests/support/TempFolder.h"

#include <FreeImage.h>
#include <gmock/gmock.h>

namespace
{

// Writes the highest byte first, as the layered format wants it: 1000 in two bytes is 03 E8.
void Append(std::string& bytes, uint64_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
    {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Writes the lowest byte first, as icon files want it: 1000 in two bytes is E8 03.
void AppendLittle(std::string& bytes, uint64_t value, int size)
{
    for (int shift = 0; shift < 8 * size; shift += 8)
    {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

/// An icon directory of one 2 x 2 bitmap of 32 bits a pixel.
struct SIconPicture
{
    uint64_t m_uiCount = 1;
    // The bitmap follows the directory: 6 bytes of header and one entry of 16.
    uint64_t m_uiOffset = 22;
    int64_t m_iWidth = 2;
    // The height in an icon's bitmap header counts the colour rows and the mask rows together, so
    // 2 rows are given as 4.
    int64_t m_iDoubleHeight = 4;

    std::string Bytes() const
    {
        std::string bitmap;
        AppendLittle(bitmap, 40, 4);
        // A negative width keeps its low four bytes, so -3 is read back as a signed -3.
        AppendLittle(bitmap, static_cast<uint64_t>(m_iWidth), 4);
        AppendLittle(bitmap, static_cast<uint64_t>(m_iDoubleHeight), 4);
        AppendLittle(bitmap, 1, 2);
        AppendLittle(bitmap, 32, 2);
        // These zeros fill the header up to the 40 bytes it announces: 16 are written above and 24
        // here.
        bitmap += std::string(24, '\0');
        bitmap += std::string(16, '\x7F'); // The colours.
        // One bit a pixel, but each row is padded to 4 bytes, which makes 8 for two rows.
        bitmap += std::string(8, '\0');    // The mask.

        std::string bytes;
        AppendLittle(bytes, 0, 2);
        AppendLittle(bytes, 1, 2);
        AppendLittle(bytes, m_uiCount, 2);
        // The length is given because the text holds zero bytes, at the first of which a plain C
        // string would end.
        bytes += std::string("\x02\x02\x00\x00", 4);
        AppendLittle(bytes, 1, 2);
        AppendLittle(bytes, 32, 2);
        AppendLittle(bytes, bitmap.size(), 4);
        AppendLittle(bytes, m_uiOffset, 4);
        return bytes + bitmap;
    }
};

/// A 2 x 2 RGB painting whose rows are packed in runs: each row is one run of two equal bytes.
struct SLayeredPicture
{
    // Exactly one empty block: 4 bytes of signature, 2 of number, 2 of name and 4 of length.
    uint64_t m_uiResourceLength = 12;
    uint64_t m_uiResourceDataLength = 0;
    uint64_t m_uiLayerLength = 0;
    uint8_t m_uiRunHeader = 0xFF; ///< -1: the next byte, twice.
    uint64_t m_uiRowLength = 2;

    std::string Bytes() const
    {
        std::string bytes = "8BPS";
        Append(bytes, 1, 2);
        Append(bytes, 0, 6);
        Append(bytes, 3, 2); // Channels.
        Append(bytes, 2, 4); // Height.
        Append(bytes, 2, 4); // Width.
        Append(bytes, 8, 2); // Bits a channel.
        Append(bytes, 3, 2); // RGB.
        Append(bytes, 0, 4); // No colour table.

        Append(bytes, m_uiResourceLength, 4);
        bytes += "8BIM";
        Append(bytes, 1000, 2);
        Append(bytes, 0, 2); // An empty name, padded.
        Append(bytes, m_uiResourceDataLength, 4);

        Append(bytes, m_uiLayerLength, 4);
        Append(bytes, 1, 2); // Runs.
        // Three channels of two rows each. The lengths of all six rows come first, then their
        // data.
        for (int row = 0; row < 6; ++row)
        {
            Append(bytes, m_uiRowLength, 2);
        }
        for (int row = 0; row < 6; ++row)
        {
            bytes += static_cast<char>(m_uiRunHeader);
            // Every row gets its own value, from 0 to 200, which still fits in a byte.
            bytes += static_cast<char>(40 * row);
        }
        return bytes;
    }
};

} // namespace

TEST(LayeredPictureCheck, ASoundPaintingPassesAndDecodes)
{
    const std::string bytes = SLayeredPicture().Bytes();
    ASSERT_TRUE(IsLayeredPicture(bytes));
    EXPECT_EQ(RefuseLayeredPicture(bytes), "");

    // The decoder that reads such paintings takes it as the picture it is.
    const CTempFolder folder;
    FIBITMAP* const picture = FreeImage_Load(FIF_PSD, folder.Write("sound.psd", bytes).c_str(), 0);
    // FreeImage_Load answers null on failure, so the test must stop here before asking for the
    // size.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(picture), 2u);
    EXPECT_EQ(FreeImage_GetHeight(picture), 2u);
    FreeImage_Unload(picture);
}

TEST(LayeredPictureCheck, LengthsAndRunsThatLieAreRefusedBeforeAnyDecoder)
{
    const struct
    {
        const char* m_szCase;
        SLayeredPicture m_sPicture;
        const char* m_szReason;
    } cases[] = {
        {"resources past the end", {.m_uiResourceLength = 1 << 20}, "resources run past"},
        {"a block past its section", {.m_uiResourceDataLength = 40}, "resource block runs past"},
        {"layers past the end", {.m_uiLayerLength = 0xFFFFFFF0}, "layers run past"},
        {"a run past its row", {.m_uiRunHeader = 0xFE}, "does not unpack"},
        {"a row longer than the file", {.m_uiRowLength = 900}, "packed rows are cut short"},
    };
    const CTempFolder folder;
    for (const auto& [name, picture, reason] : cases)
    {
        const std::string bytes = picture.Bytes();
        EXPECT_THAT(RefuseLayeredPicture(bytes), testing::HasSubstr(reason)) << name;
        // The same bytes must be refused for the same reason when they arrive as a file.
        EXPECT_THAT(CheckPictureFile(folder.Write("damaged.psd", bytes)),
                    testing::HasSubstr(reason))
            << name;
    }
    // The fixed header takes 26 bytes, so 20 end inside it.
    EXPECT_THAT(RefuseLayeredPicture(SLayeredPicture().Bytes().substr(0, 20)),
                testing::HasSubstr("header is cut short"));
}

TEST(IconPictureCheck, EveryPictureOfTheDirectoryIsCheckedAsItsOwnFileWouldBe)
{
    const std::string sound = SIconPicture().Bytes();
    ASSERT_TRUE(IsIconPicture(sound));
    EXPECT_EQ(RefuseIconPicture(sound), "");
    const CTempFolder folder;
    FIBITMAP* const picture = FreeImage_Load(FIF_ICO, folder.Write("sound.ico", sound).c_str(), 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(picture), 2u);
    FreeImage_Unload(picture);

    const struct
    {
        const char* m_szCase;
        SIconPicture m_sPicture;
        const char* m_szReason;
    } cases[] = {
        {"more entries than the file holds", {.m_uiCount = 40}, "directory is cut short"},
        {"a picture past the end", {.m_uiOffset = 4000}, "past the end of the file"},
        {"a bitmap of a billion rows", {.m_iDoubleHeight = 2000000000}, "more than the limit"},
        {"a bitmap wider than its bytes", {.m_iWidth = 4000}, "but the file has only"},
        {"a bitmap of no width", {.m_iWidth = -3}, "damaged header"},
    };
    for (const auto& [name, icon, reason] : cases)
    {
        const std::string path = folder.Write("damaged.ico", icon.Bytes());
        EXPECT_THAT(CheckPictureFile(path), testing::HasSubstr(reason)) << name;
    }
}
