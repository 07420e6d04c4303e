#pragma once

// The scene reader trusts the lists of numbers in a text scene: a count that claims billions
// reserves them, and a list with a stray byte in it makes it read the same zero for ever. Both are
// checked before the reader sees the file.

#include <string>
#include <string_view>

/// Why the text scene `text` is not read; empty when its counts and lists of numbers are sound.
std::string RefuseSceneText(std::string_view text);
