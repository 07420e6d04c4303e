/*
 * Implements the places a `BufferedFile` can read from or write to, except sockets. `OpenDiskFile`
 * chooses between a C stream, for reading or changing a file in place, and a replacement that
 * takes effect on `Close`; the other openers wrap shared memory or a caller's stream. Each backing
 * reports failure by its return value and leaves it to the `BufferedFile` to keep the error and
 * drop the backing. For written data, destroying a backing before `Close` means that the writing
 * failed.
 */
#include "c4d_exporter/document/file/FileBacking.h"

#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/file/InputStream.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "core/KivAtomicFile.h"

#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace c4d
{
namespace
{
// Closes a stream that `Close` did not reach or gave up on; the result is lost, so success is
// never reported this way.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, FileCloser>;

constexpr size_t c_uBufferSize = 16384;
constexpr size_t c_uUpdateBufferSize = 32768;

/// A file that is read, or changed in place.
class StdioBacking final : public FileBacking
{
public:
    /// The stream works through a buffer of `bufferSize` bytes, or its own when there is no
    /// memory for that.
    StdioBacking(StdioFile file, size_t bufferSize) : m_pFile(std::move(file))
    {
        if (AnswerWithoutMemory(false,
                                [&]
                                {
                                    m_vBuffer.resize(bufferSize);
                                    return true;
                                }))
        {
            // A C stream takes a buffer only before its first read, write or seek, hence in the
            // constructor.
            std::setvbuf(m_pFile.get(), m_vBuffer.data(), _IOFBF, m_vBuffer.size());
        }
    }

    size_t Read(std::span<uint8_t> bytes) override
    {
        return Turn(false) ? std::fread(bytes.data(), 1, bytes.size(), m_pFile.get()) : 0;
    }

    FileError Write(ByteView bytes) override
    {
        const bool written =
            Turn(true) && std::fwrite(bytes.data(), 1, bytes.size(), m_pFile.get()) == bytes.size();
        return written ? FileError::None : FileError::Write;
    }

    FileError Seek(int64_t position) override
    {
        return fseeko(m_pFile.get(), position, SEEK_SET) == 0 ? FileError::None : FileError::Seek;
    }

    int64_t GetLength() override
    {
        struct stat status = {};
        // Turning to reading first pushes out what is still in the buffer; otherwise `fstat` would
        // miss bytes just written.
        return Turn(false) && fstat(fileno(m_pFile.get()), &status) == 0 ? status.st_size : 0;
    }

    FileError Close() override
    {
        // Turning empties the buffer after a write, so a write that fails late is noticed here,
        // and `ferror` tells of earlier ones.
        if (!Turn(false) || std::ferror(m_pFile.get()) != 0)
        {
            return FileError::Write;
        }
        // Released first, so that `FileCloser` does not close the stream a second time.
        return std::fclose(m_pFile.release()) == 0 ? FileError::None : FileError::Close;
    }

private:
    /// C streams need a seek between writing and reading; it also empties the buffer.
    bool Turn(bool writing)
    {
        // Only a change of direction seeks: after a write the first read does, the second does
        // not. Moving by 0 bytes keeps the position.
        const bool turns = m_bWriting != writing;
        m_bWriting = writing;
        return !turns || fseeko(m_pFile.get(), 0, SEEK_CUR) == 0;
    }

    std::vector<char> m_vBuffer; ///< Outlives the stream, which is closed first.
    StdioFile m_pFile;
    bool m_bWriting = false;
};

// Writes a file that replaces the old one only when `Close` commits it. It cannot be read, so
// `Read` and `GetLength` keep their defaults.
class ReplacingBacking final : public FileBacking
{
public:
    explicit ReplacingBacking(const std::string& path) : m_cFile(path) {}

    bool IsGood() const { return m_cFile.IsGood(); }

    FileError Write(ByteView bytes) override
    {
        m_cFile.Write(bytes.data(), bytes.size());
        return IsGood() ? FileError::None : FileError::Write;
    }

    FileError Seek(int64_t position) override
    {
        m_cFile.Seek(position);
        return IsGood() ? FileError::None : FileError::Seek;
    }

    FileError Close() override { return m_cFile.Commit() ? FileError::None : FileError::Write; }

private:
    KivAtomicFile m_cFile;
};

// Works on a `MemoryFile` shared with the path, so that the path still holds the written bytes
// after the stream is closed.
class MemoryBacking final : public FileBacking
{
public:
    MemoryBacking(std::shared_ptr<MemoryFile> memory, bool writes)
        : m_pMemory(std::move(memory)), m_bUnfinished(writes)
    {
        // Any mode but reading starts from empty memory, `Append` and `Update` included.
        DropUnfinished();
    }

    // Frees what was written unless `Close` came first, so that nobody takes half a file for a
    // whole one.
    ~MemoryBacking() override { DropUnfinished(); }

    size_t Read(std::span<uint8_t> bytes) override
    {
        const ByteView all = m_pMemory->GetBytes();
        // The smaller value keeps `subspan` in range when the position lies past the end. With 10
        // bytes, position 8 and 5 asked for, 2 come.
        const ByteView rest = all.subspan(std::min(m_uPosition, all.size()));
        const size_t count = std::min(bytes.size(), rest.size());
        std::copy_n(rest.begin(), count, bytes.begin());
        m_uPosition += count;
        return count;
    }

    FileError Write(ByteView bytes) override
    {
        if (!AnswerWithoutMemory(false,
                                 [&]
                                 {
                                     m_pMemory->Append(bytes);
                                     return true;
                                 }))
        {
            return FileError::OutOfMemory;
        }
        m_uPosition += bytes.size();
        return FileError::None;
    }

    FileError Seek(int64_t position) override
    {
        m_uPosition = position;
        return position <= GetLength() ? FileError::None : FileError::Usage;
    }

    int64_t GetLength() override { return m_pMemory->GetBytes().size(); }

    FileError Close() override
    {
        m_bUnfinished = false;
        return FileError::None;
    }

private:
    void DropUnfinished()
    {
        if (m_bUnfinished)
        {
            m_pMemory->Free();
        }
    }

    std::shared_ptr<MemoryFile> m_pMemory;
    bool m_bUnfinished;
    size_t m_uPosition = 0;
};

// Borrows the stream, which must outlive this backing. `Write` keeps its default, which fails.
class InputStreamBacking final : public FileBacking
{
public:
    explicit InputStreamBacking(InputStream& stream) : m_cStream(stream) {}

    size_t Read(std::span<uint8_t> bytes) override { return m_cStream.Read(bytes); }
    int64_t GetLength() override { return m_cStream.GetSize(); }

    FileError Seek(int64_t position) override
    {
        // The stream answers where it landed, and anywhere but the position asked for is a
        // failure.
        return m_cStream.Seek(position) == position ? FileError::None : FileError::Seek;
    }

private:
    InputStream& m_cStream;
};
} // namespace

std::unique_ptr<FileBacking> OpenDiskFile(const std::string& path, OpenMode mode)
{
    struct stat status = {};
    const bool exists = stat(path.c_str(), &status) == 0;
    // On Linux `fopen` opens a directory for reading and only the reads fail, so directories are
    // refused up front.
    if (path.empty() || (exists && S_ISDIR(status.st_mode)))
    {
        return nullptr;
    }
    if (mode == OpenMode::Write)
    {
        auto backing = std::make_unique<ReplacingBacking>(path);
        return backing->IsGood() ? std::move(backing) : nullptr;
    }

    // "w+" empties a file, so it is used only to make one that is missing. Append opens with "r+"
    // and relies on `OpenBacking` to move to the end.
    const char* const access = mode == OpenMode::Read ? "rbe" : exists ? "r+be" : "w+be";
    StdioFile file(std::fopen(path.c_str(), access));
    if (!file)
    {
        return nullptr;
    }
    // A file that is read needs no more buffer than its length and two bytes.
    size_t bufferSize = mode == OpenMode::Update ? c_uUpdateBufferSize : c_uBufferSize;
    // A file of 100 bytes gets a buffer of 102, one of 20000 keeps 16384.
    if (mode == OpenMode::Read && exists && static_cast<size_t>(status.st_size) + 2 < bufferSize)
    {
        bufferSize = static_cast<size_t>(status.st_size) + 2;
    }
    return std::make_unique<StdioBacking>(std::move(file), bufferSize);
}

std::unique_ptr<FileBacking> OpenMemory(std::shared_ptr<MemoryFile> memory, OpenMode mode)
{
    return std::make_unique<MemoryBacking>(std::move(memory), mode != OpenMode::Read);
}

std::unique_ptr<FileBacking> OpenInputStream(InputStream& stream)
{
    return std::make_unique<InputStreamBacking>(stream);
}
} // namespace c4d
