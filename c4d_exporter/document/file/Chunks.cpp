// The chunk frames of HyperFile, and how it skips or keeps what a reader does not know.

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
/// Up to this version, the lengths of blocks that hold Floats count them as singles.
constexpr int32_t c_iLastVersionWithSingleLengths = 11924;
constexpr size_t c_uOldLayoutRecordWithSingles = 44;
constexpr size_t c_uOldLayoutRecordWithDoubles = 84;

/// The bytes behind a code whose value has no length of its own; -1 for any other byte.
int64_t GetFixedSize(ValueCode code, size_t floatSize)
{
    // With doubles a Matrix takes 12 * 8 = 96 bytes, with singles 48; types with a width in their
    // name ignore `floatSize`.
    switch (code)
    {
    case ValueCode::ChunkEnd:
        return 0;
    case ValueCode::Int8:
    case ValueCode::UInt8:
    case ValueCode::Bool:
        return 1;
    case ValueCode::Int16:
    case ValueCode::UInt16:
        return 2;
    case ValueCode::Int32:
    case ValueCode::UInt32:
    case ValueCode::Float32:
        return 4;
    case ValueCode::ChunkStart:
    case ValueCode::Int64:
    case ValueCode::UInt64:
    case ValueCode::Float64:
        return 8;
    case ValueCode::Float:
        return floatSize;
    case ValueCode::Time:
        return 2 * floatSize;
    case ValueCode::Vector:
        return 3 * floatSize;
    case ValueCode::Vector32:
        return 3 * sizeof(float);
    case ValueCode::Vector64:
        return 3 * sizeof(double);
    case ValueCode::Matrix:
        return 12 * floatSize;
    case ValueCode::Matrix32:
        return 12 * sizeof(float);
    case ValueCode::Matrix64:
        return 12 * sizeof(double);
    default:
        return -1;
    }
}

size_t WidenSingleLength(ValueCode code, size_t length)
{
    if (code == ValueCode::OldLayoutBlock)
    {
        // Dividing first counts whole records: 88 bytes are 2 records, which take 168 with
        // doubles.
        return length / c_uOldLayoutRecordWithSingles * c_uOldLayoutRecordWithDoubles;
    }
    return code == ValueCode::VectorBlock ? 2 * length : length;
}
} // namespace

bool HyperFile::WriteChunkStart(int32_t id, int32_t level)
{
    return PutCode(ValueCode::ChunkStart) && Put(id, level);
}

bool HyperFile::WriteChunkEnd()
{
    return PutCode(ValueCode::ChunkEnd);
}

bool HyperFile::ReadChunkHeader(int32_t& id, int32_t& level)
{
    return Get(id, level);
}

bool HyperFile::ReadChunkEnd()
{
    // Takes no bytes from the stream, so the end code has to be read by other means. Called while
    // writing, it fails the file.
    return IsGood() && (m_eMode == OpenMode::Read || SetError(FileError::Write));
}

bool HyperFile::SkipValue(ValueCode code)
{
    // The codes from Memory to Array carry their own length, so this test depends on the order of
    // the enum. Any other code without a fixed size gives -1, which `SkipBytes` rejects.
    if (code < ValueCode::Memory || code > ValueCode::Array)
    {
        return SkipBytes(GetFixedSize(code, GetFloatSize()));
    }

    size_t length = 0;
    if (uint8_t type = 0; code == ValueCode::Array)
    {
        return GetArrayHeader(type, length) && SkipBytes(length);
    }
    // Only files with doubles need this: where singles are stored, a length that counts singles is
    // right.
    const bool isUnderstated =
        !m_bSingleFloats && m_iFileVersion <= c_iLastVersionWithSingleLengths;
    return GetLength(code, length) &&
           SkipBytes(isUnderstated ? WidenSingleLength(code, length) : length);
}

bool HyperFile::SkipBytes(int64_t count)
{
    // Reading, unlike seeking, notices the end of the file.
    std::array<uint8_t, 4096> dropped;
    // The last step takes `count` below 0, which ends the loop: 5000 bytes are read as 4096 and
    // 904, leaving -3192.
    for (Require(count >= 0); count > 0 && IsGood(); count -= dropped.size())
    {
        Check(m_cStream.Read(dropped.data(), std::min<size_t>(count, dropped.size())));
    }
    return IsGood();
}

bool HyperFile::SkipToChunkEnd()
{
    // The start of the chunk has been read, so one is open. Nested starts need counting, since
    // `SkipValue` passes only their ID and level, not their contents.
    int64_t openChunks = 1;
    do
    {
        ValueCode code = {};
        if (!ReadValueHeader(code) || !SkipValue(code))
        {
            return false;
        }
        if (code == ValueCode::ChunkStart)
        {
            ++openChunks;
        }
        else if (code == ValueCode::ChunkEnd && --openChunks == 0)
        {
            return true;
        }
    } while (GetBytesLeft() > 0);
    // The bytes ended with a chunk still open. No error is set here; a caller that must fail the
    // file does so itself, as `ReadContainerChunk` does.
    return false;
}

bool HyperFile::ReadChunkRaw(MemoryBlock& bytes, bool dropEnd)
{
    // The length is known only once the chunk has been walked through, so its bytes are read in a
    // second pass from here. This needs a stream that can seek back.
    const int64_t start = m_cStream.GetPosition();
    if (!SkipToChunkEnd())
    {
        return false;
    }

    int64_t length = m_cStream.GetPosition() - start;
    if (dropEnd && length > 0)
    {
        --length;
    }
    // Only a chunk without contents gets here, when its end code is dropped; the stream already
    // stands behind it.
    if (length <= 0)
    {
        bytes.clear();
        return IsGood();
    }

    MemoryBlock kept;
    if (!Allocate(kept, length))
    {
        return false;
    }
    if (!m_cStream.Seek(start, SeekMode::FromStart) || !m_cStream.Read(kept.data(), length))
    {
        return SetError(FileError::Seek);
    }
    // Past the end code that was left out.
    if (dropEnd && !m_cStream.Seek(1, SeekMode::Relative))
    {
        return SetError(FileError::OutOfMemory);
    }
    bytes = std::move(kept);
    return true;
}

bool HyperFile::WriteRawBytes(ByteView bytes, bool noEnd)
{
    // Bytes that `ReadChunkRaw` kept with their end code close the chunk themselves. An empty
    // block has no such code, so it is written here unless `noEnd` forbids it.
    return bytes.empty() && !noEnd ? WriteChunkEnd() : PutBytes(bytes);
}
} // namespace c4d
