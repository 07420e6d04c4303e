/*
 * Keeps one handler for the whole process in an atomic, so it can be exchanged while other threads
 * report.
 */
#include "c4d_exporter/document/base/LibraryError.h"

#include <atomic>

namespace c4d
{
namespace
{
std::atomic<LibraryErrorHandler> g_pfnHandler = nullptr;
}

void ReportLibraryError(const char* file, int line)
{
    // Loaded once, so an exchange after the test cannot turn the call into one through null.
    if (const LibraryErrorHandler handler = g_pfnHandler)
    {
        handler({.m_szFile = file, .m_iLine = line});
    }
}

LibraryErrorHandler SetLibraryErrorHandler(LibraryErrorHandler handler)
{
    return g_pfnHandler.exchange(handler);
}
} // namespace c4d
