/*
 * Decides which element each kind of root list builds for an id. The AllocElement overrides turn
 * the id into a new, empty node, which the caller then owns. Object and tag lists pass ids on to
 * the Alloc of their element class, while the others return null for an id that they don't hold.
 * The object and tag lists also handle chunks of their own before RootList2D sees them.
 */
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/scene/RenderData.h"
#include "c4d_exporter/document/scene/Views.h"
#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iSplineDiskType = 5137;
constexpr int32_t c_iObjectHeaderChunk = 110063;
constexpr int32_t c_iNodeBitsChunk = 110069;
} // namespace

// Splines and polygon objects have a disk number that differs from their type in memory: 5137
// becomes SplineObject::c_iType before Alloc sees it. The plain type bypasses Alloc and makes a
// BaseObject directly.
std::unique_ptr<BaseList2D> RootObject::AllocElement(int32_t id)
{
    switch (id)
    {
    case c_iSplineDiskType:
        return BaseObject::Alloc(SplineObject::c_iType);
    case BaseObject::c_iPlainType:
        return MakeNode<BaseObject>();
    case PolygonObject::c_iDiskType:
        return BaseObject::Alloc(PolygonObject::c_iType);
    default:
        return BaseObject::Alloc(id);
    }
}

bool RootObject::Read(HyperFile& file, int32_t id, int32_t level)
{
    switch (id)
    {
    // The header is read as a run of further chunks, while the node bits are passed over unread.
    // Both count as handled and don't reach RootList2D.
    case c_iObjectHeaderChunk:
        return file.Require(ReadChunksAfterHeader(file, true));
    case c_iNodeBitsChunk:
        return file.SkipToChunkEnd();
    default:
        return RootList2D::Read(file, id, level);
    }
}

// Null when the list has no owner or its owner is not an object.
BaseObject* RootTag::GetObject() const
{
    return dynamic_cast<BaseObject*>(GetOwner());
}

std::unique_ptr<BaseList2D> RootTag::AllocElement(int32_t id)
{
    return BaseTag::Alloc(id);
}

bool RootTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    return id == c_iNodeBitsChunk ? file.SkipToChunkEnd() : RootList2D::Read(file, id, level);
}

std::unique_ptr<BaseList2D> RootShader::AllocElement(int32_t id)
{
    // The id marks a chunk with one element and says nothing about the kind of shader.
    return id == c_iElementChunk ? MakeNode<BaseShader>() : nullptr;
}

std::unique_ptr<BaseList2D> RootMaterial::AllocElement(int32_t id)
{
    // The test is narrower than Alloc, which accepts any number: 8803 gives null here, whereas
    // BaseMaterial::Alloc(8803) would make a placeholder for it.
    const bool material =
        id == BaseMaterial::c_iStandardType || id == BaseMaterial::c_iPlaceholderType;
    return material ? BaseMaterial::Alloc(id) : nullptr;
}

std::unique_ptr<BaseList2D> RootLayer::AllocElement(int32_t id)
{
    // Layers come from the host's allocator, like the child list in LayerObject's constructor, and
    // not from MakeNode.
    return id == LayerObject::c_iType ? HostAllocLayer() : nullptr;
}

std::unique_ptr<BaseList2D> RootRenderData::AllocElement(int32_t id)
{
    return id == RenderData::c_iType ? MakeNode<RenderData>() : nullptr;
}

std::unique_ptr<BaseList2D> RootViewPanel::AllocElement(int32_t id)
{
    return id == ViewPanel::c_iType ? MakeNode<ViewPanel>() : nullptr;
}

std::unique_ptr<BaseList2D> RootBaseDraw::AllocElement(int32_t id)
{
    return id == c_iElementChunk ? MakeNode<BaseDraw>() : nullptr;
}

std::unique_ptr<BaseList2D> RootVideoPost::AllocElement(int32_t id)
{
    return id == c_iElementChunk ? MakeNode<BaseVideoPost>() : nullptr;
}

std::unique_ptr<BaseList2D> RootCTrack::AllocElement(int32_t id)
{
    // Both ids build the same class; the id goes to the constructor so that the track can tell
    // which of the two it is.
    const bool track = id == CTrack::c_iType || id == CTrack::c_iPointLevelType;
    return track ? MakeNode<CTrack>(id) : nullptr;
}

std::unique_ptr<BaseList2D> RootMultipass::AllocElement(int32_t id)
{
    return id == c_iElementChunk ? MakeNode<MultipassObject>() : nullptr;
}
} // namespace c4d
