/*
 * Answers the document code's requests for root nodes, layers, object and tag data, the writer's
 * name and blend data. For objects and tags a type number selects the class to create, and a
 * number without an entry here gives null with `known` set to false. Nothing is kept between
 * calls; each node made is handed to the caller, who owns it.
 */
#include "c4d_exporter/document/host/HostHooks.h"

#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/objects/CloudData.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/SkyData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/LayerObject.h"

#include <algorithm>
#include <array>

namespace c4d
{
namespace
{
constexpr int32_t c_iPolygonType = 5100;
constexpr int32_t c_iLightType = 5102;
constexpr int32_t c_iPointType = 5108;
constexpr int32_t c_iWeightTagType = 1019365;

/// Object types whose data holds no values of its own.
constexpr std::array c_aPlainDataTypes = {
    5104,    5105,    5106,    5113,    5116,    5121,    5122,    5123,    5126,     5128,
    5129,    5131,    5133,    5134,    5140,    5145,    5146,    5147,    5148,     5149,
    1001003, 1001253, 1002603, 1008796, 1008982, 1010865, 1019362, 1019363, 200000118};

// Both ends belong to the range, which therefore covers 16 types.
constexpr int32_t c_iFirstPlainRange = 5159;
constexpr int32_t c_iLastPlainRange = 5174;

// Type 5160 is found by the range and 5104 by the table; 5175 is in neither.
bool HasPlainData(int32_t type)
{
    return (type >= c_iFirstPlainRange && type <= c_iLastPlainRange) ||
           std::ranges::count(c_aPlainDataTypes, type) > 0;
}

// Expects a type that `HostAllocObjectData` has accepted. The default case then serves just the
// plain types, for which the base class is enough.
std::unique_ptr<NodeData> MakeObjectData(int32_t type)
{
    switch (type)
    {
    case c_iPolygonType:
        return MakeNode<PolygonObjectData>();
    case c_iLightType:
        return MakeNode<LightObjectData>();
    case CameraObjectData::c_iType:
        return MakeNode<CameraObjectData>();
    case c_iPointType:
        return MakeNode<PointObjectData>();
    case SkyShaderObjectData::c_iType:
        return MakeNode<SkyShaderObjectData>();
    case CloudGroupData::c_iType:
        return MakeNode<CloudGroupData>();
    case CloudData::c_iType:
        return MakeNode<CloudData>();
    default:
        return MakeNode<NodeData>();
    }
}
} // namespace

std::unique_ptr<RootObject> HostAllocRootObject()
{
    return MakeNode<RootObject>();
}

std::unique_ptr<RootLayer> HostAllocRootLayer()
{
    return MakeNode<RootLayer>();
}

std::unique_ptr<LayerObject> HostAllocLayer()
{
    return MakeNode<LayerObject>();
}

std::unique_ptr<RootMaterial> HostAllocRootMaterial()
{
    return MakeNode<RootMaterial>();
}

std::unique_ptr<NodeData> HostAllocObjectData(int32_t type, bool& known)
{
    // This list must agree with the cases of `MakeObjectData`. A type added only there is turned
    // away here before the switch is reached, while one added only here gets a bare `NodeData` and
    // none of its own values.
    known = type == c_iPolygonType || type == c_iLightType || type == CameraObjectData::c_iType ||
            type == c_iPointType || type == SkyShaderObjectData::c_iType ||
            type == CloudGroupData::c_iType || type == CloudData::c_iType || HasPlainData(type);
    if (!known)
    {
        return nullptr;
    }
    return MakeObjectData(type);
}

std::unique_ptr<NodeData> HostAllocTagData(int32_t type, bool& known)
{
    // `known` is written on both paths, so the caller need not set it beforehand. The weight tag
    // is the single tag type with data of its own here.
    known = type == c_iWeightTagType;
    if (!known)
    {
        return nullptr;
    }
    return MakeNode<WeightTagData>();
}

void HostGetWriterInfo(int32_t& id, WideString& name)
{
    id = 0;
    name = WideString(u"Arbolix C4D Exporter");
}

GeVariant AllocBlendData()
{
    // The first argument is the answer when memory runs out, so the caller then gets a default
    // `GeVariant` instead of an exception and has to expect one without blend data.
    return AnswerWithoutMemory<GeVariant>(GeVariant(), []
                                          { return GeVariant::FromCustomData(iBlendDataType()); });
}
} // namespace c4d
