#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"

namespace
{
constexpr std::string_view c_strNetworkSignature = "\x89PNG\r\n\x1a\n";

bool IsNetworkGraphic(std::string_view head, bool)
{
    return head.starts_with(c_strNetworkSignature);
}

std::optional<SPictureClaim> PngClaim(std::string_view head)
{
    constexpr size_t c_uiHeaderEnd = 24;
    if (head.size() < c_uiHeaderEnd || head.substr(12, 4) != "IHDR")
    {
        return std::nullopt;
    }
    return SPictureClaim{ReadBigEndian(head, 16, 4), ReadBigEndian(head, 20, 4)};
}

std::optional<SPictureClaim> PngOrCutShort(std::string_view head)
{
    return PngClaim(head).value_or(CutShort(head));
}

/// A network graphic's decoder allocates each chunk at the length that it gives, up to the chunk
/// that ends the picture, so every one must lie within the file. Only their headers are read.
std::string RefuseChunkChain(const CPictureFile& file)
{
    constexpr uint64_t c_uiFirstChunk = 8;
    constexpr uint64_t c_uiChunkFrame = 12;
    constexpr uint64_t c_uiChunkHeader = 8;
    const uint64_t fileBytes = file.GetSize();
    for (uint64_t offset = c_uiFirstChunk; offset < fileBytes;)
    {
        const std::optional<std::string> header = file.Read(offset, c_uiChunkHeader);
        if (!header || header->size() < c_uiChunkHeader)
        {
            return "its last chunk is cut short";
        }
        const uint64_t end =
            SaturatingSum(SaturatingSum(offset, c_uiChunkFrame), ReadBigEndian(*header, 0, 4));
        if (end > fileBytes)
        {
            return "a chunk of it runs past the end of the file";
        }
        if (header->substr(4) == "IEND")
        {
            break;
        }
        offset = end;
    }
    return {};
}
} // namespace

constinit const SPictureFormat c_sNetworkPictures = {
    .m_pIsOfFormat = IsNetworkGraphic,
    .m_pClaim = PngOrCutShort,
    .m_pRefuseStored = RefuseChunkChain,
};
