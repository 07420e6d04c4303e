#pragma once

#include "core/KivByteWriter.h"

#include <array>
#include <cstdint>
#include <vector>

/// The type codes of chunks. The top bit marks one that holds a value in place of a length, and
/// bit 15 one that ends with a checksum.
enum class E3dmChunk : uint32_t
{
    Comment = 0x00000001,
    EndOfFile = 0x00007FFF,
    EndOfTable = 0xFFFFFFFF,
    Anonymous = 0x40008000,

    MaterialTable = 0x10000010,
    LayerTable = 0x10000011,
    LightTable = 0x10000012,
    ObjectTable = 0x10000013,
    PropertiesTable = 0x10000014,
    SettingsTable = 0x10000015,
    BitmapTable = 0x10000016,
    GroupTable = 0x10000018,
    FontTable = 0x10000019,
    DimensionStyleTable = 0x10000020,
    InstanceDefinitionTable = 0x10000021,
    HatchPatternTable = 0x10000022,
    LineTypeTable = 0x10000023,
    TextureMappingTable = 0x10000025,
    HistoryTable = 0x10000026,

    FormatRevision = 0xA0000026,
    Application = 0x20008024,
    UnitsAndTolerances = 0x20008031,

    MaterialRecord = 0x20008040,
    LayerRecord = 0x20008050,
    ObjectRecord = 0x20008070,
    GroupRecord = 0x20008073,
    BitmapRecord = 0x20008090,

    ObjectType = 0x82000071,
    ObjectAttributes = 0x02008072,
    ObjectEnd = 0x8200007F,

    Class = 0x00027FFA,
    ClassId = 0x0002FFFB,
    ClassData = 0x0002FFFC,
    ClassEnd = 0x80027FFF,
};

struct S3dmUuid
{
    uint32_t m_uiFirst = 0;
    std::array<uint16_t, 2> m_aMiddle = {};
    std::array<uint8_t, 8> m_aLast = {};
};

/// Collects the nested chunks of a 3DM archive and the values in them.
///
/// A chunk's checksum covers only its own bytes, not the chunks nested in it.
class C3dmChunkWriter : public KivByteWriter
{
public:
    /// Wraps whatever `writeContent` writes in a chunk.
    template <typename TWrite>
    void WriteChunk(E3dmChunk type, const TWrite& writeContent)
    {
        BeginChunk(type);
        writeContent();
        EndChunk();
    }

    void WriteValueChunk(E3dmChunk type, uint32_t value);

    /// The one-byte version that starts most records.
    void WriteVersion(int major, int minor);

    /// Takes UTF-8 and writes UTF-16.
    void WriteString(std::string_view text);

    void WriteUuid(const S3dmUuid& uuid);

    /// Bulk data, with a size and a checksum of its own.
    void WriteBuffer(std::string_view bytes);

private:
    struct SOpenChunk
    {
        E3dmChunk m_eType;
        SSlot<uint32_t> m_sLength;
        uint32_t m_uiChecksum = 0;
    };

    void BeginChunk(E3dmChunk type);
    void EndChunk();

    /// Counts the bytes written since the last chunk boundary towards the innermost chunk.
    void UpdateChecksum();

    std::vector<SOpenChunk> m_vOpenChunks;
    size_t m_uiLastBoundary = 0;
};

/// The format's checksum, CRC-32, continued from `previous`.
uint32_t Checksum3dm(std::string_view bytes, uint32_t previous = 0);
