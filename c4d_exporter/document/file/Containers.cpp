// How HyperFile stores a GeContainer.

#include "c4d_exporter/document/file/HyperFile.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iContainerChunk = 132;
constexpr int32_t c_iContainerLevel = 1;

constexpr uint8_t c_uOldEndMarker = 3;
constexpr std::array c_aOldValueTypes = {DataType::Int32,  DataType::Float,   DataType::Time,
                                         DataType::Vector, DataType::Matrix,  DataType::Memory,
                                         DataType::String, DataType::FilePath};

GeContainer& FindOrAppendContainer(GeContainer& container, int32_t id, bool alwaysAppend)
{
    GeContainer* const nested = alwaysAppend ? nullptr : container.GetContainer(id);
    return nested ? *nested : container.InsertContainer(id, {});
}
} // namespace

bool HyperFile::WriteContainer(const GeContainer& container)
{
    WriteChunkStart(c_iContainerChunk, c_iContainerLevel);
    WriteInt32(container.GetId());
    for (const GeContainer::Entry& entry : container)
    {
        if (entry.m_cValue.GetTypeCode() != DataType::Pointer)
        {
            WriteValues(entry.m_iId, entry.m_cValue);
        }
    }
    return WriteChunkEnd();
}

bool HyperFile::ReadContainer(GeContainer& container, bool clear)
{
    if (clear)
    {
        container.FreeEntries();
    }

    const Nesting nesting(*this);
    ValueCode code = {};
    if (!ReadValueHeader(code))
    {
        return false;
    }
    return code == ValueCode::ChunkStart
               ? ReadContainerChunk(container, clear)
               : Require(code == ValueCode::OldContainer) && ReadOldContainer(container, clear);
}

bool HyperFile::ReadContainerChunk(GeContainer& container, bool clear)
{
    int32_t id = 0;
    int32_t level = 0;
    if (!ReadChunkHeader(id, level) || !Require(id == c_iContainerChunk) ||
        level < c_iContainerLevel || !ReadInt32(id))
    {
        return IsGood();
    }
    container.SetId(id);

    ValueCode code = {};
    while (ReadValueHeader(code) && code != ValueCode::ChunkEnd &&
           Require(code == ValueCode::Int32) && Get(id))
    {
        GeVariant& value = clear ? container.InsertData(id, {}) : container.SetData(id, {});
        value.Read(*this);
    }
    return IsGood();
}

bool HyperFile::ReadOldContainer(GeContainer& container, bool clear)
{
    int32_t unusedLength = 0;
    int32_t id = 0;
    if (!Get(unusedLength) || !ReadInt32(id))
    {
        return false;
    }
    container.SetId(id);

    uint8_t type = 0;
    while (Get(id, type) && type != c_uOldEndMarker)
    {
        if (type == DataType::Container)
        {
            ReadContainer(FindOrAppendContainer(container, id, clear), false);
        }
        else if (std::ranges::count(c_aOldValueTypes, type) == 0)
        {
            ReportLibraryError();
        }
        else if (GeVariant value; value.ReadPayload(*this, type))
        {
            clear ? container.InsertData(id, std::move(value))
                  : container.SetData(id, std::move(value));
        }
    }
    return Require(id == GeContainer::c_iNoId);
}
} // namespace c4d
