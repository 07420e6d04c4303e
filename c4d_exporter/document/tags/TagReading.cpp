/*
 * Reads the chunks of tags, choosing the layout by file version and chunk level. Each Read takes
 * the chunk of its own type and passes any other to BaseTag::Read, which tries BaseList2D first
 * and then the data chunk of a placeholder. A method that accepts a chunk replaces the tag's
 * earlier contents and finally skips to the chunk's end, so that extra values do no harm. Older
 * layouts are converted while reading, which leaves a single form in memory for each tag.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"

#include <algorithm>
#include <cstring>

namespace c4d
{
namespace
{
/// Up to this version, geometry is stored in blocks rather than arrays.
constexpr int32_t c_iLastVersionWithBlocks = 11924;

/// The level of the texture coordinates of new files that holds 8 singles a polygon.
constexpr int32_t c_iUVWSinglesLevel = 2;
constexpr size_t c_uSinglesPerPolygon = 8;

/// A count and one array per member of `TRecord`, as `WriteColumns` stores them.
template <class TRecord, class TMember, size_t Count>
bool ReadColumns(HyperFile& file, std::vector<TRecord>& records, ArrayType type)
{
    size_t count = 0;
    // The second argument is the size of one record's values, 16 bytes for four Int32 corners.
    if (!file.ReadCount(count, Count * sizeof(TMember)))
    {
        return false;
    }
    records.assign(count, {});
    if (count == 0)
    {
        return true;
    }
    // The counterpart of WriteColumns: each array fills one member across all records, so 0 4, 1
    // 5, 2 6, 3 7 becomes {0, 1, 2, 3} and {4, 5, 6, 7}.
    auto* const first = reinterpret_cast<TMember*>(records.data());
    for (size_t column = 0; column < Count; ++column)
    {
        if (!file.ReadArray(first + column, type, sizeof(TRecord), count))
        {
            return file.Require(false);
        }
    }
    return true;
}

/// Whether an empty list still has its array.
enum class EmptyArray
{
    Left,
    Written,
};

/// A count and a single array of that many elements each.
template <class TElement>
bool ReadCountedArray(HyperFile& file, std::vector<TElement>& values, ArrayType type,
                      size_t elementsEach, EmptyArray empty = EmptyArray::Left)
{
    size_t count = 0;
    if (!file.ReadCount(count, elementsEach * sizeof(TElement)))
    {
        return false;
    }
    values.assign(count * elementsEach, {});
    // With EmptyArray::Written the read goes on at a count of 0, since the array is still in the
    // file and would otherwise be left in front of the next value.
    if (count == 0 && empty == EmptyArray::Left)
    {
        return true;
    }
    return file.Require(file.ReadArray(values.data(), type, sizeof(TElement), values.size()));
}
} // namespace

bool BaseTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    // Answering false here leaves the chunk to the caller. Only a placeholder has a data chunk to
    // take.
    if (id != c_iDataChunk || GetDiskType() != c_iPlaceholderType)
    {
        return false;
    }

    int32_t ignored = 0;
    WideString name;
    if (!file.ReadValues(m_iRepresentedType, ignored, name))
    {
        return false;
    }
    // A name the tag already has wins over the one in the data chunk.
    if (!GetName().IsPopulated())
    {
        SetName(std::move(name));
    }

    bool known = false;
    // Clears the results of an earlier read first, so that a tag does not end up with both node
    // data and raw bytes.
    m_pData.reset();
    m_vRawData.clear();
    std::unique_ptr<NodeData> data = HostAllocTagData(m_iRepresentedType, known);
    if (!data)
    {
        // No data has two meanings: for a known type memory ran out, which is an error, while an
        // unknown type is normal and its bytes are kept or skipped.
        if (known)
        {
            return file.SetError(FileError::OutOfMemory);
        }
        if (file.IsOlderThan11600() || !file.CanKeepRawBytes())
        {
            return file.SkipToChunkEnd();
        }
        // The raw bytes begin after the three values read above, and their layout depends on this
        // level, so the two belong together.
        m_iRawLevel = level;
        return file.ReadChunkRaw(m_vRawData, false);
    }

    // Has to come first: the next steps work on m_pData, and the local pointer is empty after the
    // move.
    SetNodeData(std::move(data));
    if (!PlaceReadParametersOverDefaults(*m_pData))
    {
        return file.SetError(FileError::Malformed);
    }
    return m_pData->ReadDataChunk(file, id, level);
}

bool PolygonTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    // No layout of a tag's own chunk has a negative level: such a chunk is left to be skipped,
    // here and in every tag class.
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    // Version 11924 still has the block; 11925 is the first read as four columns.
    const bool read =
        file.GetFileVersion() > c_iLastVersionWithBlocks
            ? ReadColumns<PolygonCorners, int32_t, 4>(file, m_vPolygons, ArrayType::Int32)
            : file.ReadPolygonBlock(m_vPolygons);
    return read && file.SkipToChunkEnd();
}

bool UVWTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id == c_iHeaderChunk)
    {
        // The default name is set after the header is read, so it does not displace a stored one.
        const bool read = BaseTag::Read(file, id, level);
        NameIfUnnamed("UVW");
        return read;
    }
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    // The version is tested before the level, because the same level number means another layout
    // in old files.
    if (file.IsOlderThan11600())
    {
        return ReadOldUVs(file, level) && file.SkipToChunkEnd();
    }

    if (level == c_iUVWSinglesLevel)
    {
        // Singles past the last whole polygon are dropped.
        std::vector<float> singles;
        if (!file.ReadFloat32Block(singles))
        {
            return false;
        }
        // 20 singles make 2 polygons, and the last 4 are dropped.
        m_vPolygons.assign(singles.size() / c_uSinglesPerPolygon, {});
        for (size_t polygon = 0; polygon < m_vPolygons.size(); ++polygon)
        {
            const float* const corners = &singles[polygon * c_uSinglesPerPolygon];
            for (size_t corner = 0; corner < 4; ++corner)
            {
                // Each corner takes two neighbouring singles, corner 3 those at 6 and 7. The w of
                // 0 selects the flat form of EncodeUV.
                m_vPolygons[polygon][corner] =
                    EncodeUV({corners[2 * corner], corners[2 * corner + 1], 0.0});
            }
        }
    }
    else
    {
        std::vector<uint32_t> words;
        constexpr size_t c_uWordsPerPolygon = sizeof(UVWPolygon) / sizeof(uint32_t);
        // Texture coordinates keep their array even when there are none.
        if (!ReadCountedArray(file, words, ArrayType::Int32, c_uWordsPerPolygon,
                              EmptyArray::Written))
        {
            return false;
        }
        m_vPolygons.assign(words.size() / c_uWordsPerPolygon, {});
        for (size_t word = 0; word < words.size(); word += 2)
        {
            // Words come in pairs, two a corner: word 10 belongs to polygon 1, corner 1, and is
            // that cell's first word. They are already packed and are taken over unchanged.
            UVWCell& cell = m_vPolygons[word / c_uWordsPerPolygon][word % c_uWordsPerPolygon / 2];
            cell = {words[word], words[word + 1]};
        }
    }

    // Both layouts above end with this flag from level 2 on; below that m_iFlag keeps its value.
    if (bool flag = false; level > 1)
    {
        if (!file.ReadBool(flag))
        {
            return false;
        }
        m_iFlag = flag;
    }
    return file.SkipToChunkEnd();
}

bool UVWTag::ReadOldUVs(HyperFile& file, int32_t level)
{
    // 16-bit words, three a corner, of which the vectors that follow from level 1 on take over;
    // what lies past the last whole polygon is dropped.
    constexpr size_t c_uWordsPerPolygon = 12;
    std::vector<int16_t> words;
    // Read at every level, even where the words are not used, because the vectors lie behind them.
    if (!file.ReadInt16Block(words))
    {
        return false;
    }
    if (level == 0)
    {
        m_vPolygons.assign(words.size() / c_uWordsPerPolygon, {});
        for (size_t polygon = 0; polygon < m_vPolygons.size(); ++polygon)
        {
            for (size_t corner = 0; corner < 4; ++corner)
            {
                // Corner 2 of polygon 1 starts at word 12 + 6 = 18; the third word of each corner
                // is not used.
                const int16_t* const uv = &words[polygon * c_uWordsPerPolygon + 3 * corner];
                m_vPolygons[polygon][corner] =
                    EncodeUV({DecodeOldUV(uv[0]), DecodeOldUV(uv[1]), 0.0});
            }
        }
        return true;
    }

    std::vector<Vector> corners;
    if (!file.ReadVectorBlock(corners))
    {
        return false;
    }
    // Four vectors make a polygon, so 10 give 2 polygons and the last two are left out. Unlike the
    // words, vectors keep their third component.
    m_vPolygons.assign(corners.size() / 4, {});
    for (size_t corner = 0; corner < 4 * m_vPolygons.size(); ++corner)
    {
        m_vPolygons[corner / 4][corner % 4] = EncodeUV(corners[corner]);
    }
    if (bool flag = false; level > 1)
    {
        if (!file.ReadBool(flag))
        {
            return false;
        }
        m_iFlag = flag;
    }
    return true;
}

bool NormalTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    constexpr size_t c_uComponents = std::tuple_size_v<Components>;
    std::vector<int16_t> values;
    // The newer layout counts polygons and then stores 12 values for each, while the old block is
    // a bare run of values. Both end up in one flat list that is cut into polygons below.
    const bool read = file.GetFileVersion() > c_iLastVersionWithBlocks
                          ? ReadCountedArray(file, values, ArrayType::Int16, c_uComponents)
                          : file.ReadInt16Block(values);
    if (!read)
    {
        return false;
    }
    // An old block's values past the last whole polygon are dropped.
    m_vPolygons.assign(values.size() / c_uComponents, {});
    if (!m_vPolygons.empty())
    {
        // Works because the components of consecutive polygons lie side by side, in the order
        // SetPolygonNormals uses. Sizing by whole polygons keeps the copy within both lists.
        std::memcpy(m_vPolygons.data(), values.data(), m_vPolygons.size() * sizeof(Components));
    }
    return file.SkipToChunkEnd();
}

bool VertexMapTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    if (file.GetFileVersion() > c_iLastVersionWithBlocks)
    {
        return ReadCountedArray(file, m_vValues, ArrayType::Float32, 1) && file.SkipToChunkEnd();
    }
    // The old layout puts a name before the values. It has to be read in any case to reach them,
    // but is used only for files older than 7500.
    WideString name;
    if (!file.ReadString(name) || !file.ReadFloat32Block(m_vValues))
    {
        return false;
    }
    if (file.IsOlderThan7500())
    {
        SetName(std::move(name));
    }
    return file.SkipToChunkEnd();
}

bool SegmentTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    // An Int32 and a Bool, each behind its code.
    constexpr size_t c_uSegmentBytes = 7;
    // A negative count reads no segments; one that the bytes behind it cannot hold is refused.
    int32_t stored = 0;
    if (!file.ReadInt32(stored))
    {
        return false;
    }
    const int64_t count = std::max(stored, 0);
    // Checked before any memory is taken: with 20 bytes left at most 20 / 7 = 2 segments fit, and
    // a count of 3 is refused. Dividing the bytes rather than multiplying the count avoids an
    // overflow.
    if (!file.Require(count <= file.GetBytesLeft() / static_cast<int64_t>(c_uSegmentBytes)))
    {
        return false;
    }
    m_vSegments.assign(static_cast<size_t>(count), {});
    for (Segment& segment : m_vSegments)
    {
        // After a failure the list keeps its full length, with the segments not reached still at 0
        // and open.
        if (!file.ReadValues(segment.m_iCount, segment.m_bClosed))
        {
            return false;
        }
    }
    return file.SkipToChunkEnd();
}

bool SelectionTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    // The selection is offered every chunk first; BaseTag sees those for which it answers false.
    return m_cSelection.Read(file, id, level) || BaseTag::Read(file, id, level);
}
} // namespace c4d
