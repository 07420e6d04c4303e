#pragma once

#include "c4d_exporter/document/base/BaseTime.h"
#include "c4d_exporter/document/base/Matrix.h"
#include "c4d_exporter/document/base/Polygon.h"
#include "c4d_exporter/document/base/WideString.h"
#include "c4d_exporter/document/file/BufferedFile.h"
#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/file/ValueCode.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/TransArray.h"

#include <unordered_map>

namespace c4d
{
class GeContainer;
class ImageHolder;

constexpr int32_t FourCharacters(const char (&text)[5])
{
    return text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3];
}

constexpr int32_t c_iDocumentIdent = FourCharacters("C4D6");

/// Lets a reader stop early: the chunk loop ends behind the named chunk.
enum LoadFlag : uint32_t
{
    StopAfterDocumentInfo = 0x400,
    StopAfterPreferences = 0x800,
};

/// The encoding of .c4d files: big-endian values, each behind a `ValueCode`, grouped into nested
/// chunks. A reader can skip whatever it does not know by the codes alone.
///
/// The first failure is kept and makes every later call answer false, so a writer may leave its
/// calls unchecked and look at the result of `Close`. Only then does the new file replace the old.
/// A length from the file never sizes anything before it is checked against the bytes left; readers
/// of their own lists keep that rule through `ReadCount`.
class HyperFile
{
public:
    /// Counts one level of a reader's recursion, and fails the file before a damaged one can
    /// exhaust the stack.
    class Nesting
    {
    public:
        explicit Nesting(HyperFile& file);
        ~Nesting() { --m_cFile.m_iNesting; }

        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        HyperFile& m_cFile;
    };

    explicit HyperFile(uint32_t loadFlags = 0);
    ~HyperFile();

    // The file

    /// `mode` is `Read` or `Write`.
    bool Open(int32_t ident, const FilePath& path, OpenMode mode);
    bool Close();

    bool IsGood() const { return m_eError == FileError::None; }
    FileError GetError() const { return m_eError; }

    /// Fails the file, replacing any earlier error. Answers false.
    bool SetError(FileError error);

    /// Fails the file as malformed unless `condition` holds. Answers whether the file is good.
    bool Require(bool condition)
    {
        return IsGood() && (condition || SetError(FileError::Malformed));
    }

    int32_t GetFileVersion() const { return m_iFileVersion; }
    void SetFileVersion(int32_t version) { m_iFileVersion = version; }
    bool IsOlderThan7500() const { return m_iFileVersion < 7500; }
    bool IsOlderThan11600() const { return m_iFileVersion < 11600; }

    uint32_t GetLoadFlags() const { return m_uLoadFlags; }

    /// Whether chunks kept as read may be written into a file of today's layout: their Floats
    /// would have the wrong width if this one has 4-byte Floats.
    bool CanKeepRawBytes() const { return !m_bSingleFloats; }
    int64_t GetBytesLeft();

    /// Joins the links that are read with their goals. Links still waiting when the file is
    /// destroyed or opened again reach nothing.
    TransArray& GetTransArray() { return m_cTransArray; }

    /// The number under which a goal's identity is written: 1, 2, 3... in the order of asking, so
    /// that equal documents give equal files. 0 stays 0.
    uint64_t NumberIdentity(uint64_t identity);

    // Single values

    bool WriteUInt8(uint8_t value);
    bool WriteInt32(int32_t value);
    bool WriteUInt32(uint32_t value);
    bool WriteInt64(int64_t value);
    bool WriteFloat(double value);
    bool WriteBool(bool value);
    bool WriteTime(const BaseTime& time);
    bool WriteVector(const Vector& vector);
    bool WriteMatrix(const Matrix& matrix);
    bool WriteString(const WideString& text);
    bool WriteFilePath(const FilePath& path);
    bool WriteContainer(const GeContainer& container);

