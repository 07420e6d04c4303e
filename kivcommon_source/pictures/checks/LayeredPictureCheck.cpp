/*
 * Walks a layered painting from its header to its pixels and answers with the first thing that
 * does not fit, or an empty string. One `CSectionReader` carries the position through the whole
 * walk: `RefuseLayeredPicture` reads the sections in file order and hands the same reader to
 * `RefusePixels`, which goes on where the last section ended. The table entry at the end plugs
 * this into the common picture check, which judges the claimed size before it asks for the walk.
 */
#include "pictures/checks/LayeredPictureCheck.h"

#include "pictures/checks/PictureFormats.h"

#include <cstdint>
#include <optional>

namespace
{

// The fields that `RefuseLayeredPicture` reads one by one: 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 bytes.
constexpr size_t c_uiHeaderBytes = 26;
constexpr uint32_t c_uiMostChannels = 56;
constexpr uint32_t c_uiMostSide = 300000;

enum class EPixelCoding : uint16_t
{
    Plain = 0,
    Runs = 1,
    Zip = 2,
    ZipPredicted = 3,
};

/// Reads the file front to back; every read says whether the bytes were there.
class CSectionReader
{
public:
    explicit CSectionReader(std::string_view file) : m_strFile(file) {}

    // Reads a big-endian number and moves past it; when too few bytes are left, the position stays
    // where it was.
    std::optional<uint64_t> Number(size_t bytes)
    {
        if (Left() < bytes)
        {
            return std::nullopt;
        }
        uint64_t value = 0;
        for (size_t index = 0; index < bytes; ++index)
        {
            value = value << 8 | static_cast<uint8_t>(m_strFile[m_uiOffset + index]);
        }
        m_uiOffset += bytes;
        return value;
    }

    // The count is compared with what is left before it is narrowed or added, so even a 64-bit
    // length from the file cannot wrap the offset. A count of 0 gives an empty view, not a
    // failure.
    std::optional<std::string_view> Bytes(uint64_t count)
    {
        if (Left() < count)
        {
            return std::nullopt;
        }
        const std::string_view bytes = m_strFile.substr(m_uiOffset, static_cast<size_t>(count));
        m_uiOffset += static_cast<size_t>(count);
        return bytes;
    }

    // Cannot wrap below zero, since the offset only advances by amounts already found to be left.
    uint64_t Left() const { return m_strFile.size() - m_uiOffset; }

private:
    std::string_view m_strFile;
    size_t m_uiOffset = 0;
};

/// Whether the runs of one row unpack to exactly `rowBytes`, without a run crossing the row's end.
bool RowRunsFit(std::string_view runs, uint64_t rowBytes)
{
    uint64_t unpacked = 0;
    size_t at = 0;
    while (at < runs.size())
    {
        const auto header = static_cast<int8_t>(runs[at++]);
        if (header == -128)
        {
            continue; // A run header that stands for nothing.
        }
        // A header of 0 or more is followed by that many bytes plus one, a negative one by a
        // single byte to repeat. So 2 stores three bytes and makes three, while -1 stores one and
        // makes two.
        const uint64_t length = header >= 0 ? uint64_t(header) + 1 : uint64_t(1 - header);
        const size_t stored = header >= 0 ? static_cast<size_t>(length) : 1;
        // `unpacked` never exceeds `rowBytes`, because this test comes before the addition; the
        // subtraction therefore cannot wrap.
        if (runs.size() - at < stored || rowBytes - unpacked < length)
        {
            return false;
        }
        at += stored;
        unpacked += length;
    }
    return unpacked == rowBytes;
}

/// Each resource block: a signature, a number, a name padded to an even length, and data padded
/// to an even length, all within the section.
bool ResourceBlocksFit(std::string_view section)
{
    CSectionReader blocks(section);
    while (blocks.Left() > 0)
    {
        const std::optional<std::string_view> signature = blocks.Bytes(4);
        const std::optional<uint64_t> identifier = blocks.Number(2);
        const std::optional<uint64_t> nameLength = blocks.Number(1);
        if (!signature || !identifier || !nameLength)
        {
            return false;
        }
        // The length byte counts towards the even size: a name of 3 takes 1 + 3 bytes and needs no
        // padding, an empty name takes 1 + 1.
        const uint64_t namePadded = *nameLength + (*nameLength % 2 == 0 ? 1 : 0);
        if (!blocks.Bytes(namePadded))
        {
            return false;
        }
        const std::optional<uint64_t> dataLength = blocks.Number(4);
        if (!dataLength || !blocks.Bytes(*dataLength + *dataLength % 2))
        {
            return false;
        }
    }
    return true;
}

// `rows` counts the rows of all channels and must not be 0, as the plain case divides by it.
std::string RefusePixels(CSectionReader& pixels, uint64_t rows, uint64_t rowBytes, bool large)
{
    const std::optional<uint64_t> coding = pixels.Number(2);
    if (!coding)
    {
        return "its pixels are missing";
    }
    switch (static_cast<EPixelCoding>(*coding))
    {
    case EPixelCoding::Plain:
        // With 300 rows of 10 bytes, 2999 bytes left give 9 a row and are refused; 3000 give 10
        // and pass.
        return pixels.Left() / rows < rowBytes ? "its pixels are cut short" : "";
    case EPixelCoding::Runs:
    {
        // A table of each row's packed length comes first, then the rows.
        const size_t lengthBytes = large ? 4 : 2;
        // Taking the table moves `pixels` to the first packed row, while `rowLengths` steps
        // through the table on its own.
        std::optional<std::string_view> table = pixels.Bytes(rows * lengthBytes);
        if (!table)
        {
            return "its table of packed rows is cut short";
        }
        CSectionReader rowLengths(*table);
        for (uint64_t row = 0; row < rows; ++row)
        {
            const std::optional<std::string_view> runs =
                pixels.Bytes(rowLengths.Number(lengthBytes).value_or(0));
            if (!runs)
            {
                return "its packed rows are cut short";
            }
            if (!RowRunsFit(*runs, rowBytes))
            {
                return "a packed row does not unpack to the picture's width";
            }
        }
        return {};
    }
    case EPixelCoding::Zip:
    case EPixelCoding::ZipPredicted:
        return {};
    }
    // Reached by every coding number that the enumeration does not name.
    return "its pixels are coded in an unknown way";
}

} // namespace

