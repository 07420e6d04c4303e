#pragma once

#include <cstdint>

namespace c4d
{
/// The byte in front of every value in a file. A Float has four or eight bytes, as the header says.
enum class ValueCode : uint8_t
{
    ChunkStart = 1,
    ChunkEnd = 2,

    Int8 = 11,
    UInt8 = 12,
    Int16 = 13,
    UInt16 = 14,
    Int32 = 15,
    UInt32 = 16,
    Int64 = 17,
    UInt64 = 18,
    Float = 19,
    Float64 = 20,
    Bool = 21,
    Time = 22,
    Vector = 23,
    Vector64 = 24,
    Matrix = 25,
    Matrix64 = 26,
    Vector32 = 27,
    Matrix32 = 28,
    Float32 = 29,

    // These begin with their length in bytes.
    Memory = 128,
    Image = 129,
    String = 130,
    FilePath = 131,
    OldContainer = 132,
    VectorBlock = 133,
    PolygonBlock = 134,
    Int16Block = 135,
    OldLayoutBlock = 136,
    Float32Block = 137,
    OpaqueBlock = 138,
    LongMemory = 139,
    Array = 140,
};

/// The elements of a `ValueCode::Array`.
enum class ArrayType : uint8_t
{
    Int8 = 1,
    Int16 = 2,
    Int32 = 3,
    Int64 = 4,
    Float32 = 5,
    Float64 = 6,
};
} // namespace c4d
