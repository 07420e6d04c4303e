/*
 * Holds the point and tangent arrays of two tags and handles their resizing, file form and
 * copying. Each tag writes the base tag's data first and then its array in a chunk of level 0
 * under its own type. When reading, that type leads to the array, and chunks of other types go to
 * the base tag.
 */
#include "c4d_exporter/document/nodes/PointTags.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <algorithm>
#include <new>

namespace c4d
{
namespace
{
constexpr int32_t c_iLastVersionWithVectorBlock = 11924;
}

bool PointTag::Resize(int32_t count)
{
    return AnswerWithoutMemory(false,
                               [&]
                               {
                                   // Growing from 3 to 5 keeps the three points and adds two; a
                                   // negative count empties the array.
                                   m_vPoints.resize(std::max(count, 0));
                                   return true;
                               });
}

bool PointTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    // Files up to and including version 11924 hold the points in another form, so the version must
    // choose the reader.
    const bool read = file.GetFileVersion() > c_iLastVersionWithVectorBlock
                          ? file.ReadVectorArray(m_vPoints)
                          : file.ReadVectorBlock(m_vPoints);
    return read && file.SkipToChunkEnd();
}

void PointTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    file.WriteChunkStart(c_iType, 0);
    file.WriteVectorArray(m_vPoints);
    file.WriteChunkEnd();
}

bool PointTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    // The cast is unchecked: the caller must pass a destination that is already a point tag.
    static_cast<PointTag&>(destination).m_vPoints = m_vPoints;
    return true;
}

bool TangentTag::Resize(int32_t count)
{
    const bool resized = AnswerWithoutMemory(false,
                                             [&]
                                             {
                                                 // Unlike the points, old tangents do not survive,
                                                 // even when the count stays the same.
                                                 m_vTangents.assign(std::max(count, 0), {});
                                                 return true;
                                             });
    if (!resized)
    {
        // After a failure the tag is empty, so no tangents remain that belong to the former count.
        m_vTangents.clear();
    }
    return resized;
}

bool TangentTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    size_t count = 0;
    // The second argument is the size of one tangent as two vectors of three floats, 24 bytes.
    if (!file.ReadCount(count, 6 * sizeof(float)))
    {
        return false;
    }
    if (!Resize(static_cast<int32_t>(count)))
    {
        return file.SetError(FileError::OutOfMemory);
    }
    for (Tangent& tangent : m_vTangents)
    {
        file.ReadValues(tangent.m_cLeft, tangent.m_cRight);
    }
    return file.SkipToChunkEnd();
}

void TangentTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    file.WriteChunkStart(c_iType, 0);
    file.WriteCount(m_vTangents.size());
    for (const Tangent& tangent : m_vTangents)
    {
        file.WriteValues(tangent.m_cLeft, tangent.m_cRight);
    }
    file.WriteChunkEnd();
}

bool TangentTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    // As with the points, the destination must already be a tangent tag.
    static_cast<TangentTag&>(destination).m_vTangents = m_vTangents;
    return true;
}
} // namespace c4d
