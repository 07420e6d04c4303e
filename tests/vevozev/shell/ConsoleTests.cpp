/*
 * Checks how console messages become HTML, plain text and side effects, and how the view shows,
 * clears and saves them. The markup tests drive a CConsoleMarkup directly; it keeps its state from
 * one Write to the next, so a tag may be split over two messages. The view tests put text in with
 * WriteText, and it reaches the widget when UpdateConsole is called or the event loop turns. The
 * save test answers the modal file dialog from a timer that must be running before Save is called.
 */
#include "core/KivPrint.h"
#include "shell/ConsoleMarkup.h"
#include "shell/ConsoleView.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <omp.h>

#include <filesystem>

namespace
{

using testing::HasSubstr;
using testing::Not;

// Sends all messages through one converter, so a tag left open or cut in half carries over to the
// next message. With a null `effects` the side effects go to a local and are dropped.
std::string Html(std::initializer_list<std::string_view> messages,
                 SConsoleEffects* effects = nullptr)
{
    CConsoleMarkup markup;
    SConsoleEffects ignored;
    for (const std::string_view message : messages)
    {
        markup.Write(message, effects ? *effects : ignored);
    }
    return markup.GetHtml();
}

TEST(ConsoleMarkup, TurnsTagsIntoHtml)
{
    struct SCase
    {
        std::vector<std::string_view> messages;
        std::string html;
    };
    // Break and prompt are written when a line starts, so the newline that ends the first case
    // adds no second prompt. The indent is fixed at that point too: `b<t->` keeps its three extra
    // spaces and only `c` loses them. An `fc` tag is `<fc`, six characters and `>`; that is why
    // `<fc<img s>` vanishes as a tag, while `<fc<img sr>`, with seven, is shown as text.
    const SCase cases[] = {
        // A tag split between two messages still counts.
        {{"<war", "ning>a<b>x<b>\n"},
         "<br/>&gt;&nbsp;<font color=\"#E0990A\">[WARNING]</font>&nbsp;a<b>x</b>"},
        {{"<t+>a\nb<t->\nc<t->\n"},
         "<br/>&gt;&nbsp;&nbsp;&nbsp;&nbsp;a<br/>&gt;&nbsp;&nbsp;&nbsp;&nbsp;b<br/>&gt;&nbsp;c"},
        {{"<warn>"}, "<br/>&gt;&nbsp;&lt;warn&gt;"},
        {{"a < b"}, "<br/>&gt;&nbsp;a &lt; b"},
        // Text passes as it stands: a '>' or an entity is no markup.
        {{"a > b &amp; c"}, "<br/>&gt;&nbsp;a > b &amp; c"},
        {{"<fcFF8000>x<fcFF80001>"}, "<br/>&gt;&nbsp;x&lt;fcFF80001>"},
        // Markup that a false start carries is shown, never obeyed.
        {{"<<img src=x>"}, "<br/>&gt;&nbsp;&lt;&lt;img src=x>"},
        {{"<fc<img s>"}, "<br/>&gt;&nbsp;"},
        {{"<fc<img sr>"}, "<br/>&gt;&nbsp;&lt;fc&lt;img sr>"},
    };
    for (const SCase& test : cases)
    {
        // A new converter for each case, as open tags and indentation would otherwise leak into
        // the next one.
        CConsoleMarkup markup;
        SConsoleEffects effects;
        for (const std::string_view message : test.messages)
        {
            markup.Write(message, effects);
        }
        EXPECT_EQ(markup.GetHtml(), test.html) << test.messages.front();
    }
}

TEST(ConsoleMarkup, CountsHeadersAndReportsTheirEffects)
{
    CConsoleMarkup markup;
    SConsoleEffects effects;
    markup.Write("<warning>w\n<error>e\n<alert>look out\nnext\n", effects);
    EXPECT_EQ(markup.GetWarningCount(), 1);
    // An alert counts as an error too: one `<error>` and one `<alert>` make two.
    EXPECT_EQ(markup.GetErrorCount(), 2);
    EXPECT_TRUE(effects.m_bShowConsole);
    // The alert's text stops at its newline, so "next" is no part of it.
    EXPECT_EQ(effects.m_vAlerts, std::vector<std::string>{"look out"});
    EXPECT_THAT(markup.GetHtml(), HasSubstr("<b>[ALERT]</b>"));
    EXPECT_FALSE(effects.m_bFatal);

    // Fresh effects, so the flag can only come from this message. The tag alone raises it, with no
    // text or newline behind it.
    SConsoleEffects fatal;
    markup.Write("<fatal>", fatal);
    EXPECT_TRUE(fatal.m_bFatal);
}

TEST(ConsoleMarkup, AnEscapedNameIsTextAndNoTag)
{
    SConsoleEffects effects;
    // Escaping turns `<`, `>` and `&` into entities, which the converter passes through as they
    // stand, so no tag is left to obey.
    const std::string name = EscapeMessageText("<fatal><alert>&");
    const std::string html = Html({"<error>The mesh [" + name + "] is missing.\n"}, &effects);
    EXPECT_FALSE(effects.m_bFatal);
    EXPECT_TRUE(effects.m_vAlerts.empty());
    EXPECT_THAT(html, HasSubstr("[&lt;fatal&gt;&lt;alert&gt;&amp;]"));
    EXPECT_EQ(MessagePlainText("<error>[" + name + "]\n"), "error: [<fatal><alert>&]\n");
    // One blank follows the colon in both forms: it is added before `[` above, and not doubled
    // here where the message brings its own.
    EXPECT_EQ(MessagePlainText("<warning> Texture <b>x<b>\n"), "warning: Texture x\n");
}

class ConsoleView : public CShellTest
{
protected:
    CConsoleView m_cConsole;
};

TEST_F(ConsoleView, ShowsTheLogAsIfReadWhole)
{
    // Bold stays open over a message boundary and a newline, and italics end while the underline
    // is still open, so the view must carry formats from one insertion to the next.
    const std::vector<std::string> messages = {"<b>bold ", "still bold\nand<b> plain ",
                                               "<i>it<ul>al<i>ic<ul>\n", "<warning>end\n"};
    for (const std::string& message : messages)
    {
        m_cConsole.WriteText(message);
        // Updating after each message makes each one a separate insertion; a single update at the
        // end would hide formats lost in between.
        m_cConsole.UpdateConsole();
    }
    QTextEdit whole;
    whole.setHtml(QString::fromStdString(m_cConsole.GetKeptText()));
    EXPECT_EQ(m_cConsole.toPlainText().toStdString(), whole.toPlainText().toStdString());
    // What Save writes for a web page is the whole log's too.
    EXPECT_EQ(m_cConsole.toHtml().toStdString(), whole.toHtml().toStdString());

    QTextCursor cursor = m_cConsole.textCursor();
    const int at = static_cast<int>(m_cConsole.toPlainText().indexOf("still"));
    // Without a selection, charFormat describes the character before the cursor, so one past the
    // start reads the word's first letter.
    cursor.setPosition(at + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(static_cast<int>(m_cConsole.toPlainText().indexOf("plain")) + 1);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(ConsoleView, LeavesWidgetWorkToTheEventLoop)
{
    QSignalSpy wanted(&m_cConsole, &CConsoleView::ConsoleWanted);
    QSignalSpy alerts(&m_cConsole, &CConsoleView::AlertRaised);
    m_cConsole.WriteText("<alert>careful\n");
    // Nothing runs while the writer may still hold its locks.
    EXPECT_EQ(alerts.count(), 0);
    // Waiting runs the event loop, which is where the queued work is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }));
    EXPECT_EQ(alerts.front().front().toString(), "careful");
    EXPECT_EQ(wanted.count(), 1);
}

TEST_F(ConsoleView, LinesFromManyThreadsAppearOnceAndWhole)
{
    constexpr int c_iLines = 10000;
#pragma omp parallel for num_threads(8)
    for (int line = 0; line < c_iLines; ++line)
    {
        m_cConsole.WriteText("line " + std::to_string(line) + " of many\n");
    }
    // The parallel loop ends only when all its threads are done, so the lines are all written by
    // now and only the display is waited for.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_cConsole.toPlainText().count("of many") == c_iLines; }));
    const QString text = m_cConsole.toPlainText();
    for (const int line : {0, 1, 4999, c_iLines - 1})
    {
        // The prompt in the pattern shows that the line starts on its own and was not run into
        // another one.
        EXPECT_EQ(text.count(QString("> line %1 of many").arg(line)), 1) << line;
    }
}

TEST_F(ConsoleView, ClearEmptiesTheView)
{
    m_cConsole.WriteText("old\n");
    // Puts the old text into the widget first, so that Reset has something shown to clear.
    m_cConsole.UpdateConsole();
    m_cConsole.Reset();
    m_cConsole.WriteText("new");
    m_cConsole.UpdateConsole();
    EXPECT_THAT(m_cConsole.toPlainText().toStdString(), Not(HasSubstr("old")));
    EXPECT_THAT(m_cConsole.toPlainText().toStdString(), HasSubstr("new"));
}

TEST_F(ConsoleView, ItsMenuAddsSaveClearAndWordWrapToTheTextMenu)
{
    // Reads the entries of the menu as it shows, and closes it.
    struct SMenuReader : QObject
    {
        QStringList m_lEntries;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The filter sits on the application and sees the events of every object, so the cast
            // picks out the menus.
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show)
            {
                for (const QAction* action : menu->actions())
                {
                    m_lEntries << (action->isSeparator() ? "-" : action->text());
                }
                // Closes through the event loop, after the menu has finished showing.
                QTimer::singleShot(0, menu, &QWidget::close);
            }
            return false;
        }
    } reader;
    QApplication::instance()->installEventFilter(&reader);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(m_cConsole.viewport(), &event);
    QApplication::instance()->removeEventFilter(&reader);
    // Guards the subtraction below, which would otherwise give a negative start.
    ASSERT_GE(reader.m_lEntries.size(), 4);
    // Only the end of the list is compared, as Qt's own text entries come before it.
    EXPECT_EQ(reader.m_lEntries.mid(reader.m_lEntries.size() - 4),
              QStringList({"Save...", "Clear", "-", "Word wrap"}));
}

TEST_F(ConsoleView, SavesUnderTheTypedNameAsAWebPageUnlessItEndsInTxt)
{
    m_cConsole.WriteText("<b>saved<b> line\n");
    m_cConsole.UpdateConsole();
    const CTempFolder folder;
    struct SCase
    {
        const char* typed;
        bool plain;
    };
    // The Text filter is the one chosen; a bare name keeps no suffix and so is no text file.
    const SCase cases[] = {{"log.txt", true}, {"log", false}, {"log.TXT", false}};
    for (const SCase& entry : cases)
    {
        const std::string path = folder.Path(entry.typed);
        {
            // The driver polls while the dialog is open, so it must exist before Save. Its scope
            // ends before the file is read, which reports a dialog that never opened first.
            const CDialogDriver<QFileDialog> driver(
                [&](QFileDialog& dialog)
                {
                    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(field, nullptr);
                    field->setText(QString::fromStdString(path));
                },
                true);
            m_cConsole.Save();
        }
        const std::string bytes = folder.Read(entry.typed);
        // The bold ends after "saved", so a web page has a closing span between the two words
        // where plain text has only the blank.
        EXPECT_THAT(bytes, HasSubstr(entry.plain ? "> saved line" : "saved</span> line"))
            << entry.typed;
        EXPECT_EQ(bytes.find("<html") == std::string::npos, entry.plain) << entry.typed;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path("log")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("log.htm")));
}

} // namespace
