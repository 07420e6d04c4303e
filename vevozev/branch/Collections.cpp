// A branch as part of the meshes that are made of its generator's collections.

#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"

namespace
{

std::vector<int> ListCollections(const CGenerator& generator)
{
    std::vector<int> collections;
    generator.GetActiveCollections(collections);
    return collections;
}

} // namespace

bool CSpineNode::FeedsOwnMeshForce() const
{
    // One affected collection is enough, and a generator without active collections gives false.
    return std::ranges::any_of(ListCollections(*GetGenerator()),
                               [&](int collection) { return IsAffectedByMeshForce(collection); });
}

void CSpineNode::OnComputed()
{
    if (m_vLods.empty())
    {
        return;
    }

    // Each active collection is given the same skins, taken from the first level alone.
    for (const int collection : ListCollections(*GetGenerator()))
    {
        const auto add = [&](const CSkin* skin, ERenderPass kind)
        {
            // A part may lack fronds or a cap, and a missing skin is passed over. The pointers are
            // borrowed, as the part goes on owning its skins.
            if (skin)
            {
                GetModel()->UpdateMeshAsset(skin, collection, GetOrigin(), kind);
            }
        };
        for (const SSpinePart& part : m_vLods.front().m_vParts)
        {
            add(part.m_pBranchSkin.get(), ERenderPass::Branches);
            add(part.GetFrondGeometry(), ERenderPass::Fronds);
            add(part.GetCapSkin(), ERenderPass::Caps);
        }
    }
}
