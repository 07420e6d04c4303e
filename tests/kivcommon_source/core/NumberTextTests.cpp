/*
 * Checks the conversions between numbers and text. FormatGcvt has a spelling of its own, with a
 * kept point and three exponent digits, while FormatGeneral follows printf's %g and RoundToGeneral
 * gives the value that such text reads back as. The strict parsers refuse text that is not wholly
 * a number, whereas ParseFloat takes what it can from the start.
 */
#include "core/KivNumberText.h"

#include <gmock/gmock.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

TEST(NumberText, GcvtKeepsThePointAndUsesThreeExponentDigits)
{
    // Seven significant digits are the default, and halves round away from zero, so 1234566.5 ends
    // in 7. Rounding comes before the choice of form: 9999999.5 becomes an eight-digit number and
    // gets an exponent, while 0.099999999 becomes 0.1 and gets none.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0."},
        {-0.0, "0."},
        {1.0, "1."},
        {100.0, "100."},
        {-12.25, "-12.25"},
        {0.5, "0.5"},
        {0.1f, "0.1"},
        {0.01f, "1.e-002"},
        {-1.5e-5f, "-1.5e-005"},
        {0.099999999, "0.1"},
        {9.9999999, "10."},
        {1234566.5, "1234567."},
        {9999999.0, "9999999."},
        {9999999.5, "1.e+007"},
        {FLT_MAX, "3.402823e+038"},
        {FLT_TRUE_MIN, "1.401298e-045"},
        {DBL_MAX, "1.797693e+308"},
        {NAN, "0."},
        {-INFINITY, "0."},
    };
    for (const auto& [value, text] : cases)
    {
        EXPECT_EQ(FormatGcvt(value), text);
    }
    EXPECT_EQ(FormatGcvt(3.14159265, 6), "3.14159");
    EXPECT_EQ(FormatGcvt(1234567.0, 6), "1.23457e+006");
}

TEST(NumberText, GcvtHasTheDigitsOfPrintfAtEveryMagnitude)
{
    // The fixed seed gives the same values in each run.
    std::mt19937 random(1);
    for (int i = 0; i < 20000; ++i)
    {
        // Random bits rather than random values spread the floats over all exponents; infinities
        // and NaNs are skipped.
        const auto value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(value))
        {
            // The nudge makes printf, too, round halves away from zero.
            char expected[32];
            std::snprintf(expected, sizeof(expected), "%.6e", value * (1.0 + 1e-15));
            // Compared as numbers, since the two spellings differ. The %.6e form has seven
            // significant digits, like FormatGcvt's default.
            ASSERT_EQ(ParseStrictDouble(FormatGcvt(value)), std::stod(expected)) << expected;
        }
    }
}

TEST(NumberText, GeneralFormIsThatOfPrintf)
{
    for (const double value : {0.0, 1.0, -0.5, 3.14159265, 100000.0, 1e6, 1e-4, 1.5e-5, 1e100})
    {
        char expected[32];
        std::snprintf(expected, sizeof(expected), "%g", value);
        EXPECT_EQ(FormatGeneral(value), expected);
    }
}

TEST(NumberText, RoundingToTheGeneralFormIsWhatItsTextReadsBackAs)
{
    const float third = 1.0f / 3.0f;
    EXPECT_EQ(RoundToGeneral(third), 0.333333f);
    EXPECT_EQ(RoundToGeneral(RoundToGeneral(third)), RoundToGeneral(third));
    // Nine significant digits are enough to give back any float exactly.
    EXPECT_EQ(RoundToGeneral(third, 9), third);
    EXPECT_EQ(RoundToGeneral(-2.5e-20f), -2.5e-20f);
    EXPECT_EQ(RoundToGeneral(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(RoundToGeneral(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(NumberText, ThousandsAreGrouped)
{
    // The sign does not count as a digit, so -123 gets no comma.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1002003, "1,002,003"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {5000000000, "5,000,000,000"},
    };
    for (const auto& [value, text] : cases)
    {
        EXPECT_EQ(FormatThousands(value), text);
    }
}

TEST(NumberText, StrictParsingWantsTheWholeTextToBeANumber)
{
    // Space around the number and a single plus sign are accepted. Below, 2147483648 is one more
    // than an int can hold, and 1e39 is beyond the largest float.
    EXPECT_EQ(ParseStrictInt(" +12\n"), 12);
    EXPECT_EQ(ParseStrictFloat("-1.e-002"), -0.01f);
    for (const char* text : {"", "1.5", "12abc", "+-1", "1 2", "2147483648"})
    {
        EXPECT_EQ(ParseStrictInt(text), std::nullopt) << text;
    }
    for (const char* text : {"", "1,5", "1.5x", "nan", "inf", "1e39"})
    {
        EXPECT_EQ(ParseStrictFloat(text), std::nullopt) << text;
    }
}

TEST(NumberText, ParseFloatReadsTheLeadingNumberAndStaysFinite)
{
    // Reading stops at the first character that does not fit: 1/2/3 gives 1, and the e of 2e is
    // dropped because no exponent follows. Values too large for a float are clamped to FLT_MAX
    // with their sign, but zero stays zero whatever its exponent.
    const std::pair<std::string, float> cases[] = {
        {"", 0.0f},
        {"abc", 0.0f},
        {" \t-.5", -0.5f},
        {"+7", 7.0f},
        {"1/2/3", 1.0f},
        {"1.5.3", 1.5f},
        {"1e3", 1000.0f},
        {"25.E-1", 2.5f},
        {"2e", 2.0f},
        {"0.9", 9.0f * 0.1f}, // One bit above the nearest float.
        {"0e99999999999", 0.0f},
        {"-5e99", -FLT_MAX},
        {std::string(60, '9'), FLT_MAX},
    };
    for (const auto& [text, value] : cases)
    {
        EXPECT_EQ(ParseFloat(text), value) << text;
    }
}
