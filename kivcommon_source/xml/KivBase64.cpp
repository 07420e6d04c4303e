/*
 * Converts between bytes and Base64 text by packing bits into an integer and taking them out again
 * in groups of six or eight. Decoding uses a reverse table built at compile time from the same
 * alphabet that encoding indexes.
 */
#include "xml/KivBase64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{

constexpr std::string_view c_strAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char c_cPad = '=';
constexpr uint8_t c_uiNotInAlphabet = 0xFF;

constexpr auto c_aCharacterValues = []
{
    std::array<uint8_t, 256> values = {};
    values.fill(c_uiNotInAlphabet);
    for (size_t value = 0; value < c_strAlphabet.size(); ++value)
    {
        values[static_cast<uint8_t>(c_strAlphabet[value])] = static_cast<uint8_t>(value);
    }
    // Padding decodes as zero bits, so "TQ==" read as 3 bytes gives 0x4D, 0, 0.
    values[c_cPad] = 0;
    return values;
}();

} // namespace

std::string Base64Encode(const void* bytes, size_t length)
{
    const auto* const input = static_cast<const uint8_t*>(bytes);
    // Filled with "=" up front, so a short last group needs no padding step. Four bytes give (4 +
    // 2) / 3 * 4 = 8 characters.
    std::string text((length + 2) / 3 * 4, c_cPad);

    char* out = text.data();
    for (size_t start = 0; start < length; start += 3)
    {
        const size_t count = std::min<size_t>(3, length - start);
        uint32_t group = 0;
        for (size_t i = 0; i < count; ++i)
        {
            group |= static_cast<uint32_t>(input[start + i]) << (16 - 8 * i);
        }
        // A group of n bytes needs n + 1 characters: one byte, 0x4D, writes "TQ" and leaves "=="
        // standing.
        for (size_t i = 0; i <= count; ++i)
        {
            *out++ = c_strAlphabet[(group >> (18 - 6 * i)) & 0x3F];
        }
    }
    return text;
}

size_t Base64Capacity(std::string_view text)
{
    return text.size() * 6 / 8;
}

bool Base64Decode(std::string_view text, void* buffer, size_t length)
{
    if (Base64Capacity(text) < length)
    {
        return false;
    }

    auto* out = static_cast<uint8_t*>(buffer);
    uint8_t* const end = out + length;
    uint32_t bits = 0;
    int bitCount = 0;
    // The loop tests only the output, because the capacity check has already ensured enough
    // characters for length bytes.
    for (const char* in = text.data(); out != end; ++in)
    {
        const uint8_t value = c_aCharacterValues[static_cast<uint8_t>(*in)];
        if (value == c_uiNotInAlphabet)
        {
            // Bytes decoded before the bad character stay; the remainder is zeroed.
            std::fill(out, end, 0);
            return false;
        }

        bits = (bits << 6) | value;
        bitCount += 6;
        if (bitCount >= 8)
        {
            bitCount -= 8;
            *out++ = static_cast<uint8_t>(bits >> bitCount);
        }
    }
    return true;
}
