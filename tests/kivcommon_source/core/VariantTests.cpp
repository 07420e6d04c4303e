/*
 * Checks that a KivVariant of one kind can be read as the others, that equality asks for both the
 * same kind and the same value, and that the variant manages the memory of its text. SetType
 * changes the kind in place: numbers keep their bits, while text is dropped.
 */
#include "core/KivVariant.h"

#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

TEST(Variant, ReadsAsAnyKind)
{
    struct SCase
    {
        KivVariant m_cVariant;
        bool m_bValue;
        int m_iValue;
        float m_fValue;
        const char* m_pText;
    };
    // A float too large for an int stops at INT_MAX. Text follows its own rule for booleans:
    // "-12.5" and "3e2" are false although their numbers are not zero, and "true " fails because
    // of its trailing space.
    const SCase cases[] = {
        {true, true, 1, 1.0f, "true"},
        {-5, true, -5, -5.0f, "-5"},
        {0.5f, true, 0, 0.5f, "0.5"},
        {1e20f, true, INT_MAX, 1e20f, "1e+20"},
        {"  -12.5", false, -12, -12.5f, "  -12.5"},
        {"3e2", false, 300, 300.0f, "3e2"},
        {"1", true, 1, 1.0f, "1"},
        {"TRUE", true, 0, 0.0f, "TRUE"},
        {"true ", false, 0, 0.0f, "true "},
        {KivVariant(KPT_COLOR), false, 0, 0.0f, ""},
    };
    for (const auto& [variant, boolean, integer, real, text] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(variant.GetBool(), boolean);
        EXPECT_EQ(variant.GetInt(), integer);
        EXPECT_EQ(variant.GetReal(), real);
        EXPECT_EQ(variant.GetString(), text);
    }
    EXPECT_EQ(KivVariant(KPT_COLOR).GetColor(), 0xFFFFFFFF);
    EXPECT_EQ(KivVariant(5).ToInt(), 0);
}

TEST(Variant, EqualsOnlyTheSameKindAndValue)
{
    CTestApp app;
    EXPECT_TRUE(KivVariant("bark") == KivVariant("bark"));
    EXPECT_FALSE(KivVariant("bark") == KivVariant("leaf"));
    EXPECT_FALSE(KivVariant("") == KivVariant(KPT_FILENAME));
    EXPECT_FALSE(KivVariant(1) == KivVariant(1.0f));
    EXPECT_FALSE(KivVariant(NAN) == KivVariant(NAN));
    EXPECT_TRUE(app.Messages().empty());

    // Variants without a kind are not even equal to themselves, and comparing them reports an
    // error. That is why the check for no messages stands before this line.
    EXPECT_FALSE(KivVariant() == KivVariant());
    EXPECT_TRUE(app.Printed("<error> Unknown type [0]"));
}

TEST(Variant, ChangingKindRereadsTheBitsButNeverAFreedText)
{
    KivVariant number = 7;
    number.SetType(KPT_COLOR);
    EXPECT_EQ(number.GetColor(), 7u);

    KivVariant real = 1.0f;
    real.SetType(KPT_INTEGER);
    // 0x3F800000 is the bit pattern of 1.0f; no conversion takes place.
    EXPECT_EQ(real.GetInt(), 0x3F800000);

    KivVariant text = std::string(100, 'x');
    text.SetType(KPT_FILENAME);
    EXPECT_EQ(text.GetString(), "");
    text = std::string(100, 'x');
    text.SetType(KPT_DISPLAY_OBJECT);
    // The old pointer to the text must not come back as an object.
    EXPECT_EQ(text.GetDisplayObject(), nullptr);
}

TEST(Variant, OwnsItsText)
{
    KivVariant copy = 7;
    {
        const KivVariant source = std::string(100, 'x');
        // source is destroyed at the end of this block, so the copy needs text of its own.
        copy = source;
    }
    const KivVariant& self = copy;
    // Assigning a variant to itself must not free the text before it has been copied.
    copy = self;
    EXPECT_EQ(copy.GetString(), std::string(100, 'x'));
}
