/*
 * Tests the document library's basic types: wide strings, file paths, checksums, a lock that
 * favours writers, number helpers, and time and date values. Most tests walk a table of inputs and
 * expected results, and the tables lean towards the edges, where input is rounded, clipped,
 * replaced or refused. Two tests depend on more than their input: the lock test runs a second
 * thread, and the time zone test changes the process environment while it runs.
 */
#include "c4d_exporter/document/base/BaseTime.h"
#include "c4d_exporter/document/base/Checksums.h"
#include "c4d_exporter/document/base/Guid.h"
#include "c4d_exporter/document/base/Numbers.h"
#include "c4d_exporter/document/base/WriterFirstLock.h"
#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/file/FilePath.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace c4d;

namespace
{
// The same text as encoded bytes and as UTF-16 units. A character such as 😀 takes four bytes in
// UTF-8 and two units here.
struct STextCase
{
    TextEncoding m_eEncoding;
    std::string m_strText;
    std::u16string m_strUnits;
};

// Sets the process's time zone for one scope. The destructor removes the variable, so the rule
// does not reach the tests that follow.
class CTimeZone
{
public:
    explicit CTimeZone(const char* zone) { setenv("TZ", zone, 1); }
    ~CTimeZone() { unsetenv("TZ"); }
};
} // namespace

TEST(WideString, ConvertsBothWays)
{
    // Each row must survive both directions, so the escapes are spelled exactly as ToText writes
    // them. In UTF-8 the backslash sequence is ordinary text and stays six characters.
    const STextCase cases[] = {
        {TextEncoding::CodePage, "Caf\xE9\x80\x9F\xFF", u"Café€Ÿÿ"},
        {TextEncoding::AsciiEscaped, "A\\u00E9B", u"AéB"},
        {TextEncoding::HtmlEntities, "&#x4E2D;!", u"中!"},
        {TextEncoding::Utf8, "é – 中 😀 \\u00e9", u"é – 中 😀 \\u00e9"},
    };
    for (const auto& [encoding, text, units] : cases)
    {
        EXPECT_EQ(WideString::FromText(text, encoding).GetUnits(), units) << text;
        EXPECT_EQ(WideString(units).ToText(encoding), text);
    }
}

TEST(WideString, SubstitutesWhatItCannotConvert)
{
    const STextCase cases[] = {
        {TextEncoding::CodePage, "\x81\\u0000\\u00zz&#x00E9;\\u12", u"\x01_\\u00zz&#x00E9;\\u12"},
        {TextEncoding::Ascii, "a\x7F\xE9\\u00e9", u"a__é"},
        {TextEncoding::Utf8, "\x80z\xF8\x80\x80\x80\x80z\xC3", u"_z_z_"},
    };
    for (const auto& [encoding, text, units] : cases)
    {
        EXPECT_EQ(WideString::FromText(text, encoding).GetUnits(), units);
    }
    EXPECT_EQ(WideString(u"中\x81é").ToText(TextEncoding::CodePage), "__\xE9");
    EXPECT_EQ(WideString(u"aé").ToText(TextEncoding::Ascii), "a_");
}

TEST(WideString, FormatsNumbers)
{
    // The second argument is the least number of places before the point, and a minus sign uses
    // one of them: -1.5 with 3 gives -01.50. A value that rounds to zero loses its sign.
    const std::pair<WideString, const char*> cases[] = {
        {WideString::FromFloat(35.25), "35.25"},
        {WideString::FromFloat(100.0), "100"},
        {WideString::FromFloat(-0.0001), "0"},
        {WideString::FromFloat(3.0, 4, 2), "0003.00"},
        {WideString::FromFloat(-1.5, 3, 2), "-01.50"},
        {WideString::FromFloat(7.0, 3, 0, false, u' '), "  7"},
        {WideString::FromFloat(1.5e10, -2, 4, true), "1.5E+10"},
        {WideString::FromInt(-12), "-12"},
    };
    for (const auto& [number, text] : cases)
    {
        EXPECT_EQ(number.ToText(), text);
    }
}

TEST(WideString, ClipsRangesAndCompares)
{
    WideString text = u"ad";
    // The last two arguments are a first and a last position, not a count. Here 1 to 99 is clipped
    // to "bc"; the later 2 to 1 is an empty range, and position 5 lies past the end of the text,
    // so neither inserts anything.
    text.Insert(1, u"xbc", 1, 99);
    text.Insert(5, u"lost");
    text.Insert(0, u"lost", 2, 1);
    EXPECT_EQ(text.ToText(), "abcd");
    EXPECT_EQ(text.SubString(2, 9).ToText(), "cd");
    EXPECT_FALSE(text.SubString(5, 1).IsPopulated());

    // The result is the difference of the first units that differ, with a missing unit counted as
    // zero: 'c' - 0 here, and 'c' - 'e' = -2 below. Ignoring case covers ä but not é.
    EXPECT_EQ(text.Compare(u"ab"), 'c');
    EXPECT_EQ(text.Compare(u"abe"), -2);
    EXPECT_EQ(WideString(u"Bär").CompareNoCase(u"bÄR"), 0);
    EXPECT_NE(WideString(u"é").CompareNoCase(u"É"), 0);
}

