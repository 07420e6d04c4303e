#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"

#include <map>

/// A part of a mesh as 3DS can hold it: triangles only, with 16-bit counts and indices, and one
/// texture coordinate for each position.
struct SThreeDsPiece
{
    static constexpr size_t c_uiMaxCount = 65535;

    struct SCorner
    {
        int32_t m_iPoint = 0;
        int32_t m_iVertex = 0;
    };

    std::vector<SCorner> m_vCorners; ///< What each index of the piece means in the mesh.
    std::vector<std::array<uint16_t, 3>> m_vTriangles;
    std::map<int32_t, std::vector<uint16_t>> m_mapSlotTriangles;
};

/// Triangulates a mesh and cuts it wherever a piece is full. A mesh without area gives none.
std::vector<SThreeDsPiece> SplitForThreeDs(const SFbxMesh& mesh);
