// The conversions of WideString from and to 8-bit text.

#include "c4d_exporter/document/base/WideString.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace c4d
{
namespace
{
constexpr char c_chSubstitute = '_';
constexpr char32_t c_uAsciiEnd = 0x80;
constexpr char32_t c_uFirstPaired = 0x10000;
constexpr char32_t c_uLastCharacter = 0x10FFFF;
constexpr char32_t c_uHighSurrogate = 0xD800;
constexpr char32_t c_uLowSurrogate = 0xDC00;
constexpr char32_t c_uSurrogateMask = 0xFC00;

/// Bytes 0x80 to 0x9F of Windows-1252, 0 where undefined. All other bytes stand for themselves.
constexpr std::array<char16_t, 32> c_aCodePageExtras = {
    u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0, u'Ž', 0,
    0,    u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0, u'ž', u'Ÿ'};
constexpr char16_t c_uUndefinedByte = 1;

struct Decoded
{
    char32_t m_uCharacter = 0;
    size_t m_uByteCount = 1;
};

bool IsCodePageExtra(char32_t byte)
{
    return byte >= c_uAsciiEnd && byte < c_uAsciiEnd + c_aCodePageExtras.size();
}

Decoded DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<uint8_t>(text[0]);
    const size_t length = std::min(std::countl_one(lead), 7);
    if (length == 0)
    {
        return {lead};
    }
    if (length == 1 || length > text.size())
    {
        return {c_chSubstitute};
    }

    char32_t character = lead & (0x7F >> length);
    for (const char continuation : text.substr(1, length - 1))
    {
        character = character << 6 | (continuation & 0x3F);
    }
    const bool isValid = length <= 4 && character <= c_uLastCharacter;
    return {isValid ? character : c_chSubstitute, length};
}

std::optional<Decoded> DecodeEscape(std::string_view text, std::string_view opening,
                                    std::string_view closing)
{
    constexpr size_t digitCount = 4;
    const size_t length = opening.size() + digitCount + closing.size();
    if (text.size() < length || !text.starts_with(opening) ||
        !text.substr(0, length).ends_with(closing))
    {
        return std::nullopt;
    }

    const std::string digits(text.substr(opening.size(), digitCount));
    char* end = nullptr;
    const auto unit = static_cast<char16_t>(std::strtoul(digits.c_str(), &end, 16));
    if (end != digits.c_str() + digitCount)
    {
        return std::nullopt;
    }
    return Decoded{unit, length};
}

Decoded DecodeSingleBytes(std::string_view text, TextEncoding encoding)
{
    std::optional<Decoded> escape = DecodeEscape(text, "\\u", "");
    if (!escape && encoding == TextEncoding::HtmlEntities)
    {
        escape = DecodeEscape(text, "&#x", ";");
    }
    if (escape)
    {
        return *escape;
    }

    const auto byte = static_cast<uint8_t>(text[0]);
    if (encoding == TextEncoding::Ascii && byte >= 0x7F)
    {
        return {c_chSubstitute};
    }
    if (IsCodePageExtra(byte))
    {
        const char16_t unit = c_aCodePageExtras[byte - c_uAsciiEnd];
        return {unit != 0 ? unit : c_uUndefinedByte};
    }
    return {byte};
}

void AppendUtf16(std::u16string& units, char32_t character)
{
    if (character >= c_uFirstPaired)
    {
        units += c_uHighSurrogate | (character - c_uFirstPaired) >> 10;
        units += c_uLowSurrogate | (character & 0x3FF);
    }
    else
    {
        units += character != 0 ? character : c_chSubstitute;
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
    text += static_cast<char>(0xFF80 >> continuations | character >> (6 * continuations));
    for (int rest = continuations - 1; rest >= 0; --rest)
    {
        text += static_cast<char>(0x80 | (character >> (6 * rest) & 0x3F));
    }
}

std::string EncodeUtf8(const std::u16string& units)
{
    std::string text;
    for (size_t index = 0; index < units.size(); ++index)
    {
        char32_t character = units[index];
        if ((character & c_uSurrogateMask) == c_uHighSurrogate &&
            (units[index + 1] & c_uSurrogateMask) == c_uLowSurrogate)
        {
            character = c_uFirstPaired + ((character & 0x3FF) << 10 | (units[++index] & 0x3FF));
        }
        AppendUtf8(text, character);
    }
    return text;
}

char EncodeCodePage(char16_t unit)
{
    if (unit == 0)
    {
        return c_chSubstitute;
    }
    if (unit <= 0xFF && !IsCodePageExtra(unit))
    {
        return static_cast<char>(unit);
    }
    const auto extra = std::ranges::find(c_aCodePageExtras, unit);
    return extra == c_aCodePageExtras.end()
               ? c_chSubstitute
               : static_cast<char>(c_uAsciiEnd + (extra - c_aCodePageExtras.begin()));
}

std::string EncodeAscii(char16_t unit, TextEncoding encoding)
{
    if (unit != 0 && unit < c_uAsciiEnd)
    {
        return {static_cast<char>(unit)};
    }
    if (unit == 0 || encoding == TextEncoding::Ascii)
    {
        return {c_chSubstitute};
    }
    char escape[16];
    std::snprintf(escape, sizeof(escape),
                  encoding == TextEncoding::HtmlEntities ? "&#x%04X;" : "\\u%04X", unsigned(unit));
    return escape;
}
} // namespace

WideString WideString::FromText(std::string_view text, TextEncoding encoding)
{
    std::u16string units;
    while (!text.empty())
    {
        const Decoded next =
            encoding == TextEncoding::Utf8 ? DecodeUtf8(text) : DecodeSingleBytes(text, encoding);
        AppendUtf16(units, next.m_uCharacter);
        text.remove_prefix(next.m_uByteCount);
    }
    return WideString(std::move(units));
}

std::string WideString::ToText(TextEncoding encoding) const
{
    if (encoding == TextEncoding::Utf8)
    {
        return EncodeUtf8(m_strUnits);
    }

    std::string text;
    for (const char16_t unit : m_strUnits)
    {
        if (encoding == TextEncoding::CodePage || encoding == TextEncoding::CodePageSingle)
        {
            text += EncodeCodePage(unit);
        }
        else
        {
            text += EncodeAscii(unit, encoding);
        }
    }
    return text;
}
} // namespace c4d
