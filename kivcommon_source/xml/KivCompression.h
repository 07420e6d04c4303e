#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct z_stream_s;

/// Compresses bytes as they come and passes them on in blocks, so that neither the whole input nor
/// the whole output is ever in memory.
class KivDeflater
{
public:
    enum class EFormat
    {
        Zlib,
        Gzip,
    };

    using Sink = std::function<void(std::string_view)>;

    KivDeflater(EFormat format, Sink sink);
    ~KivDeflater();

    KivDeflater(const KivDeflater&) = delete;
    KivDeflater& operator=(const KivDeflater&) = delete;

    void Write(std::string_view bytes);

    /// Ends the stream; false when any step has failed.
    [[nodiscard]] bool Finish();

private:
    void Deflate(int flush);

    std::unique_ptr<z_stream_s> m_pStream;
    Sink m_fnSink;
    int m_iStatus;
};

/// Expands a zlib stream; nothing unless it is whole and holds exactly `size` bytes.
std::optional<std::string> Inflate(std::span<const uint8_t> stream, size_t size);

/// The most that `ReadPlainOrGzipFile` expands a file to. The largest models, with every mesh and
/// skin stored in them, run to a few hundred MB of text; a gigabyte leaves them room, while a few
/// MB of hostile gzip, which may expand a thousandfold, can no longer exhaust the memory.
constexpr size_t c_uiMaxReadFileSize = size_t(1) << 30;

/// The content of a gzip file, or of any other file as it is, at most `maxSize` bytes. On failure
/// `error` says why, naming the file when it is too large.
std::optional<std::string> ReadPlainOrGzipFile(const std::string& path, std::string& error,
                                               size_t maxSize = c_uiMaxReadFileSize);
