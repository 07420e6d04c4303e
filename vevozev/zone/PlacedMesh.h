#pragma once

// What zones and proxies both do with the mesh that they place.

#include "nodes/NodeRequests.h"

class CNode;
class CSkin;
struct SMeshGeometry;

struct SMeshPlacement
{
    KivMatrix3 m_matFrame{};
    float m_fScale = 1.0f;
    KivVec3 m_vecOffset{};
    KivVec4 m_vecWind{};
    bool m_bWithQuads = false;
};

/// Replaces the skin's vertices and faces.
void PlaceMesh(const SMeshGeometry& geometry, const SMeshPlacement& placement, CSkin& skin);

/// The attributes of a "Geometry" element.
struct SRawMeshHeading
{
    const char* m_szType = "Mesh";
    int m_iMaterial = 0; ///< The asset's id.
    std::string m_strGenerator{};
    std::string m_strNode{};
    std::string m_strParentNode{};
};

/// The skin's positions are offsets from its anchor.
void WriteRawMesh(KivXMLInterface& xml, const CNode& node, const SRawMeshHeading& heading,
                  const CSkin& skin, const SOcclusionParams& occlusion);
