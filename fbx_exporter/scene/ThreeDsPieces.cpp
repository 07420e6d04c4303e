/*
 * Cuts a mesh into triangle pieces whose corners can be numbered with 16 bits. SplitForThreeDs
 * turns polygons into triangles, and CSplitter adds them to the last piece or starts another when
 * that is full.
 */
#include "fbx_exporter/scene/ThreeDsPieces.h"

#include <unordered_map>

namespace
{
class CSplitter
{
public:
    explicit CSplitter(const SFbxMesh& mesh) : m_sMesh(mesh) {}

    void AddTriangle(const std::array<size_t, 3>& corners, int32_t slot)
    {
        if (m_vPieces.empty() || IsFull(m_vPieces.back()))
        {
            m_vPieces.emplace_back();
            // Indices count from 0 again in each piece, so entries of the previous one would point
            // at wrong corners.
            m_mapIndices.clear();
        }

        SThreeDsPiece& piece = m_vPieces.back();
        // The size before the push is the new triangle's own index, at most 65534.
        piece.m_mapSlotTriangles[slot].push_back(static_cast<uint16_t>(piece.m_vTriangles.size()));
        piece.m_vTriangles.push_back({Index(corners[0]), Index(corners[1]), Index(corners[2])});
    }

    std::vector<SThreeDsPiece> TakePieces() { return std::move(m_vPieces); }

private:
    static bool IsFull(const SThreeDsPiece& piece)
    {
        // Room is demanded for three new corners, even if the triangle would reuse some: 65532
        // corners still accept one, 65533 do not.
        return piece.m_vCorners.size() + 3 > SThreeDsPiece::c_uiMaxCount ||
               piece.m_vTriangles.size() == SThreeDsPiece::c_uiMaxCount;
    }

    uint16_t Index(size_t meshCorner)
    {
        const SThreeDsPiece::SCorner corner = {m_sMesh.m_vCornerPoints[meshCorner],
                                               m_sMesh.m_vCornerVertices[meshCorner]};
        // Point and vertex share one key, so corners merge only if both agree. Point 2 with vertex
        // 5 gives 2 * 2^32 + 5. Neither may be negative, or the halves would mix.
        const int64_t key = int64_t{corner.m_iPoint} << 32 | corner.m_iVertex;

        std::vector<SThreeDsPiece::SCorner>& corners = m_vPieces.back().m_vCorners;
        const auto [entry, isNew] =
            m_mapIndices.try_emplace(key, static_cast<uint16_t>(corners.size()));
        if (isNew)
        {
            corners.push_back(corner);
        }
        return entry->second;
    }

    const SFbxMesh& m_sMesh;
    std::vector<SThreeDsPiece> m_vPieces;
    std::unordered_map<int64_t, uint16_t> m_mapIndices; ///< Of the last piece.
};
} // namespace

std::vector<SThreeDsPiece> SplitForThreeDs(const SFbxMesh& mesh)
{
    CSplitter splitter(mesh);
    size_t first = 0;
    for (size_t polygon = 0; polygon < mesh.m_vPolygonSizes.size(); ++polygon)
    {
        const size_t end = first + mesh.m_vPolygonSizes[polygon];
        // A fan around the first corner: a polygon with corners 4 to 7 gives (4, 5, 6) and (4, 6,
        // 7). Fewer than three corners give nothing, but are still stepped over.
        for (size_t last = first + 2; last < end; ++last)
        {
            splitter.AddTriangle({first, last - 1, last}, mesh.m_vPolygonSlots[polygon]);
        }
        first = end;
    }
    return splitter.TakePieces();
}
