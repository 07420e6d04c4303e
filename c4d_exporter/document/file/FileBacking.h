#pragma once

#include "c4d_exporter/document/file/BufferedFile.h"

#include <string>

namespace c4d
{
class InputStream;
class MemoryFile;
struct SocketConnection;

/// Where the bytes of a `BufferedFile` come from or go. The file checks each call against its open
/// mode first, so a one-way backing leaves the other direction at its default, which moves nothing.
class FileBacking
{
public:
    virtual ~FileBacking() = default;

    /// Answers how many bytes came.
    virtual size_t Read(std::span<uint8_t>) { return 0; }
    /// `Write` when fewer bytes went, `OutOfMemory` when memory to hold them ran out.
    virtual FileError Write(ByteView) { return FileError::Write; }
    virtual FileError Seek(int64_t position) = 0;
    virtual int64_t GetLength() { return 0; }

    /// Makes what was written last. A backing that is destroyed without this has failed.
    virtual FileError Close() { return FileError::None; }
};

/// Null when the file cannot be opened.
std::unique_ptr<FileBacking> OpenDiskFile(const std::string& path, OpenMode mode);

/// Null for any mode but reading or writing.
std::unique_ptr<FileBacking> OpenSocket(SocketConnection& connection, OpenMode mode);

std::unique_ptr<FileBacking> OpenMemory(std::shared_ptr<MemoryFile> memory, OpenMode mode);
std::unique_ptr<FileBacking> OpenInputStream(InputStream& stream);
} // namespace c4d
