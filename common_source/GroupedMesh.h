#pragma once

#include "common_source/GeometryGroup.h"

#include <array>
#include <map>
#include <vector>

/// One face of a merged mesh. A triangle repeats its third corner.
struct SGroupedFace
{
    std::array<int, 4> uniqueIndex = {}; ///< Into `SGroupedMesh::uniqueVertices`.
    std::array<int, 4> rawIndex = {};    ///< Into `SGroupedMesh::allVertices`.

    /// False also for a quad whose last two corners coincide.
    bool IsQuad() const { return uniqueIndex[3] != uniqueIndex[2] && rawIndex[3] != rawIndex[2]; }
};

/// The geometries of one group as a single mesh. It points to their vertices and owns none.
struct SGroupedMesh
{
    /// The first vertex at each position of each geometry; geometries never share one.
    std::vector<const SRawVertex*> uniqueVertices;
    std::vector<const SRawVertex*> allVertices;

    /// By material index, with an entry even for a geometry without faces.
    std::map<int, std::vector<SGroupedFace>> materialFaces;
    int faceCount = 0;

    /// Whether the wind can move any of it.
    bool notOnlyMeshes = false;

    /// Type and material index of the geometry that each unique vertex came from.
    std::vector<EGeometryType> uniqueVertexTypes;
    std::vector<int> uniqueVertexMaterials;
};

/// One mesh for each group, in the same order. Faces keep the corners of the raw lists, so a quad
/// with two corners at one place stays a quad; the writers decide how to give it.
std::vector<SGroupedMesh> BuildGroupedMeshes(const std::vector<SGeometryGroup>& groups);
