#pragma once

#include "c4d_exporter/document/data/SplineData.h"
#include "c4d_exporter/document/nodes/GeAliasLink.h"
#include "c4d_exporter/document/nodes/NodeData.h"

namespace c4d
{
/// The data of a sky object: two links, and a curve that its defaults fill.
class SkyShaderObjectData : public NodeData
{
public:
    static constexpr int32_t c_iType = 1011146;
    static constexpr int32_t c_iChunkLevel = 1;

    int32_t GetChunkLevel() const override { return c_iChunkLevel; }
    bool Init() override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    GeAliasLink m_cFirstLink;
    GeAliasLink m_cSecondLink;
    SplineData m_cCurve;
};
} // namespace c4d
