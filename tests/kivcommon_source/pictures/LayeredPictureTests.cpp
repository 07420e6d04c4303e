/*
 * Checks the refusal of damaged layered pictures with a 76-byte painting built in memory. The
 * default painting must pass and also load in FreeImage; after that one stored number at a time is
 * made false, and the reason given must fit it. Each damaged painting is tried both as bytes and
 * as a file through CheckPictureFile.
 */
#include "core/LayeredPictureCheck.h"
#include "core/PictureClaim.h"
#include "tests/support/TempFolder.h"

#include <FreeImage.h>
#include <gmock/gmock.h>

namespace
{

// The shift starts at the top byte and falls by 8, so numbers are stored highest byte first.
void Append(std::string& bytes, uint64_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
    {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

/// A 2 x 2 RGB painting whose rows are packed in runs: each row is one run of two equal bytes.
struct SLayeredPicture
{
    // Falsifying this or a length below changes only the number written; the bytes that follow
    // stay the same, so the file contradicts itself.
    uint64_t m_uiResourceLength = 12;
    uint64_t m_uiResourceDataLength = 0;
    uint64_t m_uiLayerLength = 0;
    uint8_t m_uiRunHeader = 0xFF; ///< -1: the next byte, twice.
    // One run header and one value byte. The same number is written for all six rows.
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
        // The table of row lengths must be complete before the first row's data.
        for (int row = 0; row < 6; ++row)
        {
            Append(bytes, m_uiRowLength, 2);
        }
        for (int row = 0; row < 6; ++row)
        {
            bytes += static_cast<char>(m_uiRunHeader);
            // The values 0, 40, 80 and so on to 200 keep the rows apart.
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
    // A null picture has no size to ask for, so the test ends here if loading failed.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(picture), 2u);
    EXPECT_EQ(FreeImage_GetHeight(picture), 2u);
    // The caller owns the loaded bitmap and has to release it.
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
        EXPECT_THAT(CheckPictureFile(folder.Write("damaged.psd", bytes)),
                    testing::HasSubstr(reason))
            << name;
    }
    // Cut at 20 bytes, the painting ends within its 26-byte header, before any length can be read.
    EXPECT_THAT(RefuseLayeredPicture(SLayeredPicture().Bytes().substr(0, 20)),
                testing::HasSubstr("header is cut short"));
}
