#pragma once

#include "c4d_exporter/document/data/BaseSelect.h"
#include "c4d_exporter/document/nodes/NodeData.h"

#include <array>
#include <optional>
#include <vector>

namespace c4d
{
/// Lists of indices, each as long as it likes: the polygons that make up each n-gon of a mesh.
class IntListArray
{
public:
    static constexpr int32_t c_iChunk = 110133;
    static constexpr int32_t c_iLevel = 1;

    std::vector<std::vector<uint32_t>>& GetLists() { return m_vLists; }
    const std::vector<std::vector<uint32_t>>& GetLists() const { return m_vLists; }

    /// Keeps the lists that stay and adds empty ones.
    void Resize(size_t count) { m_vLists.resize(count); }

    /// Nothing when there are no lists.
    bool Write(HyperFile& file) const;

    /// Only the chunk of its own level has lists; others leave it empty.
    bool Read(HyperFile& file, int32_t id, int32_t level);

    bool operator==(const IntListArray&) const = default;

private:
    std::vector<std::vector<uint32_t>> m_vLists;
};

/// The data of objects with points: the selections that the object keeps of its points.
class PointObjectData : public NodeData
{
public:
    static constexpr int32_t c_iDiskType = 5156;

    // The chunks of the selections, in member order
    static constexpr int32_t c_iSelectedPointsChunk = 110117;
    static constexpr int32_t c_iHiddenPointsChunk = 110118;

    BaseSelect& GetPointSelection() { return m_cSelectedPoints; }

    int32_t GetDiskType() const override { return c_iDiskType; }
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

    /// The selections are chunks of their own inside the data chunk, or beside it for meshes.
    bool ReadDataChunk(HyperFile& file, int32_t id, int32_t level) override;

protected:
    /// A selection's chunk: empty, or holding the selection's own.
    static bool ReadSelectionChunk(HyperFile& file, BaseSelect& selection);

    /// The chunk, when the selection is not empty.
    static void WriteSelectionChunk(HyperFile& file, int32_t id, const BaseSelect& selection);

private:
    BaseSelect m_cSelectedPoints;
    BaseSelect m_cHiddenPoints;
};

/// The data of polygon objects and their selections of polygons and edges.
class PolygonObjectData : public PointObjectData
{
public:
    static constexpr int32_t c_iDiskType = 1001091;
    static constexpr std::array c_aSelectionChunks = {110119, 110120, 110128, 110129, 110132};

    BaseSelect& GetSelection(size_t index) { return m_aSelections.at(index); }

    /// Made empty at the first call.
    IntListArray& GetIntLists();
    void DropIntLists() { m_oIntLists.reset(); }

    int32_t GetDiskType() const override { return c_iDiskType; }
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::array<BaseSelect, c_aSelectionChunks.size()> m_aSelections;
    std::optional<IntListArray> m_oIntLists;
};
} // namespace c4d
