// A proxy in documents and exports.

#include "assets/Assets.h"
#include "document/DocumentPaths.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "zone/PlacedMesh.h"
#include "zone/ProxyNode.h"

void CProxyNode::ReadXml(KivXMLInterface& xml)
{
    CNode::ReadXml(xml);
    MarkDirty();
}

// Returns how many elements were written, 0 or 1.
int CProxyNode::WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent)
{
    // A spike has triangles and passes the index test like a mesh, but a proxy without a material
    // is left out. So is one that found no place, since ComputePlacement cleared its skin.
    if (walk.m_eSection != ERawSection::Geometries || GetMaterial() <= c_iNoAsset ||
        !m_cSkin.HasIndices() || !IsActive() || (walk.m_bSelectedOnly && !IsHighlighted()))
    {
        return 0;
    }

    // The number advances only for a proxy that is written, so skipped ones leave no gaps: at 7
    // this one becomes Node7 and the next gets 8.
    WriteRawMesh(walk.m_cXml, *this,
                 {.m_iMaterial = GetMaterial(),
                  .m_strGenerator = GetGenerator()->GetName(),
                  .m_strNode = "Node" + std::to_string(walk.m_iNextNumber++),
                  .m_strParentNode = parent.m_strName},
                 m_cSkin, {.m_fOffset = 0.5f});
    return 1;
}

void CProxyNode::CollectMeshInstances(SMeshInstances& instances) const
{
    if (!IsDrawn() || !GetParentNode()->IsPlaced() || !(GetModel()->GetDrawFlags() & DRAW_PROXIES))
    {
        return;
    }
    // Proxies with the same key share one list, to which each adds just its position, frame and
    // scale. An empty key leaves the proxy out.
    if (const std::string key = GetMeshInstanceKey(instances); !key.empty())
    {
        instances.m_mapInstances[key].push_back({m_vecPosition, m_matFrame, GetScale()});
    }
}

// A source that has nothing to offer falls through to the generator's name, not to the next
// source: under MeshFilename, a mesh without a file name does not give its own name.
std::string CProxyNode::GetMeshInstanceKey(const SMeshInstances& instances) const
{
    using enum EInstanceNameSource;

    CAssets& assets = GetModel()->GetAssets();
    const SMeshAsset* const mesh = assets.GetMesh(GetMeshAsset());
    const SMaterial* const material = assets.GetMaterial(GetMaterial());
    if (instances.m_eNameSource == MeshFilename && mesh && !mesh->Lods[0].Filename.empty())
    {
        return MakePathRelative(mesh->Lods[0].Filename, instances.m_strFolder);
    }
    if (instances.m_eNameSource == MeshName && mesh)
    {
        return mesh->Name;
    }
    if (instances.m_eNameSource == MaterialName && material)
    {
        return material->Name;
    }
    return GetGenerator()->GetName();
}

bool CProxyNode::ExtractCollisionMesh(ERenderPass pass, int /*lod*/, SExtractedMesh& mesh) const
{
    // On false the mesh is left as the caller passed it.
    if (!AnswersFor(pass))
    {
        return false;
    }
    mesh.m_iMaterial = GetMaterial();
    m_cSkin.ExtractMesh(mesh.m_vVertices, mesh.m_vIndices);
    return true;
}

bool CProxyNode::GetAnchorInfo(ERenderPass pass, int /*lod*/, SAnchorInfo& info)
{
    // Unlike GetInstanceInfo, this leaves the info untouched when it answers false.
    if (!AnswersFor(pass))
    {
        return false;
    }
    info.m_vecAnchor = m_cSkin.GetAnchor();
    info.m_iMaterial = GetMaterial();
    m_cSkin.GetVertexPointers(info.m_vVertices, info.m_vIndices);
    return true;
}

bool CProxyNode::GetInstanceInfo(ERenderPass pass, int /*lod*/, SInstanceInfo& info) const
{
    // Cleared before the test, so that no counts of an earlier node remain when the answer is
    // false.
    info = {};
    if (!AnswersFor(pass))
    {
        return false;
    }
    info = {GetMaterial(), m_cSkin.GetVertexCount(), m_cSkin.GetIndexCount()};
    return true;
}
