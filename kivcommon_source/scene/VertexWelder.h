#pragma once

#include "core/KivNumbering.h"
#include "scene/Mesh.h"

/// All that mesh files say of a vertex: everything but its tangent and binormal.
using MeshCorner = std::array<float, 13>;

MeshCorner ToCorner(const SMeshVertex& vertex);
SMeshVertex ToVertex(const MeshCorner& corner);

/// Makes one vertex of the corners whose numbers are all equal. None may be a NaN.
class CVertexWelder
{
public:
    void AddCorner(const SMeshVertex& corner)
    {
        m_vCorners.push_back(m_cDistinct.Number(ToCorner(corner)));
    }
    size_t GetCornerCount() const { return m_vCorners.size(); }

    /// Appends the vertices in ascending order, and answers the index of each corner's.
    std::vector<int> Finish(std::vector<SMeshVertex>& vertices) const;

private:
    KivNumbering<MeshCorner> m_cDistinct;
    std::vector<int> m_vCorners;
};
