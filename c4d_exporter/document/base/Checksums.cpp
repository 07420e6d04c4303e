#include "c4d_exporter/document/base/Checksums.h"

#include "c4d_exporter/document/base/Bytes.h"

#include <zlib.h>

namespace c4d
{
namespace
{
constexpr uint64_t c_uCrc64Polynomial = 0x42F0E1EBA9EA3693;

constexpr std::array<uint64_t, 256> c_aCrc64Table = []
{
    std::array<uint64_t, 256> table = {};
    for (uint64_t byte = 0; byte < table.size(); ++byte)
    {
        uint64_t rest = byte << 56;
        for (int bit = 0; bit < 8; ++bit)
        {
            rest = (rest << 1) ^ ((rest >> 63) != 0 ? c_uCrc64Polynomial : 0);
        }
        table[byte] = rest;
    }
    return table;
}();
} // namespace

void Crc32::Update(const void* data, size_t length)
{
    // zlib starts anew when it is given a null pointer, which an empty vector may hold.
    if (length > 0)
    {
        m_uResult = crc32_z(m_uResult, static_cast<const Bytef*>(data), length);
    }
}

uint32_t Crc32::UpdateByte(uint8_t byte)
{
    Update(&byte, 1);
    // What is kept is the result, the complement of the register.
    return ~m_uResult;
}

void Crc64::Update(const void* data, size_t length)
{
    for (const uint8_t byte : ByteView(static_cast<const uint8_t*>(data), length))
    {
        UpdateByte(byte);
    }
}

uint64_t Crc64::UpdateByte(uint8_t byte)
{
    m_uRegister = (m_uRegister << 8) ^ c_aCrc64Table[byte ^ (m_uRegister >> 56)];
    return m_uRegister;
}
} // namespace c4d
