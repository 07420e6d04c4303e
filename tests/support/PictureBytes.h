/*
 * Writes numbers in either byte order and wraps data into checked PNG chunks.
 */
#pragma once

// The few pieces of which the tests' picture files are made.

#include <zlib.h>

#include <cstdint>
#include <string>

// Overwrites in place, so `bytes` must already reach `offset + size`. 65536 in four bytes becomes
// 00 00 01 00; higher bytes are dropped.
inline void PutLittle(std::string& bytes, size_t offset, uint64_t value, size_t size)
{
    for (size_t index = 0; index < size; ++index)
    {
        bytes[offset + index] = static_cast<char>(value >> (8 * index));
    }
}

inline void AppendBig(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        bytes += static_cast<char>(value >> shift);
    }
}

inline std::string PngChunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    AppendBig(chunk, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data, whereas the length counts the data alone.
    const std::string checked = type + data;
    chunk += checked;
    AppendBig(chunk, static_cast<uint32_t>(
                         crc32(0, reinterpret_cast<const Bytef*>(checked.data()), checked.size())));
    return chunk;
}
