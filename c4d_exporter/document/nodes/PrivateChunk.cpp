/*
 * Drives the reading of nested chunks and supplies the defaults that nodes override. The chunk
 * loop reads a header, offers the chunk to the virtual `Read`, and skips it when it is declined.
 * Copying wraps the virtual `CopyTo` with a translation table where the caller brings none. The
 * defaults take no chunk, write nothing and know no parameters.
 */
#include "c4d_exporter/document/nodes/PrivateChunk.h"

#include "c4d_exporter/document/data/ParamPath.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/TransArray.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iPreferencesChunk = 110015;
constexpr int32_t c_iDocumentInfoChunk = 110024;
constexpr int32_t c_iDocumentInfoLevel = 2;

// Tells whether a partial load may end behind this chunk. Document info counts at level 2 alone,
// so the same ID at another level lets the load go on.
bool IsLastWanted(uint32_t loadFlags, int32_t id, int32_t level)
{
    return ((loadFlags & StopAfterPreferences) != 0 && id == c_iPreferencesChunk) ||
           ((loadFlags & StopAfterDocumentInfo) != 0 && id == c_iDocumentInfoChunk &&
            level == c_iDocumentInfoLevel);
}
} // namespace

bool PrivateChunk::Read(HyperFile&, int32_t, int32_t)
{
    return false;
}

void PrivateChunk::Write(HyperFile&) {}

// Answers true because a node without data of its own has nothing that could fail to copy.
bool PrivateChunk::CopyTo(PrivateChunk&, uint32_t, TransArray*) const
{
    return true;
}

bool PrivateChunk::GetParameter(const ParamPath&, GeVariant&) const
{
    return false;
}

bool PrivateChunk::SetParameter(const ParamPath&, const GeVariant&)
{
    return false;
}

bool PrivateChunk::SetParameterById(int32_t id, const GeVariant& value)
{
    return SetParameter(ParamPath(id), value);
}

bool PrivateChunk::WriteInChunk(HyperFile& file, int32_t id)
{
    file.WriteChunkStart(id, 0);
    Write(file);
    return file.WriteChunkEnd();
}

bool PrivateChunk::ReadChunks(HyperFile& file, bool goOn)
{
    const HyperFile::Nesting nesting(file);
    do
    {
        ValueCode code = {};
        if (!file.ReadValueHeader(code) || code == ValueCode::ChunkEnd)
        {
            return file.ReadChunkEnd();
        }
        if (code != ValueCode::ChunkStart)
        {
            return file.SetError(FileError::ValueBetweenChunks);
        }

        int32_t id = 0;
        int32_t level = 0;
        if (!file.ReadChunkHeader(id, level))
        {
            return false;
        }
        // A declined chunk must be skipped whole, or its contents would be taken for the next
        // header.
        if (!Read(file, id, level))
        {
            const bool skipped = file.SkipToChunkEnd();
            if (!goOn)
            {
                return skipped;
            }
            if (!file.IsGood())
            {
                return file.SetError(FileError::SkipFailed);
            }
        }
        // This is asked for skipped chunks as well, so a load stops at the wanted chunk even if
        // the node did not take it. The enclosing chunk's end is then still unread.
        if (IsLastWanted(file.GetLoadFlags(), id, level))
        {
            return file.IsGood();
        }
    } while (file.GetBytesLeft() > 0);
    // The data ran out before the enclosing chunk's end was found.
    return false;
}

bool PrivateChunk::ReadChunksAfterHeader(HyperFile& file, bool consume)
{
    // Without `consume` the short circuit leaves the file untouched, and the chunks are read from
    // where it stands.
    if (ValueCode code = {}; consume && file.ReadValueHeader(code))
    {
        file.Require(code == ValueCode::ChunkStart || code == ValueCode::ChunkEnd);
        file.SkipValue(code);
    }
    return ReadChunks(file);
}

bool PrivateChunk::CopyToTranslated(PrivateChunk& destination, uint32_t flags,
                                    TransArray* translation) const
{
    // A caller's table is passed on unfinished, so that further nodes can join the same
    // translation.
    if (translation || (flags & CopyWithoutTranslation) != 0)
    {
        return CopyTo(destination, flags, translation);
    }

    TransArray ownTranslation;
    const bool copied = CopyTo(destination, flags, &ownTranslation);
    // Links can be settled only once the whole copy has been made, since a target may be copied
    // after the link to it. This also runs when the copy failed.
    ownTranslation.Finish(true);
    return copied;
}
} // namespace c4d
