/*
 * Formats printf-style text in the "C" locale and passes console messages on to the application.
 * Message functions run each format twice, once with its markup blanked, to tell the format's tags
 * from characters that came in with an argument, and escape only the latter. Container reports put
 * a tag and the escaped container name in front and end in a line break and a flush.
 */
#include "core/KivPrint.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"

#include <algorithm>
#include <cassert>
#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace
{

struct SEscape
{
    char m_cCharacter;
    std::string_view m_strEntity;
};

constexpr SEscape c_aEscapes[] = {{'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}};

// Null for a character that needs no escaping, so the result also serves as a yes or no.
const SEscape* FindEscape(char c)
{
    const SEscape* const found = std::ranges::find(c_aEscapes, c, &SEscape::m_cCharacter);
    return found == std::end(c_aEscapes) ? nullptr : found;
}

/// Puts the calling thread into the "C" locale while it lives.
class CClassicLocale
{
public:
    CClassicLocale()
    {
        // Created on the first call and shared by all threads; `uselocale` switches the calling
        // thread alone.
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
        m_pPrevious = uselocale(classic);
    }

    ~CClassicLocale() { uselocale(m_pPrevious); }

    // A copy would put the previous locale back a second time.
    CClassicLocale(const CClassicLocale&) = delete;
    CClassicLocale& operator=(const CClassicLocale&) = delete;

private:
    locale_t m_pPrevious;
};

/// Answers the length that the whole text needs. `arguments` stays unread.
size_t FormatInto(std::string& text, const char* format, va_list arguments)
{
    va_list copy;
    // Reading a `va_list` uses it up, so each pass reads a copy. This lets callers format the same
    // arguments up to four times.
    va_copy(copy, arguments);
    // The string's own terminator provides the one byte beyond `size()`. An empty text is
    // therefore only measured, and a failure, which is negative, counts as length 0.
    const int length = std::vsnprintf(text.data(), text.size() + 1, format, copy);
    va_end(copy);
    return static_cast<size_t>(std::max(length, 0));
}

std::string Format(const char* format, va_list arguments)
{
    // Must outlive both passes, as a change of decimal separator between them could change the
    // length that was measured.
    const CClassicLocale locale;
    std::string text;
    text.resize(FormatInto(text, format, arguments));
    FormatInto(text, format, arguments);
    return text;
}

/// Formats a second time with the format's own markup blanked out. The two texts line up, and
/// whatever markup is left in the second came from an argument.
std::string FormatMessage(const char* format, va_list arguments)
{
    std::string blankedFormat = format;
    // One character replaces one character, which keeps the texts aligned. Format "a > %s" with
    // "b>c" gives "a > b>c" and "a _ b>c": the first ">" is blanked and stays as it is, the second
    // survives and is escaped.
    std::ranges::replace_if(blankedFormat, FindEscape, '_');

    const std::string text = Format(format, arguments);
    const std::string blanked = Format(blankedFormat.c_str(), arguments);

    std::string message;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const SEscape* const escape = FindEscape(blanked[i]);
        message += escape ? escape->m_strEntity : std::string_view(&text[i], 1);
    }
    return message;
}

void PrintContainerMessage(const char* tag, const KivPropertyContainer& container,
                           const char* format, va_list arguments)
{
    // The name is escaped here because it does not pass through `FormatMessage`. `container` must
    // not be null.
    std::string message = tag + EscapeMessageText(container.GetName());
    if (format && *format)
    {
        message += " - " + FormatMessage(format, arguments);
    }
    if (!message.ends_with('\n'))
    {
        message += '\n';
    }
    KivSysApp::Get().WriteMessage(message + "<flush>");
}

} // namespace

std::string KivFormat(const char* format, ...)
{
    assert(format);
    va_list arguments;
    va_start(arguments, format);
    std::string text = Format(format, arguments);
    va_end(arguments);
    return text;
}

void KivPrintf(const char* format, ...)
{
    if (!format || !*format)
    {
        return;
    }

    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatMessage(format, arguments);
    va_end(arguments);
    KivSysApp::Get().WriteMessage(message);
}

void KivContainerError(const KivPropertyContainer* container, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintContainerMessage("<error>", *container, format, arguments);
    va_end(arguments);
}

void KivContainerWarning(const KivPropertyContainer* container, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintContainerMessage("<warning>", *container, format, arguments);
    va_end(arguments);
}

std::string EscapeMessageText(std::string_view text)
{
    std::string escaped;
    for (const char& c : text)
    {
        const SEscape* const escape = FindEscape(c);
        escaped += escape ? escape->m_strEntity : std::string_view(&c, 1);
    }
    return escaped;
}

std::string UnescapeMessageText(std::string_view text)
{
    std::string plain;
    while (!text.empty())
    {
        // Each entity is consumed whole and its result is not read again, so an escaped ampersand
        // followed by "lt;" becomes "&lt;" and stops there.
        const SEscape* const escape =
            std::ranges::find_if(c_aEscapes, [text](const SEscape& candidate)
                                 { return text.starts_with(candidate.m_strEntity); });
        const bool escaped = escape != std::end(c_aEscapes);
        plain += escaped ? escape->m_cCharacter : text.front();
        text.remove_prefix(escaped ? escape->m_strEntity.size() : 1);
    }
    return plain;
}
