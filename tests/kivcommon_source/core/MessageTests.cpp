/*
 * Checks the text that reaches the application's message log: its length, escaping, number format
 * and container prefix. A CTestApp on the stack registers itself as the application and records
 * what is printed while it lives, so each test makes one before it prints.
 */
#include "core/KivPrint.h"

#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestContainer.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Messages, ArriveWholeHoweverLong)
{
    CTestApp app;
    const std::string text(10000, 'x');
    KivPrintf("%s %d%%", text.c_str(), 5);
    EXPECT_THAT(app.Messages(), ElementsAre(text + " 5%"));
}

TEST(Messages, TakeTagsFromTheFormatOnly)
{
    CTestApp app;
    KivPrintf("<error>[%s] %c <b>%d<b>\n", "<fatal>&lt;", '<', 3);
    // Markup in the format stays, while arguments are escaped. The ampersand is escaped too, so an
    // argument that already reads &lt; becomes &amp;lt; and unescaping gives back the original.
    // KivFormat escapes nothing.
    EXPECT_THAT(app.Messages(), ElementsAre("<error>[&lt;fatal&gt;&amp;lt;] &lt; <b>3<b>\n"));
    EXPECT_EQ(UnescapeMessageText("&lt;fatal&gt;&amp;lt; & co"), "<fatal>&lt; & co");
    EXPECT_EQ(KivFormat("%s", "<a>"), "<a>");
}

TEST(Messages, IgnoreTheLocale)
{
    const CDecimalCommaLocale locale;
    ASSERT_TRUE(locale.IsActive());
    EXPECT_EQ(KivFormat("%.1f %g", 1.5, 0.25), "1.5 0.25");
    EXPECT_TRUE(locale.IsActive());
}

TEST(Messages, OfAContainerAreOneFlushedLineUnderItsLiteralName)
{
    CTestApp app;
    CTestContainer container;
    KivContainerError(&container, nullptr);
    // The name holds a %s and a tag to show that it is neither used as a format nor read as
    // markup.
    container.SetName("100%s <alert>");
    KivContainerWarning(&container, "%d left", 2);
    KivContainerError(&container, "done\n");

    EXPECT_THAT(app.Messages(), ElementsAre("<error>undefined\n<flush>",
                                            "<warning>100%s &lt;alert&gt; - 2 left\n<flush>",
                                            "<error>100%s &lt;alert&gt; - done\n<flush>"));
}

TEST(Application, TheFirstStaysRegisteredUntilItIsDestroyed)
{
    {
        CTestApp first;
        {
            const CTestApp second;
            EXPECT_THAT(second.Messages(), IsEmpty());
        }
        EXPECT_EQ(&KivSysApp::Get(), &first);
        EXPECT_THAT(first.Messages(),
                    ElementsAre("[FATALERROR]Two classes have registered as the KivSysApp class!"));
    }
    // No application is registered here, and printing must still work.
    KivPrintf("Nobody hears this.\n");

    const CTestApp next;
    EXPECT_EQ(&KivSysApp::Get(), &next);
}
