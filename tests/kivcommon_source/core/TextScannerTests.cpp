/*
 * Checks how KivTextScanner reads a file line by line and splits the lines into words, and how it
 * sorts words into property types. Open must succeed before anything is read; GetNextWord(false)
 * stays on the current line, while GetNextWord(true) goes on to the next ones. The separator,
 * quote and number settings belong to the scanner and last when another file is opened.
 */
#include "core/KivTextScanner.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{

class TextScanner : public testing::Test
{
protected:
    // ASSERT_TRUE returns from the function it stands in, so this one has to return void. Each
    // call replaces the same file.
    void Open(std::string_view text) { ASSERT_TRUE(m_cScanner.Open(m_cFolder.Write("t", text))); }

    std::vector<std::string> Words(std::string_view text)
    {
        Open(text);
        std::vector<std::string> words;
        while (const char* word = m_cScanner.GetNextWord(true))
        {
            words.emplace_back(word);
        }
        return words;
    }

    KivPropertyType TypeOf(std::string_view word)
    {
        Open(word);
        KivPropertyType type = KPT_UNINITIALIZED;
        m_cScanner.GetNextTypedWord(type, true);
        return type;
    }

    CTestApp m_cApp;
    CTempFolder m_cFolder;
    KivTextScanner m_cScanner;
};

} // namespace

TEST_F(TextScanner, ReadsEveryLineAndWordsFromOneAtATime)
{
    EXPECT_FALSE(m_cScanner.Open(m_cFolder.Path("missing")));
    EXPECT_EQ(m_cScanner.ReadLine(), nullptr);

    Open("a\n\nb\r\nlast");
    EXPECT_STREQ(m_cScanner.ReadLine(), "a\n");
    EXPECT_STREQ(m_cScanner.GetNextWord(false), "a");
    EXPECT_EQ(m_cScanner.GetNextWord(false), nullptr);
    EXPECT_STREQ(m_cScanner.ReadLine(), "\n");
    // The carriage return comes out as a space, so "b\r\n" is read as "b \n".
    EXPECT_STREQ(m_cScanner.ReadLine(), "b \n");
    EXPECT_STREQ(m_cScanner.ReadLine(), "last");
    EXPECT_EQ(m_cScanner.ReadLine(), nullptr);
    // Four lines were read; the attempt at the end of the file is not counted.
    EXPECT_EQ(m_cScanner.GetLineNumber(), 4);

    EXPECT_TRUE(m_cScanner.Close());
    EXPECT_FALSE(m_cScanner.Close());
}

TEST_F(TextScanner, SplitsAtCommasTabsAndOptionallySpaces)
{
    EXPECT_THAT(Words(""), IsEmpty());
    EXPECT_THAT(Words("12 ab,cd\te"), ElementsAre("12 ab", "cd", "e"));

    m_cScanner.SetSpaceSeparates(true);
    EXPECT_THAT(Words("12 ab , cd\r\n"), ElementsAre("12", "ab", "cd"));
    // Two commas in a row enclose an empty word, and a line holding only a space gives one as
    // well.
    EXPECT_THAT(Words(",a,,b\n \nc"), ElementsAre("", "a", "", "b", "", "c"));
}

TEST_F(TextScanner, SortsWordsIntoKinds)
{
    const std::pair<const char*, KivPropertyType> cases[] = {
        {"-5", KPT_INTEGER},      {"-", KPT_REAL},        {"+7", KPT_REAL},
        {"5.0", KPT_REAL},        {"#FF00FF", KPT_COLOR}, {"#FF00F", KPT_REAL},
        {"#ff00ff80", KPT_COLOR}, {"Abc", KPT_STRING},    {"_x", KPT_REAL},
        {",", KPT_STRING},        {"\"5\"", KPT_STRING},  {"\"#FF00FF\"", KPT_COLOR},
    };
    // With quotes recognized, a quoted number is text, but a quoted color is still a color.
    m_cScanner.SetQuotedStrings(true);
    for (const auto& [word, type] : cases)
    {
        EXPECT_EQ(TypeOf(word), type) << word;
    }

    m_cScanner.SetNumbersAsReals(true);
    EXPECT_EQ(TypeOf("-5"), KPT_REAL);
}

TEST_F(TextScanner, WarnsOfOpenQuotesAndOverlongWords)
{
    m_cScanner.SetSpaceSeparates(true);
    m_cScanner.SetQuotedStrings(true);
    EXPECT_THAT(Words("\"a, b\" c\n\"open"), ElementsAre("a, b", "c", "open"));
    EXPECT_THAT(m_cApp.TakeMessages(),
                ElementsAre("<warning> string \"open\" on line 2 missing closing double quotes\n"));

    // The rest of a word that is too long becomes the next word: 1030 = 1024 + 6.
    EXPECT_THAT(Words(std::string(1030, 'x')), ElementsAre(std::string(1024, 'x'), "xxxxxx"));
    EXPECT_THAT(m_cApp.TakeMessages(), ElementsAre(HasSubstr("Max word size of 1024 reached")));

    // A quoted word cut short loses the character behind the cut, where a closing quote would be.
    std::string quoted(1032, 'x');
    quoted.front() = quoted.back() = '"';
    // Of the 1030 letters between the quotes, 1024 are kept and one is lost, so five remain,
    // followed by the closing quote as an ordinary character.
    EXPECT_THAT(Words(quoted + " y"), ElementsAre(std::string(1024, 'x'), "xxxxx\"", "y"));
    EXPECT_THAT(m_cApp.TakeMessages(), ElementsAre(HasSubstr("Max word size of 1024 reached")));
}
