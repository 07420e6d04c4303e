#include "nodes/BoneRecord.h"

#include "nodes/Node.h"
#include "xml/KivXMLInterface.h"

namespace
{

void WritePoint(KivXMLInterface& xml, const char* name, const KivVec3& point)
{
    xml.BeginChild(name);
    xml.WriteFloat("X", point.x);
    xml.WriteFloat("Y", point.y);
    xml.WriteFloat("Z", point.z);
    xml.Parent();
}

} // namespace

void SBoneWalk::StampListed()
{
    // Each node writes to its own vertices, and to those of its leaves, only.
#pragma omp parallel for schedule(dynamic, 16) if (m_vListed.size() > 64)
    for (CNode* node : m_vListed)
    {
        node->StampVertexBones(m_iLod);
    }
    m_vListed.clear();
}

float SBoneRecord::ComputeMassWithChildren()
{
    m_fMassWithChildren = m_fMass;
    for (SBoneRecord* child : m_vChildren)
    {
        m_fMassWithChildren += child->ComputeMassWithChildren();
    }
    return m_fMassWithChildren;
}

void SBoneRecord::AssignDepth(int depth)
{
    m_iDepth = depth;
    for (SBoneRecord* child : m_vChildren)
    {
        child->AssignDepth(depth + 1);
    }
}

int SBoneRecord::CountDescendants()
{
    m_iNumChildren = 0;
    for (SBoneRecord* child : m_vChildren)
    {
        m_iNumChildren += child->CountDescendants();
    }
    return m_iNumChildren + 1;
}

void SBoneRecord::WriteXml(KivXMLInterface& xml) const
{
    xml.BeginChild("Bone");
    xml.SetIntAttribute("ID", m_iId);
    xml.WriteInt("ParentID", m_iParentId);
    xml.WriteFloat("Radius", m_fRadius);
    xml.WriteFloat("Mass", m_fMass);
    xml.WriteFloat("MassWithChildren", m_fMassWithChildren);
    xml.WriteInt("Depth", m_iDepth);
    xml.WriteInt("NumChildren", m_iNumChildren);
    xml.WriteBool("Breakable", m_bBreakable);
    WritePoint(xml, "Start", m_vecStart);
    WritePoint(xml, "End", m_vecEnd);
    xml.Parent();
}
