// A zone in documents and exports.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "xml/KivXMLInterface.h"
#include "zone/PlacedMesh.h"
#include "zone/ZoneNode.h"

using enum SZoneSlot::E;

namespace
{

constexpr char c_szStillSkin[] = "ZoneMesh";
constexpr char c_szSwayingSkin[] = "Branch";

} // namespace

void CZoneNode::WriteXml(KivXMLInterface& xml)
{
    CNode::WriteXml(xml);

    const KivSysApp& app = KivSysApp::Get();
    // Autosaves and undo steps get the parameters without the skins, as do zones that are inactive
    // or have no placed mesh.
    if (!FindSkin(0) || !IsActive() || app.IsAutosaving() || app.IsApplyingUndo())
    {
        return;
    }

    // ReadXml passes both prefixes to LoadXml, so a skin is found whichever way the switch stood
    // on saving.
    const char* const prefix = IsOn(ApplyWind) ? c_szSwayingSkin : c_szStillSkin;
    const SSkinXmlOptions options{.m_iMaterial = GetMaterial()};
    m_vSkins.front().SaveXml(xml, prefix, options);

    const int count = static_cast<int>(m_vSkins.size());
    // Level 0 stands directly in the node's element and the others under LODs, so the count is one
    // less than the number of skins: 3 skins give a Count of 2, with Levels 1 and 2.
    if (count > 1)
    {
        xml.BeginChild("LODs");
        xml.SetIntAttribute("Count", count - 1);
        for (int lod = 1; lod < count; ++lod)
        {
            xml.BeginChild("LOD");
            xml.SetIntAttribute("Level", lod);
            m_vSkins[lod].SaveXml(xml, prefix, options);
            xml.Parent();
        }
        xml.Parent();
    }
}

void CZoneNode::ReadXml(KivXMLInterface& xml)
{
    // The surface was built from the old skin, so it goes with it. A single skin is read back, for
    // level 0, and BuildMeshes makes new ones when their number differs from the number of levels.
    m_cSurface.Clear();
    m_vSkins.assign(1, {});
    m_vSkins.front().LoadXml(xml, c_szStillSkin, c_szSwayingSkin);

    CNode::ReadXml(xml);
    MarkDirty();
}

int CZoneNode::WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent)
{
    const CSkin* const skin = FindSkin(walk.m_iLod);
    // A zone that writes no mesh passes on the parent it was given, so that what follows below it
    // is attached to the last node written.
    if (walk.m_eSection != ERawSection::Geometries || !skin || !skin->HasIndices() ||
        !IsPartOfModel() || !IsActive() || (walk.m_bSelectedOnly && !IsHighlighted()))
    {
        return CNode::WriteRawExportNode(walk, parent);
    }

    std::string generator = GetGenerator()->GetName();
    // A generator "Zone A" at number 7 gives "Zone_A_Node7". The number belongs to the walk and
    // goes up with each mesh, which keeps the names distinct.
    std::ranges::replace(generator, ' ', '_');
    const std::string name = generator + "_Node" + std::to_string(walk.m_iNextNumber++);
    WriteRawMesh(walk.m_cXml, *this,
                 {.m_szType = IsOn(ApplyWind) ? "Cap" : "Mesh",
                  .m_iMaterial = GetMaterial(),
                  .m_strGenerator = generator,
                  .m_strNode = name,
                  .m_strParentNode = parent.m_strName},
                 *skin, GetAmbientOcclusionParams());
    // The zone counts as one written node and becomes the parent by name, while the spine stays
    // that of its own parent.
    return 1 + CNode::WriteRawExportNode(walk, {parent.m_iSpineId, name});
}

void CZoneNode::CollectMeshInstances(SMeshInstances& instances) const
{
    // One invalid or infinite box would spoil the bounds that all zones share.
    const KivBox& box = GetBoundingBox();
    if (IsPlaced() && IsShown() && (GetModel()->GetDrawFlags() & DRAW_PROXIES) && box.IsValid() &&
        box.GetSize().IsFinite())
    {
        instances.m_cZoneBounds.Extend(box);
    }
    CNode::CollectMeshInstances(instances);
}

bool CZoneNode::ExtractCollisionMesh(ERenderPass pass, int /*lod*/, SExtractedMesh& mesh) const
{
    // Level 0 is extracted whatever level is asked for. The pass has to be the one the mesh is
    // drawn in, which is Branches with wind.
    const CSkin* const skin = FindSkin(0);
    if (!skin || pass != GetMeshPass())
    {
        return false;
    }
    skin->ExtractMesh(mesh.m_vVertices, mesh.m_vIndices);
    mesh.m_iMaterial = GetMaterial();
    return true;
}

bool CZoneNode::GetInstanceInfo(ERenderPass pass, int lod, SInstanceInfo& info) const
{
    // The info is emptied first, so a refused query leaves no old values behind.
    info = {};
    const CSkin* const skin = FindSkin(lod);
    if (!skin || pass != ERenderPass::Zones || !IsPartOfModel() || !IsActive())
    {
        return false;
    }
    info = {GetMaterial(), skin->GetVertexCount(), skin->GetIndexCount()};
    return true;
}
