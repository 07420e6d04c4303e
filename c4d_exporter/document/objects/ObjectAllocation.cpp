/*
 * Builds an object from a type number in two parts, the node and the data attached to it, and then
 * initialises the data. BaseObject::Alloc chooses the node class and the data separately, and
 * `known` reports whether the type has data at all. That separates a type without data, which
 * still yields an object, from a failed allocation, which yields null. PolygonObject::Alloc takes
 * the same route and then sizes the mesh.
 */
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/objects/CloudData.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/SkyData.h"

#include <algorithm>
#include <array>

namespace c4d
{
namespace
{
constexpr int32_t c_iSplineType = 5137;
constexpr int32_t c_iPointType = 5108;

// Types of the range of built-in objects that have no data of their own
constexpr int32_t c_iFirstBuiltin = 5100;
constexpr int32_t c_iLastBuiltin = 5190;
constexpr std::array c_aWithoutData = {5127, 5130, 5132, 5135, 5138, 5139, 5141, 5144,
                                       5151, 5152, 5154, 5155, 5156, 5157, 5158};
constexpr std::array c_aPlainDataOutside = {1001002, 1001003, 1001253, 1002603,   1007455,
                                            1008796, 1008982, 1010865, 100004007, 200000118};

// The two lists work in opposite ways: inside 5100 to 5190 the list names the exceptions, outside
// it names the members. So 5128 has plain data and 5127 has not, while 1001002 has and 5200 has
// not.
bool HasPlainData(int32_t type)
{
    if (type >= c_iFirstBuiltin && type <= c_iLastBuiltin)
    {
        return std::ranges::find(c_aWithoutData, type) == c_aWithoutData.end();
    }
    return std::ranges::find(c_aPlainDataOutside, type) != c_aPlainDataOutside.end();
}

// Type 5108 falls to the default and gets a plain BaseObject, although AllocObjectData gives it
// point data like the splines.
std::unique_ptr<BaseObject> MakeObject(int32_t type)
{
    switch (type)
    {
    case PolygonObject::c_iType:
        return MakeNode<PolygonObject>();
    case SplineObject::c_iType:
    case c_iSplineType:
        return MakeNode<SplineObject>();
    default:
        return MakeNode<BaseObject>(type);
    }
}
} // namespace

std::unique_ptr<NodeData> BaseObject::AllocObjectData(int32_t type, bool& known)
{
    known = true;
    switch (type)
    {
    case PolygonObject::c_iType:
        return MakeNode<PolygonObjectData>();
    case SplineObject::c_iType:
    case c_iSplineType:
    case c_iPointType:
        return MakeNode<PointObjectData>();
    case LightObjectData::c_iType:
        return MakeNode<LightObjectData>();
    case CameraObjectData::c_iType:
        return MakeNode<CameraObjectData>();
    case SkyShaderObjectData::c_iType:
        return MakeNode<SkyShaderObjectData>();
    case CloudGroupData::c_iType:
        return MakeNode<CloudGroupData>();
    case CloudData::c_iType:
        return MakeNode<CloudData>();
    case JointObjectData::c_iType:
        return MakeNode<JointObjectData>();
    case SkinObjectData::c_iType:
        return MakeNode<SkinObjectData>();
    default:
        // Null with `known` false means there is no data to make; null with `known` true means
        // that making it failed. Callers have to check `known` first.
        known = HasPlainData(type);
        return known ? MakeNode<NodeData>() : nullptr;
    }
}

std::unique_ptr<NodeData> BaseObject::MakeDataOfType(int32_t type, bool& known)
{
    // The program may bring its own data for meshes; all other types, joints and skins among
    // them, get the library's.
    return type == PolygonObject::c_iType ? HostAllocObjectData(type, known)
                                          : AllocObjectData(type, known);
}

std::unique_ptr<BaseObject> BaseObject::Alloc(int32_t type)
{
    std::unique_ptr<BaseObject> object = MakeObject(type);
    if (!object)
    {
        return nullptr;
    }
    bool known = false;
    std::unique_ptr<NodeData> data = MakeDataOfType(type, known);
    if (!known)
    {
        // Complete as it is: there is no data to attach or to initialise.
        return object;
    }
    if (!data)
    {
        return nullptr;
    }
    // Must precede Init, which is reached through the object's own data pointer.
    object->SetNodeData(std::move(data));
    // Running out of memory during Init counts as a failed Init, and the object is then destroyed
    // with its data.
    const bool initialised =
        AnswerWithoutMemory(false, [&] { return object->GetNodeData()->Init(); });
    return initialised ? std::move(object) : nullptr;
}

std::unique_ptr<PolygonObject> PolygonObject::Alloc(int32_t pointCount, int32_t polygonCount)
{
    std::unique_ptr<BaseObject> object = BaseObject::Alloc(c_iType);
    // The cast holds because MakeObject creates a PolygonObject for this type; a null object stays
    // null and is caught below.
    auto* const polygons = static_cast<PolygonObject*>(object.get());
    if (!polygons || !polygons->ResizeObject(pointCount, polygonCount))
    {
        return nullptr;
    }
    // Ownership passes from one pointer to the other; `polygons` was only a view of the same
    // object.
    return std::unique_ptr<PolygonObject>(static_cast<PolygonObject*>(object.release()));
}
} // namespace c4d
