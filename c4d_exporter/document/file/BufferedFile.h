#pragma once

#include "c4d_exporter/document/base/Bytes.h"
#include "c4d_exporter/document/base/Numbers.h"
#include "c4d_exporter/document/file/FileError.h"

#include <memory>

namespace c4d
{
class FileBacking;
class FilePath;

enum class OpenMode
{
    Append, ///< Write behind the end of a file, which is made when missing.
    Read,
    Write,  ///< Replace the file, atomically, at `Close`.
    Update, ///< Read and write a file in place, which is made when missing.
    /// Read while others may not write, or while they may do anything. Files are shared freely
    /// here, so both open as `Read`.
    ReadDenyWrite,
    ReadShared,
};

enum class SeekMode
{
    FromStart,
    Relative,
};

/// A byte stream on whatever a `FilePath` reaches.
///
/// The first failure is kept and closes the stream, so that all later calls fail too and single
/// calls need no check. What is written in `OpenMode::Write` counts only once `Close` succeeds:
/// after a failure, or without `Close`, the old file stays as it was.
class BufferedFile
{
public:
    BufferedFile();
    ~BufferedFile();

    bool Open(const FilePath& path, OpenMode mode, std::endian byteOrder = std::endian::big);
    bool Close();

    FileError GetError() const { return m_eError; }

    /// Fails the stream, unless it has failed already. Answers false.
    bool SetError(FileError error);

    bool Read(void* bytes, size_t count);
    bool Write(const void* bytes, size_t count);

    /// Like `Read`, but running out of bytes is no failure. Answers how many came.
    size_t ReadSome(void* bytes, size_t count);

    bool Seek(int64_t offset, SeekMode mode);
    int64_t GetPosition();

    /// Only for a stream that can be read.
    int64_t GetLength();

    /// Reads an integer or a real in the stream's byte order; a real is made finite.
    template <class TNumber>
    bool ReadNumber(TNumber& value)
    {
        TNumber stored = 0;
        if (!Read(&stored, sizeof(stored)))
        {
            return false;
        }
        value = FiniteOrZero(InStreamOrder(stored));
        return true;
    }

    template <class TNumber>
    bool WriteNumber(TNumber value)
    {
        const TNumber stored = InStreamOrder(FiniteOrZero(value));
        return Write(&stored, sizeof(stored));
    }

private:
    /// `Open` once its state is reset; may run out of memory.
    bool OpenBacking(const FilePath& path, OpenMode mode);

    template <class TNumber>
    TNumber InStreamOrder(TNumber value) const
    {
        return m_eByteOrder == std::endian::native ? value : ReverseBytes(value);
    }

    bool Require(bool allowed) { return (m_pBacking && allowed) || SetError(FileError::Usage); }
    bool IsReadable() const { return m_eMode == OpenMode::Read || m_eMode == OpenMode::Update; }

    std::unique_ptr<FileBacking> m_pBacking;
    OpenMode m_eMode = OpenMode::Read;
    std::endian m_eByteOrder = std::endian::big;
    FileError m_eError = FileError::None;
    int64_t m_iPosition = 0;
};
} // namespace c4d
