#pragma once

// Pictures are read only from regular files. A named pipe would hold its reader until a writer
// came, a device or a file of the process table can pretend to any length, and a reader that
// trusted either could wait or read forever.

#include <cstdint>
#include <optional>
#include <string>

/// A regular file opened for reading, at the length that it had when it was opened.
class CPictureFile
{
public:
    /// Nothing when `path` cannot be opened, or is no regular file, which `refusal` then says.
    /// Opening does not wait for a writer, so a named pipe is refused at once.
    static std::optional<CPictureFile> Open(const std::string& path,
                                            std::string* refusal = nullptr);

    CPictureFile(CPictureFile&& other) noexcept;
    CPictureFile& operator=(CPictureFile&& other) noexcept;
    CPictureFile(const CPictureFile&) = delete;
    CPictureFile& operator=(const CPictureFile&) = delete;
    ~CPictureFile();

    uint64_t GetSize() const { return m_uiSize; }
    int GetDescriptor() const { return m_iDescriptor; }

    /// Up to `bytes` bytes from `offset`, fewer where the file ends; nothing on a read error.
    std::optional<std::string> Read(uint64_t offset, uint64_t bytes) const;

private:
    CPictureFile(int descriptor, uint64_t size) : m_iDescriptor(descriptor), m_uiSize(size) {}

    int m_iDescriptor = -1;
    uint64_t m_uiSize = 0;
};

/// What is refused of a file that is not a regular one.
inline constexpr const char* c_szNotRegularFile = "it is not a regular file";
