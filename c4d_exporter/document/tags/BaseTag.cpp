/*
 * Handles what tags have in common, above all placeholders, which are stored under one disk type
 * while acting as the type they represent. A placeholder's content is either node data or raw
 * bytes with their chunk level, and Write and CopyTo prefer the node data. Cloning allocates a tag
 * of the represented type and fills it through CopyTo.
 */
#include "c4d_exporter/document/tags/BaseTag.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"

namespace c4d
{
BaseTag::BaseTag(int32_t type, int32_t represented)
    : BaseList2D(type), m_iRepresentedType(represented)
{
}

BaseTag::~BaseTag() = default;

bool BaseTag::IsInstanceOf(int32_t type) const
{
    // A placeholder for 1019365 has the disk type 5691 but also answers to 1019365.
    return BaseList2D::IsInstanceOf(type) ||
           (GetDiskType() == c_iPlaceholderType && type == m_iRepresentedType);
}

int32_t BaseTag::GetType() const
{
    return GetDiskType() == c_iPlaceholderType ? m_iRepresentedType : GetDiskType();
}

BaseObject* BaseTag::GetObject() const
{
    // Null when the tag is in no list, or when the list's owner is not an object.
    return dynamic_cast<BaseObject*>(GetListOwner());
}

void BaseTag::SetNodeData(std::unique_ptr<NodeData> data)
{
    // Any earlier data is destroyed here, and passing null just removes it.
    m_pData = std::move(data);
    if (m_pData)
    {
        m_pData->SetOwner(this);
    }
}

void BaseTag::SetRawData(MemoryBlock bytes, int32_t level)
{
    m_vRawData = std::move(bytes);
    // Write needs this level again, as it describes the layout of the bytes.
    m_iRawLevel = level;
}

std::unique_ptr<BaseList2D> BaseTag::GetClone(uint32_t flags, TransArray* translation) const
{
    std::unique_ptr<BaseTag> clone = Alloc(GetType());
    if (!clone || !CopyToTranslated(*clone, flags, translation))
    {
        return nullptr;
    }
    return clone;
}

void BaseTag::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    if (GetDiskType() != c_iPlaceholderType)
    {
        return;
    }

    // The level must come from the same source as the content that follows it.
    file.WriteChunkStart(c_iDataChunk, m_pData ? m_pData->GetChunkLevel() : m_iRawLevel);
    file.WriteValues(m_iRepresentedType, int32_t{0}, GetName());
    if (m_pData)
    {
        m_pData->Write(file);
        file.WriteChunkEnd();
    }
    else
    {
        file.WriteRawBytes(m_vRawData, false);
    }
}

bool BaseTag::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseTag*>(&destination);
    if (!copy || !BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    // Checked before CopyTagData, so that overrides can count on a destination of the same type.
    if (copy->GetType() != GetType() || !CopyTagData(*copy, flags, translation))
    {
        return false;
    }
    if (GetDiskType() != c_iPlaceholderType)
    {
        return true;
    }
    if (!m_pData)
    {
        return CopyPlaceholderData(*copy);
    }

    if (copy->m_iRepresentedType != m_iRepresentedType)
    {
        ReportLibraryError();
        copy->m_iRepresentedType = m_iRepresentedType;
    }
    // The destination gets fresh data, with its owner set before Init runs. A type without data
    // counts as copied.
    copy->SetNodeData(AllocTagData(GetType()));
    if (!copy->m_pData)
    {
        return true;
    }
    if (!copy->m_pData->Init())
    {
        // Data that failed to initialise must not stay attached.
        copy->m_pData.reset();
        return false;
    }
    m_pData->CopyTo(*copy->m_pData, flags, translation);
    return true;
}

bool BaseTag::CopyPlaceholderData(BaseTag& destination) const
{
    // A mismatch is reported and then corrected, so the copy still succeeds.
    if (destination.BaseList2D::GetType() != BaseList2D::GetType())
    {
        ReportLibraryError();
        destination.SetType(BaseList2D::GetType());
    }
    if (destination.m_iRepresentedType != m_iRepresentedType)
    {
        ReportLibraryError();
        destination.m_iRepresentedType = m_iRepresentedType;
    }
    destination.m_vRawData = m_vRawData;
    destination.m_iRawLevel = m_iRawLevel;
    return true;
}

bool BaseTag::CopyTagData(BaseTag&, uint32_t, TransArray*) const
{
    return true;
}

bool BaseTag::GetParameter(const ParamPath& path, GeVariant& value) const
{
    return (m_pData && m_pData->GetParameter(path, value)) || BaseList2D::GetParameter(path, value);
}

bool BaseTag::SetParameter(const ParamPath& path, const GeVariant& value)
{
    // A value that the node data accepts is not stored in the parameters as well.
    return (m_pData && m_pData->SetParameter(path, value)) || BaseList2D::SetParameter(path, value);
}
} // namespace c4d
