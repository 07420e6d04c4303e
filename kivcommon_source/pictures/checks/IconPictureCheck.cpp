/*
 * Checks an icon or cursor file by walking its directory and judging each picture by that
 * picture's own header. Entries must lie within the file before their headers are read, and the
 * first refusal ends the walk and refuses the whole file. An empty string means that nothing was
 * refused.
 */
#include "pictures/checks/IconPictureCheck.h"

#include "pictures/checks/PictureFormats.h"

#include <cstdint>

namespace
{

constexpr size_t c_uiDirectoryBytes = 6;
constexpr size_t c_uiEntryBytes = 16;
constexpr size_t c_uiBitmapHeaderBytes = 40;
constexpr std::string_view c_strPngSignature = "\x89PNG\r\n\x1a\n";

/// The claim of one picture of the directory, from its own header.
std::string RefuseEntry(std::string_view picture)
{
    if (picture.starts_with(c_strPngSignature))
    {
        // The picture is a complete PNG, so it is judged as a file of its own, against the length
        // its entry gives.
        const std::optional<SPictureClaim> claim = ReadPictureClaim(picture, "");
        return claim ? RefusePictureClaim(*claim, picture.size()) : "a picture in it is cut short";
    }
    if (picture.size() < c_uiBitmapHeaderBytes)
    {
        return "a picture in it is cut short";
    }
    // A bitmap without its file header; its height counts the colour rows and the mask rows.
    const auto width = static_cast<int32_t>(ReadLittleEndian<uint32_t>(picture, 4));
    const auto doubleHeight = static_cast<int32_t>(ReadLittleEndian<uint32_t>(picture, 8));
    const uint64_t bits = ReadLittleEndian<uint16_t>(picture, 14);
    if (width <= 0 || doubleHeight == 0 || bits == 0 || bits > 32)
    {
        return "a picture in it has a damaged header";
    }
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart. A stored height of 64 or -64 means 32 colour rows.
    const uint64_t height =
        static_cast<uint64_t>(doubleHeight < 0 ? -int64_t{doubleHeight} : int64_t{doubleHeight}) /
        2;
    SPictureClaim claim = {static_cast<uint64_t>(width), height};
    // Rows are padded to four bytes: 17 pixels of 24 bits are 408 bits, which take 52 bytes. With
    // the limits checked above, neither this nor the product below can overflow 64 bits.
    const uint64_t rowBytes = (claim.m_uiWidth * bits + 31) / 32 * 4;
    // A lower bound, as the mask rows are left out.
    claim.m_uiLeastFileBytes = c_uiBitmapHeaderBytes + rowBytes * claim.m_uiHeight;
    return RefusePictureClaim(claim, picture.size());
}

} // namespace

bool IsIconPicture(std::string_view file)
{
    return file.size() >= 4 && file[0] == 0 && file[1] == 0 && (file[2] == 1 || file[2] == 2) &&
           file[3] == 0;
}

std::string RefuseIconPicture(std::string_view file)
{
    if (file.size() < c_uiDirectoryBytes)
    {
        return "its header is cut short";
    }
    const uint64_t count = ReadLittleEndian<uint16_t>(file, 4);
    // Two entries need 6 + 2 * 16 = 38 bytes. This must hold before the loop reads any entry.
    if (count == 0 || file.size() < c_uiDirectoryBytes + count * c_uiEntryBytes)
    {
        return "its directory is cut short";
    }
    for (uint64_t entry = 0; entry < count; ++entry)
    {
        const size_t at = c_uiDirectoryBytes + static_cast<size_t>(entry) * c_uiEntryBytes;
        const uint64_t bytes = ReadLittleEndian<uint32_t>(file, at + 8);
        const uint64_t offset = ReadLittleEndian<uint32_t>(file, at + 12);
        // The offset is tested first, so the subtraction cannot wrap around. In a file of 1000
        // bytes, 200 bytes at offset 900 are refused, since 100 are left.
        if (offset > file.size() || bytes > file.size() - offset)
        {
            return "a picture in it lies past the end of the file";
        }
        if (std::string refusal =
                RefuseEntry(file.substr(static_cast<size_t>(offset), static_cast<size_t>(bytes)));
            !refusal.empty())
        {
            return refusal;
        }
    }
    return {};
}

namespace
{
/// A Targa file without an identification field or a colour map starts as a directory does.
bool IsIcon(std::string_view head, bool namedTarga)
{
    return IsIconPicture(head) && !namedTarga;
}
} // namespace

// The pictures can lie anywhere in the file, so its beginning alone is not enough for
// RefuseIconPicture.
constinit const SPictureFormat c_sIconPictures = {
    .m_pIsOfFormat = IsIcon,
    .m_bReadsWhole = true,
    .m_pRefuseWhole = RefuseIconPicture,
};
