/*
 * Parses numbers, lists and attributes from the text of a raw file. The list readers share
 * `ParseList`, which cuts words with `NextWord` and stores them at a fixed stride; the attribute
 * readers share `ReadAttribute`, which writes only when there is text. Integers wrap at 32 bits on
 * purpose, and `LeadingMagnitude` reads the same digits without the wrap wherever the true size
 * matters.
 */
#include "common_source/RawValues.h"

#include "core/KivNumberText.h"
#include "core/KivText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The magnitude of the digits that start `text` after an optional sign, saturated.
uint64_t LeadingMagnitude(std::string_view text, bool& negative)
{
    text = Trimmed(text);
    negative = text.starts_with('-');
    uint64_t value = 0;
    for (size_t i = negative ? 1 : 0; i < text.size() && IsAsciiDigit(text[i]); ++i)
    {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // The test comes before the multiplication, which could overflow. For 1844674407370955161
        // a further digit 5 still fits and gives exactly UINT64_MAX, while a 6 saturates. Once
        // saturated, the value stays so.
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    }
    return value;
}

bool HasDigit(std::string_view word)
{
    // Tells a real "0" from words such as "nan" or "-", which hold no number at all.
    return std::ranges::any_of(word, IsAsciiDigit);
}

bool IsReadableFloat(std::string_view word, float value)
{
    // The parser saturates what lies beyond the range of a float.
    return HasDigit(word) && std::abs(value) < FLT_MAX;
}

// Goes by the word, since the parsed value has already wrapped. The range joins signed and
// unsigned numbers: "4294967295" and "-2147483648" pass, "4294967296" and "-2147483649" do not.
bool IsReadableInt(std::string_view word, int /*value*/)
{
    bool negative = false;
    const uint64_t magnitude = LeadingMagnitude(word, negative);
    return HasDigit(word) && magnitude <= (negative ? uint64_t{1} << 31 : UINT32_MAX);
}

/// Finds the next blank-separated word from `cursor` on; empty at the end of the text. A number
/// may have blanks between its exponent mark and the exponent ("1e 5"), which belong to the word.
std::string_view NextWord(std::string_view text, std::string_view::iterator& cursor)
{
    const auto isBlank = [](char c) { return IsBlank(c); };
    const auto word = std::find_if_not(cursor, text.end(), isBlank);
    cursor = std::find_if(word, text.end(), isBlank);
    // The length test keeps `cursor[-2]` inside the word. In "1e 5 2" the first word ends in a
    // mark after a digit, so it grows to "1e 5", and the next call finds "2".
    const bool endsInMark = cursor - word >= 2 && (cursor[-1] == 'e' || cursor[-1] == 'E') &&
                            (IsAsciiDigit(cursor[-2]) || cursor[-2] == '.');
    if (endsInMark)
    {
        auto exponent = std::find_if_not(cursor, text.end(), isBlank);
        if (exponent != text.end() && (*exponent == '-' || *exponent == '+'))
        {
            ++exponent;
        }
        // The cursor moves on only if a digit follows; "1e x" stays two words.
        if (exponent != text.end() && IsAsciiDigit(*exponent))
        {
            cursor = std::find_if(exponent, text.end(), isBlank);
        }
    }
    return {word, cursor};
}

// Record `index` gets its value at byte `index * stride`, so with a stride of 12 the third lands
// at byte 24. If the words run out early, the remaining records are left untouched; words beyond
// `count` are not looked at.
template <typename TValue, typename TParse, typename TCheck>
size_t ParseList(std::string_view text, TValue* first, size_t stride, size_t count, TParse parse,
                 TCheck isReadable, SUnreadableValues* unreadable)
{
    auto* const records = reinterpret_cast<std::byte*>(first);
    auto cursor = text.begin();
    for (size_t index = 0; index < count; ++index)
    {
        const std::string_view word = NextWord(text, cursor);
        if (word.empty())
        {
            return index;
        }
        const TValue value = parse(word);
        *reinterpret_cast<TValue*>(records + index * stride) = value;
        // The count is not reset here, so one object can gather over several lists and keeps the
        // first bad word of them all. That word is a view into `text` and must not outlive it.
        if (unreadable && !isReadable(word, value) && unreadable->m_uiCount++ == 0)
        {
            unreadable->m_strFirst = word;
        }
    }
    return count;
}

