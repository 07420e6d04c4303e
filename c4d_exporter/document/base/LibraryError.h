#pragma once

#include <source_location>

namespace c4d
{
using LibraryErrorHandler = void (*)(const std::source_location& where);

/// Tells the handler, if there is one, that the library met something it did not expect. This is
/// for diagnosis only: the caller goes on, and the user sees nothing.
void ReportLibraryError(const std::source_location& where = std::source_location::current());

/// Installs a handler, or none for null, and answers the previous one.
LibraryErrorHandler SetLibraryErrorHandler(LibraryErrorHandler handler);
} // namespace c4d
