#include "core/PictureClaim.h"

#include "core/IconPictureCheck.h"
#include "core/KivLittleEndian.h"
#include "core/KivPaths.h"
#include "core/KivText.h"
#include "core/LayeredPictureCheck.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <mutex>

namespace
{
/// Enough for every header below, and for the blocks that a GIF puts before its first frame.
constexpr size_t c_uiHeadBytes = 64 * 1024;

std::atomic<uint64_t> g_uiPixelLimit = c_uiDefaultPicturePixelLimit;

std::mutex& SettingNameLock()
{
    static std::mutex lock;
    return lock;
}

std::string& SettingName()
{
    static std::string name;
    return name;
}

uint64_t Times(uint64_t left, uint64_t right)
{
    constexpr uint64_t c_uiMost = std::numeric_limits<uint64_t>::max();
    return right != 0 && left > c_uiMost / right ? c_uiMost : left * right;
}

uint64_t Plus(uint64_t left, uint64_t right)
{
    return std::max(left, left + right);
}

uint64_t BlocksAlong(uint64_t pixels)
{
    return (pixels + 3) / 4;
}

uint32_t ReadBigEndian(std::string_view bytes, size_t offset, size_t size)
{
    uint32_t value = 0;
    for (size_t index = 0; index < size; ++index)
    {
        value = value << 8 | static_cast<uint8_t>(bytes[offset + index]);
    }
    return value;
}

/// A signature followed by less than a header: no decoder is to guess the rest.
SPictureClaim CutShort(std::string_view head)
{
    return {0, 0, head.size() + 1};
}

template <typename T>
uint64_t Little(std::string_view bytes, size_t offset)
{
    return ReadLittleEndian<T>(bytes, offset);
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
        claim.m_uiLeastFileBytes =
            bits % 8 == 0 && bits <= 128 ? Plus(c_uiHeaderSize, Times(pixels, bits / 8)) : 0;
        return claim;
    }

    const std::string_view code = head.substr(84, 4);
    const bool extended = code == "DX10" && head.size() >= c_uiExtendedHeaderSize;
    const uint64_t blockBytes = DdsBlockBytes(
        code,
        extended ? std::optional(ReadLittleEndian<uint32_t>(head, c_uiHeaderSize)) : std::nullopt);
    if (blockBytes != 0)
    {
        const uint64_t blocks = BlocksAlong(claim.m_uiWidth) * BlocksAlong(claim.m_uiHeight);
        claim.m_uiLeastFileBytes =
            Plus(extended ? c_uiExtendedHeaderSize : c_uiHeaderSize, Times(blocks, blockBytes));
    }
    return claim;
}

std::optional<SPictureClaim> BmpClaim(std::string_view head)
{
    constexpr size_t c_uiCoreHeaderEnd = 26;
    constexpr size_t c_uiInfoHeaderEnd = 54;
    if (head.size() < c_uiCoreHeaderEnd)
    {
        return std::nullopt;
    }
    const uint64_t dataOffset = Little<uint32_t>(head, 10);
    const bool isCore = Little<uint32_t>(head, 14) == 12;
    if (!isCore && head.size() < c_uiInfoHeaderEnd)
    {
        return std::nullopt;
    }

    // Rows from the top down have a negative height.
    const auto side = [](uint64_t stored)
    {
        const auto value = static_cast<int32_t>(static_cast<uint32_t>(stored));
        return static_cast<uint64_t>(value < 0 ? -int64_t{value} : int64_t{value});
    };
    SPictureClaim claim =
        isCore ? SPictureClaim{Little<uint16_t>(head, 18), Little<uint16_t>(head, 20)}
               : SPictureClaim{side(Little<uint32_t>(head, 18)), side(Little<uint32_t>(head, 22))};
    const uint64_t bits = Little<uint16_t>(head, isCore ? 24 : 28);
    const uint64_t coding = isCore ? 0 : Little<uint32_t>(head, 30);

    // Plain rows and rows under bit masks; run-length and embedded pictures can be any length.
    constexpr uint64_t c_uiPlain = 0, c_uiBitFields = 3, c_uiAlphaBitFields = 6;
    if ((coding == c_uiPlain || coding == c_uiBitFields || coding == c_uiAlphaBitFields) &&
        claim.m_uiHeight > 0)
    {
        // Rows are padded to four bytes, except that the last row's padding may be missing.
        const uint64_t rowBits = Times(claim.m_uiWidth, bits);
        const uint64_t rowBytes = (rowBits + 31) / 32 * 4;
        claim.m_uiLeastFileBytes =
            Plus(dataOffset, Plus(Times(rowBytes, claim.m_uiHeight - 1), (rowBits + 7) / 8));
    }
    return claim;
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
    size_t offset = c_uiScreenEnd + ((flags & c_uiTableFlag) != 0 ? 3u << ((flags & 7) + 1) : 0);
    while (offset + 1 < head.size() && head[offset] == c_cExtension)
    {
        offset += 2;
        while (offset < head.size() && head[offset] != 0)
        {
            offset += 1 + static_cast<uint8_t>(head[offset]);
        }
        ++offset;
    }
    if (offset + 9 <= head.size() && head[offset] == c_cFrame)
    {
        claim.m_uiWidth = std::max(claim.m_uiWidth, Little<uint16_t>(head, offset + 5));
        claim.m_uiHeight = std::max(claim.m_uiHeight, Little<uint16_t>(head, offset + 7));
    }
    return claim;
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
    const uint64_t rows = claim.m_uiHeight * channels;

    // Run-length files begin with a start and a length for every row of every channel.
    claim.m_uiLeastFileBytes =
        c_uiHeaderSize + (runLength ? rows * 8 : rows * claim.m_uiWidth * channelBytes);
    return claim;
}

