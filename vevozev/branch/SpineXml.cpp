// The geometry that a document keeps of a branch when it is not to be small.

#include "assets/Assets.h"
#include "branch/ExportFilter.h"
#include "branch/SpineNode.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "nodes/Cap.h"
#include "xml/KivXMLInterface.h"

namespace
{

void WritePart(const CSpineNode& node, const SSpineLod& lod, const SSpinePart& part,
               KivXMLInterface& xml)
{
    const SSpineMaterials& materials = node.GetMaterials();
    if (part.m_pBranchSkin)
    {
        const CAssets& assets = node.GetModel()->GetAssets();
        // Blend data is written only if this level is welded and the bark's material asks for it.
        const bool blends =
            lod.m_bWelded && assets.GetBlendBranchIntersections(materials.m_iBranch);
        part.m_pBranchSkin->SaveXml(
            xml, "Branch",
            {.m_iMaterial = materials.m_iBranch, .m_bWithDetail = true, .m_bWithBlend = blends});
    }
    if (part.m_pCap)
    {
        part.m_pCap->SaveXml(xml, {.m_iMaterial = materials.m_iCap});
    }

    // Asked of the mesh skin itself, because `GetFrondFaces` returns a skin without telling its
    // kind. It also decides on the extra wind data, whichever name is used.
    const bool isMesh = HasFaces(part.m_pFrondMeshSkin.get());
    if (const CSkin* const fronds = GetFrondFaces(part); HasFaces(fronds))
    {
        const char* const prefix = isMesh ? "FrondMesh" : "Frond";
        // The name decides where `ReadPart` puts the skin: "LeafMesh" and "FrondMesh" both end up
        // in `m_pFrondMeshSkin`.
        fronds->SaveXml(
            xml, node.Value(SSpineSlot::GeometryLeafStyleFronds).GetBool() ? "LeafMesh" : prefix,
            {.m_iMaterial = materials.m_iFrond, .m_bWithDetail = true, .m_bWithWindExtra = isMesh});
    }
}

bool HasChild(KivXMLInterface& xml, const std::string& name)
{
    // Finding a child also steps into it, so `Parent` steps back out. The loading that follows
    // then starts from the part's own element.
    return xml.FindChild(name) && xml.Parent();
}

void ReadSkin(KivXMLInterface& xml, const std::string& prefix, std::unique_ptr<CSkin>& skin)
{
    if (HasChild(xml, prefix + "Skin"))
    {
        skin = std::make_unique<CSkin>();
        skin->LoadXml(xml, prefix);
    }
}

void ReadPart(KivXMLInterface& xml, SSpineLod& lod)
{
    const int index = xml.ReadIntAttribute("Index");
    // The index comes from the document and is used as a subscript below, so others are ignored
    // here.
    if (index < PART_TRUNK || index >= PART_COUNT)
    {
        return;
    }
    if (index != PART_TRUNK)
    {
        // A fork needs room for all three parts. Index 1 grows a list of one to three and leaves
        // the trunk as it was.
        lod.m_vParts.resize(PART_COUNT);
    }

    // The reference is taken after the resize, which could move the parts. Assigning an empty part
    // first drops the old skins, so an element that is absent leaves null.
    SSpinePart& part = lod.m_vParts[index] = {};
    ReadSkin(xml, "Branch", part.m_pBranchSkin);
    ReadSkin(xml, "Frond", part.m_pFrondSkin);
    ReadSkin(xml, "FrondMesh", part.m_pFrondMeshSkin);
    ReadSkin(xml, "LeafMesh", part.m_pFrondMeshSkin);
    if (HasChild(xml, "CapSkin"))
    {
        part.m_pCap = std::make_unique<CCap>();
        part.m_pCap->LoadXml(xml);
    }
}

} // namespace

void CSpineNode::WriteXml(KivXMLInterface& xml)
{
    CNode::WriteXml(xml);

    const KivSysApp& app = KivSysApp::Get();
    // These saves carry no geometry, and `ReadXml` accepts a node without "LODs".
    if (xml.m_bSmartSave || !IsActive() || app.IsAutosaving() || app.IsApplyingUndo())
    {
        return;
    }
    if (Value(SSpineSlot::GeometryLeafStyleFronds).GetBool())
    {
        xml.WriteInt("WindGroup", Value(SSpineSlot::WindGroup).GetInt() + 1);
    }

    xml.BeginChild("LODs");
    // `ReadXml` only asks whether this is above 0.
    xml.SetIntAttribute("Count", static_cast<int>(m_vLods.size()));
    for (int level = 0; const SSpineLod& lod : m_vLods)
    {
        xml.BeginChild("LOD");
        xml.SetIntAttribute("Level", level++);
        for (int index = 0; const SSpinePart& part : lod.m_vParts)
        {
            xml.BeginChild("Part");
            xml.SetIntAttribute("Index", index++);
            WritePart(*this, lod, part, xml);
            xml.Parent();
        }
        xml.Parent();
    }
    xml.Parent();
}

void CSpineNode::ReadXml(KivXMLInterface& xml)
{
    CNode::ReadXml(xml);
    if (xml.FindChild("LODs"))
    {
        // Only the first level is ever built again.
        m_vLods.resize(xml.ReadIntAttribute("Count") > 0 ? 1 : 0);
        xml.ForEachChild("LOD",
                         [&]
                         {
                             // The levels beyond 0 are written but passed over here. With a count
                             // of 0 the list is empty and has no front to read into.
                             if (!m_vLods.empty() && xml.ReadIntAttribute("Level") == 0)
                             {
                                 xml.ForEachChild("Part", [&] { ReadPart(xml, m_vLods.front()); });
                             }
                         });
        xml.Parent();
    }
    // Applies with or without stored geometry, so what was loaded is not taken as up to date.
    MarkDirty();
}
