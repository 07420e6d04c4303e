#include "c4d_exporter/document/nodes/RootList2D.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

namespace c4d
{
RootList2D::~RootList2D()
{
    // The elements go first, while their list still knows its owner.
    FreeAll();
}

RootList2D* RootList2D::GetListOf(const BaseList2D& node)
{
    // Every list that holds document nodes is a root list.
    auto* const list = node.GeToolNode2D::GetList();
    return list ? static_cast<RootList2D*>(static_cast<GeTempPublicList2D<BaseList2D>*>(list))
                : nullptr;
}

std::unique_ptr<BaseList2D> RootList2D::AllocElement(int32_t)
{
    return nullptr;
}

bool RootList2D::Read(HyperFile& file, int32_t id, int32_t)
{
    if (id == c_iListChunk)
    {
        FreeAll();
        return file.Require(ReadChunks(file));
    }
    // A list that could not make its element fails; one that knows no element of the ID skips it.
    const int64_t failuresBefore = HostFailedAllocations();
    std::unique_ptr<BaseList2D> element = AllocElement(id);
    if (!element)
    {
        return HostFailedAllocations() != failuresBefore && file.SetError(FileError::OutOfMemory);
    }
    return ReadElement(file, std::move(element));
}

bool RootList2D::ReadElement(HyperFile& file, std::unique_ptr<BaseList2D> element)
{
    // The element has consumed its chunk, well or not, so it cannot be skipped.
    if (!element->ReadChunks(file))
    {
        return file.Require(false);
    }
    AppendChunk(std::move(element));
    return true;
}

void RootList2D::WriteElements(HyperFile& file, int32_t elementChunk, bool evenEmpty)
{
    if (IsEmpty() && !evenEmpty)
    {
        return;
    }
    file.WriteChunkStart(c_iListChunk, 0);
    for (BaseList2D& element : *this)
    {
        element.WriteInChunk(file, elementChunk != 0 ? elementChunk : element.GetDiskType());
    }
    file.WriteChunkEnd();
}

bool RootList2D::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<RootList2D*>(&destination);
    if (!copy)
    {
        return false;
    }
    if ((flags & CopyNoList) != 0)
    {
        return true;
    }

    copy->FreeAll();
    for (const BaseList2D& element : *this)
    {
        std::unique_ptr<BaseList2D> clone = element.GetClone(flags & ~CopyNoChildren, translation);
        if (!clone)
        {
            copy->FreeAll();
            return false;
        }
        copy->AppendChunk(std::move(clone));
    }
    return true;
}
} // namespace c4d