template <typename TValue, typename TParse>
void ReadAttribute(TValue& value, pugi::xml_node element, const char* name, TParse parse)
{
    if (const std::string_view text = element.attribute(name).value(); !text.empty())
    {
        // The cast takes a colour from `int` back to unsigned, which restores its 32 bits, and
        // makes a string from a view.
        value = static_cast<TValue>(parse(text));
    }
}
} // namespace

int ParseInt(std::string_view text)
{
    text = Trimmed(text);
    const bool negative = text.starts_with('-');

    // Unsigned, since colours use all 32 bits.
    uint32_t value = 0;
    for (size_t i = negative ? 1 : 0; i < text.size() && IsAsciiDigit(text[i]); ++i)
    {
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    // Negating while unsigned wraps without overflow: "-1" becomes 4294967295 and then -1, the
    // same as the text "4294967295" gives.
    return static_cast<int>(negative ? 0 - value : value);
}

size_t ParseFloatList(std::string_view text, float* first, size_t stride, size_t count,
                      SUnreadableValues* unreadable)
{
    return ParseList(text, first, stride, count, ParseFloat, IsReadableFloat, unreadable);
}

size_t ParseIntList(std::string_view text, int* first, size_t stride, size_t count,
                    SUnreadableValues* unreadable)
{
    return ParseList(text, first, stride, count, ParseInt, IsReadableInt, unreadable);
}

size_t CountListValues(std::string_view text)
{
    size_t count = 0;
    // Uses the word rule of `ParseList`, so a buffer sized by this count fits: "1e 5 2" counts as
    // two.
    for (auto cursor = text.begin(); !NextWord(text, cursor).empty();)
    {
        ++count;
    }
    return count;
}

void ReadFloatAttribute(float& value, pugi::xml_node element, const char* name)
{
    ReadAttribute(value, element, name, ParseFloat);
}

void ReadIntAttribute(int& value, pugi::xml_node element, const char* name)
{
    ReadAttribute(value, element, name, ParseInt);
}

void ReadColorAttribute(uint32_t& value, pugi::xml_node element, const char* name)
{
    ReadAttribute(value, element, name, ParseInt);
}

void ReadBoolAttribute(bool& value, pugi::xml_node element, const char* name)
{
    // Other text that is not empty, "1" included, sets false.
    ReadAttribute(value, element, name,
                  [](std::string_view text) { return EqualsNoCase(text, "true"); });
}

void ReadStringAttribute(std::string& value, pugi::xml_node element, const char* name)
{
    ReadAttribute(value, element, name, [](std::string_view text) { return text; });
}

void ReadVec3Element(KivVec3& value, pugi::xml_node parent, const char* name)
{
    const pugi::xml_node element = parent.child(name);
    ReadFloatAttribute(value.x, element, "X");
    ReadFloatAttribute(value.y, element, "Y");
    ReadFloatAttribute(value.z, element, "Z");
}

size_t ReadCount(pugi::xml_node element)
{
    return static_cast<size_t>(std::max(ParseInt(element.attribute("Count").value()), 0));
}

SClaimedNumber ReadClaimedNumber(pugi::xml_node element, const char* name)
{
    const std::string_view text = element.attribute(name).value();
    if (text.empty())
    {
        return {};
    }
    bool negative = false;
    // Capping at INT64_MAX before the cast keeps both the cast and the negation below in range.
    const uint64_t magnitude = std::min<uint64_t>(LeadingMagnitude(text, negative), INT64_MAX);
    const auto value = static_cast<int64_t>(magnitude);
    // `m_strText` points into the XML document, which has to outlive the result.
    return {.m_bPresent = true, .m_iValue = negative ? -value : value, .m_strText = text};
}
