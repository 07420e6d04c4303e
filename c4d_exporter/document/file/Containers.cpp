// How HyperFile stores a GeContainer.

#include "c4d_exporter/document/file/HyperFile.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/data/GeContainer.h"

#include <map>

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

/// Where the entries that are read go: appended when the container was cleared, else over the
/// first entry of their ID. Those are looked up in an ordered table rather than by walking the
/// list, so that a file of many entries is read in n log n time, whichever IDs it gives.
class CEntryTarget
{
public:
    CEntryTarget(GeContainer& container, bool clear) : m_cContainer(container), m_bClear(clear)
    {
        if (!clear)
        {
            for (GeContainer::Entry& entry : container)
            {
                m_mFirsts.try_emplace(entry.m_iId, &entry.m_cValue);
            }
        }
    }

    /// Null when there is no memory for the entry.
    GeVariant* Take(int32_t id, GeVariant value)
    {
        GeVariant* const stored = Find(id);
        return stored ? &m_cContainer.SetFoundData(*stored, std::move(value))
                      : Append(id, std::move(value));
    }

    /// The container under the ID's first entry, or a new one; null when there is no memory.
    GeContainer* TakeContainer(int32_t id)
    {
        GeVariant* const stored = Find(id);
        GeContainer* const nested = stored ? stored->GetContainer() : nullptr;
        GeVariant* const appended = nested ? nullptr : Append(id, GeContainer());
        return nested ? nested : appended ? appended->GetContainer() : nullptr;
    }

private:
    GeVariant* Find(int32_t id) const
    {
        const auto first = m_mFirsts.find(id);
        return m_bClear || first == m_mFirsts.end() ? nullptr : first->second;
    }

    GeVariant* Append(int32_t id, GeVariant value)
    {
        GeVariant* const appended = m_cContainer.InsertData(id, std::move(value));
        // An ID below -1 is stored as -1, and so is never found again under its own.
        if (appended && !m_bClear && id >= GeContainer::c_iNoId)
        {
            m_mFirsts.try_emplace(id, appended);
        }
        return appended;
    }

    GeContainer& m_cContainer;
    bool m_bClear;
    std::map<int32_t, GeVariant*> m_mFirsts;
};
} // namespace

bool HyperFile::WriteContainer(const GeContainer& container)
{
    // Only an error from before fails the container; one inside it stays in the file, which the
    // writer of the document checks in the end.
    if (!IsGood())
    {
        return false;
    }
    WriteChunkStart(c_iContainerChunk, c_iContainerLevel);
    WriteInt32(container.GetId());
    for (const GeContainer::Entry& entry : container)
    {
        if (!IsGood())
        {
            break;
        }
        if (entry.m_cValue.GetTypeCode() != DataType::Pointer)
        {
            WriteValues(entry.m_iId, entry.m_cValue);
        }
    }
    WriteChunkEnd();
    return true;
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
    // A chunk of another ID, a chunk start among the entries and a wrong end marker fail the
    // container alone: the file stays good, so that the chunk around it can still be skipped.
    if (!ReadChunkHeader(id, level) || id != c_iContainerChunk)
    {
        return false;
    }
    // A layout older than any we know reads as no entries, but must not be left half read.
    if (level < c_iContainerLevel)
    {
        return Require(SkipToChunkEnd());
    }
    if (!ReadInt32(id))
    {
        return false;
    }
    container.SetId(id);

    CEntryTarget target(container, clear);
    ValueCode code = {};
    while (ReadValueHeader(code) && code != ValueCode::ChunkEnd && code != ValueCode::ChunkStart &&
           Require(code == ValueCode::Int32) && Get(id))
    {
        GeVariant* const value = target.Take(id, {});
        if (value == nullptr)
        {
            return SetError(FileError::OutOfMemory);
        }
        value->Read(*this);
    }
    return IsGood() && code == ValueCode::ChunkEnd;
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

    CEntryTarget target(container, clear);
    uint8_t type = 0;
    while (Get(id, type) && type != c_uOldEndMarker)
    {
        if (type == DataType::Container)
        {
            GeContainer* const nested = target.TakeContainer(id);
            if (nested == nullptr)
            {
                return SetError(FileError::OutOfMemory);
            }
            if (!ReadContainer(*nested, false))
            {
                return false;
            }
        }
        else if (std::ranges::count(c_aOldValueTypes, type) == 0)
        {
            ReportLibraryError();
        }
        else if (GeVariant value; value.ReadPayload(*this, type))
        {
            if (target.Take(id, std::move(value)) == nullptr)
            {
                return SetError(FileError::OutOfMemory);
            }
        }
    }
    return IsGood() && id == GeContainer::c_iNoId;
}
} // namespace c4d
