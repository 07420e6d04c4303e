#pragma once

#include "nodes/Skin.h"

#include <array>
#include <bit>

/// Unblended vertices at these positions, whose normals point up.
inline CSkin MakeSkin(const std::vector<KivVec3>& positions, const std::vector<int>& triangles)
{
    CSkin skin;
    skin.ReserveVertices(static_cast<int>(positions.size()));
    for (int i = 0; i < skin.GetVertexCount(); ++i)
    {
        skin.GetVertex(i).ResetAll();
        skin.GetVertex(i).m_vPosition = positions[i];
    }
    skin.ReserveIndices(static_cast<int>(triangles.size()));
    std::ranges::copy(triangles, skin.GetIndices().begin());
    return skin;
}

/// Unit squares from the origin along x and y, facing up, as quads and as triangles.
inline CSkin MakeSheet(int side)
{
    std::vector<KivVec3> positions;
    std::vector<int> quads;
    for (int y = 0; y <= side; ++y)
    {
        for (int x = 0; x <= side; ++x)
        {
            const int corner = static_cast<int>(positions.size());
            positions.emplace_back(x, y, 0);
            if (x < side && y < side)
            {
                quads.insert(quads.end(),
                             {corner, corner + 1, corner + side + 2, corner + side + 1});
            }
        }
    }
    CSkin skin = MakeSkin(positions, {});
    skin.SetQuads(quads, true);
    return skin;
}

/// Gives each float of each vertex, the position apart, a value that no other has.
inline void NumberTheFields(CSkin& skin)
{
    float next = 0.0f;
    for (SSkinVertex& vertex : skin.GetVertices())
    {
        const KivVec3 position = vertex.m_vPosition;
        std::array<float, sizeof(SSkinVertex) / sizeof(float)> fields;
        std::ranges::generate(fields, [&] { return next += 0.25f; });
        vertex = std::bit_cast<SSkinVertex>(fields);
        vertex.m_vPosition = position;
    }
}

inline std::vector<int> ToList(std::span<const int> indices)
{
    return {indices.begin(), indices.end()};
}
