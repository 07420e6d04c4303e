/*
 * Reads, compares and writes files whole, reporting a failed open, read or write as false or an
 * empty optional. Reading and comparing open a file first and then check the type and size through
 * its descriptor. Writing is left to KivAtomicFile, whose commit gives the answer.
 */
#include "core/KivFiles.h"

#include "core/KivAtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

namespace
{

/// Closes what it opened.
struct SOpenFile
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the type can be
    // checked only afterwards.
    explicit SOpenFile(const std::string& path)
        : m_iDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ~SOpenFile()
    {
        if (m_iDescriptor >= 0)
        {
            close(m_iDescriptor);
        }
    }
    // A copy would close the same descriptor a second time.
    SOpenFile(const SOpenFile&) = delete;
    SOpenFile& operator=(const SOpenFile&) = delete;

    const int m_iDescriptor;
};

/// A regular file reached through no link, open for reading; -1 for anything else.
int OpenPlainFile(const std::string& path, struct stat& status)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a link. The status is
    // filled only if the open succeeds.
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0 && (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)))
    {
        close(file);
        return -1;
    }
    return file;
}

} // namespace

std::optional<size_t> RegularFileSize(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
    {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? std::nullopt : std::optional<size_t>(size);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t mostBytes)
{
    // Asked of the file that is open, so that nothing can be put in its place after the question.
    const SOpenFile file(path);
    const int descriptor = file.m_iDescriptor;
    if (descriptor < 0)
    {
        return std::nullopt;
    }
    struct stat status = {};
    // The limit is checked before memory is taken for the content. A size equal to the limit still
    // passes.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uintmax_t>(status.st_size) > mostBytes)
    {
        return std::nullopt;
    }

    std::string bytes;
    try
    {
        bytes.resize(static_cast<size_t>(status.st_size));
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
    // One read may give fewer bytes than asked for, so each goes on where the last ended. An empty
    // file skips the loop and gives an empty string, not a failure.
    for (size_t filled = 0; filled < bytes.size();)
    {
        const ssize_t count = read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        // A count of 0 means that the file has become shorter since its size was taken, so the
        // content would be incomplete.
        if (count <= 0)
        {
            return std::nullopt;
        }
        filled += static_cast<size_t>(count);
    }
    return bytes;
}

bool HoldSameBytes(const std::string& a, const std::string& b)
{
    struct stat statusA = {};
    struct stat statusB = {};
    const int fileA = OpenPlainFile(a, statusA);
    const int fileB = OpenPlainFile(b, statusB);
    // Files of different sizes are told apart without reading them. One that cannot be opened
    // counts as different.
    bool same = fileA >= 0 && fileB >= 0 && statusA.st_size == statusB.st_size;
    std::vector<char> bufferA(1 << 16);
    std::vector<char> bufferB(bufferA.size());
    while (same)
    {
        const ssize_t readA = read(fileA, bufferA.data(), bufferA.size());
        // The second file is asked for just as many bytes as the first one gave, so that the same
        // ranges are compared.
        const ssize_t readB = readA > 0 ? read(fileB, bufferB.data(), size_t(readA)) : 0;
        same = readA >= 0 && readB == readA &&
               std::equal(bufferA.begin(), bufferA.begin() + readA, bufferB.begin());
        // At the end of the first file both counts are 0 and the answer stays true; after a read
        // error it is already false.
        if (readA <= 0)
        {
            break;
        }
    }
    // Either file may have failed to open while the other did not, so each is checked by itself.
    for (const int file : {fileA, fileB})
    {
        if (file >= 0)
        {
            close(file);
        }
    }
    return same;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes)
{
    KivAtomicFile file(path);
    file.Write(bytes);
    return file.Commit();
}
