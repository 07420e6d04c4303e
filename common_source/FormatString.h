#pragma once

#include <string>

/// Formats as printf does, into a string as long as the text needs. An empty format gives an
/// empty string, whatever follows it.
[[gnu::format(printf, 1, 2)]] std::string FormatString(const char* format, ...);
