/*
 * Opens a path only if it leads to a regular file, and reads ranges of it by position. `Open`
 * settles the kind and the length on the descriptor itself, so a path that is replaced meanwhile
 * cannot change the answer. Each object owns its descriptor, and `Read` stays within the length
 * recorded at opening.
 */
#include "pictures/checks/PictureFile.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<CPictureFile> CPictureFile::Open(const std::string& path, std::string* refusal)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
    {
        return std::nullopt;
    }
    // Owns the descriptor from here on, so every early return below closes it.
    CPictureFile file(descriptor, 0);
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    {
        if (refusal != nullptr)
        {
            *refusal = c_szNotRegularFile;
        }
        return std::nullopt;
    }
    // The files of the process table call themselves regular and empty, and read otherwise.
    char probe = 0;
    // A truly empty file answers 0 here; a byte or an error both lead to refusal.
    if (status.st_size == 0 && pread(descriptor, &probe, 1, 0) != 0)
    {
        if (refusal != nullptr)
        {
            *refusal = c_szNotRegularFile;
        }
        return std::nullopt;
    }
    // Reads of a regular file wait for the disk in any case; the flag only kept the open short.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        return std::nullopt;
    }
    file.m_uiSize = static_cast<uint64_t>(status.st_size);
    return file;
}

// The source is left with -1, which its destructor does not close.
CPictureFile::CPictureFile(CPictureFile&& other) noexcept
    : m_iDescriptor(std::exchange(other.m_iDescriptor, -1)), m_uiSize(other.m_uiSize)
{
}

CPictureFile& CPictureFile::operator=(CPictureFile&& other) noexcept
{
    if (this != &other)
    {
        if (m_iDescriptor >= 0)
        {
            close(m_iDescriptor);
        }
        m_iDescriptor = std::exchange(other.m_iDescriptor, -1);
        m_uiSize = other.m_uiSize;
    }
    return *this;
}

CPictureFile::~CPictureFile()
{
    if (m_iDescriptor >= 0)
    {
        close(m_iDescriptor);
    }
}

std::optional<std::string> CPictureFile::Read(uint64_t offset, uint64_t bytes) const
try
{
    // An offset at or past the end gives an empty string, not a failure.
    const uint64_t available = offset < m_uiSize ? m_uiSize - offset : 0;
    std::string data(static_cast<size_t>(std::min(bytes, available)), '\0');
    size_t done = 0;
    // `pread` may deliver less than asked, so the loop goes on until the buffer is full or the
    // file ends.
    while (done < data.size())
    {
        const ssize_t got = pread(m_iDescriptor, data.data() + done, data.size() - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            // Such as the memory of a process, which is no file to read from its start.
            return std::nullopt;
        }
        if (got == 0)
        {
            // The file has become shorter since it was opened; the unread zeros are cut off.
            data.resize(done);
            break;
        }
        done += static_cast<size_t>(got);
    }
    return data;
}
catch (const std::bad_alloc&)
{
    // A length too large for memory is reported like a read error.
    return std::nullopt;
}