    bool ReadUInt8(uint8_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt64(int64_t& value);
    bool ReadFloat(double& value);
    bool ReadFloat64(double& value);
    bool ReadBool(bool& value);
    bool ReadTime(BaseTime& time);
    bool ReadVector(Vector& vector);
    bool ReadMatrix(Matrix& matrix);
    bool ReadString(WideString& text);
    bool ReadFilePath(FilePath& path);

    /// Without `clear`, the stored entries are merged into the container.
    bool ReadContainer(GeContainer& container, bool clear = true);

    /// Writes each value in the form of its exact type: any of the above, or one that has its own
    /// `Write` and `Read`, such as a `GeVariant` or a `GeAliasLink`. A `std::array` stands for its
    /// elements.
    template <class... TValues>
    bool WriteValues(const TValues&... values)
    {
        return (WriteValue(values) && ...);
    }

    template <class... TValues>
    bool ReadValues(TValues&... values)
    {
        return (ReadValue(values) && ...);
    }

    /// An Int32 that counts the elements of a list.
    bool WriteCount(size_t count);

    /// Fails unless that many elements of at least `bytesEach` bytes can follow.
    bool ReadCount(size_t& count, size_t bytesEach);

    /// `count` cleared elements in place of what `values` held, or the file fails for want of
    /// memory and `values` is left as it was.
    template <class TContainer>
    bool Allocate(TContainer& values, size_t count)
    {
        TContainer allocated;
        const auto allocate = [&]
        {
            allocated.resize(count);
            return true;
        };
        if (!AnswerWithoutMemory(false, allocate))
        {
            return SetError(FileError::OutOfMemory);
        }
        values = std::move(allocated);
        return true;
    }

    // Blocks and arrays

    bool WriteMemory(ByteView bytes);
    bool ReadMemory(MemoryBlock& bytes);

    /// Encoded bytes are written as they are, pixels in `format`; see `SaveBitmap`. An image that
    /// cannot be encoded leaves an empty block.
    bool WriteImage(const ImageHolder* holder, int32_t format,
                    const GeContainer* settings = nullptr, uint32_t flags = 0);

    /// Keeps the encoded bytes. An empty block leaves the holder as it is.
    bool ReadImage(ImageHolder& holder);

    /// Element i lies `i * stride` bytes behind `data`.
    bool WriteArray(const void* data, ArrayType type, size_t stride, size_t count);

    /// The stored count and type must match, except that singles and doubles convert.
    bool ReadArray(void* data, ArrayType type, size_t stride, size_t count);

    /// A count and, unless it is 0, one array; for vectors one array each of all x, y and z.
    bool WriteInt16Array(std::span<const int16_t> values);
    bool WriteInt32Array(std::span<const int32_t> values);
    bool WriteVectorArray(std::span<const Vector> vectors);
    bool ReadInt16Array(std::vector<int16_t>& values);
    bool ReadInt32Array(std::vector<int32_t>& values);
    bool ReadVectorArray(std::vector<Vector>& vectors);

    /// As `ReadVectorArray`, but files older than 11600 hold a memory block of singles.
    bool ReadVectorArrayLegacy(std::vector<Vector>& vectors);

    /// The blocks of files from before there were arrays.
    bool ReadFloat32Block(std::vector<float>& values);
    bool ReadInt16Block(std::vector<int16_t>& values);
    bool ReadVectorBlock(std::vector<Vector>& vectors);
    bool ReadPolygonBlock(std::vector<PolygonCorners>& polygons);

    // Chunks

    /// `level` is the version of the chunk's layout.
    bool WriteChunkStart(int32_t id, int32_t level);
    bool WriteChunkEnd();

    bool ReadValueHeader(ValueCode& code);

    /// The code of the next value, left in the file for the read that follows.
    bool PeekValueHeader(ValueCode& code);
    bool ExpectCode(ValueCode code);

    /// What follows the code of a chunk start.
    bool ReadChunkHeader(int32_t& id, int32_t& level);

    /// Accepts a chunk end whose code was read.
    bool ReadChunkEnd();

    /// Skips what follows a code that was read.
    bool SkipValue(ValueCode code);
    bool SkipBytes(int64_t count);

    /// Skips up to and including the end of the current chunk. When the file ends first this
    /// fails, though without an error.
    bool SkipToChunkEnd();

    /// Takes the rest of the current chunk as it is stored, with its end code unless `dropEnd`.
    bool ReadChunkRaw(MemoryBlock& bytes, bool dropEnd);

    /// Writes such bytes back. Unless `noEnd`, a chunk end stands in for no bytes.
    bool WriteRawBytes(ByteView bytes, bool noEnd);

private:
    bool WriteHeader(int32_t ident);
    bool ReadHeader(int32_t ident);

    /// Takes over the stream's error after a step that failed.
    bool Check(bool succeeded);

    template <class... TNumbers>
    bool Put(TNumbers... numbers)
    {
        return Check((m_cStream.WriteNumber(numbers) && ...));
    }

    template <class... TNumbers>
    bool Get(TNumbers&... numbers)
    {
        return Check((m_cStream.ReadNumber(numbers) && ...));
    }

    bool PutCode(ValueCode code) { return Put(static_cast<uint8_t>(code)); }
    bool PutBytes(ByteView bytes) { return Check(m_cStream.Write(bytes.data(), bytes.size())); }
    bool PutLength(size_t length);
    bool PutFloat(double value);
    bool PutVector(const Vector& vector);
    bool PutText(const WideString& text);

    bool GetBytes(MemoryBlock& bytes, size_t count);

    bool GetLength(ValueCode code, size_t& length);
    bool GetArrayHeader(uint8_t& type, size_t& length);
    bool GetFloat(double& value);
    bool GetVector(Vector& vector);
    bool GetText(ValueCode code, WideString& text);

    size_t GetFloatSize() const { return m_bSingleFloats ? sizeof(float) : sizeof(double); }
    bool RequireRoom(int64_t count, size_t bytesEach);

    template <class TNumber>
    bool ReadNumberBlock(ValueCode code, std::vector<TNumber>& values);

    bool ReadContainerChunk(GeContainer& container, bool clear);
    bool ReadOldContainer(GeContainer& container, bool clear);

    bool WriteValue(const uint8_t& value) { return WriteUInt8(value); }
    bool WriteValue(const int32_t& value) { return WriteInt32(value); }
    bool WriteValue(const uint32_t& value) { return WriteUInt32(value); }
    bool WriteValue(const int64_t& value) { return WriteInt64(value); }
    bool WriteValue(const double& value) { return WriteFloat(value); }
    bool WriteValue(const bool& value) { return WriteBool(value); }
    bool WriteValue(const BaseTime& value) { return WriteTime(value); }
    bool WriteValue(const Vector& value) { return WriteVector(value); }
    bool WriteValue(const Matrix& value) { return WriteMatrix(value); }
    bool WriteValue(const WideString& value) { return WriteString(value); }
    bool WriteValue(const FilePath& value) { return WriteFilePath(value); }
    bool WriteValue(const GeContainer& value) { return WriteContainer(value); }
    bool WriteValue(const auto& value) { return value.Write(*this); }

    template <class TValue, size_t Count>
    bool WriteValue(const std::array<TValue, Count>& values)
    {
        return std::ranges::all_of(values, [this](const TValue& one) { return WriteValue(one); });
    }

    bool ReadValue(uint8_t& value) { return ReadUInt8(value); }
    bool ReadValue(int32_t& value) { return ReadInt32(value); }
    bool ReadValue(uint32_t& value) { return ReadUInt32(value); }
    bool ReadValue(int64_t& value) { return ReadInt64(value); }
    bool ReadValue(double& value) { return ReadFloat(value); }
    bool ReadValue(bool& value) { return ReadBool(value); }
    bool ReadValue(BaseTime& value) { return ReadTime(value); }
    bool ReadValue(Vector& value) { return ReadVector(value); }
    bool ReadValue(Matrix& value) { return ReadMatrix(value); }
    bool ReadValue(WideString& value) { return ReadString(value); }
    bool ReadValue(FilePath& value) { return ReadFilePath(value); }
    bool ReadValue(GeContainer& value) { return ReadContainer(value); }
    bool ReadValue(auto& value) { return value.Read(*this); }

    template <class TValue, size_t Count>
    bool ReadValue(std::array<TValue, Count>& values)
    {
        return std::ranges::all_of(values, [this](TValue& one) { return ReadValue(one); });
    }

    BufferedFile m_cStream;
    OpenMode m_eMode = OpenMode::Read;
    FileError m_eError = FileError::None;
    uint32_t m_uLoadFlags;
    bool m_bSingleFloats = true;
    int32_t m_iFileVersion = 6000; ///< That of the headers which name none.
    int64_t m_iLength = 0;
    int m_iNesting = 0;
    TransArray m_cTransArray;
    std::unordered_map<uint64_t, uint64_t> m_mIdentityNumbers;
};
} // namespace c4d
