#include "c4d_exporter/document/data/DateTime.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "math/Saturate.h"

#include <array>
#include <ctime>

namespace c4d
{
namespace
{
constexpr int c_iYearOfTmZero = 1900;
constexpr double c_fDaysPerYear = 365.25;

/// The average from March on, nudged up so that whole months never round down.
constexpr double c_fDaysPerMonth = 30.6001;

/// 15 October 1582, as a day number and as 31 * (month + 12 * year) + day.
constexpr double c_fFirstGregorianDay = 2299161.0;
constexpr double c_fFirstGregorianDate = 588829.0;

constexpr double c_fTenthOfASecond = 0.1 / (24 * 60 * 60);

/// The local dates that convert to UTC: 1970-01-01 02:00:01 to 2038-01-18 19:00:00.
constexpr double c_fFirstLocalDay = 2440588.0833449075;
constexpr double c_fLastLocalDay = 2465442.7916666665;

/// Keeps the year of any stored day number far inside an Int32.
constexpr double c_fMaxDayNumber = 1e9;

std::tm ToTm(const DateTime& date)
{
    std::tm time = {};
    time.tm_year = SaturateToInt(double(date.m_iYear) - c_iYearOfTmZero);
    time.tm_mon = SaturateToInt(double(date.m_iMonth) - 1);
    time.tm_mday = date.m_iDay;
    time.tm_hour = date.m_iHour;
    time.tm_min = date.m_iMinute;
    time.tm_sec = date.m_iSecond;
    return time;
}

/// `convert` is `gmtime_r` or `localtime_r`.
std::optional<DateTime> BreakDown(std::time_t seconds,
                                  std::tm* (*convert)(const std::time_t*, std::tm*))
{
    tzset();
    std::tm time = {};
    if (!convert(&seconds, &time))
    {
        return std::nullopt;
    }
    return DateTime{SaturateToInt(double(time.tm_year) + c_iYearOfTmZero),
                    time.tm_mon + 1,
                    time.tm_mday,
                    time.tm_hour,
                    time.tm_min,
                    time.tm_sec};
}

/// The second may come out as 60.
DateTime SplitDayNumber(double dayNumber)
{
    double days = std::trunc(dayNumber);
    if (dayNumber >= c_fFirstGregorianDay)
    {
        const double centuries = std::trunc((dayNumber - 1867216.25) / 36524.25);
        days += centuries - std::trunc(0.25 * centuries) + 1.0;
    }

    // Years are counted from March, which puts the leap day last.
    const double years = std::trunc((days - 2438346.0 - 122.1) / c_fDaysPerYear + 6680.0);
    const double dayOfYear = days - std::trunc(c_fDaysPerYear * years) + 1524.0;
    const int months = SaturateToInt(dayOfYear / c_fDaysPerMonth);

    DateTime date;
    date.m_iDay = SaturateToInt(dayOfYear - std::trunc(c_fDaysPerMonth * months));
    date.m_iMonth = months > 13 ? months - 13 : months - 1;
    date.m_iYear = SaturateToInt(years) - (date.m_iMonth > 2 ? 4716 : 4715);
    if (date.m_iYear <= 0)
    {
        --date.m_iYear;
    }

    const double hours = (dayNumber - std::trunc(dayNumber)) * 24.0;
    date.m_iHour = SaturateToInt(hours);
    const double minutes = (hours - date.m_iHour) * 60.0;
    date.m_iMinute = SaturateToInt(minutes);
    date.m_iSecond = SaturateToInt((minutes - date.m_iMinute) * 60.0 + 0.5);
    return date;
}
} // namespace

double DateTime::ToDayNumber() const
{
    const bool isBeforeMarch = m_iMonth <= 2;
    const double months = m_iMonth + (isBeforeMarch ? 13.0 : 1.0);
    const double years = m_iYear + (m_iYear < 0 ? 1.0 : 0.0) - (isBeforeMarch ? 1.0 : 0.0);

    double days = std::floor(c_fDaysPerMonth * months) + std::floor(c_fDaysPerYear * years) +
                  m_iDay + 1720995.0;
    if (31.0 * (m_iMonth + 12.0 * m_iYear) + m_iDay >= c_fFirstGregorianDate)
    {
        const double centuries = std::trunc(0.01 * years);
        days += 2.0 - centuries + std::trunc(0.25 * centuries);
    }
    return days + (m_iHour + (m_iMinute + m_iSecond / 60.0) / 60.0) / 24.0;
}

DateTime DateTime::FromDayNumber(double dayNumber)
{
    dayNumber = std::clamp(FiniteOrZero(dayNumber), -c_fMaxDayNumber, c_fMaxDayNumber);
    DateTime date = SplitDayNumber(dayNumber);
    if (date.m_iSecond == 60)
    {
        date = SplitDayNumber(dayNumber + c_fTenthOfASecond);
        date.m_iSecond = std::min(date.m_iSecond, 59);
    }
    return date;
}

std::optional<DateTime> DateTime::LocalToUtc() const
{
    const double dayNumber = ToDayNumber();
    if (dayNumber < c_fFirstLocalDay || dayNumber > c_fLastLocalDay)
    {
        return std::nullopt;
    }

    // Summer time is tried first; an hour that does not come back as given was not summer time.
    std::tm time = ToTm(*this);
    time.tm_isdst = 1;
    std::time_t seconds = std::mktime(&time);
    if (seconds < 0 || time.tm_hour != m_iHour)
    {
        time = ToTm(*this);
        time.tm_isdst = 0;
        seconds = std::mktime(&time);
    }
    std::optional<DateTime> utc = seconds < 0 ? std::nullopt : BreakDown(seconds, gmtime_r);
    if (!utc)
    {
        ReportLibraryError();
    }
    return utc;
}

std::optional<DateTime> DateTime::UtcToLocal() const
{
    // The offset of the time zone database at that instant, which also holds in the hours around
    // each change of summer time and for every year's own standard offset.
    std::tm time = ToTm(*this);
    const std::time_t seconds = timegm(&time);
    std::optional<DateTime> local = seconds == -1 ? std::nullopt : BreakDown(seconds, localtime_r);
    if (!local)
    {
        ReportLibraryError();
    }
    return local;
}

// Each field is tried; a failed one leaves its error in the file, which closes it for the rest.
bool DateTime::Write(HyperFile& file) const
{
    for (const int32_t field : {m_iYear, m_iMonth, m_iDay, m_iHour, m_iMinute, m_iSecond})
    {
        file.WriteInt32(field);
    }
    return true;
}

bool DateTime::Read(HyperFile& file, int32_t)
{
    for (int32_t* const field : {&m_iYear, &m_iMonth, &m_iDay, &m_iHour, &m_iMinute, &m_iSecond})
    {
        file.ReadInt32(*field);
    }
    return true;
}

DateTime GetLocalDateTime()
{
    return BreakDown(std::time(nullptr), localtime_r).value_or(DateTime());
}

DateTime GetUtcNow()
{
    return BreakDown(std::time(nullptr), gmtime_r).value_or(DateTime());
}

bool IsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DayOfWeek(int32_t year, int32_t month, int32_t day)
{
    // A month's code shifts its first day to that of January in a year of the same cycle; each
    // century of the range shifts all its days once more.
    constexpr std::array c_aMonthCodes = {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    constexpr std::array c_aCenturyShifts = {5, 3, 1, 0, -2, -4};
    constexpr int32_t c_iFirstYear = 1700;
    if (month < 1 || month > 12 || year < c_iFirstYear || year > 2299)
    {
        return -1;
    }

    const int64_t cycleYear = (year % 100) % 28;
    const bool isLeapJanuaryOrFebruary = month <= 2 && IsLeapYear(year);
    int64_t weekday = cycleYear + cycleYear / 4 + c_aMonthCodes[month - 1] + int64_t{day} -
                      (isLeapJanuaryOrFebruary ? 1 : 0) +
                      c_aCenturyShifts[(year - c_iFirstYear) / 100];
    if (weekday < 0)
    {
        weekday += 7 * (-weekday / 7 + 1);
    }
    return static_cast<int>((weekday + 6) % 7);
}

WideString FormatDateTime(const char* format, const DateTime& date)
{
    std::tm time = ToTm(date);
    time.tm_wday = (DayOfWeek(date.m_iYear, date.m_iMonth, date.m_iDay) + 1) % 7;
    char text[512];
    return WideString::FromText({text, std::strftime(text, sizeof(text), format, &time)});
}
} // namespace c4d
