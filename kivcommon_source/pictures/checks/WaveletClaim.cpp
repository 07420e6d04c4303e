#include "pictures/checks/PictureFormats.h"
#include <algorithm>

namespace
{
constexpr std::string_view c_strWaveletSignature = {"\0\0\0\x0CjP  \r\n\x87\n", 12};

bool IsWaveletStream(std::string_view head, bool)
{
    return head.starts_with("\xFF\x4F\xFF\x51");
}

bool IsWaveletFile(std::string_view head, bool)
{
    return head.starts_with(c_strWaveletSignature);
}

/// A wavelet code stream: its size is the image area less its offset, in the "SIZ" segment that
/// must follow the start marker, which also gives the channels. Its decoder holds each channel of
/// a pixel in four bytes, as much as a whole pixel of other pictures. `offset` is where the stream
/// starts; nothing when it is cut short or lacks its markers.
std::optional<SPictureClaim> WaveletStreamClaim(std::string_view file, size_t offset)
{
    constexpr size_t c_uiSizeSegmentEnd = 42;
    if (offset + c_uiSizeSegmentEnd > file.size() || file.substr(offset, 4) != "\xFF\x4F\xFF\x51")
    {
        return std::nullopt;
    }
    const uint64_t right = ReadBigEndian(file, offset + 8, 4);
    const uint64_t bottom = ReadBigEndian(file, offset + 12, 4);
    const uint64_t left = ReadBigEndian(file, offset + 16, 4);
    const uint64_t top = ReadBigEndian(file, offset + 20, 4);
    const uint64_t channels = ReadBigEndian(file, offset + 40, 2);
    return SPictureClaim{right > left ? right - left : 0, bottom > top ? bottom - top : 0, 0,
                         std::nullopt, std::max<uint64_t>(channels, 1)};
}

/// The boxes of a wavelet picture file: the header box inside "jp2h" and the code stream in
/// "jp2c" each give a size, and the larger counts.
std::optional<SPictureClaim> WaveletFileClaim(std::string_view file)
{
    constexpr size_t c_uiBoxHeader = 8;
    constexpr size_t c_uiLongBoxHeader = 16;
    std::optional<SPictureClaim> claim;
    bool cut = false;
    const auto take = [&claim](const SPictureClaim& found)
    {
        claim = SPictureClaim{
            std::max(found.m_uiWidth, claim ? claim->m_uiWidth : 0),
            std::max(found.m_uiHeight, claim ? claim->m_uiHeight : 0),
            std::max(found.m_uiLeastFileBytes, claim ? claim->m_uiLeastFileBytes : 0),
            std::nullopt,
            std::max(found.m_uiPixelCost, claim ? claim->m_uiPixelCost : 1),
        };
    };
    // The boxes in [begin, end), and at the top, inside the header box, the boxes it holds.
    const auto walk = [&](size_t begin, size_t end, bool top, const auto& self) -> void
    {
        for (size_t offset = begin; offset + c_uiBoxHeader <= end;)
        {
            uint64_t size = ReadBigEndian(file, offset, 4);
            const std::string_view type = file.substr(offset + 4, 4);
            size_t content = offset + c_uiBoxHeader;
            if (size == 1)
            {
                if (offset + c_uiLongBoxHeader > end)
                {
                    cut = true;
                    return;
                }
                size = uint64_t{ReadBigEndian(file, offset + 8, 4)} << 32 |
                       ReadBigEndian(file, offset + 12, 4);
                content = offset + c_uiLongBoxHeader;
            }
            // A length of 0 reaches to the end of the file; others must stay within it, since
            // the decoder reads each box that it knows at the length that it gives.
            if (size > end - offset || (size != 0 && size < content - offset))
            {
                cut = true;
                return;
            }
            const size_t boxEnd = size == 0 ? end : offset + static_cast<size_t>(size);
            if (type == "jp2h" && top)
            {
                self(content, boxEnd, false, self);
            }
            else if (type == "ihdr")
            {
                // Height, width and channels.
                constexpr size_t c_uiHeaderBoxSize = 10;
                if (content + c_uiHeaderBoxSize > boxEnd)
                {
                    cut = true;
                    return;
                }
                take(SPictureClaim{ReadBigEndian(file, content + 4, 4),
                                   ReadBigEndian(file, content, 4), 0, std::nullopt,
                                   std::max<uint64_t>(ReadBigEndian(file, content + 8, 2), 1)});
            }
            else if (type == "jp2c")
            {
                const std::optional<SPictureClaim> stream = WaveletStreamClaim(file, content);
                if (!stream)
                {
                    cut = true;
                    return;
                }
                take(*stream);
            }
            offset = boxEnd;
        }
    };
    walk(0, file.size(), true, walk);
    return cut ? CutShort(file) : claim;
}

std::optional<SPictureClaim> WaveletStreamOrCutShort(std::string_view head)
{
    return WaveletStreamClaim(head, 0).value_or(CutShort(head));
}

std::optional<SPictureClaim> WaveletFileOrCutShort(std::string_view file)
{
    return WaveletFileClaim(file).value_or(CutShort(file));
}
} // namespace

constinit const SPictureFormat c_sWaveletStreamPictures = {IsWaveletStream,
                                                           WaveletStreamOrCutShort};
constinit const SPictureFormat c_sWaveletFilePictures = {IsWaveletFile, WaveletFileOrCutShort,
                                                         true};
