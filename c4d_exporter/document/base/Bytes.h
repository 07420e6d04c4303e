/*
 * Names the byte containers and reverses the byte order of a number; building for big-endian
 * memory fails.
 */
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace c4d
{
static_assert(std::endian::native == std::endian::little,
              "Checksums and link identities are defined on little-endian memory");

using MemoryBlock = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// Going through a byte array lets this work for floating-point numbers as well as integers: a
// 16-bit 0x1234 becomes 0x3412.
template <class TNumber>
TNumber ReverseBytes(TNumber value)
{
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(TNumber)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<TNumber>(bytes);
}
} // namespace c4d
