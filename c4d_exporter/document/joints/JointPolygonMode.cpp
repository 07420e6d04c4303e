/*
 * Keeps a joint's points and polygons in step with its display mode. In polygon mode the joint
 * carries the mesh of its bone shape; once checksums show that mesh to be edited, it is bound to
 * the bone and moves with it. In other modes the mesh is removed, and an edited one is put aside
 * until polygon mode returns. SetJointDisplay changes the mode, and UpdateJointDisplayGeometry
 * brings the mesh up to date. What must last between calls is in SJointPolygonMode, so a joint
 * needs the same state each time.
 */
#include "c4d_exporter/document/joints/JointPolygonMode.h"

#include "c4d_exporter/document/joints/JointDisplay.h"
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/tags/GeometryTags.h"

namespace c4d
{
namespace
{
// The bone in global space, with its length measured along the Z axis of the matrix.
struct SBone
{
    Matrix m_cMatrix;
    double m_fLength = 0.0;
};

SBone ComputeBone(const BaseObject& joint, const JointObjectData& data)
{
    const GeContainer& parameters = joint.GetDataInstance();
    SBone bone;
    data.ComputeBone(parameters.GetInt32(JointObjectData::c_iLengthMode),
                     parameters.GetInt32(JointObjectData::c_iAxis), bone.m_cMatrix, bone.m_fLength);
    return bone;
}

uint32_t ChecksumOf(const SMeshGeometry& geometry)
{
    return JointGeometryChecksum(geometry.m_vPoints, geometry.m_vPolygons);
}

/// Ties the joint's points, as they are now, to its bone.
void Bind(const BaseObject& joint, const JointObjectData& data, SJointPolygonMode& state)
{
    const SBone bone = ComputeBone(joint, data);
    // The lower limit matters because FollowBone divides by this length.
    state.m_fBindLength = std::max(bone.m_fLength, SJointPolygonMode::c_fMinBindLength);
    // Takes a point from the joint's space through global space into the bone's space, as they
    // stand at binding.
    state.m_cBindRelation = MatrixInverse(bone.m_cMatrix) * joint.GetGlobalMatrix();
}

/// Moves the bound points along with the bone, stretched by its change of length.
void FollowBone(BaseObject& joint, const JointObjectData& data, SJointPolygonMode& state,
                SMeshGeometry geometry)
{
    const SBone bone = ComputeBone(joint, data);
    // A bone bound at length 10 and now 15 long gives 1.5, so a point 4 along the bone moves to 6.
    const double stretch =
        std::max(bone.m_fLength, SJointPolygonMode::c_fMinBindLength) / state.m_fBindLength;
    // Read from right to left: into the bone's space at binding, stretched along Z, out through
    // the present bone, and back into the joint's present space. With nothing changed since
    // binding, this leaves points in place up to rounding.
    const Matrix move = MatrixInverse(joint.GetGlobalMatrix()) * bone.m_cMatrix *
                        MatrixScale({1.0, 1.0, stretch}) * state.m_cBindRelation;
    // Starting from the bound copy rather than the current points keeps rounding and stretching
    // from building up over updates. The caller must have made sure that the copy exists.
    const std::vector<Vector>& bound = *state.m_oBindCopy;
    for (size_t index = 0; index < geometry.m_vPoints.size() && index < bound.size(); ++index)
    {
        geometry.m_vPoints[index] = move * bound[index];
    }
    SetJointGeometry(joint, geometry);
}

void UpdatePolygonMode(BaseObject& joint, const JointObjectData& data, SJointPolygonMode& state)
{
    // Polygon mode has just returned, so the edited mesh goes back as it was. The checksums are
    // kept, so the next update recognises it as edited and lets it follow the bone.
    if (state.m_oPutAside)
    {
        SetJointGeometry(joint, *state.m_oPutAside);
        state.m_oPutAside.reset();
        return;
    }

    const SMeshGeometry current = GetJointGeometry(joint);
    const uint32_t checksum = ChecksumOf(current);
    // The mesh counts as edited only if it has polygons and differs from a shape recorded earlier.
    // With no recorded shape, or with all polygons gone, the code below puts the generated shape
    // in its place.
    if (!current.m_vPolygons.empty() &&
        state.m_uShapeChecksum != SJointPolygonMode::c_uNoChecksum &&
        checksum != state.m_uShapeChecksum)
    {
        // Edited geometry: bind it when it changed since it was last placed, then follow.
        if (checksum != state.m_uBindChecksum)
        {
            state.m_oBindCopy = current.m_vPoints;
            Bind(joint, data, state);
        }
        // Without a bound copy there is nothing to place, and the points stay where they are.
        if (state.m_oBindCopy)
        {
            FollowBone(joint, data, state, current);
        }
        // Taken after the move and read back from the joint, so that the next update does not
        // mistake this placement for an edit and bind again.
        state.m_uBindChecksum = ChecksumOf(GetJointGeometry(joint));
        return;
    }

    // An untouched mesh is rebuilt for the present bone, in the display mode that was active
    // before polygon mode.
    const SMeshGeometry shape = BuildJointDisplayMesh(joint, state.m_iSavedDisplay);
    state.m_uShapeChecksum = ChecksumOf(shape);
    state.m_uBindChecksum = state.m_uShapeChecksum;
    if (state.m_uShapeChecksum != checksum)
    {
        SetJointGeometry(joint, shape);
    }
    // Records the bone without storing points; the first edit changes the checksum and makes its
    // own copy and binding.
    Bind(joint, data, state);
}

void UpdateOtherMode(BaseObject& joint, SJointPolygonMode& state)
{
    const SMeshGeometry current = GetJointGeometry(joint);
    // Repeated updates in another mode end here, before the reset below could lose the mesh put
    // aside.
    if (current.m_vPolygons.empty())
    {
        return;
    }
    state.m_oPutAside.reset();
    // Only an edited mesh is worth keeping, as an untouched shape can be generated again.
    if (state.m_uShapeChecksum != SJointPolygonMode::c_uNoChecksum &&
        state.m_uShapeChecksum != ChecksumOf(current))
    {
        state.m_oPutAside = current;
    }
    SetJointGeometry(joint, {});
}
} // namespace

// Returns copies, so changing the result leaves the joint alone. A missing tag gives an empty
// list.
SMeshGeometry GetJointGeometry(const BaseObject& joint)
{
    SMeshGeometry geometry;
    if (const auto* const points = dynamic_cast<const PointTag*>(joint.GetTag(PointTag::c_iType)))
    {
        geometry.m_vPoints = points->GetPoints();
    }
    if (const auto* const polygons =
            dynamic_cast<const PolygonTag*>(joint.GetTag(PolygonTag::c_iType)))
    {
        geometry.m_vPolygons = polygons->GetPolygons();
    }
    return geometry;
}

void SetJointGeometry(BaseObject& joint, const SMeshGeometry& geometry)
{
    auto* points = dynamic_cast<PointTag*>(joint.GetTag(PointTag::c_iType));
    auto* polygons = dynamic_cast<PolygonTag*>(joint.GetTag(PolygonTag::c_iType));
    if (!points)
    {
        points = dynamic_cast<PointTag*>(joint.MakeTag(PointTag::c_iType));
    }
    if (!polygons)
    {
        polygons = dynamic_cast<PolygonTag*>(joint.MakeTag(PolygonTag::c_iType));
    }
    // Both tags are needed before either is written, so points and polygons cannot come from
    // different meshes.
    if (!points || !polygons)
    {
        return;
    }
    points->GetPoints() = geometry.m_vPoints;
    polygons->GetPolygons() = geometry.m_vPolygons;

    // Tags with data per point or per polygon must match the new mesh: with 8 points and 6
    // polygons, a vertex map gets 8 entries, and UVW and normal tags get 6.
    const auto pointCount = static_cast<int32_t>(geometry.m_vPoints.size());
    const auto polygonCount = static_cast<int32_t>(geometry.m_vPolygons.size());
    for (BaseTag& tag : joint.GetTags())
    {
        if (auto* const map = dynamic_cast<VertexMapTag*>(&tag))
        {
            map->Resize(pointCount);
        }
        else if (auto* const uvs = dynamic_cast<UVWTag*>(&tag))
        {
            uvs->Resize(polygonCount);
        }
        else if (auto* const normals = dynamic_cast<NormalTag*>(&tag))
        {
            normals->Resize(polygonCount);
        }
    }
}

void SetJointDisplay(BaseObject& joint, SJointPolygonMode& state, int32_t display)
{
    GeContainer& parameters = joint.GetDataInstance();
    const int32_t before = parameters.GetInt32(JointObjectData::c_iDisplayMode);
    // Saved only on entering polygon mode; setting it again would otherwise save polygon mode
    // itself as the shape to build.
    if (display == JointPolygons && before != JointPolygons)
    {
        state.m_iSavedDisplay = before;
    }
    // The update reads the mode from the parameters, so it must be stored first.
    parameters.SetInt32(JointObjectData::c_iDisplayMode, display);
    UpdateJointDisplayGeometry(joint, state);
}

void UpdateJointDisplayGeometry(BaseObject& joint, SJointPolygonMode& state)
{
    // An object without joint data is left unchanged.
    const auto* const data = dynamic_cast<const JointObjectData*>(joint.GetNodeData());
    if (!data)
    {
        return;
    }
    if (joint.GetDataInstance().GetInt32(JointObjectData::c_iDisplayMode) == JointPolygons)
    {
        UpdatePolygonMode(joint, *data, state);
    }
    else
    {
        UpdateOtherMode(joint, state);
    }
}
} // namespace c4d