constexpr std::string_view c_strWaveletSignature = {"\0\0\0\x0CjP  \r\n\x87\n", 12};

bool IsInterchangeBitmap(std::string_view head)
{
    constexpr size_t c_uiKindEnd = 12;
    return head.size() >= c_uiKindEnd && head.starts_with("FORM") &&
           (head.substr(8, 4) == "ILBM" || head.substr(8, 4) == "PBM ");
}

bool IsWaveletFile(std::string_view head)
{
    return head.starts_with(c_strWaveletSignature);
}

/// The formats whose parts lie anywhere in the file, which is then read whole.
bool IsClaimedAnywhere(std::string_view head)
{
    return head.starts_with("\x8AMNG\r\n\x1A\n") || IsWaveletFile(head) ||
           IsInterchangeBitmap(head) || head.starts_with("#define");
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
            const uint64_t bytes = Times(rowBytes, claim->m_uiHeight);
            pixelBytes =
                compression == c_uiPlain
                    ? bytes
                    : (compression == c_uiRuns ? (bytes + c_uiMaxRunBytes - 1) / c_uiMaxRunBytes * 2
                                               : 0);
        }
        else if (type == "BODY" && claim)
        {
            // The pixels follow the header of their chunk.
            claim->m_uiLeastFileBytes = Plus(data, pixelBytes);
            return *claim;
        }
        if (Plus(data, size) > head.size())
        {
            break;
        }
        offset = data + size + (size & 1);
    }
    // Its decoder skips from chunk to chunk up to the pixels, and a file that ends on the way
    // keeps it skipping forever.
    return CutShort(head);
}

/// An animation of network graphics: each of its pictures gives its size in a header chunk, and
/// decoders allocate for the largest of the frame and the pictures.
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
        const uint64_t end = Plus(Plus(offset, c_uiChunkHeader + c_uiChunkCheck), size);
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
            claim = SPictureClaim{std::max(width, claim ? claim->m_uiWidth : 0),
                                  std::max(height, claim ? claim->m_uiHeight : 0)};
        }
        if (type == "MEND")
        {
            break;
        }
        offset = static_cast<size_t>(end);
    }
    return claim ? claim : CutShort(file);
}

/// A wavelet code stream: its size is the image area less its offset, in the "SIZ" segment that
/// must follow the start marker, which also gives the channels. Its decoder holds each channel of
/// a pixel in four bytes, as much as a whole pixel of other pictures. `offset` is where the stream
/// starts.
std::optional<SPictureClaim> WaveletStreamClaim(std::string_view file, size_t offset)
{
    constexpr size_t c_uiSizeSegmentEnd = 42;
    if (offset + c_uiSizeSegmentEnd > file.size() || file.substr(offset, 4) != "\xFF\x4F\xFF\x51")
    {
        return CutShort(file);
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
                take(content + c_uiHeaderBoxSize > file.size()
                         ? CutShort(file)
                         : SPictureClaim{
                               ReadBigEndian(file, content + 4, 4), ReadBigEndian(file, content, 4),
                               0, std::nullopt,
                               std::max<uint64_t>(ReadBigEndian(file, content + 8, 2), 1)});
            }
            else if (type == "jp2c")
            {
                take(*WaveletStreamClaim(file, content));
            }
            offset = boxEnd;
        }
    };
    walk(0, file.size(), true, walk);
    return cut ? CutShort(file) : claim;
}

