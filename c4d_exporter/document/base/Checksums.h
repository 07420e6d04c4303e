#pragma once

#include <cstddef>
#include <cstdint>

namespace c4d
{
/// The CRC-32 of zlib and PNG. It fingerprints geometry; no checksum covers a file.
class Crc32
{
public:
    void Reset() { *this = {}; }
    void Update(const void* data, size_t length);
    /// The register after the byte, not complemented.
    uint32_t UpdateByte(uint8_t byte);
    uint32_t GetResult() const { return m_uResult; }

private:
    uint32_t m_uResult = 0;
};

/// CRC-64/WE, which makes a joint's key from its unique ID.
class Crc64
{
public:
    void Reset() { *this = {}; }
    void Update(const void* data, size_t length);
    /// The register after the byte, not complemented.
    uint64_t UpdateByte(uint8_t byte);
    uint64_t GetResult() const { return ~m_uRegister; }

private:
    uint64_t m_uRegister = UINT64_MAX;
};
} // namespace c4d
