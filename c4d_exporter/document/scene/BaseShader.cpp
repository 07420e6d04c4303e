/*
 * Writes and copies a shader along with the tree of shaders below it. `Write` and `GetClone` hand
 * callbacks to `WalkTree` and `CopyTree`, so one call on the top shader handles the whole tree,
 * node by node. `InsertUnderLast` is the step that hangs each copied child under its copied
 * parent.
 */
#include "c4d_exporter/document/scene/BaseShader.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/TreeWalk.h"

namespace c4d
{
namespace
{
/// Shaders whose data chunk has a level of its own.
constexpr int32_t c_iLevel5Type = 1012161;
constexpr int32_t c_iLevel6Type = 1012166;

// Only the level in the chunk's start differs by type; `Write` puts the same values into the chunk
// for all of them.
int32_t GetDataLevel(int32_t type)
{
    switch (type)
    {
    case c_iLevel5Type:
        return 5;
    case c_iLevel6Type:
        return 6;
    default:
        return 0;
    }
}
} // namespace

BaseShader::BaseShader(int32_t type) : BaseList4D(type, std::make_unique<RootShader>()) {}

BaseList2D* BaseShader::InsertUnderLast(std::unique_ptr<BaseList2D> node, BaseList2D& parent)
{
    RootList2D* const children = parent.GetChildList();
    if (!children)
    {
        return nullptr;
    }
    // Has to come before the move, which leaves `node` empty.
    node->SetDocument(parent.GetDocument());
    return &children->AppendChunk(std::move(node));
}

void BaseShader::SetBitmapFilename(const FilePath& path)
{
    if (GetType() == c_iBitmapType)
    {
        GetDataInstance().SetFilePath(c_iBitmapFile, path);
    }
}

void BaseShader::Write(HyperFile& file)
{
    // Chunks opened here for an element or a list stay open until `leave`. For A with one child B
    // the order is: A's common part, A's data, list start, element start, B's common part, B's
    // data, element end, list end. The top shader gets no element chunk from this method.
    const auto enter = [&](BaseShader& shader)
    {
        if (&shader != this)
        {
            file.WriteChunkStart(RootShader::c_iElementChunk, 0);
        }
        // The qualified call writes the common part alone; a virtual `Write` would start another
        // walk from this shader.
        shader.BaseList2D::Write(file);
        file.WriteChunkStart(c_iDataChunk, GetDataLevel(shader.GetType()));
        file.WriteValues(shader.GetType(), int32_t{0}, shader.GetName());
        file.WriteChunkEnd();
        if (!shader.GetChildren().IsEmpty())
        {
            file.WriteChunkStart(c_iListChunk, 0);
        }
        return true;
    };
    const auto leave = [&](BaseShader& shader)
    {
        if (!shader.GetChildren().IsEmpty())
        {
            file.WriteChunkEnd();
        }
        // The list chunk lies inside the element chunk, so this one closes second.
        if (&shader != this)
        {
            file.WriteChunkEnd();
        }
    };
    WalkTree(*this, enter, leave);
}

bool BaseShader::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseShader*>(&destination);
    if (!copy)
    {
        return false;
    }
    // Needed because `GetClone` makes its copies with the default type.
    copy->SetType(GetType());
    return BaseList2D::CopyTo(destination, flags, translation);
}

std::unique_ptr<BaseList2D> BaseShader::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<BaseShader>();
    if (!CopyToTranslated(*clone, flags, translation))
    {
        return nullptr;
    }
    if ((flags & CopyNoChildren) != 0)
    {
        return clone;
    }

    // Copies one shader without its children, which `CopyTree` brings in itself.
    const auto copyOne = [&](const BaseShader& shader)
    {
        auto copy = std::make_unique<BaseShader>();
        return shader.CopyToTranslated(*copy, flags | CopyNoChildren, translation) ? std::move(copy)
                                                                                   : nullptr;
    };
    // If the tree fails part of the way, the unfinished clone is dropped with all it holds.
    return CopyTree(*this, *clone, copyOne, &InsertUnderLast) ? std::move(clone) : nullptr;
}
} // namespace c4d
