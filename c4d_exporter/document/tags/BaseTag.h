#pragma once

#include "c4d_exporter/document/file/BufferedFile.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"
#include "c4d_exporter/document/nodes/NodeData.h"

namespace c4d
{
class BaseObject;

/// Something attached to an object: its geometry, its materials or other data. A tag of a type
/// that has no class of its own is a placeholder, written under `c_iPlaceholderType`, that stands
/// for that type and keeps its data, as node data or as the bytes read.
class BaseTag : public BaseList2D
{
public:
    static constexpr int32_t c_iPlaceholderType = 5691;
    static constexpr int32_t c_iWeightType = 1019365;
    static constexpr int32_t c_iNoType = -1;

    static constexpr int32_t c_iDataChunk = 110064;

    /// `represented` is the type that a placeholder stands for.
    explicit BaseTag(int32_t type, int32_t represented = c_iNoType);
    ~BaseTag() override;

    /// The class and form of the type, with its data and defaults; not attached to an object.
    static std::unique_ptr<BaseTag> Alloc(int32_t type);

    /// The data that tags of the type have; null for types without.
    static std::unique_ptr<NodeData> AllocTagData(int32_t type);

    /// Also true for the type that a placeholder stands for.
    bool IsInstanceOf(int32_t type) const override;

    /// That which a placeholder stands for.
    int32_t GetType() const override;

    /// The type as stored: a placeholder is written as one.
    int32_t GetDiskType() const override { return BaseList2D::GetType(); }

    /// The object whose tag list holds the tag.
    BaseObject* GetObject() const;

    NodeData* GetNodeData() const { return m_pData.get(); }

    /// Becomes owned, with the tag as its owner. It is not initialised here.
    void SetNodeData(std::unique_ptr<NodeData> data);

    /// The data chunk of a placeholder without node data, kept as read.
    void SetRawData(MemoryBlock bytes, int32_t level);

    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;

    /// A placeholder's data chunk: new data of the type it stands for, or the bytes as read.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

    /// The common part, the data of the same class, and a placeholder's data.
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

    /// The node data first, then the parameters.
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

protected:
    /// The values that a class adds, into a destination of the same type.
    virtual bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const;

private:
    bool CopyPlaceholderData(BaseTag& destination) const;

    MemoryBlock m_vRawData;
    int32_t m_iRawLevel = 0;
    int32_t m_iRepresentedType;
    std::unique_ptr<NodeData> m_pData;
};
} // namespace c4d
