#pragma once

#include <string>
#include <string_view>

/// Standard Base64 (RFC 4648) with padding and without line breaks.
std::string Base64Encode(const void* bytes, size_t length);

/// The most bytes that `Base64Decode` can get out of `text`.
size_t Base64Capacity(std::string_view text);

/// Fills exactly `length` bytes from the start of `text` and ignores the rest of it.
///
/// False when the text is too short, which leaves the buffer untouched, or when a character that is
/// needed is neither in the alphabet nor "=", which counts as zero.
bool Base64Decode(std::string_view text, void* buffer, size_t length);
