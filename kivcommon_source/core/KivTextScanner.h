#pragma once

#include "core/KivPropertyType.h"

#include <optional>
#include <string>

/// Reads a text file line by line and word by word.
///
/// Tabs, line ends and commas always separate words; two commas in a row enclose an empty word.
/// Carriage returns read as blanks. The texts handed out last until the next read.
class KivTextScanner
{
public:
    /// A longer word is reported, and comes back in pieces.
    static constexpr size_t c_uiMaxWordSize = 1024;

    /// The most of a file that is read: far more text than any mesh holds, as one of ten million
    /// faces takes a third of it.
    static constexpr size_t c_uiMostFileBytes = size_t(1) << 30;

    /// False for anything but a regular file of at most `c_uiMostFileBytes`.
    bool Open(const std::string& path);

    /// False when no file was open.
    bool Close();

    // All three are off at first.
    void SetNumbersAsReals(bool asReals) { m_bNumbersAsReals = asReals; }
    void SetSpaceSeparates(bool separates) { m_bSpaceSeparates = separates; }
    void SetQuotedStrings(bool quoted) { m_bQuotedStrings = quoted; }

    /// The next line with its line end, or null at the end of the file. Words then come from it.
    const char* ReadLine();

    /// Counts from 1.
    int GetLineNumber() const { return m_iLineNumber; }

    /// Null at the end of the line or, with `readFurtherLines`, of the file. A line of nothing but
    /// separators has one word, which is empty.
    const char* GetNextWord(bool readFurtherLines);

    /// Also tells what the word looks like: `KPT_INTEGER`, `KPT_REAL`, `KPT_COLOR` or `KPT_STRING`.
    const char* GetNextTypedWord(KivPropertyType& type, bool readFurtherLines);

private:
    /// Zero at the end of the line.
    char Peek() const { return m_strLine[m_uiColumn]; }

    bool IsBlank(char c) const;
    void SkipBlanks();
    void ReadPlainWord();
    void ReadQuotedWord();
    void WarnIfWordIsFull() const;
    KivPropertyType ClassifyWord() const;

    std::optional<std::string> m_strFile;
    size_t m_uiFilePosition = 0;
    std::string m_strLine;
    size_t m_uiColumn = 0;
    int m_iLineNumber = 0;
    std::string m_strWord;
    bool m_bWordIsQuoted = false;

    bool m_bNumbersAsReals = false;
    bool m_bSpaceSeparates = false;
    bool m_bQuotedStrings = false;
};
