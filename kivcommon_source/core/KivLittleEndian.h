#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <string_view>

/// The number stored at `offset`, lowest byte first. The caller has checked that it is there.
template <std::unsigned_integral T>
constexpr T ReadLittleEndian(std::string_view bytes, size_t offset)
{
    assert(offset + sizeof(T) <= bytes.size());
    T value = 0;
    for (size_t index = 0; index < sizeof(T); ++index)
    {
        value |= static_cast<T>(static_cast<uint8_t>(bytes[offset + index])) << (8 * index);
    }
    return value;
}
