/*
 * Formats numbers as UTF-16 text, and cuts, joins and compares such text by code units, without
 * regard to surrogate pairs. A float is printed with all its decimals, then padded, and only then
 * stripped of zeros. Positions outside a text lead to an empty result or no change, not to an
 * exception.
 */
#include "c4d_exporter/document/base/WideString.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace c4d
{
namespace
{
/// As printf would, whatever the locale.
std::u16string PrintFloat(double value, int precision, bool exponent)
{
    // Holds the longest fixed output, a sign, 309 digits and a point before the decimals, so
    // `to_chars` cannot run out of room.
    constexpr size_t roomWithoutDecimals = std::numeric_limits<double>::max_exponent10 + 8;
    std::string text(roomWithoutDecimals + precision, '\0');
    const auto format = exponent ? std::chars_format::scientific : std::chars_format::fixed;
    char* const begin = text.data();
    char* const end = std::to_chars(begin, begin + text.size(), value, format, precision).ptr;

    std::u16string units(begin, end);
    if (exponent)
    {
        std::ranges::transform(units, units.begin(), WideString::ToUpperUnit);
    }
    return units;
}

// "1.500E+03" becomes "1.5E+03", and "2.000" loses its point too. Without a point nothing is cut,
// so "100" keeps its zeros. The exponent is found by its capital E, which `PrintFloat` provides.
void DropTrailingZeros(std::u16string& number)
{
    const size_t point = number.find(u'.');
    if (point == std::u16string::npos)
    {
        return;
    }

    const size_t end = std::min(number.rfind(u'E'), number.size());
    const size_t lastKept = number.find_last_not_of(u'0', end - 1);
    const size_t cut = lastKept == point ? point : lastKept + 1;
    number.erase(cut, end - cut);
    if (number == u"-0")
    {
        number = u"0";
    }
}

WideString ToUpper(std::u16string units)
{
    std::ranges::transform(units, units.begin(), WideString::ToUpperUnit);
    return WideString(std::move(units));
}
} // namespace

WideString WideString::FromInt(int32_t value)
{
    return FromText(std::to_string(value));
}

WideString WideString::FromFloat(double value, int width, int precision, bool exponent,
                                 char16_t fill)
{
    const bool trims = width == -2 || precision < 0;
    const int decimals = precision < 0 ? 3 : precision;
    // The places after the point and the four of an exponent such as "E+03" are added to `width`.
    // A width of 3 with 2 decimals makes a field of 6: 7.5 becomes "007.50", and -7.5 becomes
    // "-07.50", as the sign takes a place.
    const size_t field =
        std::max(width, 0) + (exponent ? 4 : 0) + (decimals > 0 ? decimals + 1 : 0);

    std::u16string number = PrintFloat(value, decimals, exponent);
    if (width > 0 && number.size() < field)
    {
        number.insert(number.starts_with(u'-') ? 1 : 0, field - number.size(), fill);
    }
    if (trims)
    {
        DropTrailingZeros(number);
    }
    return WideString(std::move(number));
}

void WideString::Insert(int32_t position, const WideString& other, int32_t start, int32_t end)
{
    if (position >= 0 && position <= std::ssize(m_strUnits))
    {
        const int32_t first = std::max(start, 0);
        const int32_t count = end < 0 ? INT32_MAX : end - first;
        // `SubString` returns a copy, so a text can be inserted into itself. An `end` at or before
        // `start` inserts nothing.
        m_strUnits.insert(position, other.SubString(first, count).m_strUnits);
    }
}

WideString WideString::SubString(int32_t index, int32_t count) const
{
    // Checked first because `substr` throws for an index past the end and would take a negative
    // count as a huge one.
    const bool exists = index >= 0 && index <= std::ssize(m_strUnits) && count > 0;
    return exists ? WideString(m_strUnits.substr(index, count)) : WideString();
}

int WideString::Compare(const WideString& other) const
{
    // "ab" against "abc" gives 0 - 99 = -99. A text that only adds null units compares as 0,
    // though `operator==` tells the two apart.
    const auto [mine, theirs] = std::ranges::mismatch(m_strUnits, other.m_strUnits);
    return (mine == m_strUnits.end() ? 0 : *mine) -
           (theirs == other.m_strUnits.end() ? 0 : *theirs);
}

int WideString::CompareNoCase(const WideString& other) const
{
    return ToUpper(m_strUnits).Compare(ToUpper(other.m_strUnits));
}

char16_t WideString::ToUpperUnit(char16_t unit)
{
    const bool isLower =
        (unit >= u'a' && unit <= u'z') || unit == u'ä' || unit == u'ö' || unit == u'ü';
    // The umlauts lie 32 apart as the ASCII letters do: 0xE4 becomes 0xC4.
    return isLower ? unit - (u'a' - u'A') : unit;
}
} // namespace c4d
