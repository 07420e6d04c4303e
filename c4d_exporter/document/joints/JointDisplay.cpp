#include "c4d_exporter/document/joints/JointDisplay.h"

#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"

#include <array>

namespace c4d
{
namespace
{
/// The length mode under which a bone runs to the child joints.
constexpr int32_t c_iLengthToChildren = 2;

/// Below this a bone has no direction of its own, and takes the chosen axis of its start.
constexpr double c_fShortBone = 0.005;

/// The bone from the start of `start` to `target`, with its Z axis along it.
Matrix BoneTowards(const Matrix& start, const Vector& target, int32_t axis, double& length)
{
    Vector direction = target - start.m_cOffset;
    length = Length(direction);
    if (length > c_fShortBone)
    {
        direction = direction * (1.0 / length);
    }
    else if (axis >= 0 && axis <= 2)
    {
        direction = std::array{start.m_cX, start.m_cY, start.m_cZ}[axis];
    }
    Matrix bone = start;
    AlignZ(bone, axis, direction);
    return bone;
}
} // namespace

SMeshGeometry BuildJointDisplayMesh(const BaseObject& joint, int32_t display)
{
    SMeshGeometry mesh;
    const auto* const data = dynamic_cast<const JointObjectData*>(joint.GetNodeData());
    if (!data)
    {
        return mesh;
    }
    const GeContainer& parameters = joint.GetDataInstance();
    const int32_t lengthMode = parameters.GetInt32(JointObjectData::c_iLengthMode);
    const int32_t axis = parameters.GetInt32(JointObjectData::c_iAxis);
    const Matrix global = joint.GetGlobalMatrix();

    SBonePlacement bone = {.m_cToObject = MatrixInverse(global)};
    data->ComputeBone(lengthMode, axis, bone.m_cBone, bone.m_fLength);
    bone.m_fWidth = data->GetRadius(bone.m_fLength);
    AddJointShape(mesh, display, bone);

    if (lengthMode == c_iLengthToChildren)
    {
        const BaseObject* const first = joint.FindChildJoint();
        for (const BaseObject* child = first ? first->FindNextJoint() : nullptr; child;
             child = child->FindNextJoint())
        {
            bone.m_cBone =
                BoneTowards(global, child->GetGlobalMatrix().m_cOffset, axis, bone.m_fLength);
            bone.m_fWidth = data->GetRadius(bone.m_fLength);
            AddJointShape(mesh, display, bone);
        }
    }
    return mesh;
}
} // namespace c4d
