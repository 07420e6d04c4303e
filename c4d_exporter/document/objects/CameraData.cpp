/*
 * Supplies a camera object's default parameters and answers access to them. The values are kept
 * with the owner, not here: Init merges them into the owner's container, and the getter and setter
 * hand the owner to the camera parameter functions, so SetNodeData must have set an owner first.
 */
#include "c4d_exporter/document/objects/CameraData.h"

#include "c4d_exporter/document/camera/CameraParameters.h"
#include "c4d_exporter/document/objects/BaseObject.h"

#include <numbers>

namespace c4d
{
bool CameraObjectData::Init()
{
    BaseList2D* const owner = GetOwner();
    if (!owner)
    {
        return false;
    }
    // The literal's type picks the stored type: int32_t{0} goes in as an integer, 36.0 as a float.
    // 1.0 / 30.0 needs its decimals, since 1 / 30 would be integer division and give 0.
    owner->GetDataInstance().MergeFrom({
        {1001, int32_t{0}}, {500, 36.0},           {1006, 36.0},
        {1000, 1.0},        {1010, 2000.0},        {1130, GeAliasLink()},
        {1009, int32_t{0}}, {1111, int32_t{0}},    {1114, int32_t{0}},
        {1112, 0.0},        {1113, 1000.0},        {1115, 0.0},
        {1116, 1000.0},     {1123, int32_t{0}},    {1122, 0.0},
        {1129, int32_t{0}}, {1128, 10000.0},       {1007, int32_t{1}},
        {1201, 8.0},        {1211, 1.0 / 30.0},    {1212, std::numbers::pi},
        {1213, 0.0},        {1214, 0.7},           {1220, int32_t{0}},
        {1231, 200.0},      {1241, 0.0},           {1300, int32_t{0}},
        {1301, int32_t{6}}, {1302, 0.0},           {1303, 0.0},
        {1306, 0.0},        {1305, GeAliasLink()}, {1118, 0.0},
        {1119, 0.0},        {1321, 0.0},           {1322, 0.0},
        {1331, 0.0},        {1333, 0.0},           {1341, 0.0},
        {4200, int32_t{0}}, {4201, 6.5},           {4202, int32_t{0}},
        {4204, 800.0},      {4205, 1000.0},        {4206, 1200.0},
        {4207, int32_t{1}}, {1311, 6500.0},        {1312, 0.0},
    });
    return true;
}

bool CameraObjectData::GetParameter(const ParamPath& path, GeVariant& value) const
{
    auto* const owner = dynamic_cast<BaseObject*>(GetOwner());
    // Without an owner that is a BaseObject this answers false and leaves the value untouched.
    return owner && GetCameraParameter(*owner, path, value);
}

bool CameraObjectData::SetParameter(const ParamPath& path, const GeVariant& value)
{
    auto* const owner = dynamic_cast<BaseObject*>(GetOwner());
    return owner && SetCameraParameter(*owner, path, value);
}
} // namespace c4d
