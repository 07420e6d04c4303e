/*
 * Converts numbers to text and back, mostly through the standard `to_chars` and `from_chars`.
 * `AppendGcvt` instead rounds to a whole number of the wanted digits with a decimal exponent, then
 * lays both out in a local buffer. `ParseFloat` passes one view through the Take helpers, each of
 * which removes what it has read. Both scale by a shared table of powers of ten, so their
 * exponents must stay within its range.
 */
#include "core/KivNumberText.h"

#include "core/KivText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace
{

[[maybe_unused]] constexpr int c_iMaxGcvtDigits = 15; // checked only by assertions

/// Smaller magnitudes would need a scale beyond the range of a double.
constexpr double c_fSmallestGcvtMagnitude = 1e-290;

// The index is the power, from 0 to 308.
constexpr auto c_aPowersOfTen = []
{
    std::array<double, DBL_MAX_10_EXP + 1> powers = {1.0};
    for (size_t i = 1; i < powers.size(); ++i)
    {
        powers[i] = powers[i - 1] * 10.0;
    }
    return powers;
}();

/// A positive number as its significant digits and the decimal exponent of the first of them.
struct SDecimal
{
    int64_t m_iDigits;
    int m_iExponent;
};

// `places` must lie within 308 of zero, or the table is read out of bounds. The extreme from
// `AppendGcvt` is a magnitude of 1e-290 with 15 digits, which needs at most 305.
double ShiftPoint(double value, int places)
{
    return places >= 0 ? value * c_aPowersOfTen[places] : value / c_aPowersOfTen[-places];
}

/// The decimal exponent of a normal, positive number, or one less.
int EstimateExponent(double magnitude)
{
    constexpr int log10Of2 = 78913; // In units of 2^-18.
    const auto biasedExponent = static_cast<int>(std::bit_cast<uint64_t>(magnitude) >> 52);
    // The shift rounds down, also for negative products. For 1000 the binary exponent is 9 and the
    // result 2, one less than the true 3; for 8 it is 0, which is exact.
    return ((biasedExponent - 1023) * log10Of2) >> 18;
}

/// Halves round away from zero. One multiplication does the work, which is faster than `to_chars`
/// and, for seven digits of a float, exact wherever a tie can occur.
SDecimal RoundToDigits(double magnitude, int digits)
{
    // A second pass is needed when the estimate was one too low or when rounding carries into a
    // new digit. With seven digits, 9.9999999 first gives 10000000, which is too long, and then
    // 1000000 with exponent 1.
    for (int exponent = EstimateExponent(magnitude);; ++exponent)
    {
        const double rounded = ShiftPoint(magnitude, digits - 1 - exponent) + 0.5;
        if (rounded < c_aPowersOfTen[digits])
        {
            return {static_cast<int64_t>(rounded), exponent};
        }
    }
}

char* WriteGcvtExponent(char* out, int exponent)
{
    const int magnitude = std::abs(exponent);
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

/// Writes `count` digits with a point after `wholeDigits` of them, less the zeros that end them.
char* WriteGcvtMantissa(char* out, int64_t digits, int count, int wholeDigits)
{
    if (wholeDigits == 0)
    {
        *out++ = '0';
    }
    auto rest = static_cast<uint64_t>(digits);
    for (int i = count - 1; i >= 0; --i, rest /= 10)
    {
        // Digits are filled in from the last to the first, and those after the point move one
        // place right to leave room for it. For 12.25 with seven digits, 1225000 and two whole
        // digits give "12.25000", which is then trimmed to "12.25".
        out[i < wholeDigits ? i : i + 1] = static_cast<char>('0' + rest % 10);
    }
    out[wholeDigits] = '.';

    // The digits and the point fill out[0] to out[count], as 0 <= wholeDigits <= count, and the
    // zeros stop at the point at the latest.
    char* end = out + count + 1;
    while (end[-1] == '0') // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult): see above
    {
        --end;
    }
    return end;
}

template <typename T>
std::optional<T> ParseStrict(std::string_view text, bool allowRest = false)
{
    text = Trimmed(text);
    // `from_chars` accepts a minus but no plus. "+-5" keeps its plus and so fails, rather than
    // being read as -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
    {
        text.remove_prefix(1);
    }

    T value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // `from_chars` reads "inf" and "nan" without an error, hence the test for a finite value.
    if (error != std::errc() || (stop != end && !allowRest) || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

bool TakeChar(std::string_view& text, char wanted)
{
    const bool found = !text.empty() && text.front() == wanted;
    text.remove_prefix(found ? 1 : 0);
    return found;
}

std::optional<int> TakeDigit(std::string_view& text)
{
    if (text.empty() || !IsAsciiDigit(text.front()))
    {
        return std::nullopt;
    }
    const int digit = text.front() - '0';
    text.remove_prefix(1);
    return digit;
}

/// Steps over white space and a sign; true when the sign is a minus.
bool TakeSign(std::string_view& text)
{
    text = Trimmed(text);
    // Takes one sign at most: after a plus, a minus stays in the text and ends the number.
    return !TakeChar(text, '+') && TakeChar(text, '-');
}

float TakeFraction(std::string_view& text)
{
    float fraction = 0.0f;
    float weight = 0.1f;
    while (const auto digit = TakeDigit(text))
    {
        // The single-precision steps and their order decide the last bits of the result, so
        // reordering them would change the values that `ParseFloat` gives.
        fraction += static_cast<float>(*digit) * weight;
        weight *= 0.1f;
    }
    return fraction;
}

float TakePowerOfTen(std::string_view& text)
{
    const bool negative = TakeSign(text);
    int exponent = 0;
    while (const auto digit = TakeDigit(text))
    {
        // The cap keeps the exponent inside the table and the sum from overflowing, however many
        // digits follow: "999" ends as 308.
        exponent = std::min(exponent * 10 + *digit, DBL_MAX_10_EXP);
    }
    const double power = ShiftPoint(1.0, negative ? -exponent : exponent);
    // Capped before narrowing, because a float cannot hold 1e308. A finite power also keeps "0e99"
    // at 0, where infinity would give a NaN.
    return static_cast<float>(std::min<double>(power, FLT_MAX));
}

template <typename TReal>
void AppendShortest(std::string& text, TReal value)
{
    char digits[32];
    const TReal finite = std::isfinite(value) ? value : 0;
    text.append(digits, std::to_chars(std::begin(digits), std::end(digits), finite).ptr);
}

} // namespace

void AppendExact(std::string& text, float value)
{
    AppendShortest(text, value);
}

void AppendExact(std::string& text, double value)
{
    AppendShortest(text, value);
}

void AppendInt(std::string& text, int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    text.append(buffer, std::to_chars(buffer, std::end(buffer), value).ptr - buffer);
}

void AppendGeneral(std::string& text, double value, int digits)
{
    assert(digits >= 1 && digits <= DBL_DECIMAL_DIG);
    char buffer[32];
    const char* const end =
        std::to_chars(buffer, std::end(buffer), value, std::chars_format::general, digits).ptr;
    text.append(buffer, end - buffer);
}

std::string FormatGeneral(double value, int digits)
{
    std::string text;
    AppendGeneral(text, value, digits);
    return text;
}

float RoundToGeneral(float value, int digits)
{
    // "inf" and "nan" are refused by the strict parser and so become 0.
    return ParseStrictFloat(FormatGeneral(value, digits)).value_or(0.0f);
}

void AppendGcvt(std::string& text, double value, int digits)
{
    assert(digits >= 1 && digits <= c_iMaxGcvtDigits);
    const double magnitude = std::abs(value);
    // Zero must leave here too, since the rounding below needs a normal, positive number.
    if (!std::isfinite(value) || magnitude < c_fSmallestGcvtMagnitude)
    {
        text += "0.";
        return;
    }

    char buffer[32];
    char* out = buffer;
    if (value < 0.0)
    {
        *out++ = '-';
    }

    const auto [significant, exponent] = RoundToDigits(magnitude, digits);
    // The exponent is taken after rounding. With seven digits, 1234567 has exponent 6 and gives
    // "1234567.", while 12345678 has 7 and gives "1.234568e+007". Exponent -1 leaves no whole
    // digits, as in "0.5".
    if (exponent >= -1 && exponent < digits)
    {
        out = WriteGcvtMantissa(out, significant, digits, exponent + 1);
    }
    else
    {
        out = WriteGcvtExponent(WriteGcvtMantissa(out, significant, digits, 1), exponent);
    }
    text.append(buffer, out - buffer);
}

std::string FormatGcvt(double value, int digits)
{
    std::string text;
    AppendGcvt(text, value, digits);
    return text;
}

std::string FormatThousands(int64_t value)
{
    std::string text = std::to_string(value);
    const size_t firstDigit = value < 0 ? 1 : 0;
    // Works from the right, so an insertion does not move the places still to come. The bound
    // keeps a comma from following the minus: -123456 becomes "-123,456".
    for (size_t group = text.size(); group > firstDigit + 3; group -= 3)
    {
        text.insert(group - 3, 1, ',');
    }
    return text;
}

int ParseLeadingInt(std::string_view text)
{
    // A leading number that is out of range gives 0 as well, not the nearest limit.
    return ParseStrict<int>(text, true).value_or(0);
}

float ParseLeadingFloat(std::string_view text)
{
    return ParseStrict<float>(text, true).value_or(0.0f);
}

std::optional<int> ParseStrictInt(std::string_view text)
{
    return ParseStrict<int>(text);
}

std::optional<float> ParseStrictFloat(std::string_view text)
{
    return ParseStrict<float>(text);
}

std::optional<double> ParseStrictDouble(std::string_view text)
{
    return ParseStrict<double>(text);
}

float ParseFloat(std::string_view text)
{
    const bool negative = TakeSign(text);

    float value = 0.0f;
    while (const auto digit = TakeDigit(text))
    {
        // Capped at each digit, so that a long run of digits cannot reach infinity.
        value = std::min(value * 10.0f + static_cast<float>(*digit), FLT_MAX);
    }
    if (TakeChar(text, '.'))
    {
        value += TakeFraction(text);
    }
    // An "e" without digits after it counts as a power of zero, so "2e" is 2.
    if (TakeChar(text, 'e') || TakeChar(text, 'E'))
    {
        value = std::min(TakePowerOfTen(text) * value, FLT_MAX);
    }
    return negative ? -value : value;
}
