#include "common_source/RawValues.h"

#include "core/KivNumberText.h"
#include "core/KivText.h"

#include <algorithm>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <typename TValue, typename TParse>
size_t ParseList(std::string_view text, TValue* first, size_t stride, size_t count, TParse parse)
{
    auto* const records = reinterpret_cast<std::byte*>(first);
    auto cursor = text.begin();
    for (size_t index = 0; index < count; ++index)
    {
        const auto word = std::find_if_not(cursor, text.end(), [](char c) { return IsBlank(c); });
        cursor = std::find_if(word, text.end(), [](char c) { return IsBlank(c); });
        if (word == cursor)
        {
            return index;
        }
        *reinterpret_cast<TValue*>(records + index * stride) = parse({word, cursor});
    }
    return count;
}

template <typename TValue, typename TParse>
void ReadAttribute(TValue& value, pugi::xml_node element, const char* name, TParse parse)
{
    if (const std::string_view text = element.attribute(name).value(); !text.empty())
    {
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
    return static_cast<int>(negative ? 0 - value : value);
}

size_t ParseFloatList(std::string_view text, float* first, size_t stride, size_t count)
{
    return ParseList(text, first, stride, count, ParseFloat);
}

size_t ParseIntList(std::string_view text, int* first, size_t stride, size_t count)
{
    return ParseList(text, first, stride, count, ParseInt);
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
