/*
 * Gives callers one byte stream over disk, memory, an input stream or a socket. `Open` clears the
 * state and `OpenBacking` picks the backing; reads, writes, seeks and queries then pass through
 * `Require`, which fails the stream when it is closed or its mode does not fit. Failures end in
 * `SetError`, which drops the backing, so only another `Open` brings the stream back.
 */
#include "c4d_exporter/document/file/BufferedFile.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/file/FileBacking.h"
#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/host/HostMemory.h"

namespace c4d
{
BufferedFile::BufferedFile() = default;
BufferedFile::~BufferedFile() = default;

bool BufferedFile::Open(const FilePath& path, OpenMode mode, std::endian byteOrder)
{
    m_pBacking.reset();
    if (mode == OpenMode::ReadDenyWrite || mode == OpenMode::ReadShared)
    {
        mode = OpenMode::Read;
    }
    m_eMode = mode;
    m_eByteOrder = byteOrder;
    m_eError = FileError::None;
    m_iPosition = 0;

    bool opened = false;
    const auto open = [&]
    {
        opened = OpenBacking(path, mode);
        return true;
    };
    // `open` itself answers true even when opening fails, so false here means that memory ran out;
    // the real outcome is in `opened`.
    if (!AnswerWithoutMemory(false, open))
    {
        m_pBacking.reset();
        return SetError(FileError::OutOfMemory);
    }
    return opened;
}

bool BufferedFile::OpenBacking(const FilePath& path, OpenMode mode)
{
    const std::shared_ptr<MemoryFile>& memory = path.GetMemoryFile();
    // A socket comes first, then an input stream, then memory; the name on disk is the last
    // resort.
    if (SocketConnection* connection = path.GetChannelHandle())
    {
        m_pBacking = OpenSocket(*connection, mode);
        return Require(true);
    }
    if (InputStream* stream = path.GetStreamHandle())
    {
        m_pBacking = OpenInputStream(*stream);
        return Require(mode == OpenMode::Read);
    }
    // Borrowed memory cannot be written: for any mode but reading it is passed over, and the
    // path's name on disk is opened instead.
    if (memory && (mode == OpenMode::Read || memory->IsWritable()))
    {
        m_pBacking = OpenMemory(memory, mode);
        return true;
    }

    m_pBacking = OpenDiskFile(path.GetText(), mode);
    if (!m_pBacking)
    {
        return SetError(FileError::Open);
    }
    // Append needs its position at the end. In an empty file the target is 0, where the stream
    // already stands, so `Seek` does nothing.
    return mode != OpenMode::Append || Seek(m_pBacking->GetLength(), SeekMode::FromStart);
}

bool BufferedFile::Close()
{
    if (m_pBacking)
    {
        if (const FileError error = m_pBacking->Close(); error != FileError::None)
        {
            return SetError(error);
        }
        m_pBacking.reset();
    }
    // After a failure this stays false, however often it is called; closing again after a success
    // answers true.
    return m_eError == FileError::None;
}

bool BufferedFile::SetError(FileError error)
{
    if (m_eError == FileError::None)
    {
        ReportLibraryError();
        m_eError = error;
        m_pBacking.reset();
    }
    return false;
}

bool BufferedFile::Read(void* bytes, size_t count)
{
    return Require(IsReadable()) && (ReadSome(bytes, count) == count || SetError(FileError::Read));
}

size_t BufferedFile::ReadSome(void* bytes, size_t count)
{
    if (!Require(IsReadable()) || count == 0)
    {
        return 0;
    }
    const size_t delivered = m_pBacking->Read({static_cast<uint8_t*>(bytes), count});
    m_iPosition += delivered;
    return delivered;
}

bool BufferedFile::Write(const void* bytes, size_t count)
{
    if (!Require(m_eMode != OpenMode::Read))
    {
        return false;
    }
    if (const FileError error = count > 0
                                    ? m_pBacking->Write({static_cast<const uint8_t*>(bytes), count})
                                    : FileError::None;
        error != FileError::None)
    {
        return SetError(error);
    }
    m_iPosition += count;
    return true;
}

bool BufferedFile::Seek(int64_t offset, SeekMode mode)
{
    const int64_t origin = mode == SeekMode::Relative ? m_iPosition : 0;
    // Both bounds are tested before adding, so the sum can neither overflow nor fall below 0. At
    // position 10, a relative -10 reaches the start and -11 fails the stream.
    if (!Require(offset >= -origin && offset <= INT64_MAX - origin))
    {
        return false;
    }
    const int64_t target = origin + offset;
    if (target == m_iPosition)
    {
        return true;
    }
    if (const FileError error = m_pBacking->Seek(target); error != FileError::None)
    {
        return SetError(error);
    }
    m_iPosition = target;
    return true;
}

int64_t BufferedFile::GetPosition()
{
    return Require(true) ? m_iPosition : 0;
}

int64_t BufferedFile::GetLength()
{
    return Require(IsReadable()) ? m_pBacking->GetLength() : 0;
}
} // namespace c4d
