#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"

namespace
{
bool IsInterchangeBitmap(std::string_view head)
{
    constexpr size_t c_uiKindEnd = 12;
    return head.size() >= c_uiKindEnd && head.starts_with("FORM") &&
           (head.substr(8, 4) == "ILBM" || head.substr(8, 4) == "PBM ");
}

bool IsInterchange(std::string_view head, bool)
{
    return IsInterchangeBitmap(head);
}

/// An interchange bitmap is a chain of chunks after "FORM" and its kind; the "BMHD" chunk gives
/// the size, the planes and whether the rows are packed in runs, and the "BODY" chunk holds the
/// pixels. The whole file is walked.
SPictureClaim InterchangeClaim(std::string_view head)
{
    constexpr size_t c_uiFirstChunk = 12;
    constexpr size_t c_uiChunkHeader = 8;
    constexpr size_t c_uiBitmapHeaderSize = 20;
    constexpr uint64_t c_uiPlain = 0, c_uiRuns = 1, c_uiMaskPlane = 1;
    // A run packet, a count and one byte, makes at most 128 bytes.
    constexpr uint64_t c_uiMaxRunBytes = 128;
    const bool planar = head.substr(8, 4) == "ILBM";
    std::optional<SPictureClaim> claim;
    uint64_t pixelBytes = 0;
    for (size_t offset = c_uiFirstChunk; offset + c_uiChunkHeader <= head.size();)
    {
        const std::string_view type = head.substr(offset, 4);
        const uint64_t size = ReadBigEndian(head, offset + 4, 4);
        const size_t data = offset + c_uiChunkHeader;
        if (type == "BMHD" && !claim)
        {
            if (data + c_uiBitmapHeaderSize > head.size())
            {
                return CutShort(head);
            }
            claim = SPictureClaim{ReadBigEndian(head, data, 2), ReadBigEndian(head, data + 2, 2)};
            const uint64_t planes = ReadBigEndian(head, data + 8, 1) +
                                    (ReadBigEndian(head, data + 9, 1) == c_uiMaskPlane ? 1 : 0);
            const uint64_t compression = ReadBigEndian(head, data + 10, 1);
            // Planar rows hold each plane in whole 16-pixel words; chunky rows are padded to even.
            const uint64_t rowBytes = planar ? planes * ((claim->m_uiWidth + 15) / 16 * 2)
                                             : (claim->m_uiWidth * planes / 8 + 1) / 2 * 2;
            const uint64_t bytes = SaturatingProduct(rowBytes, claim->m_uiHeight);
            pixelBytes =
                compression == c_uiPlain
                    ? bytes
                    : (compression == c_uiRuns ? (bytes + c_uiMaxRunBytes - 1) / c_uiMaxRunBytes * 2
                                               : 0);
        }
        else if (type == "BODY" && claim)
        {
            // The pixels follow the header of their chunk.
            claim->m_uiLeastFileBytes = SaturatingSum(data, pixelBytes);
            return *claim;
        }
        if (SaturatingSum(data, size) > head.size())
        {
            break;
        }
        offset = data + size + (size & 1);
    }
    // Its decoder skips from chunk to chunk up to the pixels, and a file that ends on the way
    // keeps it skipping forever.
    return CutShort(head);
}

std::optional<SPictureClaim> InterchangeOptionalClaim(std::string_view file)
{
    return InterchangeClaim(file);
}
} // namespace

constinit const SPictureFormat c_sInterchangePictures = {IsInterchange, InterchangeOptionalClaim,
                                                         true};
