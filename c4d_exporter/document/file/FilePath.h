#pragma once

#include "c4d_exporter/document/base/Bytes.h"
#include "c4d_exporter/document/base/WideString.h"

#include <memory>

namespace c4d
{
class InputStream;
struct SocketConnection;

/// Memory that stands in for a file: a caller's bytes to read, or bytes of its own to write.
class MemoryFile
{
public:
    MemoryFile() = default;
    explicit MemoryFile(ByteView borrowed) : m_bWritable(false), m_cBorrowed(borrowed) {}

    bool IsWritable() const { return m_bWritable; }
    ByteView GetBytes() const { return m_bWritable ? ByteView(m_vWritten) : m_cBorrowed; }

    void Append(ByteView bytes) { m_vWritten.insert(m_vWritten.end(), bytes.begin(), bytes.end()); }
    void Free() { m_vWritten = MemoryBlock(); }

private:
    bool m_bWritable = true;
    ByteView m_cBorrowed;
    MemoryBlock m_vWritten;
};

/// A file name. Memory, an input stream or a socket can be attached, and is then what opening the
/// path reaches; copies share the attachment.
///
/// The name is kept as the system's bytes, so it opens the same file even if it is not valid UTF-8.
class FilePath
{
public:
    /// Drops one trailing '/' and then trailing blanks.
    static FilePath FromText(std::string_view text);
    void SetString(const WideString& text);

    const std::string& GetText() const { return m_strText; }
    WideString GetString() const { return WideString::FromText(m_strText); }

    bool IsPresetPath() const { return !m_pMemory && m_strText.starts_with("preset://"); }

    /// Whether the name is that of a directory or, for false, of anything else.
    bool Exists(bool directory) const;

    /// The caller keeps `bytes` alive.
    void SetMemoryReadMode(ByteView bytes) { m_pMemory = std::make_shared<MemoryFile>(bytes); }
    void SetMemoryWriteMode() { m_pMemory = std::make_shared<MemoryFile>(); }
    const std::shared_ptr<MemoryFile>& GetMemoryFile() const { return m_pMemory; }

    void SetStreamHandle(InputStream* stream) { m_pStream = stream; }
    InputStream* GetStreamHandle() const { return m_pStream; }

    void SetChannelHandle(SocketConnection* connection) { m_pConnection = connection; }
    SocketConnection* GetChannelHandle() const { return m_pConnection; }

    /// Compares the names, without regard to case.
    bool operator==(const FilePath& other) const;

private:
    std::string m_strText;
    std::shared_ptr<MemoryFile> m_pMemory;
    InputStream* m_pStream = nullptr;
    SocketConnection* m_pConnection = nullptr;
};
} // namespace c4d