bool IsLayeredPicture(std::string_view file)
{
    return file.starts_with("8BPS");
}

std::string RefuseLayeredPicture(std::string_view file)
{
    CSectionReader reader(file);
    // This length check is what allows the header numbers below to be dereferenced without a test
    // of each.
    if (file.size() < c_uiHeaderBytes || !reader.Bytes(4))
    {
        return "its header is cut short";
    }
    const uint64_t version = *reader.Number(2);
    reader.Bytes(6);
    const uint64_t channels = *reader.Number(2);
    const uint64_t height = *reader.Number(4);
    const uint64_t width = *reader.Number(4);
    const uint64_t depth = *reader.Number(2);
    reader.Number(2); // The colour mode, which the decoder judges.
    const bool large = version == 2;
    // These bounds also keep the later products small: at most 56 * 300000 rows, of at most 300000
    // * 32 bits each.
    if ((version != 1 && !large) || channels == 0 || channels > c_uiMostChannels || width == 0 ||
        height == 0 || width > c_uiMostSide || height > c_uiMostSide ||
        (depth != 1 && depth != 8 && depth != 16 && depth != 32))
    {
        return "its header is damaged";
    }

    const std::optional<uint64_t> colorLength = reader.Number(4);
    if (!colorLength || !reader.Bytes(*colorLength))
    {
        return "its colour table runs past the end of the file";
    }
    const std::optional<uint64_t> resourceLength = reader.Number(4);
    const std::optional<std::string_view> resources =
        resourceLength ? reader.Bytes(*resourceLength) : std::nullopt;
    if (!resources)
    {
        return "its resources run past the end of the file";
    }
    if (!ResourceBlocksFit(*resources))
    {
        return "a resource block runs past the end of its section";
    }
    // Version 2 widens this length to 8 bytes, as it widens the row lengths to 4.
    const std::optional<uint64_t> layerLength = reader.Number(large ? 8 : 4);
    if (!layerLength || !reader.Bytes(*layerLength))
    {
        return "its layers run past the end of the file";
    }
    // Rows are rounded up to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2 bytes.
    return RefusePixels(reader, channels * height, (width * depth + 7) / 8, large);
}

namespace
{
std::optional<SPictureClaim> LayeredClaim(std::string_view head)
{
    // The height is stored before the width, so the claim reads offset 18 first and then 14.
    return head.size() < c_uiHeaderBytes
               ? CutShort(head)
               : SPictureClaim{ReadBigEndian(head, 18, 4), ReadBigEndian(head, 14, 4)};
}

bool IsLayered(std::string_view head, bool)
{
    return IsLayeredPicture(head);
}
} // namespace

// `m_bReadsWhole` must stay set: given only the head of a longer file, the walk would take its
// later sections for missing.
constinit const SPictureFormat c_sLayeredPictures = {
    .m_pIsOfFormat = IsLayered,
    .m_pClaim = LayeredClaim,
    .m_bReadsWhole = true,
    .m_pRefuseWhole = RefuseLayeredPicture,
};
