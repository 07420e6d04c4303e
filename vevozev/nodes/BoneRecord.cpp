#include "nodes/BoneRecord.h"

#include "nodes/Node.h"

#include <algorithm>
#include <array>

namespace
{

/// Few enough that the workers keep up with the walk, and enough that a task is worth its cost.
constexpr size_t c_uiStampsPerTask = 32;

} // namespace

void SBoneWalk::List(CNode& node)
{
    m_vListed.push_back(&node);
    if (m_bStampsBehind && m_vListed.size() - m_uiStamped >= c_uiStampsPerTask)
    {
        StampBehind();
    }
}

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

/// The listed nodes that no task has yet go to one. The walk goes on listing meanwhile, so the
/// task takes copies.
void SBoneWalk::StampBehind()
{
    std::array<CNode*, c_uiStampsPerTask> nodes{};
    const size_t count = std::min(m_vListed.size() - m_uiStamped, nodes.size());
    std::copy_n(m_vListed.begin() + static_cast<std::ptrdiff_t>(m_uiStamped), count, nodes.begin());
    m_uiStamped += count;
    const int lod = m_iLod;
#pragma omp task default(none) firstprivate(nodes, count, lod)
    for (size_t i = 0; i < count; ++i)
    {
        nodes[i]->StampVertexBones(lod);
    }
}

void SBoneWalk::RunAlongside(CNode& root, SBoneRecord& ground)
{
#pragma omp parallel default(none) shared(root, ground)
#pragma omp master
    {
        m_bStampsBehind = true;
        root.CollectBones(*this, ground);
        m_bStampsBehind = false;
        while (m_uiStamped < m_vListed.size())
        {
            StampBehind();
        }
    }
    m_vListed.clear();
    m_uiStamped = 0;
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
