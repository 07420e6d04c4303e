#pragma once

// Numbers as text. Nothing here follows the locale, and all of it may run on any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Appends `value` in base 10.
void AppendInt(std::string& text, int64_t value);

/// Appends the shortest text that reads back as `value`; infinities and NaNs are written as zero.
void AppendExact(std::string& text, float value);
void AppendExact(std::string& text, double value);

/// Appends `value` as printf's "%g" writes it, with `digits` (1 to 17) significant digits.
void AppendGeneral(std::string& text, double value, int digits = 6);
std::string FormatGeneral(double value, int digits = 6);

/// The float that `FormatGeneral`'s text of `value` reads back as; 0 for infinities and NaNs.
/// Documents keep six digits, so a value in this form survives a save and a reload unchanged.
float RoundToGeneral(float value, int digits = 6);

/// Appends `value` in the form of raw tree files, with `digits` (1 to 15) significant digits.
///
/// The point is always written and trailing zeros never are: "1.", "0.5", "-12.25". Magnitudes
/// below 0.1, or with more than `digits` whole digits, take a three-digit exponent: "1.e-002".
/// The form has no spelling for infinities and NaNs, which are written as zero.
void AppendGcvt(std::string& text, double value, int digits = 7);
std::string FormatGcvt(double value, int digits = 7);

/// 1234567 becomes "1,234,567".
std::string FormatThousands(int64_t value);

/// The number that is the whole of `text`, white space around it and a leading "+" apart.
/// There is none in "12abc", in "1.5" read as an integer, in "nan" or in a value out of range.
std::optional<int> ParseStrictInt(std::string_view text);
std::optional<float> ParseStrictFloat(std::string_view text);
std::optional<double> ParseStrictDouble(std::string_view text);

/// The number that `text` starts with, after any white space; 0 when there is none.
int ParseLeadingInt(std::string_view text);
float ParseLeadingFloat(std::string_view text);

/// The number at the start of `text`, or 0; whatever follows it is ignored.
///
/// Digits are summed in single precision, so the last bit may differ from the nearest float.
/// Mesh files are welded and sorted by these exact values. The result is always finite.
float ParseFloat(std::string_view text);
