#pragma once

#include "math/KivVec3.h"

#include <span>
#include <vector>

struct SSmoothVertex
{
    KivVec3 m_vecPosition;
    KivVec3 m_vecNormal;
    int m_iTexCoord = -1; ///< Any number; corners that differ in it do not share a vertex.
};

struct SSmoothedMesh
{
    std::vector<SSmoothVertex> m_vVertices;
    std::vector<int> m_vIndices; ///< One for each corner.
};

/// `vector` scaled to unit length by the reciprocal of its length, as mesh files' normals are; a
/// vector of length 0 stays as it is.
KivVec3 UnitByReciprocal(const KivVec3& vector);

/// Gives the corners, three to a triangle, the mean normal of the faces that meet at their position
/// and lie within `creaseAngle` degrees of one another, and welds those that come out the same.
SSmoothedMesh ComputeSmoothNormals(std::span<const SSmoothVertex> corners, float creaseAngle);
