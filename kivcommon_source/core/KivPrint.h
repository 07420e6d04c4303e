#pragma once

// Formatting and the messages that go to the application's console. All of it may run on any
// thread, and numbers are written with "." whatever the locale.
//
// A message is marked-up text: tags such as "<error>", "<warning>", "<alert>", "<b>" and "<flush>"
// steer the console. Only tags in the format count. What the arguments contribute is escaped
// ("&lt;", "&gt;", "&amp;"), so that a name or a path out of a file is always shown as it is.

#include <string>
#include <string_view>

class KivPropertyContainer;

/// Like sprintf, without a limit on the length. Nothing is escaped.
[[gnu::format(printf, 1, 2)]] std::string KivFormat(const char* format, ...);

/// Sends a message to the registered application.
[[gnu::format(printf, 1, 2)]] void KivPrintf(const char* format, ...);

/// Reports "name - text" as one line that the console shows at once. `format` may be null.
[[gnu::format(printf, 2, 3)]] void KivContainerError(const KivPropertyContainer* container,
                                                     const char* format, ...);
[[gnu::format(printf, 2, 3)]] void KivContainerWarning(const KivPropertyContainer* container,
                                                       const char* format, ...);

/// Makes `text` safe to put into a message that is handed to `KivSysApp::WriteMessage` directly.
std::string EscapeMessageText(std::string_view text);

/// Undoes the escaping, for a sink that shows plain text. Tags must be dealt with before.
std::string UnescapeMessageText(std::string_view text);
