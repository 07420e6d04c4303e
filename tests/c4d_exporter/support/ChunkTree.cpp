/*
 * Parses the bytes of a .c4d file into a tree of SChunkValue and turns such a tree into short text
 * that can be compared. ParseChunkTree checks the header, then calls TakeValue until the input is
 * used up, and TakeValue calls itself for nested chunks. The Take functions share one cursor, a
 * view passed by reference, and cut what they read off its front, so the order of calls is the
 * order of the bytes. Containers get no special treatment while parsing; EntryIds and Entry work
 * out the entries from a chunk's children when asked.
 */
#include "tests/c4d_exporter/support/ChunkTree.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <map>
#include <stdexcept>

namespace
{
// TakeValue also tests these by range: Memory to FileName are blocks with a length in front, and
// from String on the block holds text.
enum ECode
{
    ChunkStart = 1,
    ChunkEnd = 2,
    Memory = 128,
    Image = 129,
    String = 130,
    FileName = 131,
    Array = 140,
};

struct SNumberForm
{
    char m_chKind; ///< 's' signed, 'u' unsigned, 'r' real
    size_t m_uSize;
    size_t m_uCount = 1;
    const char* m_szPrefix = "";
};

// Keyed by type code. A code that is missing here makes `at` throw, which is how TakeValue rejects
// an unknown type.
const std::map<int, SNumberForm> c_mNumberValues = {
    {12, {'u', 1, 1, "c"}}, {15, {'s', 4, 1, "i"}}, {16, {'u', 4, 1, "u"}},
    {17, {'s', 8, 1, "l"}}, {19, {'r', 8, 1, "f"}}, {21, {'u', 1, 1, "b"}},
    {22, {'r', 8, 2, "t"}}, {23, {'r', 8, 3, "v"}}, {25, {'r', 8, 12, "m"}}};

// Keyed by the first byte of an array's payload. The count stays unused, as an array's length in
// bytes decides how many elements are read.
const std::map<int, SNumberForm> c_mArrayElements = {{1, {'s', 1}}, {2, {'s', 2}}, {3, {'s', 4}},
                                                     {4, {'s', 8}}, {5, {'r', 4}}, {6, {'r', 8}}};

/// Whatever is malformed throws `std::out_of_range`.
std::string_view Take(std::string_view& rest, size_t count)
{
    const std::string_view taken = rest.substr(0, count);
    // `substr` shortens a count that is too large but throws when its start lies past the end, so
    // this line is what rejects short input: with 3 bytes left and a count of 4, only this call
    // throws.
    rest = rest.substr(count);
    return taken;
}

uint64_t TakeBits(std::string_view& rest, size_t size)
{
    uint64_t bits = 0;
    for (const char byte : Take(rest, size))
    {
        // The first byte is the most significant, so 32 C8 gives 13000. Without the cast, a byte
        // from 80 up would be negative where char is signed.
        bits = bits * 256 + static_cast<uint8_t>(byte);
    }
    return bits;
}

double TakeNumber(std::string_view& rest, const SNumberForm& form)
{
    const uint64_t bits = TakeBits(rest, form.m_uSize);
    if (form.m_chKind == 'r')
    {
        return form.m_uSize == 4 ? std::bit_cast<float>(uint32_t(bits))
                                 : std::bit_cast<double>(bits);
    }
    // Shifting left puts the sign bit at bit 63, and shifting back as a signed number copies it
    // down: the single byte FF is shifted by 56 and ends as -1.
    const size_t unused = 64 - 8 * form.m_uSize;
    return form.m_chKind == 'u' ? double(bits) : double(int64_t(bits << unused) >> unused);
}

std::string ToUtf8(std::string_view units)
{
    std::string text;
    while (!units.empty())
    {
        uint64_t character = TakeBits(units, 2);
        if (character >= 0xD800 && character < 0xDC00)
        {
            // Two surrogates make one character: D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 =
            // 0x1F600. Text that ends after the first one throws in TakeBits.
            character = 0x10000 + (character - 0xD800) * 0x400 + (TakeBits(units, 2) - 0xDC00);
        }
        const size_t extra = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
        std::string bytes(extra + 1, 0);
        // Fills the trailing bytes from the last to the first with six bits each, and leaves the
        // top bits for the lead byte. 0xE9 has one trailing byte, A9, and the 3 that remains makes
        // the lead byte C3.
        for (size_t index = extra; index > 0; --index, character /= 64)
        {
            bytes[index] = char(0x80 + character % 64);
        }
        bytes[0] = char("\x00\xC0\xE0\xF0"[extra] + character);
        text += bytes;
    }
    return text;
}

SChunkValue TakeValue(std::string_view& rest)
{
    SChunkValue value = {.m_iCode = int(TakeBits(rest, 1))};
    if (value.IsChunk())
    {
        value.m_iId = int(TakeBits(rest, 4));
        value.m_iLevel = int(TakeBits(rest, 4));
        // `at` throws when the input ends before the chunk is closed; `[]` would read past the
        // end.
        while (rest.at(0) != ChunkEnd)
        {
            value.m_vChildren.push_back(TakeValue(rest));
        }
        Take(rest, 1);
    }
    else if (value.m_iCode == Array)
    {
        // The inner call has moved `rest` past the length before Take cuts the payload. Reading
        // from a view of its own makes an element that crosses the payload's end throw instead of
        // using up the bytes of the next value.
        std::string_view elements = Take(rest, TakeBits(rest, 4));
        value.m_iId = int(TakeBits(elements, 1));
        const SNumberForm& form = c_mArrayElements.at(value.m_iId);
        while (!elements.empty())
        {
            value.m_vNumbers.push_back(TakeNumber(elements, form));
        }
    }
    else if (value.m_iCode >= Memory && value.m_iCode <= FileName)
    {
        const std::string_view bytes = Take(rest, TakeBits(rest, 4));
        // The length counts bytes, not characters, so text with an odd length throws in ToUtf8.
        value.m_strBytes = value.m_iCode >= String ? ToUtf8(bytes) : std::string(bytes);
    }
    else
    {
        const SNumberForm& form = c_mNumberValues.at(value.m_iCode);
        value.m_vNumbers.resize(form.m_uCount);
        std::ranges::generate(value.m_vNumbers, [&] { return TakeNumber(rest, form); });
    }
    return value;
}

std::string DescribeNumbers(const std::vector<double>& numbers)
{
    std::string text;
    for (const double number : numbers)
    {
        // Fixed notation writes out every zero, so very large or very small doubles need more than
        // 300 characters. Without a precision the digits are the fewest that read back as the same
        // number.
        char digits[400];
        text += text.empty() ? "" : " ";
        text.append(digits,
                    std::to_chars(digits, std::end(digits), number, std::chars_format::fixed).ptr);
    }
    return text;
}

std::string DescribeMemory(const std::string& bytes)
{
    const bool isLink = bytes.starts_with("alias2");
    if (bytes.size() < 14 || !(isLink || bytes.starts_with("agoal1")))
    {
        return "memory:" + std::to_string(bytes.size());
    }
    // Bytes 6 to 13, right after the six-letter mark, hold the number with its lowest byte first.
    // They are copied from 13 down to 6 because TakeBits expects the highest byte first; the size
    // check above keeps `rend() - 14` inside the string.
    const std::string reversed(bytes.rend() - 14, bytes.rend() - 6);
    std::string_view identity = reversed;
    return (isLink ? "link:" : "goal:") + std::to_string(TakeBits(identity, 8));
}

std::string DescribeValue(const SChunkValue& value)
{
    const std::string id = std::to_string(value.m_iId);
    const std::string numbers = DescribeNumbers(value.m_vNumbers);
    switch (value.m_iCode)
    {
    case ChunkStart:
        return id + "/" + std::to_string(value.m_iLevel) + "{" + value.Describe() + "}";
    case Memory:
        return DescribeMemory(value.m_strBytes);
    case Image:
        return "image:" + std::to_string(value.m_strBytes.size());
    case String:
        return '"' + value.m_strBytes + '"';
    case FileName:
        return "p\"" + value.m_strBytes + '"';
    case Array:
        return "a" + id + "(" + numbers + ")";
    default:
        // For a parsed value this lookup cannot fail, since TakeValue has already found the same
        // code in the table.
        return c_mNumberValues.at(value.m_iCode).m_szPrefix +
               (value.m_vNumbers.size() == 1 ? numbers : "(" + numbers + ")");
    }
}

/// A container holds its own ID, then for each entry an ID, a type code and mostly a payload.
std::vector<std::pair<int, const SChunkValue*>> ListEntries(const SChunkValue& container)
{
    std::vector<std::pair<int, const SChunkValue*>> entries;
    for (size_t index = 1; index < container.m_vChildren.size(); ++index)
    {
        const int id = int(container[index].Number());
        // Type code 0 means no payload, so the index stops on the code itself, otherwise on the
        // payload, and the loop then steps to the next ID. Children 1, 5, 15, 7, 6, 0 give entry 5
        // with payload 7, and entry 6 with its code 0. A cut-off entry throws.
        index += container[index + 1].Number() == 0 ? 1 : 2;
        entries.emplace_back(id, &container[index]);
    }
    return entries;
}
} // namespace

