/*
 * Claims an SGI picture's size and the fewest bytes its file can have from the header alone; a
 * head under 12 bytes counts as cut short.
 */
#include "pictures/checks/PictureFormats.h"
#include <algorithm>

namespace
{

bool IsSgi(std::string_view head, bool)
{
    return head.starts_with("\x01\xDA");
}

std::optional<SPictureClaim> SgiClaim(std::string_view head)
{
    constexpr uint64_t c_uiHeaderSize = 512;
    if (head.size() < 12)
    {
        return std::nullopt;
    }
    const bool runLength = head[2] != 0;
    const uint64_t channelBytes = std::max<uint64_t>(static_cast<uint8_t>(head[3]), 1);
    SPictureClaim claim = {ReadBigEndian(head, 6, 2), ReadBigEndian(head, 8, 2)};
    const uint64_t channels = std::max<uint32_t>(ReadBigEndian(head, 10, 2), 1);
    // At 100 by 50 with 3 one-byte channels, 150 rows need 512 + 15000 bytes, or 512 + 1200
    // run-length. The narrow header fields keep these products within 64 bits.
    const uint64_t rows = claim.m_uiHeight * channels;

    // Run-length files begin with a start and a length for every row of every channel.
    claim.m_uiLeastFileBytes =
        c_uiHeaderSize + (runLength ? rows * 8 : rows * claim.m_uiWidth * channelBytes);
    return claim;
}

std::optional<SPictureClaim> SgiOrCutShort(std::string_view head)
{
    return SgiClaim(head).value_or(CutShort(head));
}
} // namespace

constinit const SPictureFormat c_sSgiPictures = {IsSgi, SgiOrCutShort};
