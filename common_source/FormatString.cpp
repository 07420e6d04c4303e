/*
 * Formats into a growing buffer and copies the finished text out of it.
 */
#include "common_source/FormatString.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

std::string FormatString(const char* format, ...)
{
    assert(format != nullptr && "strFormat != NULL");
    const size_t length = std::strlen(format);
    if (length == 0)
    {
        return {};
    }

    // Twice the format to begin with, doubled until the text fits with a byte to spare.
    std::vector<char> buffer(2 * length, '\0');
    for (;;)
    {
        // `vsnprintf` uses up the argument list, so each attempt must start it afresh.
        va_list arguments;
        va_start(arguments, format);
        const int written = std::vsnprintf(buffer.data(), buffer.size() - 1, format, arguments);
        va_end(arguments);
        if (written < 0)
        {
            return {};
        }
        // For "%s" the buffer has 4 bytes and 3 are offered. "abc" answers 3, which is not below
        // 3, so the next round offers 7 of 8 bytes and succeeds.
        if (static_cast<size_t>(written) < buffer.size() - 1)
        {
            return {buffer.data(), static_cast<size_t>(written)};
        }
        buffer.assign(2 * buffer.size(), '\0');
    }
}
