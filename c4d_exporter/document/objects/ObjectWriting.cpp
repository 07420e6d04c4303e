/*
 * Writes an object tree, with each object split into a part before its children and a part after
 * them. The data chunk with type and name goes first; tags, transform and, for meshes and splines,
 * the node data follow the children. This placement and the order of values have to match what the
 * reading side expects, because values carry no names in the file.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/TreeWriting.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/transform/ObjectPlacement.h"

namespace c4d
{
namespace
{
constexpr uint32_t c_uAnyBase = ObjectTransform::c_uBasePosition |
                                ObjectTransform::c_uBaseRotation | ObjectTransform::c_uBaseScale;
} // namespace

void BaseObject::Write(HyperFile& file)
{
    WriteTree(
        *this, file, [&](BaseObject& object) { object.WriteBeforeChildren(file); },
        [&](BaseObject& object) { object.WriteAfterChildren(file); });
}

bool BaseObject::WritesDataLast() const
{
    // The data of polygon meshes follows the transform instead; that of joints, which share the
    // meshes' disk type, stays in the data chunk.
    return m_pData && m_pData->GetDiskType() == PolygonObjectData::c_iDiskType &&
           GetType() != c_iJointType;
}

void BaseObject::WriteBeforeChildren(HyperFile& file)
{
    BaseList2D::Write(file);
    UpdateGeometryCrc(*this);

    // For splines no data chunk is written at all; their node data follows behind everything else.
    if (GetDiskType() == SplineObject::c_iType)
    {
        return;
    }
    file.WriteChunkStart(c_iDataChunk, m_pData ? m_pData->GetChunkLevel() : m_sRawData.m_iLevel);
    // The zero fills the place of a value that the reader takes and ignores.
    file.WriteValues(GetType(), int32_t{0}, GetName());
    if (!m_pData)
    {
        // Bytes kept from an unknown type go out behind the same three values that the reader took
        // off before keeping them.
        file.WriteRawBytes(m_sRawData.m_vBytes, false);
        return;
    }
    // For meshes the chunk ends up with just these three values.
    if (!WritesDataLast())
    {
        m_pData->Write(file);
    }
    file.WriteChunkEnd();
}

void BaseObject::WriteAfterChildren(HyperFile& file)
{
    if (!m_cTags.IsEmpty())
    {
        file.WriteChunkStart(c_iTagsChunk, 0);
        m_cTags.Write(file);
        file.WriteChunkEnd();
    }

    WriteTransform(file);

    if (WritesDataLast())
    {
        m_pData->Write(file);
    }
}

void SplineObject::WriteAfterChildren(HyperFile& file)
{
    // The base part has to be complete first, since the data of splines belongs behind the
    // transform.
    BaseObject::WriteAfterChildren(file);
    if (NodeData* const data = GetNodeData())
    {
        data->Write(file);
    }
}

void BaseObject::WriteTransform(HyperFile& file) const
{
    const ObjectTransform& transform = m_sTransform;
    file.WriteChunkStart(c_iTransformChunk, c_iTransformLevel);
    // Flags are normalised, so a stored 906 of 3 is written as 1. The two false values stand for
    // the two absent embedded lists, which the reader skips as a pair.
    file.WriteValues(transform.m_cRelativePosition, transform.m_cRelativeScale,
                     transform.m_cRelativeRotation, m_iParam901, m_iParam902,
                     int32_t{m_iParam906 != 0}, m_iParam909 != 0, m_cColor, m_iParam907,
                     m_cParam912, m_iParam913, m_cStoredMatrix, false, false, transform.m_uFlags);
    if ((transform.m_uFlags & c_uAnyBase) != 0)
    {
        file.WriteValues(transform.m_cBasePosition, transform.m_cBaseScale,
                         transform.m_cBaseRotation, transform.m_cLocalPosition,
                         transform.m_cLocalScale, transform.m_cLocalRotation);
    }
    // Written regardless of the flags. The reader uses the order only from level 9 on, so
    // c_iTransformLevel mustn't fall below that.
    file.WriteInt32(transform.m_iRotationOrder);
    file.WriteChunkEnd();
}
} // namespace c4d