TEST(FilePath, KeepsTheNameButForItsEnd)
{
    // One character at most is dropped, a final slash or a final space. The next path loses its
    // space and therefore keeps its slash.
    EXPECT_EQ(FilePath::FromText("a/b/").GetText(), "a/b");
    EXPECT_EQ(FilePath::FromText("a/b/ ").GetText(), "a/b/");
    EXPECT_TRUE(FilePath::FromText("preset://a/").IsPresetPath());

    const CTempFolder folder;
    // The name ends in a byte that is not valid UTF-8, so the file is found only if the path keeps
    // the original bytes.
    const FilePath path = FilePath::FromText(folder.Write("oak – 😀 \xE9.c4d", ""));
    EXPECT_TRUE(path.Exists(false));
    EXPECT_FALSE(path.Exists(true));
    EXPECT_TRUE(FilePath::FromText("/").Exists(true));
}

TEST(Checksums, GiveTheCheckValuesWhenFedInPieces)
{
    const auto feed = [](auto crc)
    {
        // Nothing fed yet gives 0. A null pointer with length 0 is also accepted and leaves the
        // sum unchanged.
        EXPECT_EQ(crc.GetResult(), 0u);
        crc.Update("1234", 4);
        crc.Update(nullptr, 0);
        crc.Update("5678", 4);
        // One byte answers the register, which the result complements.
        const auto held = crc.UpdateByte('9');
        EXPECT_EQ(~held, crc.GetResult());
        return crc.GetResult();
    };
    EXPECT_EQ(feed(Crc32()), 0xCBF43926);
    EXPECT_EQ(feed(Crc64()), 0x62EC59E3F1A4F00Au);
}

TEST(WriterFirstLock, AWaitingWriterKeepsNewReadersOut)
{
    WriterFirstLock lock;
    // This shared hold is kept until the writer is seen waiting; it is what forces the writer to
    // wait at all.
    lock.lock_shared();
    std::atomic<bool> written = false;
    std::thread writer(
        [&]
        {
            const std::unique_lock guard(lock);
            written = true;
        });

    // Readers come in until the writer waits; then they wait behind it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline ends the loop if readers are never shut out, so a broken lock fails the test
    // instead of hanging here.
    bool shut = false;
    while (!shut && std::chrono::steady_clock::now() < deadline)
    {
        shut = !lock.try_lock_shared();
        if (!shut)
        {
            // Each successful try must be given back, or the leftover holds would keep the writer
            // out and the join would never return.
            lock.unlock_shared();
        }
        std::this_thread::yield();
    }
    EXPECT_TRUE(shut);
    EXPECT_FALSE(written);

    lock.unlock_shared();
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_TRUE(lock.try_lock_shared());
    lock.unlock_shared();
}

TEST(Numbers, NearlyEqualAllowsSevenSteps)
{
    // Neighbouring doubles just above 1.0 are 2^-52 apart, so this is seven steps and the next
    // line eight. The two zeros compare equal with == but count as different here.
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 7 * 0x1p-52));
    EXPECT_FALSE(NearlyEqual(1.0 + 8 * 0x1p-52, 1.0));
    EXPECT_FALSE(NearlyEqual(0.0, -0.0));
}

TEST(Numbers, RandomSequenceIsFixedAndIdsAreNot)
{
    RandomGenerator random;
    // The generator starts from a fixed state, so the first numbers are known: about -0.9935 and
    // then -0.2671. Results are scaled to lie between -1 and 1.
    EXPECT_DOUBLE_EQ(random.Next(), 6975969 / 2147483649.0 * 2 - 1);
    EXPECT_DOUBLE_EQ(random.Next(), 786934778 / 2147483649.0 * 2 - 1);
    EXPECT_NE(CreateGuid(), CreateGuid());
}

TEST(BaseTime, ReducesAndCompares)
{
    // Seconds are rounded to thousandths and then reduced: 0.5 is 500/1000, so 1/2. Sizes beyond
    // 1e15 are clamped and NaN becomes 0. The sign moves to the numerator, and a denominator below
    // 1 becomes 1.
    const std::tuple<BaseTime, double, double> cases[] = {
        {BaseTime::FromSeconds(0.5), 1, 2},          {BaseTime::FromSeconds(1.0 / 3), 333, 1000},
        {BaseTime::FromSeconds(2e15), 1e15, 1},      {BaseTime::FromSeconds(-0.0004), 0, 1},
        {BaseTime::FromFraction(3, -6), -1, 2},      {BaseTime::FromFraction(3, 0.2), 3, 1},
        {BaseTime::FromSeconds(std::nan("")), 0, 1},
    };
    for (const auto& [time, numerator, denominator] : cases)
    {
        EXPECT_EQ(time.GetNumerator(), numerator);
        EXPECT_EQ(time.GetDenominator(), denominator);
    }
    // Fractions are not rounded to thousandths, so 1/3 exceeds 333/1000: 1000 against 999 when
    // cross-multiplied.
    EXPECT_GT(BaseTime::FromFraction(1, 3), BaseTime::FromSeconds(1.0 / 3));
}

