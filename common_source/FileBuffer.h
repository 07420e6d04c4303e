#pragma once

#include <span>
#include <string>

/// The bytes of a file that may run to hundreds of megabytes, free to be parsed in place.
///
/// The memory is taken in huge pages where the system has them. Touching that much fresh memory
/// a small page at a time takes longer than reading and parsing the file.
class CFileBuffer
{
public:
    explicit CFileBuffer(const std::string& path);
    ~CFileBuffer();

    CFileBuffer(const CFileBuffer&) = delete;
    CFileBuffer& operator=(const CFileBuffer&) = delete;

    std::span<char> GetBytes() const { return m_cBytes; }

    /// The system's description of why the file could not be read; empty if it was.
    const std::string& GetError() const { return m_strError; }

private:
    std::span<char> m_cBytes;
    std::string m_strError;
};
