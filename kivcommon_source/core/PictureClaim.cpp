#include "core/PictureClaim.h"

#include "core/IconPictureCheck.h"
#include "core/KivLittleEndian.h"
#include "core/KivPaths.h"
#include "core/KivText.h"
#include "core/LayeredPictureCheck.h"
#include "math/Saturate.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <mutex>

namespace
{
constexpr std::string_view c_strNetworkSignature = "\x89PNG\r\n\x1a\n";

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
            bits % 8 == 0 && bits <= 128
                ? SaturatingSum(c_uiHeaderSize, SaturatingProduct(pixels, bits / 8))
                : 0;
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
        claim.m_uiLeastFileBytes = SaturatingSum(extended ? c_uiExtendedHeaderSize : c_uiHeaderSize,
                                                 SaturatingProduct(blocks, blockBytes));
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
        const uint64_t rowBits = SaturatingProduct(claim.m_uiWidth, bits);
        const uint64_t rowBytes = (rowBits + 31) / 32 * 4;
        claim.m_uiLeastFileBytes = SaturatingSum(
            dataOffset,
            SaturatingSum(SaturatingProduct(rowBytes, claim.m_uiHeight - 1), (rowBits + 7) / 8));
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

/// A bitmap written as C source starts with its first "#define", after blanks and comments.
bool IsSourceBitmap(std::string_view head)
{
    size_t at = head.find_first_not_of(" \t\r\n");
    while (at != std::string_view::npos && head.substr(at, 2) == "/*")
    {
        const size_t end = head.find("*/", at + 2);
        at = end == std::string_view::npos ? end : head.find_first_not_of(" \t\r\n", end + 2);
    }
    return at != std::string_view::npos && head.substr(at).starts_with("#define");
}

/// The formats whose claims lie anywhere in the file, which is then read whole.
bool IsClaimedAnywhere(std::string_view head)
{
    return head.starts_with("\x8AMNG\r\n\x1A\n") || IsWaveletFile(head) ||
           IsInterchangeBitmap(head) || IsSourceBitmap(head);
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

/// Reads a bitmap written as C source as it should be written, and no other way: comments and
/// "#define NAME VALUE" lines, one of them for the width and one for the height, then the array's
/// declaration alone on its line, then its numbers, each "0x" and up to four hexadecimal digits,
/// between commas, up to the closing brace. Its decoder reads more loosely, and waits forever for
/// numbers that the size asks for and the file lacks; so the size is taken as read here, and the
/// numbers are counted only up to the first thing out of place.
class CSourceBitmapReader
{
public:
    explicit CSourceBitmapReader(std::string_view file) : m_strFile(file) {}

    SPictureClaim Read()
    {
        std::optional<uint64_t> width;
        std::optional<uint64_t> height;
        std::string_view line;
        while (NextLine(line))
        {
            if (line.empty())
            {
                continue;
            }
            if (line.starts_with("/*"))
            {
                if (!SkipComment(line))
                {
                    return Misdefined();
                }
                continue;
            }
            if (!line.starts_with("#define"))
            {
                break;
            }
            const std::optional<std::pair<std::string_view, uint64_t>> definition = Define(line);
            std::optional<uint64_t>* size =
                !definition ? nullptr
                : definition->first.ends_with("_width")
                    ? &width
                    : (definition->first.ends_with("_height") ? &height : nullptr);
            if (!definition || (size != nullptr && size->has_value()))
            {
                return Misdefined();
            }
            if (size != nullptr)
            {
                *size = definition->second;
            }
            line = {};
        }
        if (!width || !height || *width == 0 || *height == 0)
        {
            return Misdefined();
        }
        const std::optional<uint64_t> bytesANumber = Declaration(line);
        SPictureClaim claim = {*width, *height};
        if (!bytesANumber)
        {
            claim.m_strDamage = "its bytes are not declared as a static array of char or short";
            return claim;
        }
        const uint64_t pixelsANumber = 8 * *bytesANumber;
        claim.m_uiLeastFileBytes = SaturatingProduct(
            SaturatingProduct(SaturatingSum(*width, pixelsANumber - 1) / pixelsANumber, *height),
            *bytesANumber);
        claim.m_oListedBytes = SaturatingProduct(CountNumbers(), *bytesANumber);
        return claim;
    }

private:
    static constexpr std::string_view c_strBlanks = " \t\r";

    static SPictureClaim Misdefined()
    {
        SPictureClaim claim;
        claim.m_strDamage =
            "its width and height are not each defined once, and above 0, before its bytes";
        return claim;
    }

    static bool IsNamePart(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '_';
    }

    static std::string_view Trimmed(std::string_view text)
    {
        text.remove_prefix(std::min(text.find_first_not_of(c_strBlanks), text.size()));
        const size_t last = text.find_last_not_of(c_strBlanks);
        return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    }

    /// The next line without its surrounding blanks; false at the end of the file.
    bool NextLine(std::string_view& line)
    {
        if (m_uiOffset >= m_strFile.size())
        {
            return false;
        }
        const size_t end = std::min(m_strFile.find('\n', m_uiOffset), m_strFile.size());
        line = Trimmed(m_strFile.substr(m_uiOffset, end - m_uiOffset));
        m_uiOffset = end + 1;
        return true;
    }

    /// A comment that starts the line and ends at the end of a line, this one or a later one.
    bool SkipComment(std::string_view line)
    {
        while (!line.ends_with("*/"))
        {
            if (line.find("*/") != std::string_view::npos || !NextLine(line))
            {
                return false;
            }
        }
        return line.find("*/") == line.size() - 2;
    }

    /// The name and the decimal value of "#define NAME VALUE".
    static std::optional<std::pair<std::string_view, uint64_t>> Define(std::string_view line)
    {
        line.remove_prefix(std::string_view("#define").size());
        if (line.empty() || c_strBlanks.find(line.front()) == std::string_view::npos)
        {
            return std::nullopt;
        }
        line = Trimmed(line);
        const size_t nameEnd = std::min(line.find_first_of(c_strBlanks), line.size());
        const std::string_view name = line.substr(0, nameEnd);
        const std::string_view value = Trimmed(line.substr(nameEnd));
        uint64_t number = 0;
        for (const char digit : value)
        {
            if (digit < '0' || digit > '9')
            {
                return std::nullopt;
            }
            number =
                SaturatingSum(SaturatingProduct(number, 10), static_cast<uint64_t>(digit - '0'));
        }
        if (name.empty() || value.empty() || !std::ranges::all_of(name, IsNamePart))
        {
            return std::nullopt;
        }
        return std::pair(name, number);
    }

    /// The bytes a number of the array holds: "static", its kind of char or short, its name, "[]",
    /// "=" and "{" on one line, nothing after, or the brace first on the next line.
    std::optional<uint64_t> Declaration(std::string_view line)
    {
        std::optional<uint64_t> bytes;
        bool isStatic = false;
        size_t at = 0;
        while (at < line.size() && IsNamePart(line[at]))
        {
            size_t end = at;
            while (end < line.size() && IsNamePart(line[end]))
            {
                ++end;
            }
            const std::string_view word = line.substr(at, end - at);
            isStatic = isStatic || word == "static";
            bytes = word == "char" ? 1 : (word == "short" ? 2 : bytes);
            at = std::min(line.find_first_not_of(c_strBlanks, end), line.size());
        }
        std::string_view rest = line.substr(at);
        const size_t close = rest.find(']');
        if (!isStatic || !rest.starts_with('[') || close == std::string_view::npos)
        {
            return std::nullopt;
        }
        rest = Trimmed(rest.substr(close + 1));
        const std::string_view brace = rest.starts_with('=') ? Trimmed(rest.substr(1)) : "?";
        if (brace != "{" && !brace.empty())
        {
            return std::nullopt;
        }
        m_bBraceToCome = brace.empty();
        return bytes;
    }

    /// The numbers after the declaration, up to the closing brace or the first thing out of place.
    uint64_t CountNumbers() const
    {
        constexpr size_t c_uiMostDigits = 4;
        constexpr std::string_view c_strSeparators = " \t\r\n";
        uint64_t numbers = 0;
        size_t at =
            std::min(m_strFile.find_first_not_of(c_strSeparators, m_uiOffset), m_strFile.size());
        if (m_bBraceToCome)
        {
            if (at == m_strFile.size() || m_strFile[at] != '{')
            {
                return 0;
            }
            ++at;
        }
        bool wantComma = false;
        while (at < m_strFile.size())
        {
            at = std::min(m_strFile.find_first_not_of(c_strSeparators, at), m_strFile.size());
            const std::string_view rest = m_strFile.substr(at);
            if (rest.empty() || rest.front() == '}')
            {
                break;
            }
            if (wantComma)
            {
                if (rest.front() != ',')
                {
                    break;
                }
                ++at;
                wantComma = false;
                continue;
            }
            if (!rest.starts_with("0x") && !rest.starts_with("0X"))
            {
                break;
            }
            size_t digits = 2;
            while (digits < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[digits])))
            {
                ++digits;
            }
            if (digits == 2 || digits - 2 > c_uiMostDigits ||
                (digits < rest.size() && IsNamePart(rest[digits])))
            {
                break;
            }
            ++numbers;
            at += digits;
            wantComma = true;
        }
        return numbers;
    }

