/*
 * Grows small trees and checks the bones that the model makes for their branches: how they link
 * into chains, which bone carries a ring, a frond or a child branch, and whether the numbering
 * holds on several threads. The helpers at the top turn bones and vertex stamps into plain lists,
 * so that two runs compare with one equality. The tests compute the tree first and update the
 * bones after that. An id of 0 means no bone: the foot of a trunk is stamped with it, and a branch
 * without a bone to hang from has it as its parent.
 */
#include "tests/vevozev/branch/SpineFixture.h"

#include "leaf/LeafNode.h"

namespace
{

std::vector<SBoneRecord> ListBones(const CSpineNode& node)
{
    std::vector<SBoneRecord> bones;
    node.AppendLodBones(0, bones);
    return bones;
}

/// The ids, links and vertex stamps of the bones of the generators' nodes, in order.
std::vector<int> ListSkeleton(std::initializer_list<const CGenerator*> generators)
{
    std::vector<int> ids;
    for (const CGenerator* generator : generators)
    {
        for (const CNode* node : generator->GetNodes())
        {
            if (const auto* branch = dynamic_cast<const CSpineNode*>(node))
            {
                for (const SBoneRecord& bone : ListBones(*branch))
                {
                    // The links go in beside the bone's own id, so two runs that number alike but
                    // link differently still compare unequal.
                    ids.insert(ids.end(), {bone.m_iId, bone.m_iParentId});
                    std::ranges::transform(bone.m_vChildren, std::back_inserter(ids),
                                           &SBoneRecord::m_iId);
                }
                // The stamps follow the bones of the same node. They come from the bark of the
                // trunk part at detail level 0, so forks, fronds and caps do not enter the list.
                std::ranges::transform(branch->GetLods()[0].GetTrunk().m_pBranchSkin->GetExtras(),
                                       std::back_inserter(ids), &SSkinVertexExtra::m_iBoneId);
            }
            else if (const auto* leaf = dynamic_cast<const CLeafNode*>(node))
            {
                std::ranges::transform(leaf->GetSkin(0)->GetExtras(), std::back_inserter(ids),
                                       &SSkinVertexExtra::m_iBoneId);
            }
        }
    }
    return ids;
}

class SpineBones : public CSpineTest
{
protected:
    const CSpineNode& GrowBones(const CGenerator& generator)
    {
        // The nodes must be computed before their bones are updated. The reference stays that of
        // the node which Grow returned.
        const CSpineNode& node = Grow(generator);
        m_cModel.UpdateBones();
        return node;
    }

    /// Enough branches for the bones to be numbered level by level, in parallel.
    void GrowTwigs()
    {
        // One trunk with 8 limbs of 12 twigs gives 96 twigs, and 5 leaves on each twig make 480
        // leaves.
        m_pLimbs = &SetCount(AddPlainSideBranch(m_cTrunk), 8);
        m_pTwigs = &SetCount(AddPlainSideBranch(*m_pLimbs), 12);
        m_pLeaves = &SetCount(Add("Leaf", *m_pTwigs), 5);
        for (CGenerator* branches : {&m_cTrunk, m_pLimbs, m_pTwigs})
        {
            Set(*branches, "Physics:Bones", 3.0f);
        }
    }

    std::vector<int> ListTwigSkeleton() const
    {
        return ListSkeleton({&m_cTrunk, m_pLimbs, m_pTwigs, m_pLeaves});
    }

    CGenerator& m_cTrunk = AddPlain(Tree());
    // These three are null until GrowTwigs has run, and ListTwigSkeleton reads through them, so it
    // must come after.
    CGenerator* m_pLimbs = nullptr;
    CGenerator* m_pTwigs = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

TEST_F(SpineBones, FormAChainThatCarriesTheRingsAndTheChildren)
{
    Set(m_cTrunk, "Physics:Bones", 2.0f);
    Set(m_cTrunk, "Segments:Length", 5.0f);
    // A constant radius of 1 turns the tapering trunk into a cylinder, whose volume is pi times
    // its length.
    SetConstant(m_cTrunk, "Branch:Radius", 1.0f);
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    const CSpineNode& trunk = GrowBones(m_cTrunk);

    const std::vector<SBoneRecord> bones = ListBones(trunk);
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[1].m_iParentId, bones[0].m_iId);
    // Segments of 5 put the rings of the 20 long trunk 4 apart. The first bone ends at the ring at
    // 8 and the second runs on to 20, hence a mass of pi times 12. The side branch leaves at
    // height 10, within the second bone.
    EXPECT_NEAR(bones[0].m_vecEnd.z, 8.0f, 0.05f);
    EXPECT_NEAR(bones[1].m_fMass, c_fPi * 12.0f, 0.2f);
    EXPECT_EQ(ListBones(Node<CSpineNode>(side)).at(0).m_iParentId, bones[1].m_iId);

    const SSpinePart& part = trunk.GetLods()[0].GetTrunk();
    // The rings stand at heights 0, 4, 8 and 12. The foot belongs to no bone, and the ring at 8,
    // where the bones meet, belongs to the lower one.
    const int expected[] = {0, bones[0].m_iId, bones[0].m_iId, bones[1].m_iId};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(part.m_pBranchSkin->GetExtra(part.m_vPath[i].m_iRingStart).m_iBoneId,
                  expected[i]);
    }

