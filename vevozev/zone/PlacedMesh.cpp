/*
 * Copies a mesh's geometry into a skin at a given place, and writes a skin as an XML element.
 * PlaceMesh changes the skin, while WriteRawMesh only reads it. The vertices keep the order of the
 * source, which is why the indices can be copied as they are.
 */
#include "zone/PlacedMesh.h"

#include "assets/Assets.h"
#include "assets/SkinConversion.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/Skin.h"
#include "xml/KivXMLInterface.h"

void PlaceMesh(const SMeshGeometry& geometry, const SMeshPlacement& placement, CSkin& skin)
{
    const KivMatrix3& frame = placement.m_matFrame;
    skin.ReserveVertices(static_cast<int>(geometry.Vertices.size()));
    for (int index = 0; const SMeshVertex& source : geometry.Vertices)
    {
        SSkinVertex& vertex = skin.GetVertex(index++) = ToSkinVertex(source);
        // Scaled first, then turned, then moved, so the offset is neither scaled nor turned: (0,
        // 0, 2) at scale 3 with an identity frame and offset (1, 0, 0) ends at (1, 0, 6).
        vertex.m_vPosition = (source.Position * placement.m_fScale) * frame + placement.m_vecOffset;
        vertex.m_vLodPosition = vertex.m_vPosition;
        // Directions are only turned. The scale is the same along all axes, so it does not tilt
        // them.
        vertex.m_vNormal = vertex.m_vNormal * frame;
        vertex.m_vTangent = vertex.m_vTangent * frame;
        vertex.m_vBinormal = vertex.m_vBinormal * frame;
        vertex.m_vBranchBlendTexcoord.z = 1.0f;
        vertex.m_vWindBranch = placement.m_vecWind;
    }

    skin.ReserveIndices(static_cast<int>(geometry.Indices.size()));
    // The copy writes over existing elements and adds none, so the reservation has to come first.
    std::ranges::copy(geometry.Indices, skin.GetIndices().begin());

    // Called with or without new quads, so that those of an earlier placement do not stay.
    skin.ClearQuadIndices(!placement.m_bWithQuads);
    if (placement.m_bWithQuads)
    {
        skin.ReserveQuadIndices(static_cast<int>(geometry.Quads.size()));
        std::ranges::copy(geometry.Quads, skin.GetQuadIndices().begin());
    }
}

void WriteRawMesh(KivXMLInterface& xml, const CNode& node, const SRawMeshHeading& heading,
                  const CSkin& skin, const SOcclusionParams& occlusion)
{
    CAssets& assets = node.GetModel()->GetAssets();
    xml.BeginChild("Geometry");
    xml.SetStringAttribute("Type", heading.m_szType);
    xml.SetIntAttribute("MaterialID",
                        assets.GetMaterialVariantIndex(heading.m_iMaterial, false, false));
    xml.SetStringAttribute("Generator", heading.m_strGenerator);
    xml.SetStringAttribute("Node", heading.m_strNode);
    if (!heading.m_strParentNode.empty())
    {
        xml.SetStringAttribute("ParentNode", heading.m_strParentNode);
    }
    skin.WriteRawExport(xml, {.m_sOcclusion = occlusion, .m_bRelative = true});
    xml.Parent();
}
