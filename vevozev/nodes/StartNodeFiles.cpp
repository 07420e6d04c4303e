// What the root writes into documents and raw files.

#include "assets/Assets.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "model/UnwrapMap.h"
#include "nodes/StartNode.h"
#include "xml/KivXMLVector.h"

namespace
{

// Both ends count, so this is 4 + 1 = 5.
constexpr int c_iUserDataCount = CStartNode::LastUserData - CStartNode::FirstUserData + 1;

/// An unwrapped export has only the finest level.
constexpr int c_iUnwrappedLod = 0;

void WriteCamera(KivXMLInterface& xml, const SDrawState& draw)
{
    xml.BeginChild("Camera");
    WriteVectorElement(xml, "Pos", draw.m_vLastViewPosition);
    WriteVectorElement(xml, "Dir", draw.m_vLastViewDirection);
    xml.Parent();
}

/// Returns how many geometries were written.
int WriteForces(KivXMLInterface& xml, const CTreeModel& model, int lod, bool selectedOnly)
{
    // The sum is of what each force reports, not of the forces, as one force may write several
    // geometries or none.
    int count = 0;
    for (CForceObject* force : model.GetForces())
    {
        if (!selectedOnly || force->IsSelected())
        {
            count += force->WriteRawExportNode(xml, lod);
        }
    }
    return count;
}

/// Makes the file name the atlas pictures for these materials, in place of their own textures.
void ListAtlasMaterials(const CUnwrapMap& regions, SExportAtlas& atlas)
{
    const SUnwrapSettings& settings = SUnwrapSettings::Get();
    for (const SUnwrapRegion& region : regions.GetRegions())
    {
        // Regions may share a material and then share its entry. The flags below are only ever
        // assigned from the same settings, so one region with an object is enough to set them, and
        // a region without one does not reset them.
        SExportAtlas::SEntry& entry = atlas.m_mapMaterials[region.m_sKey.m_iMaterial];
        if (region.m_sKey.m_pObject != nullptr)
        {
            entry.m_bDetailBaked = settings.UseDetail;
            entry.m_bSeamBlendingBaked = settings.UseBranchBlending;
        }
    }
}

} // namespace

// `index` counts from 0 and must stay below `c_iUserDataCount`; beyond that it would reach the
// slots of other settings.
std::string CStartNode::GetUserData(int index) const
{
    return Value(FirstUserData + index).GetValueText();
}

void CStartNode::WriteXml(KivXMLInterface& xml)
{
    CNode::WriteXml(xml);
    xml.WriteFloat("m_fRadius", m_fRadius);

    // For programs that read a document without knowing about generators
    xml.WriteBool("LOD_enabled", Value(LodEnabled).GetBool());
    xml.WriteFloat("LOD_near", Value(LodNear).GetFloat());
    xml.WriteFloat("LOD_far", Value(LodFar).GetFloat());
    xml.WriteFloat("LOD_BB_start", Value(LodBillboardStart).GetFloat());
    xml.WriteFloat("LOD_BB_end", Value(LodBillboardEnd).GetFloat());
    for (int i = 0; i < c_iUserDataCount; ++i)
    {
        // Numbered from 1 here, "UserData1" to "UserData5", but from 0 in a raw file, "Data0" to
        // "Data4". Readers depend on both.
        xml.WriteString("UserData" + std::to_string(i + 1), GetUserData(i));
    }
    xml.WriteBool("GeometryEmbedded", Value(EmbedGeometry).GetBool());
}

// Of what `WriteXml` adds to the base class's part, only the radius is read back here. It serves
// `GetLength` and the ring until `ComputePlacement` works it out again.
void CStartNode::ReadXml(KivXMLInterface& xml)
{
    CNode::ReadXml(xml);
    m_fRadius = xml.ReadFloat("m_fRadius");
}

