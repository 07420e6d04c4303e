#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

/// Turns a picture upside down. Its size must be a multiple of `rowBytes`.
inline void ReverseRows(std::span<uint8_t> bytes, size_t rowBytes)
{
    const size_t rowCount = bytes.size() / rowBytes;
    for (size_t row = 0; row < rowCount / 2; ++row)
    {
        std::ranges::swap_ranges(bytes.subspan(row * rowBytes, rowBytes),
                                 bytes.subspan((rowCount - 1 - row) * rowBytes, rowBytes));
    }
}