TEST(DateTime, ConvertsToAndFromDayNumbers)
{
    // Days start at midnight, so noon adds 0.5 and six o'clock 0.25. The calendar change leaves no
    // gap in the numbers: 4 October 1582 is directly followed by 15 October.
    const std::pair<DateTime, double> cases[] = {
        {{2000, 1, 1, 12}, 2451545.5}, {{2024, 2, 29, 6}, 2460370.25}, {{1582, 10, 15}, 2299161},
        {{1582, 10, 4}, 2299160},      {{-1, 12, 31}, 1721423},        {{-4714, 12, 31}, -1},
    };
    for (const auto& [date, dayNumber] : cases)
    {
        EXPECT_EQ(date.ToDayNumber(), dayNumber);
        EXPECT_EQ(DateTime::FromDayNumber(dayNumber), date) << dayNumber;
    }
    // About 0.009 s short of midnight rounds up and carries into the next day.
    EXPECT_EQ(DateTime::FromDayNumber(2451545.9999999), (DateTime{2000, 1, 2}));
}

TEST(DateTime, KnowsWeekdays)
{
    struct SCase
    {
        int32_t m_iYear;
        int32_t m_iMonth;
        int32_t m_iDay;
        int m_iWeekday;
    };
    // Monday is 0 and Sunday 6. Years outside 1700 to 2299 and months outside 1 to 12 give -1.
    const SCase cases[] = {
        {2000, 1, 1, 5},  {1999, 12, 31, 4}, {2024, 12, 15, 6}, {1900, 3, 1, 3},
        {2024, 2, 29, 3}, {1700, 1, 1, 4},   {2299, 12, 31, 6}, {1699, 1, 1, -1},
        {2300, 1, 1, -1}, {2000, 13, 1, -1}, {2000, 0, 1, -1},
    };
    for (const auto& [year, month, day, weekday] : cases)
    {
        EXPECT_EQ(DayOfWeek(year, month, day), weekday) << year << "-" << month << "-" << day;
    }
    for (const auto& [year, leap] : {std::pair(2000, true), std::pair(2024, true),
                                     std::pair(1900, false), std::pair(2023, false)})
    {
        EXPECT_EQ(IsLeapYear(year), leap) << year;
    }
    // The %w field counts from Sunday as 0, whereas DayOfWeek gives 6 for this same date.
    EXPECT_EQ(FormatDateTime("%w %Y/%m/%d %H:%M:%S", {2024, 12, 15, 4, 5, 6}).ToText(),
              "0 2024/12/15 04:05:06");
}

TEST(DateTime, FollowsTheTimeZone)
{
    // One hour ahead of UTC in winter and two in summer, changing on the last Sundays of March and
    // October.
    const CTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::pair<DateTime, DateTime> localAndUtc[] = {
        {{2024, 1, 1, 0, 30}, {2023, 12, 31, 23, 30}},
        {{2024, 3, 31, 3, 30}, {2024, 3, 31, 1, 30}},
        {{2024, 10, 27, 1, 30}, {2024, 10, 26, 23, 30}},
    };
    for (const auto& [local, utc] : localAndUtc)
    {
        EXPECT_EQ(local.LocalToUtc(), utc);
        EXPECT_EQ(utc.UtcToLocal(), local);
    }
    // Going from UTC to local time also works past 2038, unlike the opposite direction below.
    EXPECT_EQ(DateTime({2040, 7, 1, 10}).UtcToLocal(), DateTime({2040, 7, 1, 12}));

    // Local dates convert from 1970-01-01 02:00:01 to 2038-01-18 19:00; the hour that comes
    // twice is taken as summer time.
    EXPECT_EQ(DateTime({2024, 10, 27, 2, 30}).LocalToUtc(), DateTime({2024, 10, 27, 0, 30}));
    for (const DateTime& outside :
         {DateTime{1970, 1, 1, 2, 0, 0}, DateTime{2038, 1, 18, 19, 0, 1}, DateTime{2040, 7, 1, 12}})
    {
        EXPECT_EQ(outside.LocalToUtc(), std::nullopt) << outside.m_iYear;
    }
    // The first second accepted, at the winter offset of one hour; the first case above is one
    // second earlier and gives nothing.
    EXPECT_EQ(DateTime({1970, 1, 1, 2, 0, 1}).LocalToUtc(), DateTime({1970, 1, 1, 1, 0, 1}));
}
