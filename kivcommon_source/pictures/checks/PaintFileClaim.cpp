#include "pictures/checks/PictureFormats.h"

namespace
{
/// A paint file of a home computer starts with its load address.
bool IsPaintFile(std::string_view head, bool)
{
    return head.starts_with(std::string_view("\x00\x60", 2));
}

/// 320 x 200 pixels in a fixed 10001 bytes of cells, colours and background after the address,
/// which its decoder reads whole.
std::optional<SPictureClaim> PaintFileClaim(std::string_view)
{
    constexpr uint64_t c_uiPaintFileBytes = 10003;
    return SPictureClaim{320, 200, c_uiPaintFileBytes};
}
} // namespace

constinit const SPictureFormat c_sPaintFilePictures = {IsPaintFile, PaintFileClaim};