bool CStartNode::WriteRawExportTree(KivXMLInterface& xml, bool selectedOnly, bool unwrap)
{
    CTreeModel& model = *GetModel();
    // Comes before any level is written, since each has a section of bones.
    model.UpdateBones();

    xml.BeginChild("UserData");
    for (int i = 0; i < c_iUserDataCount; ++i)
    {
        xml.SetStringAttribute("Data" + std::to_string(i), GetUserData(i));
    }
    xml.Parent();
    WriteCamera(xml, model.GetDrawState());

    // An unwrapped export counts as having no levels of detail, even when the setting is on:
    // "Enabled" is false, "Count" is 1 and only level 0 is written.
    const bool hasLods = Value(LodEnabled).GetBool() && !unwrap;
    const int lodCount = hasLods ? Value(LodCount).GetIntWithEdit() : 1;
    xml.BeginChild("Lods");
    xml.SetBoolAttribute("Enabled", hasLods);
    xml.SetIntAttribute("Count", lodCount);
    xml.SetFloatAttribute("Near", Value(LodNear).GetFloat());
    xml.SetFloatAttribute("Far", Value(LodFar).GetFloat());

    // Has to precede the levels, because it changes the texture coordinates that they write.
    // Without `unwrap` nothing is moved and the result is true. A failure does not stop the
    // writing; it only shows in the return value.
    const bool baked = !unwrap || MoveIntoAtlas(selectedOnly);
    for (int lod = 0; lod < lodCount; ++lod)
    {
        WriteRawLod(xml, lod, selectedOnly);
    }
    if (unwrap)
    {
        // Done whatever `MoveIntoAtlas` returned, since it may fail at the baking, when the
        // coordinates have already been moved.
        MoveOutOfAtlas();
    }
    xml.Parent();
    return baked;
}

// Walks the tree once for each section, so each kind of data ends up together under its own
// element.
void CStartNode::WriteRawLod(KivXMLInterface& xml, int lod, bool selectedOnly)
{
    static constexpr std::pair<ERawSection, const char*> sections[] = {
        {ERawSection::Geometries, "Geometries"},
        {ERawSection::Bones, "Bones"},
        {ERawSection::Spines, "Spines"}};

    xml.BeginChild("Lod");
    xml.SetIntAttribute("Level", lod);
    for (const auto& [section, name] : sections)
    {
        xml.BeginChild(name);
        SRawExportWalk walk{
            .m_cXml = xml, .m_iLod = lod, .m_eSection = section, .m_bSelectedOnly = selectedOnly};
        int count = WriteRawExportNode(walk, {});
        if (section == ERawSection::Geometries)
        {
            count += WriteForces(xml, *GetModel(), lod, selectedOnly);
        }
        // Known only after the walk, so it is set on the section's element once its children are
        // written but before `Parent` leaves it. For geometries it covers nodes and forces: 12 and
        // 3 give 15.
        xml.SetIntAttribute("Count", count);
        xml.Parent();
    }
    xml.Parent();
}

// Works in a fixed order: gather the regions of nodes and forces, lay them all out, move the
// coordinates, then bake. Nothing can be moved earlier, as a region's place is known only when all
// of them have been laid out.
bool CStartNode::MoveIntoAtlas(bool selectedOnly)
{
    const std::vector<CForceObject*>& forces = GetModel()->GetForces();
    CAssets& assets = GetModel()->GetAssets();

    CUnwrapMap regions;
    CollectUnwrapRegions(c_iUnwrappedLod, selectedOnly, regions);
    for (CForceObject* force : forces)
    {
        force->AddUnwrapRegions(c_iUnwrappedLod, selectedOnly, regions);
    }
    if (regions.GetRegions().empty())
    {
        // Nothing to unwrap counts as success, and no material is listed for the atlas.
        return true;
    }

    regions.LayOut(SUnwrapSettings::Get(),
                   [&assets](int material)
                   {
                       return SUnwrapMaterial{assets.GetDiffuseTextureSize(material),
                                              assets.GetUnwrapScale(material)};
                   });

    // Takes the same level and selection as the gathering above; with others, the geometry would
    // not match the regions that were laid out.
    RemapUnwrapRegions(c_iUnwrappedLod, selectedOnly, regions);
    for (CForceObject* force : forces)
    {
        force->ApplyUnwrapRegions(c_iUnwrappedLod, selectedOnly, regions);
    }
    // The materials are listed before the baking, so they stay listed even if it fails.
    ListAtlasMaterials(regions, assets.GetExportAtlas());
    return BakeUnwrapTextures(regions, assets);
}

void CStartNode::MoveOutOfAtlas()
{
    // The nodes' geometry of this level is released, while the forces get their own coordinates
    // back. Every force is asked, whether or not it was part of the selection.
    ReleaseLodGeometry(c_iUnwrappedLod);
    for (CForceObject* force : GetModel()->GetForces())
    {
        force->RestoreTexCoords(c_iUnwrappedLod);
    }
}
