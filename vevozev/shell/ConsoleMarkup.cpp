/*
 * Translates log text with tags into HTML, one character at a time. `WriteChar` offers each
 * character to `ParseTagChar` first, and what is not part of a tag is text. All state lives in the
 * object, so a tag, a line or an alert may be split over several `Write` calls. What the window
 * has to do besides showing the HTML is reported through `SConsoleEffects`. `MessagePlainText` is
 * separate and stateless: it strips the same tags from a whole message for a terminal.
 */
#include "shell/ConsoleMarkup.h"

#include "core/KivPrint.h"

#include <algorithm>
#include <array>

namespace
{

// A name added here also needs a branch in `ParseTagChar` or `ApplyTag`, or it is written out as
// text.
constexpr std::array<std::string_view, 10> c_aTagNames = {
    "t+", "t-", "ul", "b", "i", "warning", "error", "alert", "fatal", "flush"};

constexpr const char* c_szWarningColor = "#E0990A";
constexpr const char* c_szErrorColor = "#C80A0A";

/// A colour tag is "fc" or "bc" and six characters of a colour, which the log does not show.
constexpr size_t c_nColorTagLength = 8;

bool IsColorTag(std::string_view name)
{
    return name.size() >= 2 && (name[0] == 'f' || name[0] == 'b') && name[1] == 'c';
}

// Tells whether the characters since '<' can still become a tag. A lone 'f' or 'b' is no colour
// tag yet and passes only because names such as "fatal" and "b" begin with it.
bool IsTagPrefix(std::string_view buffer)
{
    if (IsColorTag(buffer))
    {
        return buffer.size() <= c_nColorTagLength;
    }
    return std::ranges::any_of(c_aTagNames, [buffer](std::string_view name)
                               { return name.starts_with(buffer); });
}

} // namespace

// Only sets or adds to `effects`, never clears it.
void CConsoleMarkup::Write(std::string_view text, SConsoleEffects& effects)
{
    for (const char c : text)
    {
        WriteChar(c, effects);
    }
}

void CConsoleMarkup::ResetCounts()
{
    m_iWarnings = 0;
    m_iErrors = 0;
}

void CConsoleMarkup::WriteChar(char c, SConsoleEffects& effects)
{
    if (ParseTagChar(c, effects))
    {
        return;
    }

    BeginPendingLine();
    if (c == '\n')
    {
        // The break is held back until something follows, so a trailing newline leaves no empty
        // prompt, and an indent tag at the start of the next line still counts for that line.
        m_bLinePending = true;
        if (m_bAlertPending)
        {
            m_bAlertPending = false;
            effects.m_vAlerts.push_back(std::exchange(m_strAlert, {}));
        }
        return;
    }

    if (m_bAlertPending)
    {
        m_strAlert += c;
    }
    // A '<' never gets here; '>' and '&' are harmless as they stand, and an entity from an escaped
    // name must stay one.
    m_strHtml += c;
}

bool CConsoleMarkup::ParseTagChar(char c, SConsoleEffects& effects)
{
    if (!m_bInsideTag)
    {
        if (c != '<')
        {
            return false;
        }
        m_strTag.clear();
        m_bInsideTag = true;
        return true;
    }

    if (c == '>')
    {
        m_bInsideTag = false;
        // Indent tags are handled before the pending line begins: "\n<t+>x" shows x already
        // indented. A surplus "t-" leaves the level at zero.
        if (m_strTag == "t+")
        {
            ++m_nIndent;
        }
        else if (m_strTag == "t-")
        {
            m_nIndent -= m_nIndent > 0 ? 1 : 0;
        }
        else
        {
            BeginPendingLine();
            ApplyTag(effects);
        }
        return true;
    }

    m_strTag += c;
    if (!IsTagPrefix(m_strTag))
    {
        // A false start: the '<' and what followed it are text.
        m_bInsideTag = false;
        // In "x < 5" the space after '<' fits no tag, so both characters are written as text.
        BeginPendingLine();
        m_strHtml += "&lt;";
        AppendLiteral(m_strTag);
    }
    return true;
}