/// A bitmap written as C source: two "#define" lines give its size, and after the line of the
/// array's declaration come its bytes as hexadecimal numbers, 8 pixels each, or 16 for an array of
/// shorts. A decoder waits for every number that the size asks for, so they are counted.
std::optional<SPictureClaim> SourceBitmapClaim(std::string_view file)
{
    constexpr std::string_view c_strDefine = "#define";
    constexpr std::string_view c_strBlanks = " \t\r";
    std::optional<uint64_t> width;
    std::optional<uint64_t> height;
    size_t offset = 0;
    while (offset < file.size() && !(width && height))
    {
        const size_t lineEnd = std::min(file.find('\n', offset), file.size());
        std::string_view line = file.substr(offset, lineEnd - offset);
        offset = lineEnd + 1;
        if (!line.starts_with(c_strDefine))
        {
            continue;
        }
        // "#define NAME VALUE"
        line.remove_prefix(
            std::min(line.find_first_not_of(c_strBlanks, c_strDefine.size()), line.size()));
        const std::string_view name = line.substr(0, line.find_first_of(c_strBlanks));
        line.remove_prefix(std::min(line.find_first_not_of(c_strBlanks, name.size()), line.size()));
        uint64_t value = 0;
        size_t digits = 0;
        for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits)
        {
            value = Plus(Times(value, 10), static_cast<uint64_t>(line[digits] - '0'));
        }
        if (digits != 0 && name.ends_with("_width"))
        {
            width = value;
        }
        else if (digits != 0 && name.ends_with("_height"))
        {
            height = value;
        }
    }
    if (!width || !height)
    {
        return std::nullopt;
    }
    SPictureClaim claim = {*width, *height};
    const size_t declaration = file.find("static", offset);
    if (declaration == std::string_view::npos)
    {
        return claim;
    }
    const size_t declarationEnd = std::min(file.find('\n', declaration), file.size());
    const bool shorts = file.substr(declaration, declarationEnd - declaration).find("short") !=
                        std::string_view::npos;
    uint64_t numbers = 0;
    for (size_t at = declarationEnd; at + 1 < file.size(); ++at)
    {
        if (file[at] == '0' && (file[at + 1] == 'x' || file[at + 1] == 'X'))
        {
            ++numbers;
        }
    }
    const uint64_t pixelsANumber = shorts ? 16 : 8;
    claim.m_uiLeastFileBytes = Times((*width + pixelsANumber - 1) / pixelsANumber, *height);
    claim.m_oListedBytes = numbers;
    return claim;
}

} // namespace

void SetPicturePixelLimit(uint64_t pixels, std::string settingName)
{
    g_uiPixelLimit = pixels != 0 ? pixels : c_uiDefaultPicturePixelLimit;
    const std::scoped_lock lock(SettingNameLock());
    SettingName() = std::move(settingName);
}

uint64_t GetPicturePixelLimit()
{
    return g_uiPixelLimit;
}

