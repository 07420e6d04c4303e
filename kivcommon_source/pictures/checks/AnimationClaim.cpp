#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"

namespace
{

bool IsAnimation(std::string_view head, bool)
{
    return head.starts_with("\x8AMNG\r\n\x1A\n");
}

/// An animation of network graphics: the frame and each of its pictures give their sizes in header
/// chunks, and the largest of them counts.
std::optional<SPictureClaim> AnimationClaim(std::string_view file)
{
    constexpr size_t c_uiFirstChunk = 8;
    constexpr size_t c_uiChunkHeader = 8;
    constexpr size_t c_uiChunkCheck = 4;
    constexpr size_t c_uiSizeBytes = 8;
    std::optional<SPictureClaim> claim;
    for (size_t offset = c_uiFirstChunk; offset < file.size();)
    {
        // Its decoder allocates each chunk at the length it gives: every one must be in the file.
        const uint64_t size =
            offset + c_uiChunkHeader <= file.size() ? ReadBigEndian(file, offset, 4) : 0;
        const uint64_t end =
            SaturatingSum(SaturatingSum(offset, c_uiChunkHeader + c_uiChunkCheck), size);
        if (end > file.size())
        {
            return CutShort(file);
        }
        const std::string_view type = file.substr(offset + 4, 4);
        if (type == "MHDR" || type == "IHDR" || type == "JHDR")
        {
            if (size < c_uiSizeBytes)
            {
                return CutShort(file);
            }
            const uint64_t width = ReadBigEndian(file, offset + c_uiChunkHeader, 4);
            const uint64_t height = ReadBigEndian(file, offset + c_uiChunkHeader + 4, 4);
            if (!claim || SaturatingProduct(width, height) >
                              SaturatingProduct(claim->m_uiWidth, claim->m_uiHeight))
            {
                claim = SPictureClaim{width, height};
            }
        }
        if (type == "MEND")
        {
            break;
        }
        offset = static_cast<size_t>(end);
    }
    return claim ? claim : CutShort(file);
}
} // namespace

constinit const SPictureFormat c_sAnimationPictures = {IsAnimation, AnimationClaim, true};
