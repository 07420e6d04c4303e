#pragma once

#include "c4d_exporter/document/data/SplineData.h"
#include "c4d_exporter/document/file/BufferedFile.h"
#include "c4d_exporter/document/nodes/NodeData.h"

#include <array>

namespace c4d
{
/// The data of a cloud: a grid of one density byte a cell, which has one more cell than its size
/// along each axis.
class CloudData : public NodeData
{
public:
    static constexpr int32_t c_iType = 1011196;
    static constexpr int32_t c_iUnknownValue = -1;

    using Size = std::array<int32_t, 3>;

    /// A grid of that size, with every cell 0; false keeps the old one.
    bool AllocGrid(const Size& size);

    const Size& GetSize() const { return m_aSize; }
    const MemoryBlock& GetGrid() const { return m_vGrid; }

    bool Init() override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    MemoryBlock m_vGrid;
    bool m_bFlag = false;
    Size m_aSize = {};
    std::array<int32_t, 2> m_aValues = {0, 0};
    SplineData m_cCurve;
};

/// The data of a group of clouds.
class CloudGroupData : public NodeData
{
public:
    static constexpr int32_t c_iType = 1011194;

    bool Init() override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    bool m_bFlag = false;
};
} // namespace c4d
