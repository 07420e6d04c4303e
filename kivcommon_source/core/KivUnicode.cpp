/*
 * Converts text between UTF-8 and UTF-16 one character at a time, with a char32_t as the meeting
 * point of both directions. Utf8ToUtf16 decodes the character at the front of its view, appends
 * its units and drops the bytes that the decoder counted. Utf16ToUtf8 joins surrogate pairs itself
 * before it appends bytes.
 */
#include "core/KivUnicode.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace
{
constexpr char c_chSubstitute = '_';
constexpr char32_t c_uAsciiEnd = 0x80;
constexpr char32_t c_uFirstPaired = 0x10000;
constexpr char32_t c_uLastCharacter = 0x10FFFF;
constexpr char32_t c_uHighSurrogate = 0xD800;
constexpr char32_t c_uLowSurrogate = 0xDC00;
constexpr char32_t c_uSurrogateMask = 0xFC00;

struct SDecoded
{
    char32_t m_uCharacter = 0;
    // Never 0, or the loop in Utf8ToUtf16 would not end.
    size_t m_uByteCount = 1;
};

SDecoded DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<uint8_t>(text[0]);
    const size_t length = std::min(std::countl_one(lead), 7);
    if (length == 0)
    {
        return {lead};
    }
    // A stray continuation byte, or a sequence longer than the rest of the text, uses up one byte,
    // so decoding resumes at the next.
    if (length == 1 || length > text.size())
    {
        return {c_chSubstitute};
    }

    // For E2 82 AC the length is 3 and the mask 0x0F; the bits 0x2, 0x02 and 0x2C join to 0x20AC.
    char32_t character = lead & (0x7F >> length);
    for (const char continuation : text.substr(1, length - 1))
    {
        character = character << 6 | (continuation & 0x3F);
    }
    const bool isValid = length <= 4 && character <= c_uLastCharacter;
    return {isValid ? character : c_chSubstitute, length};
}

void AppendUtf16(std::u16string& units, char32_t character)
{
    if (character >= c_uFirstPaired)
    {
        // 0x1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
        units += static_cast<char16_t>(c_uHighSurrogate | (character - c_uFirstPaired) >> 10);
        units += static_cast<char16_t>(c_uLowSurrogate | (character & 0x3FF));
    }
    else
    {
        units += character != 0 ? static_cast<char16_t>(character) : char16_t{c_chSubstitute};
    }
}

void AppendUtf8(std::string& text, char32_t character)
{
    if (character < c_uAsciiEnd)
    {
        text += static_cast<char>(character);
        return;
    }

    const int continuations = character < 0x800 ? 1 : character < c_uFirstPaired ? 2 : 3;
    // The low byte of the shifted 0xFF80 is the lead marker: 0xC0, 0xE0 or 0xF0.
    text += static_cast<char>(0xFF80 >> continuations | character >> (6 * continuations));
    for (int rest = continuations - 1; rest >= 0; --rest)
    {
        text += static_cast<char>(0x80 | (character >> (6 * rest) & 0x3F));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string units;
    while (!text.empty())
    {
        const SDecoded next = DecodeUtf8(text);
        AppendUtf16(units, next.m_uCharacter);
        text.remove_prefix(next.m_uByteCount);
    }
    return units;
}

std::string Utf16ToUtf8(const std::u16string& units)
{
    std::string text;
    for (size_t index = 0; index < units.size(); ++index)
    {
        char32_t character = units[index];
        // After the last unit, `index + 1` reads the string's terminating zero, which is no low
        // surrogate.
        if ((character & c_uSurrogateMask) == c_uHighSurrogate &&
            (units[index + 1] & c_uSurrogateMask) == c_uLowSurrogate)
        {
            character = c_uFirstPaired + ((character & 0x3FF) << 10 | (units[++index] & 0x3FF));
        }
        AppendUtf8(text, character);
    }
    return text;
}
