// What a document keeps of a subdivision branch besides its values: the occlusion of its skins.

#include "core/KivSysApp.h"
#include "subdivision/SubDivNode.h"
#include "xml/KivXMLInterface.h"

namespace
{

// Both skins are stored in the same "Part" element, and the prefix tells their data apart. Reading
// must use the same two strings.
constexpr char c_szBranchPrefix[] = "Branch";
constexpr char c_szCapPrefix[] = "Cap";

} // namespace

void CSubDivNode::WriteXml(KivXMLInterface& xml)
{
    CNode::WriteXml(xml);
    const KivSysApp& app = KivSysApp::Get();
    // An autosave or an undo step leaves the skins out, so a reader has to cope with a missing
    // "LODs".
    if (!IsActive() || app.IsAutosaving() || app.IsApplyingUndo())
    {
        return;
    }

    // One surface serves all levels of detail.
    xml.BeginChild("LODs");
    xml.SetIntAttribute("Count", 1);
    xml.BeginChild("LOD");
    xml.SetIntAttribute("Level", 0);
    xml.BeginChild("Part");
    xml.SetIntAttribute("Index", 0);
    m_cBranchSkin.SaveXml(xml, c_szBranchPrefix, {.m_iMaterial = m_iBranchMaterial});
    m_cCapSkin.SaveXml(xml, c_szCapPrefix, {.m_iMaterial = m_iCapMaterial});
    // One step up for each of the three children begun above, so the caller finds the writer where
    // it left it.
    xml.Parent();
    xml.Parent();
    xml.Parent();
}

void CSubDivNode::ReadXml(KivXMLInterface& xml)
{
    if (xml.FindChild("LODs"))
    {
        xml.ForEachChild("LOD",
                         [&]
                         {
                             if (xml.ReadIntAttribute("Level", 0) == 0 && xml.FindChild("Part"))
                             {
                                 m_cBranchSkin.LoadXml(xml, c_szBranchPrefix);
                                 m_cCapSkin.LoadXml(xml, c_szCapPrefix);
                                 // Steps back only when "Part" was entered; otherwise the walk
                                 // over the levels would lose its place.
                                 xml.Parent();
                             }
                         });
        xml.Parent();
    }
    CNode::ReadXml(xml);
    MarkDirty();
}