std::vector<int> SChunkValue::ChunkIds() const
{
    std::vector<int> ids;
    for (const SChunkValue& child : m_vChildren)
    {
        if (child.IsChunk())
        {
            ids.push_back(child.m_iId);
        }
    }
    return ids;
}

const SChunkValue& SChunkValue::Chunk(int id, size_t nth) const
{
    for (const SChunkValue& child : m_vChildren)
    {
        // `nth` is last in the condition so that it counts down only on chunks with the right ID.
        if (child.IsChunk() && child.m_iId == id && nth-- == 0)
        {
            return child;
        }
    }
    throw std::out_of_range("No chunk " + std::to_string(id) + " in " + std::to_string(m_iId));
}

std::vector<const SChunkValue*> SChunkValue::FindAll(int id) const
{
    std::vector<const SChunkValue*> found;
    for (const SChunkValue& child : m_vChildren)
    {
        if (child.IsChunk() && child.m_iId == id)
        {
            // Added before its own descendants, which keeps file order. The pointers lead into
            // this tree and last only as long as it stays unchanged.
            found.push_back(&child);
        }
        std::ranges::copy(child.FindAll(id), std::back_inserter(found));
    }
    return found;
}

std::vector<int> SChunkValue::EntryIds() const
{
    std::vector<int> ids;
    for (const auto& [id, payload] : ListEntries(*this))
    {
        ids.push_back(id);
    }
    return ids;
}

