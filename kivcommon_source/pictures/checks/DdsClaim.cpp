/*
 * Works out from a DDS header the picture's size and the fewest bytes its file can have.
 * Uncompressed pictures are counted by pixel, block-compressed ones by 4 x 4 block, and only the
 * full-size level is counted. A header too short to read ends in the answer of CutShort.
 */
#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"

namespace
{

bool IsDds(std::string_view head, bool)
{
    return head.starts_with("DDS ");
}

uint64_t BlocksAlong(uint64_t pixels)
{
    // Rounds up, since a block that is partly covered is stored whole: 5 pixels take 2 blocks.
    return (pixels + 3) / 4;
}

/// Bytes of a 4 x 4 block for the block-compressed codes, else 0.
uint64_t DdsBlockBytes(std::string_view code, std::optional<uint32_t> dxgiFormat)
{
    if (code == "DXT1" || code == "ATI1" || code == "BC4U" || code == "BC4S")
    {
        return 8;
    }
    if (code == "DXT2" || code == "DXT3" || code == "DXT4" || code == "DXT5" || code == "ATI2" ||
        code == "BC5U" || code == "BC5S")
    {
        return 16;
    }
    if (!dxgiFormat)
    {
        return 0;
    }
    const auto within = [&](uint32_t first, uint32_t last)
    { return *dxgiFormat >= first && *dxgiFormat <= last; };
    // Both ends of a range belong to it, so 72 gives 8 bytes and 73 gives 16.
    if (within(70, 72) || within(79, 81))
    {
        return 8;
    }
    return within(73, 78) || within(82, 84) || within(94, 99) ? 16 : 0;
}

std::optional<SPictureClaim> DdsClaim(std::string_view head)
{
    constexpr size_t c_uiHeaderSize = 128;
    constexpr size_t c_uiExtendedHeaderSize = 148;
    constexpr uint64_t c_uiCompressedFlag = 0x4;
    if (head.size() < c_uiHeaderSize)
    {
        return std::nullopt;
    }
    SPictureClaim claim = {Little<uint32_t>(head, 16), Little<uint32_t>(head, 12)};
    const uint64_t pixels = claim.m_uiWidth * claim.m_uiHeight;
    if ((Little<uint32_t>(head, 80) & c_uiCompressedFlag) == 0)
    {
        const uint64_t bits = Little<uint32_t>(head, 88);
        // At 32 bits, 100 x 50 pixels need 128 + 5000 * 4 = 20128 bytes. Other depths get 0, which
        // a file of any length meets.
        claim.m_uiLeastFileBytes =
            bits % 8 == 0 && bits <= 128
                ? SaturatingSum(c_uiHeaderSize, SaturatingProduct(pixels, bits / 8))
                : 0;
        return claim;
    }

    const std::string_view code = head.substr(84, 4);
    // When the head ends before the extended header does, no format is read, DdsBlockBytes gives 0
    // and the claim carries just the size.
    const bool extended = code == "DX10" && head.size() >= c_uiExtendedHeaderSize;
    const uint64_t blockBytes = DdsBlockBytes(
        code,
        extended ? std::optional(ReadLittleEndian<uint32_t>(head, c_uiHeaderSize)) : std::nullopt);
    if (blockBytes != 0)
    {
        // A DXT1 picture of 5 x 5 has 2 * 2 blocks, so 128 + 32 = 160 bytes.
        const uint64_t blocks = BlocksAlong(claim.m_uiWidth) * BlocksAlong(claim.m_uiHeight);
        claim.m_uiLeastFileBytes = SaturatingSum(extended ? c_uiExtendedHeaderSize : c_uiHeaderSize,
                                                 SaturatingProduct(blocks, blockBytes));
    }
    return claim;
}

std::optional<SPictureClaim> DdsOrCutShort(std::string_view head)
{
    return DdsClaim(head).value_or(CutShort(head));
}
} // namespace

constinit const SPictureFormat c_sDdsPictures = {IsDds, DdsOrCutShort};
