#pragma once

namespace c4d
{
/// Why a `BufferedFile` or a `HyperFile` stopped.
enum class FileError
{
    None = 0,
    Open = -1,
    Close = -2,
    Read = -3,  ///< Fewer bytes came than were asked for.
    Write = -4, ///< Fewer bytes went than were given, or a writer gave up.
    Seek = -5,
    Usage = -6, ///< The stream is closed, or the operation does not fit it.
    OutOfMemory = -7,
    Malformed = -100,
    ValueBetweenChunks = -103,
    SkipFailed = -104, ///< A chunk could be neither read nor skipped.
};
} // namespace c4d
