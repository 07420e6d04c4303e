// What the model measures of a branch after a compute.

#include "branch/SpineNode.h"

void CSpineNode::ExpandBounds(KivBox& box) const
{
    CNode::ExpandBounds(box);
    if (!IsActive())
    {
        return;
    }

    // What a level drops it has no skins for.
    for (const SSpineLod& lod : m_vLods)
    {
        for (const SSpinePart& part : lod.m_vParts)
        {
            for (const CSkin* skin :
                 {part.m_pBranchSkin.get(), part.GetFrondGeometry(), part.GetCapSkin()})
            {
                if (skin)
                {
                    skin->ExpandBounds(box);
                }
            }
        }
    }
}

void CSpineNode::AddOrigin(SOriginSum& sum) const
{
    if (IsPlaced() && m_iWindLevel == 1)
    {
        sum.m_vecSum += GetOrigin();
        ++sum.m_iCount;
        sum.m_fLongest = std::max(sum.m_fLongest, m_sSkeleton.m_fFullLength);
    }
    CNode::AddOrigin(sum);
}
