/*
 * Merges the geometries of each group into one mesh with two vertex lists: all raw vertices, and
 * one vertex for each distinct position within a geometry. `BuildGroupedMeshes` sizes a mesh's
 * lists and then adds the geometries in group order. `AddGeometry` first adds the vertices, then
 * rewrites each face's corners from the geometry's own numbering into both lists. The meshes keep
 * pointers to the vertices, which must therefore stay where they are.
 */
#include "common_source/GroupedMesh.h"

#include <algorithm>
#include <map>

namespace
{
/// The lexicographic order of positions. Positions of which neither comes first are one.
bool Vec3Less(const KivVec3& a, const KivVec3& b)
{
    // Only `<` decides, so 0.0 and -0.0 count as the same place.
    if (a.x < b.x)
    {
        return true;
    }
    if (b.x < a.x)
    {
        return false;
    }
    if (a.y < b.y)
    {
        return true;
    }
    if (b.y < a.y)
    {
        return false;
    }
    return a.z < b.z;
}

/// Appends a geometry's vertices and answers the index of the unique vertex for each.
std::vector<int> AddVertices(SGroupedMesh& mesh, const SGeometry& geometry)
{
    const int firstUnique = static_cast<int>(mesh.uniqueVertices.size());
    // A new map for each geometry keeps vertices apart that lie at one place but belong to
    // different geometries.
    std::map<KivVec3, int, decltype(&Vec3Less)> places(&Vec3Less);

    std::vector<int> uniqueIndices;
    uniqueIndices.reserve(geometry.vertices.size());
    for (const SRawVertex& vertex : geometry.vertices)
    {
        mesh.allVertices.push_back(&vertex);
        // The size before insertion is the next free local number. Positions A, B, A get 0, 1, 0,
        // which with ten unique vertices already in the mesh become 10, 11, 10.
        const auto [place, isNew] =
            places.try_emplace(vertex.Position(), static_cast<int>(places.size()));
        if (isNew)
        {
            mesh.uniqueVertices.push_back(&vertex);
            mesh.uniqueVertexTypes.push_back(geometry.type);
            mesh.uniqueVertexMaterials.push_back(geometry.materialIndex);
        }
        uniqueIndices.push_back(firstUnique + place->second);
    }
    return uniqueIndices;
}

/// Sizes the mesh's lists for the group, and gives every geometry's material its face list.
void Reserve(SGroupedMesh& mesh, const SGeometryGroup& group)
{
    size_t vertexCount = 0;
    for (const SGeometry* geometry : group.geometries)
    {
        vertexCount += geometry->vertices.size();
        mesh.materialFaces[geometry->materialIndex].reserve(geometry->indices.size() / 3);
    }
    mesh.uniqueVertices.reserve(vertexCount);
    mesh.allVertices.reserve(vertexCount);
    mesh.uniqueVertexTypes.reserve(vertexCount);
    mesh.uniqueVertexMaterials.reserve(vertexCount);
}

void AddGeometry(SGroupedMesh& mesh, const SGeometry& geometry)
{
    // Must be read before `AddVertices` appends, as it is the place of this geometry's vertex 0 in
    // `allVertices`.
    const int firstVertex = static_cast<int>(mesh.allVertices.size());
    const std::vector<int> uniqueIndices = AddVertices(mesh, geometry);
    mesh.notOnlyMeshes |= geometry.type != EGeometryType::Mesh;

    const bool hasQuads = !geometry.quadIndices.empty();
    const std::vector<int>& indices = hasQuads ? geometry.quadIndices : geometry.indices;
    const size_t cornersPerFace = hasQuads ? 4 : 3;

    std::vector<SGroupedFace>& faces = mesh.materialFaces[geometry.materialIndex];
    // Indices left over at the end that do not make a whole face are ignored.
    for (size_t first = 0; first + cornersPerFace <= indices.size(); first += cornersPerFace)
    {
        SGroupedFace& face = faces.emplace_back();
        for (size_t corner = 0; corner < 4; ++corner)
        {
            // For a triangle, corner 3 falls back to corner 2: indices 5, 6, 7 give 5, 6, 7, 7.
            // Each index counts within this geometry's vertices and must lie in their range.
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
        Reserve(meshes[i], groups[i]);
        for (const SGeometry* geometry : groups[i].geometries)
        {
            AddGeometry(meshes[i], *geometry);
        }
    }
    return meshes;
}
