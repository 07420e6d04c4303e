/*
 * Grows a tree of fixed proportions level by level: a trunk, three levels of branches and then
 * leaves. Each level is linked under the one before it, and its settings go through the fixture's
 * static helpers, which need no fixture object.
 */
#include "tests/vevozev/support/ReferenceTree.h"

#include "nodes/ObjectManager.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <stdexcept>

namespace
{

constexpr int c_iAbsoluteSegments = 3;

// Does what the fixture's own Add does, but for a model that the caller holds.
CGenerator& AddGenerator(CTreeModel& model, const char* kind, CGenerator& parent)
{
    CNode* const nodeTemplate = model.FindNodeTemplate(kind);
    if (!nodeTemplate)
    {
        throw std::invalid_argument(std::string("No kind of node is called ") + kind);
    }
    CGenerator& generator = *CreateGenerator(&model, nodeTemplate);
    CreateLink(&model, &parent, &generator);
    generator.UpdateIfPending();
    return generator;
}

} // namespace

SReferenceGenerators GrowReferenceTree(CTreeModel& model, int limbs)
{
    using Fixture = CModelFixture;
    CGenerator* branches =
        &Fixture::SetCount(AddGenerator(model, "Spine", *model.GetTreeGenerator()), 1);
    // Each level is 0.4 times as long as its parent: 60 for the trunk, then 24, 9.6 and 3.84.
    float length = 60.0f;
    Fixture::SetConstant(*branches, "Spine:Length", length);
    for (const int count : {limbs, 20, 20})
    {
        length *= 0.4f;
        // From here on the variable means the new level, so the next round hangs its generator
        // under this one. After the loop it holds the twigs, which bear the leaves.
        branches = &Fixture::SetCount(AddGenerator(model, "Spine", *branches), count);
        Fixture::SetConstant(*branches, "Spine:Length", length);
        Fixture::SetConstant(*branches, "Spine:Start angle", 0.35f);
        Fixture::SetConstant(*branches, "Spine:Break chance", 0.0f);
        Fixture::Set(*branches, "Branch:Welding:Enabled", true);
        Fixture::Set(*branches, "Segments:Style", c_iAbsoluteSegments);
        Fixture::SetConstant(*branches, "Segments:Length", 4.0f);
        Fixture::SetConstant(*branches, "Segments:Radial", 5.0f);
    }
    CGenerator& leaves = Fixture::SetCount(AddGenerator(model, "Leaf", *branches), 10);
    Fixture::SetConstant(leaves, "Leaves:Size", 0.5f);
    return {.m_pTwigs = branches, .m_pLeaves = &leaves};
}