const SChunkValue& SChunkValue::Entry(int id) const
{
    for (const auto& [entryId, payload] : ListEntries(*this))
    {
        // Where an ID occurs twice, the first entry wins.
        if (entryId == id)
        {
            return *payload;
        }
    }
    throw std::out_of_range("No entry " + std::to_string(id));
}

std::string SChunkValue::Describe() const
{
    std::string text;
    for (const SChunkValue& child : m_vChildren)
    {
        text += (text.empty() ? "" : " ") + DescribeValue(child);
    }
    return text;
}

std::optional<SChunkValue> ParseChunkTree(std::string_view file)
{
    // The four bytes after the letters are the version, 0x32C8 or 13000; a file with another
    // version is refused.
    const std::string header = "QC4DC4D6" + FromHex("000032C8 00");
    if (!file.starts_with(header))
    {
        return std::nullopt;
    }
    file.remove_prefix(header.size());

    // This root stands for no chunk in the file; it lets several values lie side by side at the
    // top level.
    SChunkValue root = {.m_iCode = ChunkStart};
    try
    {
        while (!file.empty())
        {
            root.m_vChildren.push_back(TakeValue(file));
        }
    }
    catch (const std::out_of_range&)
    {
        return std::nullopt;
    }
    return root;
}

std::string FromHex(std::string_view digits)
{
    std::string packed(digits);
    std::erase(packed, ' ');
    std::string bytes;
    for (size_t index = 0; index < packed.size(); index += 2)
    {
        bytes += char(std::stoi(packed.substr(index, 2), nullptr, 16));
    }
    return bytes;
}
