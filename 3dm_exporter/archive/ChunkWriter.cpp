/*
 * Writes the chunks of a 3DM archive and the basic values in them, with a stack of open chunks
 * whose lengths and checksums are settled as each one ends. Whatever starts or ends a chunk first
 * credits the bytes since the last boundary to the innermost open chunk and then moves the
 * boundary past its own header or trailer. That order keeps nested chunks out of the checksum of
 * the outer one.
 */
#include "3dm_exporter/archive/ChunkWriter.h"

#include "core/KivUnicode.h"

#include <zlib.h>

namespace
{
constexpr uint32_t c_uiChecksumFlag = 0x8000;
constexpr uint8_t c_uiUncompressed = 0;
} // namespace

uint32_t Checksum3dm(std::string_view bytes, uint32_t previous)
{
    return crc32_z(previous, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

void C3dmChunkWriter::WriteValueChunk(E3dmChunk type, uint32_t value)
{
    UpdateChecksum();
    Write<uint32_t>(static_cast<uint32_t>(type));
    Write<uint32_t>(value);
    m_uiLastBoundary = Size();
}

void C3dmChunkWriter::WriteVersion(int major, int minor)
{
    // Major goes into the high four bits, so 1.5 becomes 0x15; minor must stay below 16.
    Write<uint8_t>(major * 16 + minor);
}

void C3dmChunkWriter::WriteString(std::string_view text)
{
    std::u16string units = Utf8ToUtf16(text);
    if (!units.empty())
    {
        units.push_back(u'\0');
    }
    // The count includes the terminator: "ab" gives 3 and three units, while empty text gives just
    // 0.
    Write<uint32_t>(units.size());
    WriteArray(units);
}

void C3dmChunkWriter::WriteUuid(const S3dmUuid& uuid)
{
    Write<uint32_t>(uuid.m_uiFirst);
    WriteArray(uuid.m_aMiddle);
    WriteArray(uuid.m_aLast);
}

void C3dmChunkWriter::WriteBuffer(std::string_view bytes)
{
    Write<uint32_t>(bytes.size());
    if (!bytes.empty())
    {
        Write<uint32_t>(Checksum3dm(bytes));
        Write<uint8_t>(c_uiUncompressed);
        WriteBytes(bytes);
    }
}

void C3dmChunkWriter::BeginChunk(E3dmChunk type)
{
    UpdateChecksum();
    Write<uint32_t>(static_cast<uint32_t>(type));
    m_vOpenChunks.push_back({.m_eType = type, .m_sLength = Reserve<uint32_t>()});
    m_uiLastBoundary = Size();
}

void C3dmChunkWriter::EndChunk()
{
    UpdateChecksum();
    const SOpenChunk chunk = m_vOpenChunks.back();
    m_vOpenChunks.pop_back();
    if ((static_cast<uint32_t>(chunk.m_eType) & c_uiChecksumFlag) != 0)
    {
        Write<uint32_t>(chunk.m_uiChecksum);
    }
    // Patched after the checksum is written, because the length includes it: a 16-byte identifier
    // makes a length of 20.
    Patch(chunk.m_sLength, Size() - chunk.m_sLength.End());
    m_uiLastBoundary = Size();
}

void C3dmChunkWriter::UpdateChecksum()
{
    if (!m_vOpenChunks.empty())
    {
        uint32_t& checksum = m_vOpenChunks.back().m_uiChecksum;
        checksum = Checksum3dm(Bytes().substr(m_uiLastBoundary), checksum);
    }
}
