/*
 * Gives scene objects their tags, node data, global matrices, copying and mesh storage. Cloning
 * allocates an object of the same type, fills it through CopyTo, then lets CopyTree do the same
 * for the descendants. Point and polygon arrays live in tags, so the mesh methods look up a tag by
 * type first, and the getters treat a missing one as empty. Copying a transform carries its values
 * only; the cached local matrix stays with its object and is marked dirty.
 */
#include "c4d_exporter/document/objects/BaseObject.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/nodes/TreeWalk.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/transform/Transforms.h"

#include <vector>

namespace c4d
{
BaseObject::BaseObject(int32_t type) : BaseList4D(type, HostAllocRootObject()) {}

BaseObject::~BaseObject()
{
    // Tags and children may still ask their owner while they die.
    m_cTags.FreeAll();
    FreeDescendants();
}

int32_t BaseObject::GetDiskType() const
{
    return m_pData ? m_pData->GetDiskType() : c_iPlainType;
}

void BaseObject::SetNodeData(std::unique_ptr<NodeData> data)
{
    // Destroys the data held before; null just removes it. The owner is set here, ahead of any
    // Init, because data such as CameraObjectData fails to initialise without one.
    m_pData = std::move(data);
    if (m_pData)
    {
        m_pData->SetOwner(this);
    }
}

BaseObject* BaseObject::GetUp() const
{
    // The cast gives null both without an owner and for an owner that is not an object, which ends
    // the climbs in GetGlobalMatrix at the topmost object.
    return dynamic_cast<BaseObject*>(GetListOwner());
}

BaseTag& BaseObject::InsertTag(std::unique_ptr<BaseTag> tag, BaseTag* previous)
{
    return m_cTags.InsertAfter(std::move(tag), previous);
}

BaseTag* BaseObject::MakeTag(int32_t type)
{
    std::unique_ptr<BaseTag> tag = BaseTag::Alloc(type);
    if (!tag)
    {
        return nullptr;
    }
    tag->SetDocument(GetDocument());
    return &m_cTags.AppendChunk(std::move(tag));
}

BaseTag* BaseObject::GetTag(int32_t type) const
{
    for (BaseTag& tag : m_cTags)
    {
        if (tag.GetType() == type)
        {
            return &tag;
        }
    }
    return nullptr;
}

const Matrix& BaseObject::GetLocalMatrix() const
{
    return c4d::GetLocalMatrix(m_sTransform);
}

Matrix BaseObject::GetGlobalMatrix() const
{
    // From the root down, as `GlobalMatrices` works them out, so that both agree bit for bit.
    const auto fromChain = [this]
    {
        std::vector<const BaseObject*> chain;
        for (const BaseObject* object = this; object; object = object->GetUp())
        {
            chain.push_back(object);
        }
        // The chain holds at least this object, so back() is valid. For C below B below A it is C,
        // B, A, and the loop yields (A * B) * C; grouping the products differently could round
        // differently.
        Matrix global = chain.back()->GetLocalMatrix();
        for (auto object = chain.rbegin() + 1; object != chain.rend(); ++object)
        {
            global = global * (*object)->GetLocalMatrix();
        }
        return std::optional(global);
    };
    if (const std::optional<Matrix> global =
            AnswerWithoutMemory(std::optional<Matrix>(), fromChain))
    {
        return *global;
    }

    // Without memory for the chain, each ancestor in turn is found by climbing again.
    int depth = 0;
    for (const BaseObject* object = GetUp(); object; object = object->GetUp())
    {
        ++depth;
    }
    Matrix global;
    // With depth 2 the levels run 2, 1, 0: two steps up reach the root, one the parent, none this
    // object. The products come in the same order as with the chain, at a cost that grows with the
    // square of the depth.
    for (int level = depth; level >= 0; --level)
    {
        const BaseObject* ancestor = this;
        for (int step = 0; step < level; ++step)
        {
            ancestor = ancestor->GetUp();
        }
        global = level == depth ? ancestor->GetLocalMatrix() : global * ancestor->GetLocalMatrix();
    }
    return global;
}

void BaseObject::CopyTransformTo(BaseObject& destination) const
{
    // The whole struct is assigned, so the destination's matrix is saved and put back around it;
    // the dirty flag then has it rebuilt from the new values.
    const Matrix cache = destination.m_sTransform.m_cLocalMatrix;
    destination.m_sTransform = m_sTransform;
    destination.m_sTransform.m_cLocalMatrix = cache;
    destination.m_sTransform.m_bLocalDirty = true;
}

BaseObject* BaseObject::FindNextJoint() const
{
    for (BaseObject* next = GetNext(); next; next = next->GetNext())
    {
        if (next->GetType() == c_iJointType)
        {
            return next;
        }
    }
    return nullptr;
}

BaseObject* BaseObject::FindChildJoint() const
{
    for (BaseObject& child : GetChildren())
    {
        if (child.GetType() == c_iJointType)
        {
            return &child;
        }
    }
    return nullptr;
}

std::unique_ptr<BaseList2D> BaseObject::GetClone(uint32_t flags, TransArray* translation) const
{
    std::unique_ptr<BaseObject> clone = Alloc(GetType());
    if (!clone)
    {
        return nullptr;
    }
    clone->m_cTags.FreeAll();
    if (!CopyToTranslated(*clone, flags, translation))
    {
        return nullptr;
    }
    if ((flags & CopyNoChildren) != 0)
    {
        return clone;
    }

    // CopyNoChildren keeps each of these calls to a single object, since CopyTree does the
    // descending; without it, subtrees would be copied again at each level. When a copy fails, the
    // clone is freed with whatever already hangs below it.
    const auto copyOne = [&](const BaseObject& object)
    { return object.GetClone(flags | CopyNoChildren, translation); };
    return CopyTree(*this, *clone, copyOne, &BaseShader::InsertUnderLast) ? std::move(clone)
                                                                          : nullptr;
}

bool BaseObject::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseObject*>(&destination);
    if (!copy)
    {
        return false;
    }
    if (copy->GetType() != GetType())
    {
        ReportLibraryError();
    }