    Set(m_cTrunk, "Physics:Bone style", static_cast<int>(ESizeStyle::Relative));
    Set(m_cTrunk, "Physics:Bones", 0.6f);
    // The trunk now has no bones, so the side branch falls back to parent 0 instead of keeping the
    // link from the first growth.
    EXPECT_TRUE(ListBones(GrowBones(m_cTrunk)).empty());
    EXPECT_EQ(ListBones(Node<CSpineNode>(side)).at(0).m_iParentId, 0);
}

TEST_F(SpineBones, ChildrenOfAForkWithoutBonesHangFromTheTrunk)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    Set(m_cTrunk, "Geometry Types:Cap", true);
    // Two children, since children take turns at the forks: one stands on the left fork and the
    // other on the right. Both must still end up under the trunk's one bone.
    CGenerator& side = SetCount(AddPlainSideBranch(m_cTrunk), 2);
    const std::vector<SBoneRecord> bones = ListBones(GrowBones(m_cTrunk));
    ASSERT_EQ(bones.size(), 1u);
    EXPECT_EQ(bones[0].m_vChildren.size(), 2u);
    EXPECT_EQ(ListBones(Node<CSpineNode>(side, 1)).at(0).m_iParentId, bones[0].m_iId);
}

TEST_F(SpineBones, BothSidesOfEveryFrondMoveWithTheirSlice)
{
    Set(m_cTrunk, "Geometry Types:Frond", true);
    Set(m_cTrunk, "Frond:Count", 3.0f);
    Set(m_cTrunk, "Frond:Normals:Two sided", true);
    Set(m_cTrunk, "Segments:Length", 5.0f);
    Set(m_cTrunk, "Physics:Bones", 2.0f);
    const CSkin& fronds = *GrowBones(m_cTrunk).GetLods()[0].GetTrunk().m_pFrondSkin;

    ASSERT_TRUE(fronds.HasVertices());
    for (int i = 0; i < fronds.GetVertexCount(); ++i)
    {
        const float height = fronds.GetVertex(i).m_vPosition.z;
        // The limits lie between rings, which stand at 0, 4, 8, 12, 16 and 20, so rounding cannot
        // move a vertex across them. The rings at 4 and 8 belong to bone 1, those from 12 up to
        // bone 2.
        EXPECT_EQ(fronds.GetExtra(i).m_iBoneId, height < 1.0f ? 0 : (height < 9.0f ? 1 : 2)) << i;
    }
}

TEST_F(SpineBones, AreTheSameOnAnyNumberOfThreadsAndAfterEveryWalk)
{
    GrowTwigs();
    const CGenerator& twigs = *m_pTwigs;
    const CGenerator& leaves = *m_pLeaves;
    // The tree is invalidated before each run, so that the nodes are computed again under the
    // given thread count and the lists do not just repeat the last result.
    const auto walk = [&](int threads)
    {
        const CThreadCount count(threads);
        m_cModel.InvalidateTree();
        Compute();
        m_cModel.UpdateBones();
        return ListTwigSkeleton();
    };

    const std::vector<int> serial = walk(1);
    ASSERT_EQ(twigs.GetNodeCount(), 96);
    std::vector<int> numbered;
    for (const CGenerator* branches : {&m_cTrunk, m_pLimbs, m_pTwigs})
    {
        for (const CNode* node : branches->GetNodes())
        {
            std::ranges::transform(ListBones(dynamic_cast<const CSpineNode&>(*node)),
                                   std::back_inserter(numbered), &SBoneRecord::m_iId);
        }
    }
    // Sorted, starting at 1, ending at their own count and without equal neighbours, the ids must
    // be exactly 1 to 315, with no gap and none given twice.
    std::ranges::sort(numbered);
    ASSERT_EQ(numbered.size(), 3u * (1 + 8 + 96));
    EXPECT_EQ(numbered.front(), 1);
    EXPECT_EQ(numbered.back(), std::ssize(numbered));
    EXPECT_TRUE(std::ranges::adjacent_find(numbered) == numbered.end());

    // Node 479 is the last of the 480 leaves. Its stamp must name exactly one of the three bones
    // of the twig that it grows on.
    const CLeafNode& leaf = Node<CLeafNode>(leaves, 479);
    const std::vector<SBoneRecord> carriers =
        ListBones(dynamic_cast<const CSpineNode&>(*leaf.GetParentNode()));
    EXPECT_TRUE(std::ranges::count(carriers, leaf.GetSkin(0)->GetExtra(0).m_iBoneId,
                                   &SBoneRecord::m_iId) == 1);

    // Each walk takes the plans made for it, not those of the walk before.
    EXPECT_TRUE(walk(8) == serial);
    EXPECT_TRUE(walk(8) == serial);
}

TEST_F(SpineBones, AreNumberedByLevelsAsTheWalkFromTheRootNumbersThem)
{
    GrowTwigs();
    const CThreadCount threads(8);
    Compute();
    m_cModel.UpdateBones();
    const std::vector<int> byLevels = ListTwigSkeleton();

    for (const CGenerator* branches : {&m_cTrunk, m_pLimbs, m_pTwigs})
    {
        for (CNode* node : branches->GetNodes())
        {
            // The update above has already used the plans of these nodes, so they are planned
            // again before the walk from the root can number them.
            node->PlanBones(0);
        }
    }
    SBoneWalk walk;
    SBoneRecord ground;
    m_cModel.GetRootNode()->CollectBones(walk, ground);
    // The comparison covers vertex stamps too, so the stamping has to follow the collecting;
    // otherwise the list would still hold the stamps of the first numbering.
    walk.StampListed();
    EXPECT_TRUE(ListTwigSkeleton() == byLevels);
}

} // namespace
