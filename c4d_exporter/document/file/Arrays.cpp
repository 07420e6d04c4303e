// The arrays of HyperFile. They hold nearly all bytes of a scene, so they move in batches.

#include "c4d_exporter/document/file/HyperFile.h"

#include <cstring>

namespace c4d
{
namespace
{
// A batch lives on the stack: 1024 doubles take 8 KB.
constexpr size_t c_uBatchLength = 1024;
// Up to this version the element type stands before the array's length, afterwards behind it.
constexpr int32_t c_iLastVersionWithTypeFirst = 11903;

/// Calls `use` with a zero of the elements' type. False for a type that does not exist.
template <class TUse>
bool WithElementType(ArrayType type, TUse use)
{
    // Each branch passes another type, though they read alike.
    switch (type)
    {
    // NOLINTNEXTLINE(bugprone-branch-clone)
    case ArrayType::Int8:
        return use(int8_t());
    case ArrayType::Int16:
        return use(int16_t());
    case ArrayType::Int32:
        return use(int32_t());
    case ArrayType::Int64:
        return use(int64_t());
    case ArrayType::Float32:
        return use(float());
    case ArrayType::Float64:
        return use(double());
    }
    return false;
}

// Gathers elements that lie `stride` bytes apart into a dense batch and writes it with one call.
// 2500 elements go out as 1024, 1024 and 452.
template <class TElement>
bool WriteInBatches(BufferedFile& stream, const void* data, size_t stride, size_t count)
{
    std::array<TElement, c_uBatchLength> batch;
    for (size_t first = 0; first < count; first += batch.size())
    {
        const size_t length = std::min(batch.size(), count - first);
        for (size_t index = 0; index < length; ++index)
        {
            TElement element;
            std::memcpy(&element, static_cast<const uint8_t*>(data) + (first + index) * stride,
                        sizeof(element));
            // The test for finite numbers has to come before the reversal, as afterwards it would
            // judge scrambled bits.
            batch[index] = ReverseBytes(FiniteOrZero(element));
        }
        if (!stream.Write(batch.data(), length * sizeof(TElement)))
        {
            return false;
        }
    }
    return true;
}

// The counterpart of WriteInBatches, which can also convert from the stored type to the caller's.
// When a read fails, the batches before it are already in the caller's memory.
template <class TStored, class TElement>
bool ReadInBatches(BufferedFile& stream, void* data, size_t stride, size_t count)
{
    std::array<TStored, c_uBatchLength> batch;
    for (size_t first = 0; first < count; first += batch.size())
    {
        const size_t length = std::min(batch.size(), count - first);
        if (!stream.Read(batch.data(), length * sizeof(TStored)))
        {
            return false;
        }
        for (size_t index = 0; index < length; ++index)
        {
            // The order matters: the bytes must be in the machine's order before the conversion,
            // and the test then sees the very value that is handed over.
            const auto element = FiniteOrZero(static_cast<TElement>(ReverseBytes(batch[index])));
            std::memcpy(static_cast<uint8_t*>(data) + (first + index) * stride, &element,
                        sizeof(element));
        }
    }
    return true;
}

// An empty list is a count of 0 with no array behind it. ReadCounted relies on this and expects an
// array only for a count above 0.
template <class TElement>
bool WriteCounted(HyperFile& file, ArrayType type, std::span<const TElement> values)
{
    return file.WriteCount(values.size()) &&
           (values.empty() ||
            file.WriteArray(values.data(), type, sizeof(TElement), values.size()));
}

template <class TElement>
bool ReadCounted(HyperFile& file, ArrayType type, std::vector<TElement>& values)
{
    size_t count = 0;
    if (!file.ReadCount(count, sizeof(TElement)))
    {
        return false;
    }
    return file.Allocate(values, count) &&
           (count == 0 || file.ReadArray(values.data(), type, sizeof(TElement), count));
}
} // namespace

bool HyperFile::WriteArray(const void* data, ArrayType type, size_t stride, size_t count)
{
    // WithElementType passes a zero whose type becomes TElement, so the type known at run time
    // selects a batch writer made for it. An unknown type writes nothing and ends in Require as
    // false.
    const auto write = [&]<class TElement>(TElement)
    {
        return PutCode(ValueCode::Array) && PutLength(count * sizeof(TElement) + sizeof(type)) &&
               Put(static_cast<uint8_t>(type)) &&
               Check(WriteInBatches<TElement>(m_cStream, data, stride, count));
    };
    return Require(WithElementType(type, write));
}

// Reads either header so that `length` ends up as the bytes of the elements alone. In newer files
// the stored length includes the type's byte: 25 becomes 24, which is three doubles.
bool HyperFile::GetArrayHeader(uint8_t& type, size_t& length)
{
    if (m_iFileVersion <= c_iLastVersionWithTypeFirst)
    {
        return Get(type) && GetLength(ValueCode::Array, length);
    }
    // Without the check, a length of 0 would wrap around to a huge number in the subtraction.
    if (GetLength(ValueCode::Array, length) && Require(length >= sizeof(type)) && Get(type))
    {
        length -= sizeof(type);
    }
    return IsGood();
}

// Fills `count` elements lying `stride` bytes apart, for which the caller must already have made
// room. Two nested calls of WithElementType turn the stored type and the wanted type into template
// arguments.
bool HyperFile::ReadArray(void* data, ArrayType type, size_t stride, size_t count)
{
    uint8_t storedType = 0;
    size_t length = 0;
    if (!ExpectCode(ValueCode::Array) || !GetArrayHeader(storedType, length))
    {
        return false;
    }

    const auto read = [&]<class TStored>(TStored)
    {
        const auto readAs = [&]<class TElement>(TElement)
        {
            // Singles and doubles convert into each other, so an array of floats can fill the
            // doubles of a Vector. Integers must match exactly, and any other pair fails.
            if constexpr (std::is_same_v<TStored, TElement> ||
                          (std::is_floating_point_v<TStored> && std::is_floating_point_v<TElement>))
            {
                return Check(ReadInBatches<TStored, TElement>(m_cStream, data, stride, count));
            }
            return false;
        };
        // A length that is no whole number of elements would leave the file out of step.
        return length == count * sizeof(TStored) && WithElementType(type, readAs);
    };
    return Require(WithElementType(static_cast<ArrayType>(storedType), read));
}

bool HyperFile::WriteInt16Array(std::span<const int16_t> values)
{
    return WriteCounted(*this, ArrayType::Int16, values);
}

bool HyperFile::WriteInt32Array(std::span<const int32_t> values)
{
    return WriteCounted(*this, ArrayType::Int32, values);
}

bool HyperFile::ReadInt16Array(std::vector<int16_t>& values)
{
    return ReadCounted(*this, ArrayType::Int16, values);
}

bool HyperFile::ReadInt32Array(std::vector<int32_t>& values)
{
    return ReadCounted(*this, ArrayType::Int32, values);
}

bool HyperFile::WriteVectorArray(std::span<const Vector> vectors)
{
    // An empty list stops after the count, as there is no first vector whose address could be
    // taken.
    if (WriteCount(vectors.size()) && !vectors.empty())
    {
        // The components go out as three arrays, each stepping over whole vectors: (1, 2, 3) and
        // (4, 5, 6) are stored as 1 4, then 2 5, then 3 6.
        for (const double* first : {&vectors[0].x, &vectors[0].y, &vectors[0].z})
        {
            WriteArray(first, ArrayType::Float64, sizeof(Vector), vectors.size());
        }
    }
    return IsGood();
}

bool HyperFile::ReadVectorArray(std::vector<Vector>& vectors)
{
    size_t count = 0;
    // The least a vector can take is 12 bytes, since its components may be stored as singles.
    if (!ReadCount(count, 3 * sizeof(float)))
    {
        return false;
    }
    if (!Allocate(vectors, count))
    {
        return false;
    }
    if (count > 0)
    {
        for (double* first : {&vectors[0].x, &vectors[0].y, &vectors[0].z})
        {
            ReadArray(first, ArrayType::Float64, sizeof(Vector), count);
        }
    }
    return IsGood();
}

// Files older than 11600 hold the vectors as a memory block of packed singles; later ones hold
// arrays.
bool HyperFile::ReadVectorArrayLegacy(std::vector<Vector>& vectors)
{
    if (!IsOlderThan11600())
    {
        return ReadVectorArray(vectors);
    }

    MemoryBlock bytes;
    if (!ReadMemory(bytes))
    {
        return false;
    }
    vectors.clear();
    std::array<float, 3> singles;
    // An incomplete triple at the end is dropped: 30 bytes give two vectors.
    for (size_t offset = 0; offset + sizeof(singles) <= bytes.size(); offset += sizeof(singles))
    {
        std::memcpy(singles.data(), &bytes[offset], sizeof(singles));
        vectors.push_back(
            {FiniteOrZero(singles[0]), FiniteOrZero(singles[1]), FiniteOrZero(singles[2])});
    }
    return true;
}
} // namespace c4d
