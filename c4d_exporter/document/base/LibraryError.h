#pragma once

namespace c4d
{
/// Where in the library a report comes from.
struct SourcePlace
{
    const char* m_szFile = "";
    int m_iLine = 0;
};

using LibraryErrorHandler = void (*)(const SourcePlace& where);

/// Tells the handler, if there is one, that the library met something it did not expect. This is
/// for diagnosis only: the caller goes on, and the user sees nothing. The compiler fills in the
/// caller's place (built-ins rather than `std::source_location`, which not every compiler that
/// builds us has).
void ReportLibraryError(const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// Installs a handler, or none for null, and answers the previous one.
LibraryErrorHandler SetLibraryErrorHandler(LibraryErrorHandler handler);
} // namespace c4d
