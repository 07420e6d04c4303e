#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace c4d
{
/// The 8-bit forms of a text. What a form cannot hold becomes '_'. All but `Utf8` decode the escape
/// of a backslash, 'u' and four hexadecimal digits.
enum class TextEncoding
{
    CodePage, ///< Windows-1252
    CodePageSingle,
    Ascii,
    AsciiEscaped, ///< Read as `CodePage`; written as ASCII with escapes
    Utf8,
    HtmlEntities, ///< Like `AsciiEscaped`, with "&#x00E9;" as the written escape
};

/// The text of every name and string parameter: UTF-16 code units, as files hold them.
class WideString
{
public:
    WideString() = default;
    WideString(const char16_t* units) : m_strUnits(units) {}
    explicit WideString(std::u16string units) : m_strUnits(std::move(units)) {}

    static WideString FromText(std::string_view text, TextEncoding encoding = TextEncoding::Utf8);
    std::string ToText(TextEncoding encoding = TextEncoding::Utf8) const;

    static WideString FromInt(int32_t value);

    /// `width` counts the places before the point, which are filled up with `fill`. A negative
    /// `precision` means up to three decimals. That, or a `width` of -2, drops trailing zeros.
    static WideString FromFloat(double value, int width = -1, int precision = -1,
                                bool exponent = false, char16_t fill = u'0');

    const std::u16string& GetUnits() const { return m_strUnits; }
    bool IsPopulated() const { return !m_strUnits.empty(); }

    void Append(const WideString& other) { m_strUnits += other.m_strUnits; }

    /// Inserts the units [start, end) of `other`, clipped to it; a negative `end` means all.
    void Insert(int32_t position, const WideString& other, int32_t start = 0, int32_t end = -1);

    /// Clipped to the units that exist.
    WideString SubString(int32_t index, int32_t count) const;

    /// The difference of the first units that differ, a missing unit counting as 0.
    int Compare(const WideString& other) const;
    int CompareNoCase(const WideString& other) const;
    bool operator==(const WideString&) const = default;

    /// Knows the ASCII letters and the three German umlauts.
    static char16_t ToUpperUnit(char16_t unit);

private:
    std::u16string m_strUnits;
};
} // namespace c4d
