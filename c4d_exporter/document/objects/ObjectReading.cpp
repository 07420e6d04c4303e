/*
 * Reads an object's chunks, choosing by chunk id and, for the transform, by file version and chunk
 * level. BaseList2D gets each chunk first; what it refuses goes to the transform, the data, the
 * children, the tags or the node data. The data chunk sets the type and creates the node data, so
 * it has to come before chunks that stand beside it and belong to that data. Transform readers
 * take values strictly in file order and rebuild the matrices once all of them are in.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/tags/BaseTag.h"
#include "c4d_exporter/document/transform/Transforms.h"

namespace c4d
{
namespace
{
constexpr uint32_t c_uAnyBase = ObjectTransform::c_uBasePosition |
                                ObjectTransform::c_uBaseRotation | ObjectTransform::c_uBaseScale;

/// The transform level from which the rotation order is stored, and from which it is used.
constexpr int32_t c_iLevelWithOrderField = 8;
// Level 8 has the field but its value is dropped: a level 7 chunk has nothing to read, level 8
// reads and ignores it, and level 9 uses it.
constexpr int32_t c_iLevelWithOrder = 9;

/// A diagonal entry below this marks a mirrored axis in files before base transforms.
constexpr double c_fMirroredDiagonal = -0.9;

/// An object list that old objects could carry along; nothing keeps it now.
bool SkipEmbeddedList(HyperFile& file)
{
    bool present = false;
    if (!file.ReadBool(present))
    {
        return false;
    }
    if (!present)
    {
        // An absent list is a success: the flag was all there was to read.
        return true;
    }
    int32_t id = 0;
    int32_t level = 0;
    return file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level) &&
           file.Require(file.SkipToChunkEnd());
}

/// The two such lists that transforms of some levels hold, one after the other.
bool SkipEmbeddedListPair(HyperFile& file)
{
    for (int list = 0; list < 2; ++list)
    {
        if (!SkipEmbeddedList(file))
        {
            return false;
        }
    }
    return true;
}

/// The scale of old files, whose mirrored axes only the second matrix shows.
bool ReadMirroredScale(HyperFile& file, Vector& scale)
{
    // The first matrix is read only to get past it, since the second follows it directly in the
    // file.
    Matrix first;
    Matrix second;
    if (!file.ReadValues(first, second))
    {
        return false;
    }
    // The stored scale lacks the sign. A scale of (2, 3, 1) with a second diagonal of (-1, 1, 1)
    // becomes (-2, 3, 1), whereas an entry of -0.5, from a turned axis for example, changes
    // nothing.
    if (second.m_cX.x < c_fMirroredDiagonal)
    {
        scale.x = -scale.x;
    }
    if (second.m_cY.y < c_fMirroredDiagonal)
    {
        scale.y = -scale.y;
    }
    if (second.m_cZ.z < c_fMirroredDiagonal)
    {
        scale.z = -scale.z;
    }
    return true;
}

// One set flag is enough for all six vectors to be in the file, and with none set not one of them
// is. In that case the base and local vectors keep the values they had before.
bool ReadBaseTransform(HyperFile& file, ObjectTransform& transform)
{
    if (!file.ReadUInt32(transform.m_uFlags))
    {
        return false;
    }
    return (transform.m_uFlags & c_uAnyBase) == 0 ||
           file.ReadValues(transform.m_cBasePosition, transform.m_cBaseScale,
                           transform.m_cBaseRotation, transform.m_cLocalPosition,
                           transform.m_cLocalScale, transform.m_cLocalRotation);
}
} // namespace

bool BaseObject::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iTransformChunk:
        // Skipping to the end passes over anything that the level-dependent reading left unread,
        // so the next chunk starts at the right place.
        return (file.IsOlderThan11600() ? ReadOldTransform(file, level)
                                        : ReadTransform(file, level)) &&
               file.SkipToChunkEnd();
    case c_iDataChunk:
        return ReadDataChunk(file, level);
    case c_iListChunk:
        return GetChildren().Read(file, id, level);
    case c_iTagsChunk:
        return file.Require(m_cTags.ReadChunks(file));
    default:
        // HasDataBesideChunk is false without node data, so the pointer is valid whenever it is
        // used here.
        return HasDataBesideChunk() && m_pData->Read(file, id, level);
    }
}

bool SplineObject::Read(HyperFile& file, int32_t id, int32_t level)
{
    const bool read = BaseObject::Read(file, id, level);
    if (id == c_iHeaderChunk)
    {
        // Runs after the base class so that a name it has read wins. Splines are written without
        // the data chunk, which is where other objects carry their name.
        NameIfUnnamed("Spline");
    }
    return read;
}

// Has to agree with where the writer puts the data. Joints are excluded by type because the disk
// type of their data is the same as that of meshes.
bool BaseObject::HasDataBesideChunk() const
{
    // Meshes write their selections behind the transform, splines behind everything.
    if (!m_pData || GetType() == c_iJointType)
    {
        return false;
    }
    return (GetType() == PolygonObject::c_iType &&
            m_pData->GetDiskType() == PolygonObjectData::c_iDiskType) ||
           GetType() == SplineObject::c_iType;
}

bool BaseObject::ReadDataChunk(HyperFile& file, int32_t level)
{
    int32_t type = 0;
    int32_t ignored = 0;
    WideString name;
    if (!file.ReadValues(type, ignored, name))
    {
        return false;
    }
    // A name that the object already has is kept, and the one in the chunk is then read just to
    // get past it.
    if (!GetName().IsPopulated())
    {
        SetName(std::move(name));
    }
    // Lists make objects by disk type, which several types share.
    SetType(type);

    bool known = false;
    // Node data and raw bytes exclude each other, so both are cleared before either is filled; the
    // writer decides between them by whether there is node data.
    m_pData.reset();
    m_sRawData = {};
    std::unique_ptr<NodeData> data = MakeDataOfType(type, known);
    if (!data)
    {
        // No data for a known type means that it couldn't be made. For an unknown type it is the
        // normal case, and the chunk is kept as bytes or skipped.
        if (known)
        {
            return file.SetError(FileError::OutOfMemory);
        }
        if (file.IsOlderThan11600() || !file.CanKeepRawBytes())
        {
            return file.SkipToChunkEnd();
        }
        // The level is kept with the bytes because the writer needs it for the chunk header when
        // no node data can supply one.
        m_sRawData.m_iLevel = level;
        return file.ReadChunkRaw(m_sRawData.m_vBytes, false);
    }

    SetNodeData(std::move(data));
    // Needs the new node data in place, and has to come before the data reads its own chunk, since
    // that may adjust the parameters, as the sky does for old files.
    if (!PlaceReadParametersOverDefaults(*m_pData))
    {
        return file.SetError(FileError::Malformed);
    }
    return m_pData->ReadDataChunk(file, c_iDataChunk, level);
}

bool BaseObject::ReadTransform(HyperFile& file, int32_t level)
{
    ObjectTransform& transform = m_sTransform;
    bool flag909 = false;
    // The sequence is the file layout and mirrors WriteTransform. The 909 value is a bool in the
    // file but an integer in the object, hence the detour through a local.
    if (!file.ReadValues(transform.m_cRelativePosition, transform.m_cRelativeScale,
                         transform.m_cRelativeRotation, m_iParam901, m_iParam902, m_iParam906,
                         flag909, m_cColor, m_iParam907, m_cParam912, m_iParam913,
                         m_cStoredMatrix) ||
        !SkipEmbeddedListPair(file) || !ReadBaseTransform(file, transform))
    {
        return false;
    }
    m_iParam909 = flag909;

    transform.m_iRotationOrder = ObjectTransform::c_iDefaultRotationOrder;
    if (int32_t order = 0; level >= c_iLevelWithOrderField)
    {
        if (!file.ReadInt32(order))
        {
            return false;
        }
        if (level >= c_iLevelWithOrder)
        {
            transform.m_iRotationOrder = order;
        }
    }
    // Comes last because the matrices depend on the rotation order as well as on the vectors.
    RebuildMatrices(transform);
    return true;
}

bool BaseObject::ReadOldTransform(HyperFile& file, int32_t level)
{
    ObjectTransform& transform = m_sTransform;
    transform.m_iRotationOrder = ObjectTransform::c_iDefaultRotationOrder;
    // Levels up to 5 store no flags, so leftovers from an earlier state would otherwise claim base
    // transforms that were never read.
    transform.m_uFlags = 0;

    if (file.IsOlderThan7500())
    {
        WideString name;
        if (!file.ReadContainer(GetDataInstance()) ||
            !file.ReadValues(transform.m_cRelativePosition, transform.m_cRelativeScale,
                             transform.m_cRelativeRotation) ||
            !ReadMirroredScale(file, transform.m_cRelativeScale) || !file.ReadString(name) ||
            (level > 0 && !file.ReadValues(m_iParam901, m_iParam902, m_iParam906)))
        {
            return false;
        }
        SetName(std::move(name));
        RebuildMatrices(transform);
        return true;
    }

    bool flag909 = false;
    bool ignored = false;
    // Each level adds its fields behind those of the level before. Level 3, for example, reads up
    // to parameters 912 and 913 but no stored matrix, lists or base transform. The operands run in
    // file order and stop at the first failure, so they can't be rearranged.
    if (!file.ReadValues(transform.m_cRelativePosition, transform.m_cRelativeScale,
                         transform.m_cRelativeRotation) ||
        !ReadMirroredScale(file, transform.m_cRelativeScale) ||
        !file.ReadValues(m_iParam901, m_iParam902, m_iParam906) ||
        (level > 0 && !file.ReadValues(flag909, ignored, m_cColor)) ||
        (level > 1 && !file.ReadInt32(m_iParam907)) ||
        (level > 2 && !file.ReadValues(m_cParam912, m_iParam913)) ||
        (level > 3 && !file.ReadMatrix(m_cStoredMatrix)) ||
        (level > 4 && !SkipEmbeddedListPair(file)) ||
        (level > 5 && !ReadBaseTransform(file, transform)))
    {
        return false;
    }
    // A level 0 chunk has no such flag, and the object then keeps the value it had.
    if (level > 0)
    {
        m_iParam909 = flag909;
    }
    RebuildMatrices(transform);
    return true;
}
} // namespace c4d
