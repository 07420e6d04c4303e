#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One value of a .c4d file, or a chunk with all it holds.
///
/// This reader knows the format by itself and shares no code with the library, so that a fault in
/// the library's writer cannot hide behind the same fault in its reader. A lookup that finds
/// nothing throws, which fails the test.
struct SChunkValue
{
    int m_iCode = 0;
    int m_iId = 0;                  ///< Of a chunk; for an array, the type of its elements.
    int m_iLevel = 0;               ///< Of a chunk.
    std::vector<double> m_vNumbers; ///< Of a number, time, vector, matrix or array.
    std::string m_strBytes;         ///< Of a block; for a string or file name, its text in UTF-8.
    std::vector<SChunkValue> m_vChildren;

    bool IsChunk() const { return m_iCode == 1; }
    double Number() const { return m_vNumbers.at(0); }
    const SChunkValue& operator[](size_t index) const { return m_vChildren.at(index); }

    /// The IDs of the chunks directly inside, in order.
    std::vector<int> ChunkIds() const;

    /// The chunk directly inside that is the `nth` with this ID.
    const SChunkValue& Chunk(int id, size_t nth = 0) const;

    /// Every chunk with this ID at any depth, in the order of the file.
    std::vector<const SChunkValue*> FindAll(int id) const;

    /// For a container: the IDs of its entries, and the payload of one (the type code if it has
    /// none).
    std::vector<int> EntryIds() const;
    const SChunkValue& Entry(int id) const;

    /// The values inside as one line, such as `110011/1{i1 i1 i7 i4} f0.5 b1 "name" v(1 2 3)`.
    ///
    /// The prefixes are c UInt8, i Int32, u UInt32, l Int64, f Float, b Bool, t time, v vector,
    /// m matrix, p file name, and `a3` an array of element type 3. Links and goals show as `link:N`
    /// and `goal:N`, other blocks by their size as `memory:N` and `image:N`.
    std::string Describe() const;
};

/// A file with the current header and ident, as one chunk; nothing unless every byte is well
/// formed.
std::optional<SChunkValue> ParseChunkTree(std::string_view file);

/// Bytes from pairs of hexadecimal digits; blanks are ignored.
std::string FromHex(std::string_view digits);
