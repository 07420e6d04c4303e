/*
 * Stores, copies and gives parameter access to a layer, which holds nine switches, a colour and a
 * list of child layers. Writing and copying hand the walk through the children to WriteTree and
 * CopyTree and supply the work for a single layer. Parameter ids that are neither a switch nor the
 * colour go on to BaseList2D. Switch 1000 also reaches outside the layer, as setting it changes a
 * bit of the document.
 */
#include "c4d_exporter/document/scene/LayerObject.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/nodes/TreeWriting.h"
#include "c4d_exporter/document/nodes/VectorParameters.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"

namespace c4d
{
// GetChildren casts the child list to RootLayer without a check, so the list passed here has to be
// one.
LayerObject::LayerObject() : BaseList4D(c_iType, HostAllocRootLayer()) {}

void LayerObject::Write(HyperFile& file)
{
    const auto after = [&](LayerObject& layer)
    {
        // The first switch comes last.
        file.WriteChunkStart(c_iSettingsChunk, c_iSettingsLevel);
        for (size_t index = 1; index < layer.m_aSwitches.size(); ++index)
        {
            // Switches are integers in memory but bools on disk: a switch set to 5 is stored as
            // true.
            file.WriteBool(layer.m_aSwitches[index] != 0);
        }
        file.WriteValues(layer.m_cColor, layer.m_aSwitches[0] != 0);
        file.WriteChunkEnd();
    };
    // The call names BaseList2D::Write outright, because the override would start another walk of
    // the tree from each layer.
    WriteTree(
        *this, file, [&](LayerObject& layer) { layer.BaseList2D::Write(file); }, after);
}

bool LayerObject::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<LayerObject*>(&destination);
    if (!copy || !BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    // Reached only after the base copy succeeded, so a failed one leaves the destination's
    // switches and colour alone.
    copy->m_aSwitches = m_aSwitches;
    copy->m_cColor = m_cColor;
    if ((flags & CopyNoChildren) != 0)
    {
        return true;
    }

    // Each layer is copied with CopyNoChildren, which ends its CopyTo at the test above. Otherwise
    // every level would copy its whole subtree again while CopyTree walks it too.
    const auto copyOne = [&](const LayerObject& layer)
    {
        auto child = std::make_unique<LayerObject>();
        return layer.CopyToTranslated(*child, flags | CopyNoChildren, translation)
                   ? std::move(child)
                   : nullptr;
    };
    return CopyTree(*this, *copy, copyOne, &BaseShader::InsertUnderLast);
}

std::unique_ptr<BaseList2D> LayerObject::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<LayerObject>();
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool LayerObject::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const int32_t id = path.GetLevel(0).m_iId;
    // Nine switches cover ids 1000 to 1008, and the colour follows at 1009. A tenth switch would
    // take over the colour's id, since this test comes first.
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
        // A layer outside a document just keeps the value. Any number but 0 sets the bit. CopyTo
        // assigns the switches directly and so doesn't pass through here.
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
