#include "c4d_exporter/document/scene/LayerObject.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/nodes/VectorParameters.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"

namespace c4d
{
LayerObject::LayerObject() : BaseList4D(c_iType, HostAllocRootLayer()) {}

void LayerObject::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    if (!GetChildren().IsEmpty())
    {
        file.WriteChunkStart(c_iListChunk, 0);
        GetChildren().Write(file);
        file.WriteChunkEnd();
    }

    // The first switch comes last.
    file.WriteChunkStart(c_iSettingsChunk, c_iSettingsLevel);
    for (size_t index = 1; index < m_aSwitches.size(); ++index)
    {
        file.WriteBool(m_aSwitches[index] != 0);
    }
    file.WriteValues(m_cColor, m_aSwitches[0] != 0);
    file.WriteChunkEnd();
}

bool LayerObject::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<LayerObject*>(&destination);
    if (!copy || !BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    copy->m_aSwitches = m_aSwitches;
    copy->m_cColor = m_cColor;
    if ((flags & CopyNoChildren) != 0)
    {
        return true;
    }
    for (const LayerObject& child : GetChildren())
    {
        std::unique_ptr<BaseList2D> clone = child.GetClone(flags, translation);
        if (!clone)
        {
            return false;
        }
        BaseShader::InsertUnderLast(std::move(clone), *copy);
    }
    return true;
}

std::unique_ptr<BaseList2D> LayerObject::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<LayerObject>();
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool LayerObject::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (id >= c_iFirstSwitch && id < c_iFirstSwitch + static_cast<int32_t>(m_aSwitches.size()))
    {
        value = m_aSwitches[id - c_iFirstSwitch];
        return true;
    }
    if (id == c_iColor)
    {
        GetVectorParameter(path, m_cColor, value);
        return true;
    }
    return BaseList2D::GetParameter(path, value);
}

bool LayerObject::SetParameter(const ParamPath& path, const GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (id >= c_iFirstSwitch && id < c_iFirstSwitch + static_cast<int32_t>(m_aSwitches.size()))
    {
        m_aSwitches[id - c_iFirstSwitch] = value.GetInt32();
        if (BaseDocument* const document = GetDocument(); document && id == c_iFirstSwitch)
        {
            document->ChangeBits(c_uDocumentBit,
                                 value.GetInt32() != 0 ? BitChange::Set : BitChange::Clear);
        }
        return true;
    }
    if (id == c_iColor)
    {
        SetVectorParameter(path, m_cColor, value);
        return true;
    }
    return BaseList2D::SetParameter(path, value);
}
} // namespace c4d
