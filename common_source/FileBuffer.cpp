/*
 * Loads a whole file into private anonymous memory in the constructor and gives that memory back
 * in the destructor. The constructor asks for the size, maps as many bytes and has them filled by
 * slices, in parallel once there is more than one slice. Failures of these steps end up as text in
 * `m_strError`, and an empty file leaves both the bytes and the text empty.
 */
#include "common_source/FileBuffer.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/mman.h>

namespace
{
constexpr size_t c_uiSliceSize = 8 << 20;

/// Fills `bytes` from the start of the file, a slice to a thread. Answers an error number or 0.
int ReadInSlices(const std::string& path, std::span<char> bytes)
{
    int error = 0;
#pragma omp parallel for schedule(dynamic) reduction(max : error) if (bytes.size() > c_uiSliceSize)
    for (size_t offset = 0; offset < bytes.size(); offset += c_uiSliceSize)
    {
        const std::span slice =
            bytes.subspan(offset, std::min(c_uiSliceSize, bytes.size() - offset));
        // A stream need not set `errno`, as when the file has become shorter and the read meets
        // its end. The preset value keeps such a failure from being answered as 0.
        errno = EIO;
        std::ifstream file(path, std::ios::binary);
        if (!file.seekg(static_cast<std::streamoff>(offset)).read(slice.data(), std::ssize(slice)))
        {
            error = errno;
        }
    }
    return error;
}
} // namespace

CFileBuffer::CFileBuffer(const std::string& path)
{
    std::error_code error;
    const size_t size = std::filesystem::file_size(path, error);
    if (error || size == 0)
    {
        m_strError = error ? error.message() : "";
        return;
    }

    void* const memory =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
    {
        m_strError = std::generic_category().message(errno);
        return;
    }
    m_cBytes = {static_cast<char*>(memory), size};
    // This has to come before the first write, which is what makes the system supply pages. It is
    // only advice, so its result does not matter.
    madvise(memory, size, MADV_HUGEPAGE);

    if (const int readError = ReadInSlices(path, m_cBytes); readError != 0)
    {
        // The mapping stays in place, so after a failed read `GetBytes` is not empty and only the
        // error text tells.
        m_strError = std::generic_category().message(readError);
    }
}

CFileBuffer::~CFileBuffer()
{
    if (!m_cBytes.empty())
    {
        munmap(m_cBytes.data(), m_cBytes.size());
    }
}
