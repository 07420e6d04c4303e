#pragma once

// For the file formats that store text as UTF-16. Everywhere else text is UTF-8.

#include <string>
#include <string_view>

/// Zero bytes, and bytes that form no character, become "_".
std::u16string Utf8ToUtf16(std::string_view text);

std::string Utf16ToUtf8(const std::u16string& units);