std::optional<SPictureClaim> ReadPictureClaim(std::string_view head, std::string_view path)
{
    if (head.starts_with("DDS "))
    {
        return DdsClaim(head).value_or(CutShort(head));
    }
    if (head.starts_with("BM"))
    {
        return BmpClaim(head).value_or(CutShort(head));
    }
    if (head.starts_with("\x89PNG\r\n\x1a\n"))
    {
        return PngClaim(head).value_or(CutShort(head));
    }
    if (head.starts_with("GIF87a") || head.starts_with("GIF89a"))
    {
        return GifClaim(head).value_or(CutShort(head));
    }
    if (head.starts_with("\x01\xDA"))
    {
        return SgiClaim(head).value_or(CutShort(head));
    }
    if (head.starts_with("\x8AMNG\r\n\x1A\n"))
    {
        return AnimationClaim(head);
    }
    if (head.starts_with("\xFF\x4F\xFF\x51"))
    {
        return WaveletStreamClaim(head, 0);
    }
    if (IsWaveletFile(head))
    {
        return WaveletFileClaim(head).value_or(CutShort(head));
    }
    if (IsInterchangeBitmap(head))
    {
        return InterchangeClaim(head);
    }
    if (head.starts_with("#define"))
    {
        return SourceBitmapClaim(head);
    }
    if (head.starts_with(std::string_view("\x00\x60", 2)))
    {
        // A paint file of a home computer: a load address, then 320 x 200 pixels in a fixed
        // 10001 bytes of cells, colours and background, which its decoder reads whole.
        constexpr uint64_t c_uiPaintFileBytes = 10003;
        return SPictureClaim{320, 200, c_uiPaintFileBytes};
    }
    if (IsLayeredPicture(head))
    {
        constexpr size_t c_uiLayeredHeaderEnd = 26;
        return head.size() < c_uiLayeredHeaderEnd
                   ? CutShort(head)
                   : SPictureClaim{ReadBigEndian(head, 18, 4), ReadBigEndian(head, 14, 4)};
    }
    const std::string extension = ExtensionOfPath(path);
    if (EqualsNoCase(extension, "tga") || EqualsNoCase(extension, "targa"))
    {
        return TargaClaim(head);
    }
    return std::nullopt;
}

std::string RefusePictureClaim(const SPictureClaim& claim, uint64_t fileBytes)
{
    const std::string size =
        std::to_string(claim.m_uiWidth) + " x " + std::to_string(claim.m_uiHeight) + " pixels";
    const uint64_t limit = GetPicturePixelLimit();
    const uint64_t counted = Times(Times(claim.m_uiWidth, claim.m_uiHeight), claim.m_uiPixelCost);
    if (counted > limit)
    {
        const std::string weighed =
            claim.m_uiPixelCost > 1 ? " of " + std::to_string(claim.m_uiPixelCost) +
                                          " channels, which take its decoder as much memory as " +
                                          std::to_string(counted) + " pixels"
                                    : std::string();
        const std::scoped_lock lock(SettingNameLock());
        return "it claims " + size + weighed + ", more than the limit of " + std::to_string(limit) +
               (SettingName().empty() ? "" : " (" + SettingName() + " raises it)");
    }
    if (claim.m_oListedBytes)
    {
        return claim.m_uiLeastFileBytes > *claim.m_oListedBytes
                   ? "it claims " + size + ", which take " +
                         std::to_string(claim.m_uiLeastFileBytes) +
                         " bytes, but the file lists only " + std::to_string(*claim.m_oListedBytes)
                   : std::string();
    }
    if (claim.m_uiLeastFileBytes > fileBytes && counted == 0)
    {
        return "its header is cut short";
    }
    if (claim.m_uiLeastFileBytes > fileBytes)
    {
        return "it claims " + size + ", which take " + std::to_string(claim.m_uiLeastFileBytes) +
               " bytes, but the file has only " + std::to_string(fileBytes);
    }
    return {};
}

std::string CheckPictureFile(const std::string& path, bool targa)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff fileBytes = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (fileBytes < 0 || !file.seekg(0))
    {
        return {};
    }
    std::string head(std::min<uint64_t>(c_uiHeadBytes, static_cast<uint64_t>(fileBytes)), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    if (IsClaimedAnywhere(head) && head.size() < static_cast<uint64_t>(fileBytes))
    {
        head.resize(static_cast<size_t>(fileBytes));
        if (!file.seekg(0) || !file.read(head.data(), fileBytes))
        {
            return {};
        }
    }
    const std::optional<SPictureClaim> claim = ReadPictureClaim(head, targa ? "picture.tga" : path);
    std::string refusal =
        claim ? RefusePictureClaim(*claim, static_cast<uint64_t>(fileBytes)) : std::string();
    // These keep their parts anywhere in the file, so the whole of it is walked. A Targa file has
    // no signature, and its first bytes may look like an icon's.
    const bool icon = IsIconPicture(head) && !targa;
    if (refusal.empty() && (IsLayeredPicture(head) || icon))
    {
        std::string whole(static_cast<size_t>(fileBytes), '\0');
        if (file.seekg(0) && file.read(whole.data(), fileBytes))
        {
            refusal = icon ? RefuseIconPicture(whole) : RefuseLayeredPicture(whole);
        }
    }
    return refusal;
}
