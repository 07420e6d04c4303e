#pragma once

#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

namespace c4d
{
/// A shader, owned by the shader list of the node that uses it; its children are the shaders that
/// feed it.
class BaseShader : public BaseList4D
{
public:
    static constexpr int32_t c_iBitmapType = 5833;
    static constexpr int32_t c_iLayerType = 1011123;
    static constexpr int32_t c_iBitmapFile = 1000;

    static constexpr int32_t c_iDataChunk = 110064;

    explicit BaseShader(int32_t type = c_iBitmapType);

    static std::unique_ptr<BaseShader> Alloc(int32_t type) { return MakeNode<BaseShader>(type); }

    RootShader& GetChildren() const { return static_cast<RootShader&>(*GetChildList()); }

    /// Appends the node to the children of `parent`, in its document; for shaders and objects
    /// alike. Null, and the node deleted, when `parent` has no child list.
    static BaseList2D* InsertUnderLast(std::unique_ptr<BaseList2D> node, BaseList2D& parent);

    /// Only a bitmap shader has a file.
    void SetBitmapFilename(const FilePath& path);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

    /// With the children, unless `CopyNoChildren`.
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
};
} // namespace c4d
