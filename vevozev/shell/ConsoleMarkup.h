#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What a message asks of the window besides its text.
struct SConsoleEffects
{
    bool m_bShowConsole = false;
    bool m_bFlush = false;
    bool m_bFatal = false;
    std::vector<std::string> m_vAlerts; ///< The text of each alert line that ended.
};

/// Turns the markup of messages into the HTML of the console's log.
///
/// Tags: "warning", "error", "alert" and "fatal" give a line its header; "b", "i" and "ul" toggle
/// the style; "t+" and "t-" indent; "flush" shows the log at once; colour tags are dropped. All
/// other text is kept as it comes, apart from a '<' or '>' that belongs to no tag, which becomes an
/// entity. The state lasts from one message to the next, so a tag may be split between two.
/// It touches no widget, and is not thread-safe.
class CConsoleMarkup
{
public:
    /// Appends what `text` gives to the log, and notes what else it asks for in `effects`.
    void Write(std::string_view text, SConsoleEffects& effects);

    const std::string& GetHtml() const { return m_strHtml; }

    /// Forgets the log; the style, indent and counts stay.
    void ClearHtml() { m_strHtml.clear(); }

    bool IsBold() const { return m_bBold; }
    bool IsItalic() const { return m_bItalic; }
    bool IsUnderline() const { return m_bUnderline; }

    int GetWarningCount() const { return m_iWarnings; }
    int GetErrorCount() const { return m_iErrors; }
    void ResetCounts();

private:
    void WriteChar(char c, SConsoleEffects& effects);
    bool ParseTagChar(char c, SConsoleEffects& effects);
    void ApplyTag(SConsoleEffects& effects);
    void BeginPendingLine();
    void AppendLiteral(std::string_view text);
    void AppendHeader(const char* color, const char* header);
    void Toggle(bool& on, const char* open, const char* close);

    std::string m_strHtml;
    std::string m_strTag;
    std::string m_strAlert;
    bool m_bInsideTag = false;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bLinePending = true;
    unsigned m_nIndent = 0;
    bool m_bAlertPending = false;
    int m_iWarnings = 0;
    int m_iErrors = 0;
};

/// A message as plain text, for a terminal: without its tags, and with names unescaped.
std::string MessagePlainText(std::string_view message);
