// What a document keeps of a leaf when it is not to be small: collision and occlusion.

#include "core/KivSysApp.h"
#include "leaf/LeafNode.h"
#include "xml/KivXMLInterface.h"

namespace
{

// Saving and loading must use the same prefix, or the skins are not found again.
constexpr char c_szSkinPrefix[] = "LeafMesh";

} // namespace

// Writes in stages: the base data, then the collision state unless the save is a small one, then
// the skins for active leaves outside autosaves and undo.
void CLeafNode::WriteXml(KivXMLInterface& xml)
{
    CNode::WriteXml(xml);
    if (xml.m_bSmartSave)
    {
        return;
    }

    // ComputePlacement clears the offset once it is applied, so the distance between the two
    // positions stands in for it: placed at 2 and standing at 5 gives 3.
    const KivVec3 offset =
        m_vSpreadOffset != KivVec3() ? m_vSpreadOffset : m_vLeafPosition - m_vPlacedPosition;
    xml.BeginChild("Collision");
    xml.WriteBinary("CollisionOffset", &offset, sizeof(offset));
    xml.WriteBool("Culled", m_bCulled);
    xml.Parent();

    const KivSysApp& app = KivSysApp::Get();
    if (!IsActive() || app.IsAutosaving() || app.IsApplyingUndo())
    {
        return;
    }
    xml.WriteInt("WindGroup", GetWindGroup(GetPass()));
    xml.WriteBool("Facing", m_bCameraFacing);
    xml.BeginChild("LODs");
    xml.SetIntAttribute("Count", static_cast<int>(m_vLods.size()));
    for (int level = 0; const LodSkin& skin : m_vLods)
    {
        // An empty level still gets its element, so Count and the level numbers agree.
        xml.BeginChild("LOD");
        xml.SetIntAttribute("Level", level++);
        if (skin)
        {
            skin->SaveXml(xml, c_szSkinPrefix, {.m_iMaterial = GetMaterial()});
        }
        xml.Parent();
    }
    xml.Parent();
}

// The offset read here waits in m_vSpreadOffset until ComputePlacement adds it to the placed
// position.
void CLeafNode::ReadXml(KivXMLInterface& xml)
{
    CNode::ReadXml(xml);
    if (xml.FindChild("Collision"))
    {
        // A value that cannot be read, or is not finite, leaves the present offset alone.
        if (KivVec3 offset;
            xml.ReadBinary("CollisionOffset", &offset, sizeof(offset)) && offset.IsFinite())
        {
            m_vSpreadOffset = offset;
        }
        m_bCulled = xml.ReadBool("Culled");
        xml.Parent();
    }

    if (xml.FindChild("LODs"))
    {
        // Only the first level is ever built again.
        m_vLods.resize(xml.ReadIntAttribute("Count") > 0 ? 1 : 0);
        xml.ForEachChild("LOD",
                         [&]
                         {
                             // An element without a level number reads as -1 and is passed over.
                             if (!m_vLods.empty() && xml.ReadIntAttribute("Level", -1) == 0)
                             {
                                 m_vLods.front().emplace().LoadXml(xml, c_szSkinPrefix);
                             }
                         });
        xml.Parent();
    }
    CNode::ReadXml(xml);
    MarkDirty();
}
