/*
 * Reads small parts of a node's header from the file's current position, and answers false when a
 * part cannot be read. Obsolete entries are passed over, while an ID and container entries go into
 * what the caller supplies.
 */
#include "c4d_exporter/document/nodes/HeaderReaders.h"

#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/file/HyperFile.h"

#include <algorithm>

namespace c4d
{
namespace
{
constexpr int32_t c_iLegacyEntriesVersion = 1;

/// The least that an entry takes: a chunk's start and end.
constexpr size_t c_uLegacyEntryBytes = 10;
} // namespace

bool SkipLegacyEntries(HyperFile& file, bool readValues)
{
    int32_t version = 0;
    size_t count = 0;
    if (!file.ReadInt32(version) || version != c_iLegacyEntriesVersion ||
        !file.ReadCount(count, c_uLegacyEntryBytes))
    {
        return false;
    }
    for (size_t entry = 0; entry < count; ++entry)
    {
        int32_t id = 0;
        int32_t level = 0;
        if (!file.ExpectCode(ValueCode::ChunkStart) || !file.ReadChunkHeader(id, level) ||
            !file.SkipToChunkEnd())
        {
            return file.Require(false);
        }
        // The value is read just to move past it; without this the next entry would start in the
        // wrong place.
        if (GeVariant dropped; readValues && !dropped.Read(file))
        {
            return false;
        }
    }
    return true;
}

bool ReadUniqueId(Guid& id, HyperFile& file)
{
    uint8_t ignored = 0;
    MemoryBlock bytes;
    if (!file.ReadUInt8(ignored) || !file.ReadMemory(bytes))
    {
        return false;
    }
    // A block of 10 bytes replaces the first 10 of the ID and leaves the other 6 as they were;
    // bytes past the sixteenth are dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), id.size()), id.begin());
    return true;
}

bool ReadDataContainer(GeContainer& container, HyperFile& file)
{
    int32_t present = 0;
    // Zero or a negative number means that no entries follow, which is a success that leaves the
    // container alone.
    return file.ReadInt32(present) && (present <= 0 || file.ReadContainer(container, false));
}
} // namespace c4d
