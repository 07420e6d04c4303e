#pragma once

#include "c4d_exporter/document/base/WideString.h"

#include <optional>

namespace c4d
{
class HyperFile;

/// A calendar date and a time of day. There is no year 0, and dates before 15 October 1582 are
/// Julian.
struct DateTime
{
    static constexpr int32_t c_iType = 1009398;
    static constexpr int32_t c_iLevel = 0;

    int32_t m_iYear = 2000;
    int32_t m_iMonth = 1;
    int32_t m_iDay = 1;
    int32_t m_iHour = 0;
    int32_t m_iMinute = 0;
    int32_t m_iSecond = 0;

    /// The Julian Day Number of the date, plus the fraction of the day since midnight.
    double ToDayNumber() const;
    static DateTime FromDayNumber(double dayNumber);

    /// Nothing when the system cannot convert the date.
    std::optional<DateTime> LocalToUtc() const;
    std::optional<DateTime> UtcToLocal() const;

    bool operator==(const DateTime&) const = default;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);
};

DateTime GetLocalDateTime();
DateTime GetUtcNow();

/// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int32_t year);

/// 0 for Monday to 6 for Sunday; -1 for a month that does not exist or a year outside 1700 to 2299.
int DayOfWeek(int32_t year, int32_t month, int32_t day);

/// `format` is that of `strftime`.
WideString FormatDateTime(const char* format, const DateTime& date);
} // namespace c4d