    // The destination's data is made anew for the source's type, and takes the source's values.
    if (m_pData)
    {
        if (copy->GetType() != GetType())
        {
            ReportLibraryError();
            copy->SetType(GetType());
        }
        bool known = false;
        // New data is initialised before the source's values go in, so that defaults cannot
        // overwrite them. A null result leaves the destination without node data, and none is
        // copied.
        copy->SetNodeData(AllocObjectData(GetType(), known));
        if (copy->m_pData)
        {
            if (!copy->m_pData->Init())
            {
                copy->m_pData.reset();
                return false;
            }
            m_pData->CopyTo(*copy->m_pData, flags, translation);
        }
    }
    else
    {
        copy->m_sRawData = m_sRawData;
    }

    // Comes after Init above, because defaults that node data merges into its owner's parameters
    // could otherwise replace copied ones. A failure here returns before the members and the
    // transform below are copied.
    if (!BaseList2D::CopyTo(destination, flags, translation) ||
        !m_cTags.CopyToTranslated(copy->m_cTags, flags, translation))
    {
        return false;
    }
    // Without data of its own the destination keeps its type, which may not be the source's.
    if (copy->GetType() != GetType() && (flags & CopyNoList) == 0)
    {
        ReportLibraryError();
    }

    copy->m_cColor = m_cColor;
    copy->m_iParam907 = m_iParam907;
    copy->m_iParam909 = m_iParam909;
    copy->m_cParam912 = m_cParam912;
    copy->m_iParam913 = m_iParam913;
    copy->m_iParam901 = m_iParam901;
    copy->m_iParam902 = m_iParam902;
    copy->m_iParam906 = m_iParam906;
    copy->m_cStoredMatrix = m_cStoredMatrix;
    CopyTransformTo(*copy);
    return true;
}

