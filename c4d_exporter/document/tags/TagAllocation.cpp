/*
 * Turns a type number into a tag. Types with a class of their own get that class, a fixed list of
 * others gets a plain BaseTag, and the remaining ones get a placeholder that is told the type it
 * stands for. Weight tags are placeholders too, but also receive node data from the host at once.
 * A null result means that the tag itself could not be made.
 */
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/tags/DisplayTag.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"

#include <algorithm>
#include <array>

namespace c4d
{
namespace
{
/// Tags of these types have no class of their own, but are not placeholders either.
constexpr std::array c_aPlainTags = {5608, 5612, 5629, 5636, 5647, 5675, 5676,
                                     5677, 5679, 5683, 5684, 5690, 5691, 5693};

/// The tag that links two nodes and a switch.
constexpr int32_t c_iLinkPairType = 5676;

std::unique_ptr<BaseTag> MakePlainTag(int32_t type)
{
    auto tag = MakeNode<BaseTag>(type);
    // MakeNode can answer null, so the defaults are set only on a tag that exists.
    if (tag && type == c_iLinkPairType)
    {
        GeContainer& parameters = tag->GetDataInstance();
        parameters.SetLink(1001, nullptr);
        parameters.SetLink(1002, nullptr);
        parameters.SetInt32(1003, 1);
    }
    return tag;
}
} // namespace

std::unique_ptr<NodeData> BaseTag::AllocTagData(int32_t type)
{
    bool known = false;
    // Drops the answer whether the type is known; BaseTag::Read needs it and calls the host
    // function itself.
    return HostAllocTagData(type, known);
}

std::unique_ptr<BaseTag> BaseTag::Alloc(int32_t type)
{
    switch (type)
    {
    case PointTag::c_iType:
        return MakeNode<PointTag>();
    case PolygonTag::c_iType:
        return MakeNode<PolygonTag>();
    case DisplayTag::c_iType:
        return MakeNode<DisplayTag>();
    case TextureTag::c_iType:
        return MakeNode<TextureTag>();
    case TangentTag::c_iType:
        return MakeNode<TangentTag>();
    case CompositingTag::c_iType:
        return MakeNode<CompositingTag>();
    case UVWTag::c_iType:
        return MakeNode<UVWTag>();
    case SegmentTag::c_iType:
        return MakeNode<SegmentTag>();
    case SelectionTag::c_iPolygonType:
    case SelectionTag::c_iPointType:
    case SelectionTag::c_iEdgeType:
        // The three types share one class, so the type has to be handed on.
        return MakeNode<SelectionTag>(type);
    case VertexMapTag::c_iType:
        return MakeNode<VertexMapTag>();
    case NormalTag::c_iType:
        return MakeNode<NormalTag>();
    case c_iWeightType:
    {
        auto tag = MakeNode<BaseTag>(c_iPlaceholderType, type);
        if (!tag)
        {
            return nullptr;
        }
        // Without memory for its data the tag stands alone; the failed allocation is counted,
        // which is what tells an export that its document is not whole.
        if (std::unique_ptr<NodeData> data = AllocTagData(type))
        {
            // Init runs after the data is attached, so it is reached through the tag. Its result
            // does not change what is returned.
            tag->SetNodeData(std::move(data));
            AnswerWithoutMemory(false, [&] { return tag->GetNodeData()->Init(); });
        }
        return tag;
    }
    default:
        if (std::ranges::find(c_aPlainTags, type) != c_aPlainTags.end())
        {
            return MakePlainTag(type);
        }
        // An unlisted type, say 1234567, ends here. The first argument is the type BaseTag::Read
        // checks for before it accepts a data chunk, the second the type asked for.
        return MakeNode<BaseTag>(c_iPlaceholderType, type);
    }
}
} // namespace c4d
