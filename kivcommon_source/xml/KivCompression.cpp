/*
 * Wraps zlib for three jobs: compressing a stream piece by piece into a sink, expanding a block
 * whose size is known, and reading a file that may be plain or gzip. KivDeflater takes any number
 * of Write calls and then one Finish, and its status field carries a failure from any step through
 * to Finish. The two readers return nothing on failure, and both bound the memory they take before
 * trusting a size.
 */
#include "xml/KivCompression.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#define ZLIB_CONST
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr unsigned c_uiBlockSize = 128 * 1024;

// In zlib, adding 16 to the window bits selects a gzip header and trailer instead of the zlib
// ones.
constexpr int c_iGzipWindowBits = MAX_WBITS + 16;
constexpr int c_iDefaultMemoryLevel = 8;

/// Deflate can do no better, so a stream that claims more is damaged.
constexpr size_t c_uiMaxExpansion = 1032;

std::string DescribeErrno()
{
    return std::generic_category().message(errno);
}

} // namespace

// The stream sits on the heap because zlib's internal state points back to it, so its address must
// not change. make_unique zeroes it, which selects zlib's default allocators. If the setup fails,
// the status is not Z_OK, so later writes do nothing and Finish returns false.
KivDeflater::KivDeflater(EFormat format, Sink sink)
    : m_pStream(std::make_unique<z_stream>()), m_fnSink(std::move(sink)),
      m_iStatus(deflateInit2(m_pStream.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                             format == EFormat::Gzip ? c_iGzipWindowBits : MAX_WBITS,
                             c_iDefaultMemoryLevel, Z_DEFAULT_STRATEGY))
{
}

KivDeflater::~KivDeflater()
{
    deflateEnd(m_pStream.get());
}

void KivDeflater::Write(std::string_view bytes)
{
    // zlib counts input in an unsigned int, which a large view could exceed, so the bytes go in as
    // blocks of at most 128 KB.
    for (size_t start = 0; start < bytes.size(); start += c_uiBlockSize)
    {
        const std::string_view block = bytes.substr(start, c_uiBlockSize);
        m_pStream->next_in = reinterpret_cast<const Bytef*>(block.data());
        m_pStream->avail_in = static_cast<uInt>(block.size());
        Deflate(Z_NO_FLUSH);
    }
}

bool KivDeflater::Finish()
{
    // Writes out what zlib still holds back, plus the trailer. After that the status is no longer
    // Z_OK, so further writes have no effect.
    Deflate(Z_FINISH);
    return m_iStatus == Z_STREAM_END;
}

void KivDeflater::Deflate(int flush)
{
    char output[16 * 1024];
    // Without a flush the loop ends once the input is used up, though zlib may still hold output
    // for a later call. When finishing, it runs until the status changes to stream end or an
    // error.
    while (m_iStatus == Z_OK && (m_pStream->avail_in > 0 || flush == Z_FINISH))
    {
        m_pStream->next_out = reinterpret_cast<Bytef*>(output);
        m_pStream->avail_out = sizeof(output);
        m_iStatus = deflate(m_pStream.get(), flush);
        // The sink may receive zero bytes, as zlib often buffers input without producing output.
        // The view points into a local buffer and is valid only during the call.
        m_fnSink({output, sizeof(output) - m_pStream->avail_out});
    }
}

std::optional<std::string> Inflate(std::span<const uint8_t> stream, size_t size)
{
    // Checked before allocating, so a false size cannot claim much memory: 100 bytes of stream
    // with a stated size of 200000 fail, as 200000 / 1032 = 193.
    if (size / c_uiMaxExpansion > stream.size())
    {
        return std::nullopt;
    }

    std::string bytes(size, '\0');
    uLongf expanded = size;
    const int status =
        uncompress(reinterpret_cast<Bytef*>(bytes.data()), &expanded, stream.data(), stream.size());
    // uncompress overwrites expanded with the count it produced, so a stream that ends short of
    // the stated size is refused too.
    if (status != Z_OK || expanded != size)
    {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadPlainOrGzipFile(const std::string& path, std::string& error,
                                               size_t maxSize)
{
    // Only a regular file is read, asked of the file that is open so that nothing can take its
    // place; opening never waits on a pipe. A file that states no size, as the system's own
    // report files do, is read as the empty file that it says it is.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        error = DescribeErrno();
        return std::nullopt;
    }
    struct stat facts = {};
    if (fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode))
    {
        error = S_ISDIR(facts.st_mode) ? "Is a directory" : "Not a regular file";
        close(descriptor);
        return std::nullopt;
    }
    if (facts.st_size == 0)
    {
        close(descriptor);
        return std::string();
    }
    const uintmax_t fileSize = static_cast<uintmax_t>(facts.st_size);
    // From here gzclose also closes the descriptor, on every return. Only when gzdopen fails does
    // the descriptor still have to be closed by hand.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzdopen(descriptor, "rb"), gzclose);
    if (!file)
    {
        // The message is taken before close, which may overwrite errno.
        error = DescribeErrno();
        close(descriptor);
        return std::nullopt;
    }

    const std::string name = std::filesystem::path(path).filename().string();
    const auto tooLarge = [&]
    {
        error = name + " is over " + std::to_string(maxSize >> 20) +
                " MB when read, more than any document holds";
        return std::nullopt;
    };
    // A plain file is measured without reading it.
    if (fileSize > maxSize && gzdirect(file.get()) == 1)
    {
        return tooLarge();
    }
    std::string bytes;
    try
    {
        // The extra block leaves room for the final read that finds the end, so a plain file
        // within the limit is read without growing the buffer.
        bytes.reserve(std::min<uintmax_t>(fileSize, maxSize) + c_uiBlockSize);
        // A full block means there may be more; a short count or -1 ends the loop, and gzerror
        // tells the two apart afterwards.
        for (int count = c_uiBlockSize; count == c_uiBlockSize;)
        {
            const size_t filled = bytes.size();
            if (filled > maxSize)
            {
                return tooLarge();
            }
            // Growing by doubling would take up to twice the limit.
            if (bytes.capacity() < filled + c_uiBlockSize)
            {
                // At this point filled is at most maxSize, so the cap still leaves room for a
                // whole block.
                bytes.reserve(std::min(2 * bytes.capacity(), maxSize + c_uiBlockSize));
            }
            bytes.resize(filled + c_uiBlockSize);
            count = gzread(file.get(), bytes.data() + filled, c_uiBlockSize);
            // Cuts the string back to what was read; -1 counts as nothing.
            bytes.resize(filled + static_cast<size_t>(std::max(count, 0)));
        }
    }
    catch (const std::bad_alloc&)
    {
        error = "There is not enough memory to read " + name;
        return std::nullopt;
    }
    // The last, short block can pass the limit after the check inside the loop has run.
    if (bytes.size() > maxSize)
    {
        return tooLarge();
    }

    int status = Z_OK;
    // A truncated gzip file can end in an ordinary short read, so the status is checked even when
    // no read returned -1.
    gzerror(file.get(), &status);
    if (status != Z_OK)
    {
        error = status == Z_ERRNO ? DescribeErrno() : "The compressed data is damaged";
        return std::nullopt;
    }
    return bytes;
}
