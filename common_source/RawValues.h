#pragma once

// How values are spelled in a raw file. Text that is not a number reads as 0, and an attribute
// that is absent or empty, or whose element is absent, leaves its variable as it was.

#include "math/KivVec3.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

/// The integer that starts the text, modulo 2^32.
int ParseInt(std::string_view text);

/// Values of a list that hold no finite number (for integers: none that fits in 32 bits). They
/// read as the parser makes them, so this only tells of them.
struct SUnreadableValues
{
    size_t m_uiCount = 0;
    std::string_view m_strFirst;
};

/// Reads up to `count` blank-separated numbers into one field of consecutive records, which lie
/// `stride` bytes apart. Answers how many numbers there were.
size_t ParseFloatList(std::string_view text, float* first, size_t stride, size_t count,
                      SUnreadableValues* unreadable = nullptr);
size_t ParseIntList(std::string_view text, int* first, size_t stride, size_t count,
                    SUnreadableValues* unreadable = nullptr);

/// How many blank-separated values the text holds.
size_t CountListValues(std::string_view text);

inline size_t ParseFloatList(std::string_view text, std::span<float> values)
{
    return ParseFloatList(text, values.data(), sizeof(float), values.size());
}

void ReadFloatAttribute(float& value, pugi::xml_node element, const char* name);
void ReadIntAttribute(int& value, pugi::xml_node element, const char* name);
void ReadColorAttribute(uint32_t& value, pugi::xml_node element, const char* name);
void ReadBoolAttribute(bool& value, pugi::xml_node element, const char* name);
void ReadStringAttribute(std::string& value, pugi::xml_node element, const char* name);

/// Reads the attributes "X", "Y" and "Z" of the first child called `name`.
void ReadVec3Element(KivVec3& value, pugi::xml_node parent, const char* name);

/// The "Count" attribute; 0 when absent or negative.
size_t ReadCount(pugi::xml_node element);

/// An integer attribute as the file spells it, without the wrap of `ParseInt`, so that a count or
/// level beyond 32 bits can be told from a small one.
struct SClaimedNumber
{
    bool m_bPresent = false;
    int64_t m_iValue = 0; ///< Saturated at the limits of 64 bits.
    std::string_view m_strText;
};

SClaimedNumber ReadClaimedNumber(pugi::xml_node element, const char* name);
