/*
 * Stores, restores and copies the selections of point and polygon objects and the index lists of
 * meshes. Each selection has a chunk with its own id, and empty ones are left out. The polygon
 * class extends the point class: it lets the base handle a chunk, a write or a copy and adds its
 * own selections and lists.
 */
#include "c4d_exporter/document/objects/PointData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
bool IntListArray::Write(HyperFile& file) const
{
    if (m_vLists.empty())
    {
        return true;
    }
    file.WriteChunkStart(c_iChunk, c_iLevel);
    // Counts come before contents, so the lists {0, 1} and {4} are written as 2, then 2, 0, 1,
    // then 1, 4.
    file.WriteCount(m_vLists.size());
    for (const std::vector<uint32_t>& list : m_vLists)
    {
        file.WriteCount(list.size());
        for (const uint32_t index : list)
        {
            file.WriteUInt32(index);
        }
    }
    return file.WriteChunkEnd();
}

bool IntListArray::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iChunk)
    {
        return false;
    }
    // Old lists go even if the level turns out to be a different one, so nothing from before
    // survives a read.
    m_vLists.clear();
    if (level == c_iLevel)
    {
        // A list costs at least its count, an index a code and four bytes.
        size_t count = 0;
        file.ReadCount(count, 5);
        m_vLists.resize(count);
        for (std::vector<uint32_t>& list : m_vLists)
        {
            size_t length = 0;
            file.ReadCount(length, 5);
            list.resize(length);
            for (uint32_t& index : list)
            {
                file.ReadUInt32(index);
            }
        }
    }
    // The reads above aren't checked one by one; the state of the file is asked once, here.
    return file.IsGood() && file.SkipToChunkEnd();
}

// Called with the header of the outer chunk already read. An end code right away means an empty
// chunk and leaves the selection as it was; a nested chunk goes to the selection, after which the
// outer one is skipped to its end. Any other value is an error.
bool PointObjectData::ReadSelectionChunk(HyperFile& file, BaseSelect& selection)
{
    ValueCode code = {};
    if (!file.ReadValueHeader(code))
    {
        return false;
    }
    if (code == ValueCode::ChunkStart)
    {
        int32_t id = 0;
        int32_t level = 0;
        if (!file.ReadChunkHeader(id, level) || !selection.Read(file, id, level))
        {
            return file.Require(false);
        }
    }
    else if (code == ValueCode::ChunkEnd)
    {
        return file.ReadChunkEnd();
    }
    else
    {
        return file.Require(false);
    }
    return file.SkipToChunkEnd();
}

void PointObjectData::WriteSelectionChunk(HyperFile& file, int32_t id, const BaseSelect& selection)
{
    if (selection.GetSegments() == 0)
    {
        return;
    }
    file.WriteChunkStart(id, 0);
    selection.Write(file);
    file.WriteChunkEnd();
}

bool PointObjectData::Read(HyperFile& file, int32_t id, int32_t)
{
    switch (id)
    {
    case c_iSelectedPointsChunk:
        return ReadSelectionChunk(file, m_cSelectedPoints);
    case c_iHiddenPointsChunk:
        return ReadSelectionChunk(file, m_cHiddenPoints);
    default:
        // False tells a derived class that the id may be one of its own.
        return false;
    }
}

bool PointObjectData::ReadDataChunk(HyperFile& file, int32_t, int32_t)
{
    return file.Require(ReadChunks(file));
}

void PointObjectData::Write(HyperFile& file)
{
    WriteSelectionChunk(file, c_iSelectedPointsChunk, m_cSelectedPoints);
    WriteSelectionChunk(file, c_iHiddenPointsChunk, m_cHiddenPoints);
}

// A destination of another type gets nothing, yet the copy still counts as successful.
bool PointObjectData::CopyTo(PrivateChunk& destination, uint32_t, TransArray*) const
{
    if (auto* const copy = dynamic_cast<PointObjectData*>(&destination))
    {
        copy->m_cSelectedPoints = m_cSelectedPoints;
        copy->m_cHiddenPoints = m_cHiddenPoints;
    }
    return true;
}

IntListArray& PolygonObjectData::GetIntLists()
{
    if (!m_oIntLists)
    {
        // Creating the lists on demand doesn't alter the file, because an empty set of lists
        // writes no chunk.
        m_oIntLists.emplace();
    }
    return *m_oIntLists;
}

bool PolygonObjectData::Read(HyperFile& file, int32_t id, int32_t level)
{
    // False can also mean that a point selection failed to read. The ids tested below are
    // different ones, so such a failure still ends in false.
    if (PointObjectData::Read(file, id, level))
    {
        return true;
    }
    if (id == IntListArray::c_iChunk)
    {
        return GetIntLists().Read(file, id, level);
    }
    const auto chunk = std::ranges::find(c_aSelectionChunks, id);
    // The position of the id is the index of the selection: 110128 is third in the table and fills
    // m_aSelections[2]. Reordering the table would move selections. The end check has to come
    // first, as it guards the index.
    return chunk != c_aSelectionChunks.end() &&
           ReadSelectionChunk(file, m_aSelections[chunk - c_aSelectionChunks.begin()]);
}

void PolygonObjectData::Write(HyperFile& file)
{
    PointObjectData::Write(file);
    for (size_t index = 0; index < m_aSelections.size(); ++index)
    {
        WriteSelectionChunk(file, c_aSelectionChunks[index], m_aSelections[index]);
    }
    if (m_oIntLists)
    {
        m_oIntLists->Write(file);
    }
}

bool PolygonObjectData::CopyTo(PrivateChunk& destination, uint32_t flags,
                               TransArray* translation) const
{
    if (auto* const copy = dynamic_cast<PolygonObjectData*>(&destination))
    {
        copy->m_aSelections = m_aSelections;
        // With the flag set, the destination keeps whatever lists it has. Without it the optional
        // itself is copied, so a source without lists removes those of the destination.
        if ((flags & CopyNoPolygonGroups) == 0)
        {
            copy->m_oIntLists = m_oIntLists;
        }
    }
    return PointObjectData::CopyTo(destination, flags, translation);
}
} // namespace c4d