// Unfinished names such as "<warn>" get this far, since each of their letters fitted a tag; the
// last branch writes them out. Colour tags are dropped silently.
void CConsoleMarkup::ApplyTag(SConsoleEffects& effects)
{
    const std::string_view name = m_strTag;
    if (name == "ul")
    {
        Toggle(m_bUnderline, "<u>", "</u>");
    }
    else if (name == "b")
    {
        Toggle(m_bBold, "<b>", "</b>");
    }
    else if (name == "i")
    {
        Toggle(m_bItalic, "<i>", "</i>");
    }
    else if (name == "flush")
    {
        effects.m_bFlush = true;
    }
    else if (name == "warning")
    {
        ++m_iWarnings;
        AppendHeader(c_szWarningColor, "[WARNING]");
        effects.m_bShowConsole = true;
    }
    else if (name == "error")
    {
        ++m_iErrors;
        AppendHeader(c_szErrorColor, "[ERROR]");
        effects.m_bShowConsole = true;
    }
    else if (name == "alert")
    {
        ++m_iErrors;
        m_bAlertPending = true;
        AppendHeader(c_szErrorColor, "<b>[ALERT]</b>");
        effects.m_bShowConsole = true;
    }
    else if (name == "fatal")
    {
        ++m_iErrors;
        AppendHeader(c_szErrorColor, "<b>[FATAL ERROR]</b>");
        effects.m_bFatal = true;
    }
    else if (!IsColorTag(name))
    {
        m_strHtml += "&lt;";
        AppendLiteral(name);
        m_strHtml += "&gt;";
    }
}

void CConsoleMarkup::BeginPendingLine()
{
    if (!m_bLinePending)
    {
        return;
    }
    m_bLinePending = false;
    m_strHtml += "<br/>&gt;&nbsp;";
    for (unsigned level = 0; level < m_nIndent; ++level)
    {
        m_strHtml += "&nbsp;&nbsp;&nbsp;";
    }
}

// Leaves '&' alone, so that entities already in the text survive.
void CConsoleMarkup::AppendLiteral(std::string_view text)
{
    for (const char c : text)
    {
        if (c == '<')
        {
            m_strHtml += "&lt;";
        }
        else if (c == '>')
        {
            m_strHtml += "&gt;";
        }
        else
        {
            m_strHtml += c;
        }
    }
}

void CConsoleMarkup::AppendHeader(const char* color, const char* header)
{
    m_strHtml += "<font color=\"";
    m_strHtml += color;
    m_strHtml += "\">";
    m_strHtml += header;
    m_strHtml += "</font>&nbsp;";
}

// There are no closing tags in the log: a second "<b>" ends what the first began.
void CConsoleMarkup::Toggle(bool& on, const char* open, const char* close)
{
    on = !on;
    m_strHtml += on ? open : close;
}

// "<error>  No file" becomes "error: No file". A '<' without a later '>' or with an unknown name
// is copied, and the search goes on at the next character, so in "<a <b>c" only "<b>" is dropped.
std::string MessagePlainText(std::string_view message)
{
    std::string plain;
    for (size_t index = 0; index < message.size(); ++index)
    {
        size_t end = message[index] == '<' ? message.find('>', index) : std::string_view::npos;
        if (end != std::string_view::npos)
        {
            const std::string_view name = message.substr(index + 1, end - index - 1);
            const bool known = std::ranges::find(c_aTagNames, name) != c_aTagNames.end();
            if (known || (IsColorTag(name) && name.size() == c_nColorTagLength))
            {
                // A terminal has no colours: the severity is said in words.
                if (name == "warning" || name == "error" || name == "alert" || name == "fatal")
                {
                    plain += std::string(name) + ": ";
                    while (end + 1 < message.size() && message[end + 1] == ' ')
                    {
                        ++end;
                    }
                }
                // The loop's own step then passes the '>'.
                index = end;
                continue;
            }
        }
        plain += message[index];
    }
    // Unescaping comes last, so that a '<' it brings back is not taken for a tag.
    return UnescapeMessageText(plain);
}
