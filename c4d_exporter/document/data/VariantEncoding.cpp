// How a GeVariant is stored: its type code as an Int32, then its payload.

#include "c4d_exporter/document/data/GeVariant.h"

#include "c4d_exporter/document/base/Overloaded.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iCustomDataChunk = 0;

// The codes below DataType::FirstCustom that may stand in a file; ReadPayload refuses others.
constexpr std::array c_aStoredTypes = {
    DataType::None,     DataType::Pointer,   DataType::Int32, DataType::Float,  DataType::Time,
    DataType::Vector,   DataType::Matrix,    DataType::Int64, DataType::Memory, DataType::String,
    DataType::FilePath, DataType::Container, DataType::Link};

bool WriteCustomData(HyperFile& file, const CustomDataType& data)
{
    file.WriteChunkStart(c_iCustomDataChunk, data.GetChunkLevel());
    // Data may answer false without having marked the file. The error is set here so that the
    // failure is not lost, and an error already present is left as it is.
    if (!data.Write(file) && file.IsGood())
    {
        file.SetError(FileError::Write);
    }
    return file.WriteChunkEnd();
}

bool WriteRawCustomData(HyperFile& file, const RawCustomData& raw)
{
    const bool isKept = raw.m_iLevel != RawCustomData::c_iNothingKept;
    return file.WriteChunkStart(c_iCustomDataChunk, raw.m_iLevel) &&
           file.WriteRawBytes(isKept ? ByteView(raw.m_vBytes) : ByteView(), false);
}
} // namespace

bool GeVariant::Write(HyperFile& file) const
{
    // A simple payload that fails leaves its error in the file and still answers success; only
    // a nested container or custom data answers for itself.
    const auto* const raw = std::get_if<RawCustomData>(&m_cValue);
    // Raw data is written under the type code it was read with.
    file.WriteInt32(raw ? raw->m_iType : GetTypeCode());
    // A bare type and a pointer are stored by their code alone; a pointer's value never reaches
    // the file.
    return std::visit(
        Overloaded{[](const BareType&) { return true; }, [](void*) { return true; },
                   [&](const MemoryBlock& bytes)
                   {
                       file.WriteMemory(bytes);
                       return true;
                   },
                   [&](const ContainerBox& nested) { return file.WriteContainer(*nested); },
                   [&](const RawCustomData& kept) { return WriteRawCustomData(file, kept); },
                   [&](const CustomBox& box) { return WriteCustomData(file, *box); },
                   [&](const auto& value)
                   {
                       file.WriteValues(value);
                       return true;
                   }},
        m_cValue);
}

bool GeVariant::Read(HyperFile& file)
{
    int32_t type = DataType::None;
    file.ReadInt32(type);
    return ReadPayload(file, type);
}

bool GeVariant::ReadPayload(HyperFile& file, int32_t type)
{
    // Held until the method returns, because the containers and custom data read below can contain
    // variants that lead back here.
    const HyperFile::Nesting nesting(file);
    if (type >= DataType::FirstCustom)
    {
        // Require carries a false answer into the file's state, which is what the check at the end
        // looks at.
        file.Require(ReadCustomData(file, type));
    }
    else if (file.Require(std::ranges::count(c_aStoredTypes, type) > 0))
    {
        *this = FromType(type);
        // FromType has chosen the alternative, and the visit picks the reader to match. The empty
        // handlers are needed: without them the last, generic one would take a bare type or a
        // pointer and read a payload that Write never stored.
        std::visit(Overloaded{[](BareType&) {}, [](void*&) {}, [](RawCustomData&) {},
                              [](CustomBox&) {},
                              [&](MemoryBlock& bytes) { file.ReadMemory(bytes); },
                              [&](ContainerBox& nested) { file.ReadContainer(*nested); },
                              [&](auto& value) { file.ReadValues(value); }},
                   m_cValue);
    }

    if (!file.IsGood())
    {
        // Nothing half read remains; after a failure the variant is of type None.
        m_cValue = BareType{DataType::None};
    }
    return file.IsGood();
}

bool GeVariant::ReadCustomData(HyperFile& file, int32_t type)
{
    int32_t unusedId = 0;
    int32_t level = 0;
    if (!file.ExpectCode(ValueCode::ChunkStart) || !file.ReadChunkHeader(unusedId, level))
    {
        return false;
    }

    // A type for which no object can be made goes on to the raw form below.
    if (CustomBox box = AllocCustomData(type))
    {
        CustomDataType& data = *m_cValue.emplace<CustomBox>(std::move(box));
        // Data may leave part of its chunk unread, and skipping to the end puts the next read
        // behind the chunk.
        return data.Read(file, level) && file.SkipToChunkEnd();
    }

    RawCustomData& raw = m_cValue.emplace<RawCustomData>(RawCustomData{.m_iType = type});
    // Bytes are kept only if the file can keep them and is either not older than 11600 or of a
    // type that KeepsRawCustomData names. Otherwise the variant remembers the type alone.
    if ((file.IsOlderThan11600() && !KeepsRawCustomData(type)) || !file.CanKeepRawBytes())
    {
        return file.SkipToChunkEnd();
    }
    raw.m_iLevel = level;
    return file.ReadChunkRaw(raw.m_vBytes, false);
}
} // namespace c4d
