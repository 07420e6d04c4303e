#include "nodes/BoneRecord.h"

#include "nodes/Node.h"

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
