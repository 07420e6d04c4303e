#include "common_source/GroupedMesh.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace
{
uint64_t HashPosition(const KivVec3& position)
{
    uint64_t hash = 0;
    for (const float component : {position.x, position.y, position.z})
    {
        // Adding zero turns -0 into +0, which it equals.
        hash = (hash ^ std::bit_cast<uint32_t>(component + 0.0f)) * 0x9E3779B97F4A7C15;
        hash ^= hash >> 32;
    }
    return hash;
}

/// Appends a geometry's vertices and answers the index of the unique vertex for each.
std::vector<int> AddVertices(SGroupedMesh& mesh, const SGeometry& geometry)
{
    // An open-addressed table of unique vertices, at most half full. Unlike the standard maps it
    // allocates nothing for a vertex.
    constexpr int vacant = -1;
    std::vector<int> table(std::bit_ceil(geometry.vertices.size() * 2), vacant);
    const size_t mask = table.size() - 1;

    std::vector<int> uniqueIndices;
    uniqueIndices.reserve(geometry.vertices.size());
    for (const SRawVertex& vertex : geometry.vertices)
    {
        const KivVec3 position = vertex.Position();
        size_t slot = HashPosition(position) & mask;
        while (table[slot] != vacant && mesh.uniqueVertices[table[slot]]->Position() != position)
        {
            slot = (slot + 1) & mask;
        }

        if (table[slot] == vacant)
        {
            table[slot] = static_cast<int>(mesh.uniqueVertices.size());
            mesh.uniqueVertices.push_back(&vertex);
            mesh.uniqueVertexTypes.push_back(geometry.type);
            mesh.uniqueVertexMaterials.push_back(geometry.materialIndex);
        }
        uniqueIndices.push_back(table[slot]);
        mesh.allVertices.push_back(&vertex);
    }
    return uniqueIndices;
}

void AddGeometry(SGroupedMesh& mesh, const SGeometry& geometry)
{
    const int firstVertex = static_cast<int>(mesh.allVertices.size());
    const std::vector<int> uniqueIndices = AddVertices(mesh, geometry);
    mesh.notOnlyMeshes |= geometry.type != EGeometryType::Mesh;

    const bool hasQuads = !geometry.quadIndices.empty();
    const std::vector<int>& indices = hasQuads ? geometry.quadIndices : geometry.indices;
    const size_t cornersPerFace = hasQuads ? 4 : 3;

    std::vector<SGroupedFace>& faces = mesh.materialFaces[geometry.materialIndex];
    for (size_t first = 0; first + cornersPerFace <= indices.size(); first += cornersPerFace)
    {
        SGroupedFace& face = faces.emplace_back();
        for (size_t corner = 0; corner < 4; ++corner)
        {
            const int index = indices[first + std::min(corner, cornersPerFace - 1)];
            face.uniqueIndex[corner] = uniqueIndices[index];
            face.rawIndex[corner] = firstVertex + index;
        }
        ++mesh.faceCount;
    }
}
} // namespace

std::vector<SGroupedMesh> BuildGroupedMeshes(const std::vector<SGeometryGroup>& groups)
{
    std::vector<SGroupedMesh> meshes(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
    {
        for (const SGeometry* geometry : groups[i].geometries)
        {
            AddGeometry(meshes[i], *geometry);
        }
    }
    return meshes;
}
