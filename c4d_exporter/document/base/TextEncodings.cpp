// The conversions of WideString from and to 8-bit text.

#include "c4d_exporter/document/base/WideString.h"

#include "core/KivUnicode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace c4d
{
namespace
{
constexpr char c_chSubstitute = '_';
constexpr char32_t c_uAsciiEnd = 0x80;

/// Bytes 0x80 to 0x9F of Windows-1252, 0 where undefined. All other bytes stand for themselves.
constexpr std::array<char16_t, 32> c_aCodePageExtras = {
    u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0, u'Ž', 0,
    0,    u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0, u'ž', u'Ÿ'};
// Undefined bytes such as 0x81 decode to this unit, not to 0, which `FromText` would turn into the
// substitute. The original byte cannot be recovered from it.
constexpr char16_t c_uUndefinedByte = 1;

// One UTF-16 unit and the number of bytes it took. The count is at least 1, which is what ends the
// loop in `FromText`.
struct Decoded
{
    char32_t m_uCharacter = 0;
    size_t m_uByteCount = 1;
};

bool IsCodePageExtra(char32_t byte)
{
    return byte >= c_uAsciiEnd && byte < c_uAsciiEnd + c_aCodePageExtras.size();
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

    // The copy ends the digits with a null for `strtoul`, which would otherwise read on into the
    // text behind them.
    const std::string digits(text.substr(opening.size(), digitCount));
    char* end = nullptr;
    const auto unit = static_cast<char16_t>(std::strtoul(digits.c_str(), &end, 16));
    if (end != digits.c_str() + digitCount)
    {
        return std::nullopt;
    }
    return Decoded{unit, length};
}

// Needs a text that is not empty. Escapes are tried before the encoding is looked at, so even
// `Ascii` can yield units above 0x7F.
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

    // Where `char` is signed, bytes from 0x80 up would otherwise be negative and miss the range
    // checks.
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

char EncodeCodePage(char16_t unit)
{
    // Has to come before the search, which would find 0 in the table's first gap and answer 0x81.
    if (unit == 0)
    {
        return c_chSubstitute;
    }
    // Units 0x80 to 0x9F are left to the search, since those bytes mean other characters: 0x20AC
    // is found at index 0 and becomes 0x80, while unit 0x80 itself becomes '_'.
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
    // Four digits hold any unit, and `DecodeEscape` expects exactly four. The longest form,
    // "&#xFFFF;", takes 9 chars with its null.
    char escape[16];
    std::snprintf(escape, sizeof(escape),
                  encoding == TextEncoding::HtmlEntities ? "&#x%04X;" : "\\u%04X", unsigned(unit));
    return escape;
}
} // namespace

WideString WideString::FromText(std::string_view text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
    {
        return WideString(Utf8ToUtf16(text));
    }

    std::u16string units;
    while (!text.empty())
    {
        const Decoded next = DecodeSingleBytes(text, encoding);
        units += next.m_uCharacter != 0 ? static_cast<char16_t>(next.m_uCharacter)
                                        : char16_t{c_chSubstitute};
        text.remove_prefix(next.m_uByteCount);
    }
    return WideString(std::move(units));
}

std::string WideString::ToText(TextEncoding encoding) const
{
    if (encoding == TextEncoding::Utf8)
    {
        return Utf16ToUtf8(m_strUnits);
    }

    std::string text;
    // Works on single units, so a surrogate pair becomes two substitutes or two escapes.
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
