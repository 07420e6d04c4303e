/*
 * Finds the size a GIF claims by reading the screen header, then stepping over the colour table
 * and any extensions to the first frame. If the head ends before that frame, the screen's size
 * stands alone.
 */
#include "pictures/checks/PictureFormats.h"
#include <algorithm>

namespace
{

bool IsGif(std::string_view head, bool)
{
    return head.starts_with("GIF87a") || head.starts_with("GIF89a");
}

/// The larger of the screen and the first frame, since decoders allocate one or the other.
std::optional<SPictureClaim> GifClaim(std::string_view head)
{
    constexpr size_t c_uiScreenEnd = 13;
    constexpr uint8_t c_uiTableFlag = 0x80;
    constexpr char c_cExtension = 0x21;
    constexpr char c_cFrame = 0x2C;
    if (head.size() < c_uiScreenEnd)
    {
        return std::nullopt;
    }
    SPictureClaim claim = {Little<uint16_t>(head, 6), Little<uint16_t>(head, 8)};
    const auto flags = static_cast<uint8_t>(head[10]);
    // The low three bits give the table's length: 7 means 3 << 8 = 768 bytes, so the next block
    // starts at 781.
    size_t offset = c_uiScreenEnd + ((flags & c_uiTableFlag) != 0 ? 3u << ((flags & 7) + 1) : 0);
    while (offset + 1 < head.size() && head[offset] == c_cExtension)
    {
        offset += 2;
        while (offset < head.size() && head[offset] != 0)
        {
            // Steps over a length byte and the data it counts; a length of zero ends the
            // extension.
            offset += 1 + static_cast<uint8_t>(head[offset]);
        }
        ++offset;
    }
    if (offset + 9 <= head.size() && head[offset] == c_cFrame)
    {
        // Each side is compared alone: a 100 x 50 screen with an 80 x 60 frame claims 100 x 60.
        claim.m_uiWidth = std::max(claim.m_uiWidth, Little<uint16_t>(head, offset + 5));
        claim.m_uiHeight = std::max(claim.m_uiHeight, Little<uint16_t>(head, offset + 7));
    }
    return claim;
}

std::optional<SPictureClaim> GifOrCutShort(std::string_view head)
{
    return GifClaim(head).value_or(CutShort(head));
}
} // namespace

constinit const SPictureFormat c_sGifPictures = {IsGif, GifOrCutShort};