    std::string_view m_strFile;
    size_t m_uiOffset = 0;
    bool m_bBraceToCome = false;
};

std::optional<SPictureClaim> SourceBitmapClaim(std::string_view file)
{
    return CSourceBitmapReader(file).Read();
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
    if (head.starts_with(c_strNetworkSignature))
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
        return WaveletStreamClaim(head, 0).value_or(CutShort(head));
    }
    if (IsWaveletFile(head))
    {
        return WaveletFileClaim(head).value_or(CutShort(head));
    }
    if (IsInterchangeBitmap(head))
    {
        return InterchangeClaim(head);
    }
    if (IsSourceBitmap(head))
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
    if (!claim.m_strDamage.empty())
    {
        return claim.m_strDamage;
    }
    const uint64_t counted = SaturatingProduct(SaturatingProduct(claim.m_uiWidth, claim.m_uiHeight),
                                               claim.m_uiPixelCost);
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

namespace
{
/// A network graphic's decoder allocates each chunk at the length that it gives, up to the chunk
/// that ends the picture, so every one must lie within the file. Only their headers are read.
std::string RefuseChunkChain(std::ifstream& file, uint64_t fileBytes)
{
    constexpr uint64_t c_uiFirstChunk = 8;
    constexpr uint64_t c_uiChunkFrame = 12;
    std::string header(8, '\0');
    for (uint64_t offset = c_uiFirstChunk; offset < fileBytes;)
    {
        file.clear();
        if (!file.seekg(static_cast<std::streamoff>(offset)) ||
            !file.read(header.data(), static_cast<std::streamsize>(header.size())))
        {
            return "its last chunk is cut short";
        }
        const uint64_t end =
            SaturatingSum(SaturatingSum(offset, c_uiChunkFrame), ReadBigEndian(header, 0, 4));
        if (end > fileBytes)
        {
            return "a chunk of it runs past the end of the file";
        }
        if (header.substr(4) == "IEND")
        {
            break;
        }
        offset = end;
    }
    return {};
}
} // namespace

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
    // A Targa file has no signature, and its first bytes may look like an icon's.
    const bool icon = IsIconPicture(head) && !targa;
    const bool layered = IsLayeredPicture(head);
    if ((IsClaimedAnywhere(head) || layered || icon) &&
        head.size() < static_cast<uint64_t>(fileBytes))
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
    // These keep their parts anywhere in the file, so the whole of it, read above, is walked.
    if (refusal.empty() && (layered || icon))
    {
        refusal = icon ? RefuseIconPicture(head) : RefuseLayeredPicture(head);
    }
    if (refusal.empty() && head.starts_with(c_strNetworkSignature))
    {
        refusal = RefuseChunkChain(file, static_cast<uint64_t>(fileBytes));
    }
    return refusal;
}