Vector* PointObject::GetPointW() const
{
    auto* const tag = static_cast<PointTag*>(GetTag(PointTag::c_iType));
    // A tag with an empty list gives null too, so any other result points at one element or more.
    return tag && !tag->GetPoints().empty() ? tag->GetPoints().data() : nullptr;
}

int32_t PointObject::GetPointCount() const
{
    auto* const tag = static_cast<PointTag*>(GetTag(PointTag::c_iType));
    return tag ? static_cast<int32_t>(tag->GetPoints().size()) : 0;
}

PolygonCorners* PolygonObject::GetPolygonW() const
{
    auto* const tag = static_cast<PolygonTag*>(GetTag(PolygonTag::c_iType));
    return tag && !tag->GetPolygons().empty() ? tag->GetPolygons().data() : nullptr;
}

int32_t PolygonObject::GetPolygonCount() const
{
    auto* const tag = static_cast<PolygonTag*>(GetTag(PolygonTag::c_iType));
    return tag ? static_cast<int32_t>(tag->GetPolygons().size()) : 0;
}

bool PolygonObject::ResizeObject(int32_t pointCount, int32_t polygonCount)
{
    auto* const data = dynamic_cast<PolygonObjectData*>(GetNodeData());
    if (!data)
    {
        return false;
    }
    // Nothing to change, so the polygon groups still fit.
    if (pointCount < 0 && polygonCount < 0)
    {
        return true;
    }

    // A count of 0 for an object without points is skipped, so no empty tag is made for it.
    // ResizeObject(8, -1) makes the point tag if needed, sizes it and the vertex maps to 8, and
    // leaves the polygons alone.
    if (pointCount >= 0 && (pointCount > 0 || GetPointCount() > 0))
    {
        auto* points = static_cast<PointTag*>(GetTag(PointTag::c_iType));
        if (!points)
        {
            points = static_cast<PointTag*>(MakeTag(PointTag::c_iType));
        }
        if (!points || !points->Resize(pointCount))
        {
            return false;
        }
        for (BaseTag& tag : GetTags())
        {
            if (tag.GetType() == VertexMapTag::c_iType &&
                !static_cast<VertexMapTag&>(tag).Resize(pointCount))
            {
                return false;
            }
        }
    }

    if (polygonCount >= 0 && (polygonCount > 0 || GetPolygonCount() > 0))
    {
        auto* polygons = static_cast<PolygonTag*>(GetTag(PolygonTag::c_iType));
        if (!polygons)
        {
            polygons = static_cast<PolygonTag*>(MakeTag(PolygonTag::c_iType));
        }
        if (!polygons)
        {
            return false;
        }
        // Unlike the polygon tag's own resizing, a count of 0 empties the list.
        if (polygonCount == 0)
        {
            polygons->GetPolygons().clear();
        }
        else if (!polygons->Resize(polygonCount))
        {
            return false;
        }
        for (BaseTag& tag : GetTags())
        {
            const bool resized = (tag.GetType() != UVWTag::c_iType ||
                                  static_cast<UVWTag&>(tag).Resize(polygonCount)) &&
                                 (tag.GetType() != NormalTag::c_iType ||
                                  static_cast<NormalTag&>(tag).Resize(polygonCount));
            if (!resized)
            {
                return false;
            }
        }
    }
    // Reached even if only one of the two counts was given; the early return for two negative
    // counts is what keeps these lists.
    data->DropIntLists();
    return true;
}

SplineObject::SplineObject() : PointObject(c_iType)
{
    // These defaults go straight into the object's container during construction, so they are in
    // place before a later read or SetParameter can store over them.
    GeContainer& parameters = GetDataInstance();
    parameters.SetInt32(1000, 0);
    parameters.SetInt32(1001, 3);
    parameters.SetFloat(1005, 5.0);
    parameters.SetInt32(1002, 0);
    parameters.SetInt32(1003, 8);
    parameters.SetFloat(1004, 0.08726646259971647);
}
} // namespace c4d
