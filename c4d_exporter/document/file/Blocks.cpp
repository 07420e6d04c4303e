// The memory blocks, images and old element blocks of HyperFile.

#include "c4d_exporter/document/file/HyperFile.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/image/BitmapFiles.h"

namespace c4d
{
// Up to INT32_MAX bytes the usual code and length are used; a larger block gets its own code and a
// 64-bit length.
bool HyperFile::WriteMemory(ByteView bytes)
{
    const bool hasHeader =
        bytes.size() > INT32_MAX
            ? PutCode(ValueCode::LongMemory) && Put(static_cast<int64_t>(bytes.size()))
            : PutCode(ValueCode::Memory) && PutLength(bytes.size());
    return hasHeader && PutBytes(bytes);
}

bool HyperFile::ReadMemory(MemoryBlock& bytes)
{
    ValueCode code = {};
    size_t length = 0;
    // Both codes are accepted, as the size alone decided which was written. GetLength needs the
    // code because the lengths differ in width.
    return ReadValueHeader(code) &&
           Require(code == ValueCode::Memory || code == ValueCode::LongMemory) &&
           GetLength(code, length) && GetBytes(bytes, length);
}

bool HyperFile::GetBytes(MemoryBlock& bytes, size_t count)
{
    // Read into a local block first, so that a failure leaves the caller's bytes as they were.
    MemoryBlock read;
    if (Allocate(read, count) && Check(m_cStream.Read(read.data(), count)))
    {
        bytes = std::move(read);
    }
    return IsGood();
}

// Starts from the bytes the holder already has, or none without a holder, and replaces them with a
// new encoding when the image has a width. If encoding fails, the error is reported and the
// earlier bytes are written, so the file still gets an image value.
bool HyperFile::WriteImage(const ImageHolder* holder, int32_t format, const GeContainer* settings,
                           uint32_t flags)
{
    // Declared out here because `bytes` may come to view its memory file, which must last until
    // PutBytes.
    FilePath encoded;
    ByteView bytes = holder ? holder->GetEncodedBytes() : ByteView();
    if (holder && holder->GetWidth() > 0)
    {
        encoded.SetMemoryWriteMode();
        if (SaveBitmap(*holder, encoded, format, settings, flags) == ImageResult::Done)
        {
            bytes = encoded.GetMemoryFile()->GetBytes();
        }
        else
        {
            ReportLibraryError();
        }
    }
    return PutCode(ValueCode::Image) && PutLength(bytes.size()) && PutBytes(bytes);
}

bool HyperFile::ReadImage(ImageHolder& holder)
{
    size_t length = 0;
    MemoryBlock bytes;
    // A length of 0 is an image without data: the holder stays as it was and the read succeeds.
    if (ExpectCode(ValueCode::Image) && GetLength(ValueCode::Image, length) && length > 0 &&
        GetBytes(bytes, length))
    {
        holder.SetEncodedBytes(std::move(bytes));
    }
    return IsGood();
}

template <class TNumber>
bool HyperFile::ReadNumberBlock(ValueCode code, std::vector<TNumber>& values)
{
    size_t length = 0;
    if (!ExpectCode(code) || !GetLength(code, length))
    {
        return false;
    }
    // The length counts bytes, so 10 bytes make five 16-bit numbers. Reading stops at the first
    // number that fails.
    return Allocate(values, length / sizeof(TNumber)) &&
           std::ranges::all_of(values, [&](TNumber& value) { return Get(value); });
}

bool HyperFile::ReadFloat32Block(std::vector<float>& values)
{
    return ReadNumberBlock(ValueCode::Float32Block, values);
}

bool HyperFile::ReadInt16Block(std::vector<int16_t>& values)
{
    return ReadNumberBlock(ValueCode::Int16Block, values);
}

bool HyperFile::ReadVectorBlock(std::vector<Vector>& vectors)
{
    size_t length = 0;
    if (!ExpectCode(ValueCode::VectorBlock) || !GetLength(ValueCode::VectorBlock, length))
    {
        return false;
    }

    // The length counts singles even where the file holds doubles.
    return Allocate(vectors, length / (3 * sizeof(float))) &&
           std::ranges::all_of(vectors, [&](Vector& vector) { return GetVector(vector); });
}

bool HyperFile::ReadPolygonBlock(std::vector<PolygonCorners>& polygons)
{
    size_t length = 0;
    int32_t isNarrow = 0;
    if (!ExpectCode(ValueCode::PolygonBlock) || !GetLength(ValueCode::PolygonBlock, length) ||
        !Get(isNarrow))
    {
        return false;
    }

    const auto readAll = [&]<class TIndex>(TIndex)
    {
        // A polygon has four corners: 48 bytes hold six polygons with 16-bit corners, or three
        // with 32-bit ones.
        if (!Allocate(polygons, length / (4 * sizeof(TIndex))))
        {
            return false;
        }
        for (PolygonCorners& polygon : polygons)
        {
            // Zeros stand in for corners that cannot be read; the failure shows in IsGood after
            // the loop.
            std::array<TIndex, 4> corners = {};
            Get(corners[0], corners[1], corners[2], corners[3]);
            polygon = {corners[0], corners[1], corners[2], corners[3]};
        }
        return IsGood();
    };
    // Narrow corners are read as unsigned, so that indices from 32768 to 65535 do not turn
    // negative.
    return isNarrow != 0 ? readAll(uint16_t()) : readAll(int32_t());
}
} // namespace c4d
