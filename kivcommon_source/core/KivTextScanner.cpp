#include "core/KivTextScanner.h"

#include "core/KivFiles.h"
#include "core/KivPrint.h"
#include "core/KivText.h"

#include <algorithm>

namespace
{

bool IsColor(std::string_view word)
{
    return (word.size() == 7 || word.size() == 9) && word.front() == '#' &&
           word.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
}

bool IsInteger(std::string_view word)
{
    word.remove_prefix(word.starts_with('-') ? 1 : 0);
    return !word.empty() && std::ranges::all_of(word, IsAsciiDigit);
}

} // namespace

bool KivTextScanner::Open(const std::string& path)
{
    Close();
    m_strFile = ReadWholeFile(path, c_uiMostFileBytes);
    if (m_strFile)
    {
        std::ranges::replace(*m_strFile, '\r', ' ');
    }
    return m_strFile.has_value();
}

bool KivTextScanner::Close()
{
    const bool wasOpen = m_strFile.has_value();
    m_strFile.reset();
    m_uiFilePosition = 0;
    m_strLine.clear();
    m_uiColumn = 0;
    m_iLineNumber = 0;
    return wasOpen;
}

const char* KivTextScanner::ReadLine()
{
    if (!m_strFile || m_uiFilePosition == m_strFile->size())
    {
        return nullptr;
    }

    const std::string_view rest = std::string_view(*m_strFile).substr(m_uiFilePosition);
    const auto lineEnd = std::ranges::find_if(rest, [](char c) { return c == '\n' || c == '\0'; });
    m_strLine = rest.substr(0, static_cast<size_t>(lineEnd - rest.begin()) + 1);
    m_uiFilePosition += m_strLine.size();
    m_uiColumn = 0;
    ++m_iLineNumber;
    return m_strLine.c_str();
}

const char* KivTextScanner::GetNextWord(bool readFurtherLines)
{
    if (Peek() == '\0' && readFurtherLines)
    {
        ReadLine();
    }
    if (Peek() == '\0')
    {
        return nullptr;
    }

    m_strWord.clear();
    m_bWordIsQuoted = false;
    if (m_uiColumn == 0 && Peek() == ',')
    {
        ++m_uiColumn;
        return m_strWord.c_str();
    }

    SkipBlanks();
    if (Peek() == ',')
    {
        ++m_uiColumn;
        SkipBlanks();
    }

    if (m_bQuotedStrings && Peek() == '"')
    {
        ReadQuotedWord();
    }
    else
    {
        ReadPlainWord();
    }
    SkipBlanks();
    return m_strWord.c_str();
}

const char* KivTextScanner::GetNextTypedWord(KivPropertyType& type, bool readFurtherLines)
{
    const char* const word = GetNextWord(readFurtherLines);
    if (word)
    {
        type = ClassifyWord();
    }
    return word;
}

bool KivTextScanner::IsBlank(char c) const
{
    return c == '\t' || c == '\n' || (c == ' ' && m_bSpaceSeparates);
}

void KivTextScanner::SkipBlanks()
{
    while (IsBlank(Peek()))
    {
        ++m_uiColumn;
    }
}

void KivTextScanner::ReadPlainWord()
{
    while (Peek() != '\0' && Peek() != ',' && !IsBlank(Peek()) &&
           m_strWord.size() < c_uiMaxWordSize)
    {
        m_strWord += m_strLine[m_uiColumn++];
    }
    WarnIfWordIsFull();
}

void KivTextScanner::ReadQuotedWord()
{
    m_bWordIsQuoted = true;
    ++m_uiColumn;
    while (Peek() != '\0' && Peek() != '"' && m_strWord.size() < c_uiMaxWordSize)
    {
        m_strWord += m_strLine[m_uiColumn++];
    }
    WarnIfWordIsFull();

    if (Peek() == '\0' || Peek() == '\n')
    {
        KivPrintf("<warning> string \"%s\" on line %d missing closing double quotes\n",
                  m_strWord.c_str(), m_iLineNumber);
    }
    else
    {
        // Where the word was cut short, the character after it goes as the closing quote would.
        ++m_uiColumn;
    }
}

void KivTextScanner::WarnIfWordIsFull() const
{
    if (m_strWord.size() == c_uiMaxWordSize)
    {
        KivPrintf("<warning> Max word size of %zu reached\n", c_uiMaxWordSize);
    }
}

KivPropertyType KivTextScanner::ClassifyWord() const
{
    // A colour counts as one even in quotes.
    if (IsColor(m_strWord))
    {
        return KPT_COLOR;
    }
    if (m_bWordIsQuoted || m_strWord.empty() || IsAsciiLetter(m_strWord.front()))
    {
        return KPT_STRING;
    }
    return !m_bNumbersAsReals && IsInteger(m_strWord) ? KPT_INTEGER : KPT_REAL;
}
