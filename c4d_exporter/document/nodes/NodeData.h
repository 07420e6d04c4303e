#pragma once

#include "c4d_exporter/document/nodes/PrivateChunk.h"

#include <memory>

namespace c4d
{
class BaseList2D;

/// The part of an object or tag that its type brings: values of its own, the defaults it puts
/// into its owner's parameters, and the chunk ID under which a list writes the owner.
///
/// Its `Read` gets the chunks of the owner's data chunk; its `Write` writes inside that chunk, at
/// the level of `GetChunkLevel`. Its parameter operations are asked before the owner's; false
/// leaves a parameter to the owner.
class NodeData : public PrivateChunk
{
public:
    /// That of plain objects.
    static constexpr int32_t c_iDiskType = 5154;

    BaseList2D* GetOwner() const { return m_pOwner; }
    void SetOwner(BaseList2D* owner) { m_pOwner = owner; }

    /// Puts the type's defaults into the owner. False fails the creation of the owner.
    virtual bool Init() { return true; }

    virtual int32_t GetDiskType() const { return c_iDiskType; }

    /// Reads what follows the owner's part of its data chunk, up to and with the chunk's end. The
    /// chunk is offered to `Read`; data without values of its own takes nothing, and the rest is
    /// skipped.
    virtual bool ReadDataChunk(HyperFile& file, int32_t id, int32_t level);

private:
    BaseList2D* m_pOwner = nullptr;
};
} // namespace c4d
