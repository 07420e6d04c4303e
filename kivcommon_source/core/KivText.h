#pragma once

// Byte-string helpers. They know ASCII only, so UTF-8 text passes through whole in any locale.

#include <string>
#include <string_view>

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void ToLowerInPlace(std::string& text);

std::string ReplaceCharacter(std::string text, char from, char to);

bool EqualsNoCase(std::string_view a, std::string_view b);

/// `text` without the blanks, tabs and line ends around it.
std::string_view Trimmed(std::string_view text);
