// What a document keeps of a node besides its properties. A generated node's placement is not
// among it, since its generator will choose the same again.

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/Node.h"
#include "xml/KivXMLInterface.h"

void CNode::WriteXml(KivXMLInterface& xml)
{
    UpdateIfPending();
    if (m_pEdits)
    {
        xml.WriteBool("HasProperties", true);
    }
    xml.WriteBool("m_bHasSkin", m_bHasSkin);
    xml.WriteBool("m_bValidPosition", m_bValidPosition);
    xml.WriteBool("m_bDeleted", m_bDeleted);
    xml.WriteBool("m_bEdited", m_bEdited);
    xml.WriteBool("m_bCulled", m_bCulled);

    if (m_pStroke)
    {
        xml.BeginChild("HandDrawn");
        m_pStroke->WriteXml(xml);
        xml.WriteFloat("m_fAbsoluteStartPercent", m_fAbsoluteStartPercent);
        xml.WriteFloat("m_fRelativeStartPercent", m_fRelativeStartPercent);
        xml.WriteFloat("m_fAngleStartPercent", m_fAngleStartPercent);
        xml.WriteInt("m_uiSeedId", static_cast<int>(m_uiSeedId));
        xml.WriteFloat("m_fLocalSizeScalar", m_fLocalSizeScalar);
        xml.WriteFloat("m_fSink", m_fSink);
        xml.WriteFloat("m_fInheritedSizeScalar", m_fInheritedSizeScalar);
        xml.Parent();
    }
}

void CNode::ReadXml(KivXMLInterface& xml)
{
    // Undo reads into a node that may have gained edits since. The stored ones follow as
    // properties.
    if (m_pEdits)
    {
        ResetNodePropertyValues();
        PropagateScale();
    }
    else if (xml.ReadBool("HasProperties"))
    {
        CreateNodeProperties();
    }

    m_bHasSkin = xml.ReadBool("m_bHasSkin", m_bHasSkin);
    m_bValidPosition = xml.ReadBool("m_bValidPosition", m_bValidPosition);
    m_bDeleted = xml.ReadBool("m_bDeleted", m_bDeleted);
    m_bEdited = xml.ReadBool("m_bEdited", m_bEdited);
    m_bCulled = xml.ReadBool("m_bCulled", m_bCulled);

    if (xml.FindChild("HandDrawn"))
    {
        ReadStroke(xml);
        xml.Parent();
    }
    else if (m_pStroke)
    {
        DeleteStroke();
    }
}

void CNode::ReadStroke(KivXMLInterface& xml)
{
    m_fAbsoluteStartPercent = xml.ReadFloat("m_fAbsoluteStartPercent");
    m_fRelativeStartPercent = xml.ReadFloat("m_fRelativeStartPercent");
    m_fAngleStartPercent = xml.ReadFloat("m_fAngleStartPercent");
    m_uiSeedId = static_cast<uint32_t>(xml.ReadInt("m_uiSeedId"));
    m_fLocalSizeScalar = xml.ReadFloat("m_fLocalSizeScalar", 1.0f);
    m_fSink = xml.ReadFloat("m_fSink");
    m_fInheritedSizeScalar = xml.ReadFloat("m_fInheritedSizeScalar", 1.0f);

    DetachControlPoints();
    if (!m_pStroke)
    {
        m_pStroke = std::make_unique<SHandDrawnStroke>();
    }
    switch (m_pStroke->ReadXml(xml))
    {
    case SHandDrawnStroke::EReadResult::Read:
        break;
    case SHandDrawnStroke::EReadResult::Damaged:
        KivPrintf("<warning> The hand-drawn stroke of [%s] is damaged and was left out.\n",
                  GetName().c_str());
        DeleteStroke();
        break;
    }
}

/// Whether the node holds anything that its generator would not give it again.
bool CNode::HasOwnState()
{
    UpdateIfPending();
    m_bEdited = m_bEdited || std::ranges::any_of(m_vForceProperties, &SForceProperty::IsEdited);

    const bool refusesForces = m_pEdits && !m_pEdits->m_pAllowForces->GetBool();
    return m_bEdited || m_bDeleted || m_pStroke || refusesForces || IsHidden();
}

bool CNode::UpdateOmitFromSave()
{
    // Every child is asked, and only a node whose children all go is asked for its own state,
    // which may mark it edited.
    bool allOmitted = true;
    for (const auto& child : m_vChildNodes)
    {
        allOmitted = child->UpdateOmitFromSave() && allOmitted;
    }
    m_bOmitFromSave = allOmitted && !HasOwnState() && m_pGenerator->GetLevel() != 0;
    return m_bOmitFromSave;
}
