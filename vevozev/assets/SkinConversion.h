#pragma once

// A mesh's tangent runs along v and its binormal along u; a skin has them the other way round.
// Convert through these two, or normal maps light the wrong way.

#include "nodes/SkinVertex.h"
#include "scene/Mesh.h"

/// The position, the frame and both texture coordinates; all else keeps its default.
inline SSkinVertex ToSkinVertex(const SMeshVertex& source)
{
    SSkinVertex vertex;
    vertex.m_vPosition = source.Position;
    vertex.m_vNormal = source.Normal;
    vertex.m_vTangent = source.Binormal;
    vertex.m_vBinormal = source.Tangent;
    vertex.m_vTexcoord = source.TexCoord;
    vertex.m_vDetailTexcoord = source.AuxA;
    return vertex;
}

inline SMeshVertex ToMeshVertex(const SSkinVertex& source)
{
    SMeshVertex vertex;
    vertex.Position = source.m_vPosition;
    vertex.Normal = source.m_vNormal;
    vertex.Tangent = source.m_vBinormal;
    vertex.Binormal = source.m_vTangent;
    vertex.TexCoord = source.m_vTexcoord;
    vertex.AuxA = source.m_vDetailTexcoord;
    return vertex;
}
