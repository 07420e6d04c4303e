#pragma once

#include <cstdint>
#include <span>

namespace c4d
{
/// A caller's own source of bytes, to be attached to a `FilePath`.
class InputStream
{
public:
    virtual ~InputStream() = default;

    /// Answers how many bytes came.
    virtual size_t Read(std::span<uint8_t> bytes) = 0;

    /// Moves to a position counted from the start, and answers the position reached.
    virtual int64_t Seek(int64_t position) = 0;

    virtual int64_t GetSize() = 0;
};
} // namespace c4d
