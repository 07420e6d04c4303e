#include "pictures/checks/PictureFormats.h"

namespace
{

bool IsTarga(std::string_view, bool namedTarga)
{
    return namedTarga;
}

std::optional<SPictureClaim> TargaClaim(std::string_view head)
{
    constexpr size_t c_uiHeaderSize = 18;
    constexpr uint64_t c_uiMaxPacketPixels = 128;
    if (head.size() < c_uiHeaderSize)
    {
        // Its decoder would take the rest of the header from whatever its memory holds.
        return CutShort(head);
    }
    const uint64_t type = Little<uint8_t>(head, 2);
    const uint64_t mapBytes =
        Little<uint8_t>(head, 1) == 0
            ? 0
            : Little<uint16_t>(head, 5) * ((Little<uint8_t>(head, 7) + 7) / 8);
    const uint64_t dataOffset = c_uiHeaderSize + Little<uint8_t>(head, 0) + mapBytes;
    const uint64_t pixelBytes = (Little<uint8_t>(head, 16) + 7) / 8;

    SPictureClaim claim = {Little<uint16_t>(head, 12), Little<uint16_t>(head, 14)};
    const uint64_t pixels = claim.m_uiWidth * claim.m_uiHeight;
    if (type >= 1 && type <= 3)
    {
        claim.m_uiLeastFileBytes = dataOffset + pixels * pixelBytes;
    }
    else if (type >= 9 && type <= 11)
    {
        // A run packet, a count and one pixel, covers at most 128 pixels.
        const uint64_t packets = (pixels + c_uiMaxPacketPixels - 1) / c_uiMaxPacketPixels;
        claim.m_uiLeastFileBytes = dataOffset + packets * (1 + pixelBytes);
    }
    return claim;
}
} // namespace

constinit const SPictureFormat c_sTargaPictures = {IsTarga, TargaClaim};
