/*
 * Builds the table behind `CRandomStream` from a generator with a fixed seed, rounding each entry
 * to six significant digits.
 */
#include "math/RandomStream.h"

#include <charconv>
#include <random>

namespace
{
float RoundToSixDigits(float value)
{
    char text[32];
    const char* end = std::to_chars(text, std::end(text), value, std::chars_format::general, 6).ptr;
    std::from_chars(text, end, value);
    return value;
}
} // namespace

// Every saved model depends on these exact numbers.
std::array<float, CRandomStream::c_uiTableSize> CRandomStream::MakeTable()
{
    std::mt19937 generator(0);
    std::array<float, c_uiTableSize> table;
    for (float& entry : table)
    {
        // The added half keeps an output of 0 above zero, at about 1.16e-10.
        const double unit = (static_cast<double>(generator()) + 0.5) / 0x1p32;
        entry = RoundToSixDigits(static_cast<float>(unit));
    }
    return table;
}
