#include "tests/vevozev/branch/SpineFixture.h"

namespace
{

std::vector<SBoneRecord> ListBones(const CSpineNode& node)
{
    std::vector<SBoneRecord> bones;
    node.AppendLodBones(0, bones);
    return bones;
}

class SpineBones : public CSpineTest
{
protected:
    const CSpineNode& GrowBones(const CGenerator& generator)
    {
        const CSpineNode& node = Grow(generator);
        m_cModel.UpdateBones();
        return node;
    }

    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST_F(SpineBones, FormAChainThatCarriesTheRingsAndTheChildren)
{
    Set(m_cTrunk, "Physics:Bones", 2.0f);
    Set(m_cTrunk, "Segments:Length", 5.0f);
    SetConstant(m_cTrunk, "Branch:Radius", 1.0f);
    CGenerator& side = AddPlainSideBranch(m_cTrunk);
    const CSpineNode& trunk = GrowBones(m_cTrunk);

    const std::vector<SBoneRecord> bones = ListBones(trunk);
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[1].m_iParentId, bones[0].m_iId);
    EXPECT_NEAR(bones[0].m_vecEnd.z, 8.0f, 0.05f);
    EXPECT_NEAR(bones[1].m_fMass, c_fPi * 12.0f, 0.2f);
    EXPECT_EQ(ListBones(Node<CSpineNode>(side)).at(0).m_iParentId, bones[1].m_iId);

    const SSpinePart& part = trunk.GetLods()[0].GetTrunk();
    const int expected[] = {0, bones[0].m_iId, bones[0].m_iId, bones[1].m_iId};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(part.m_pBranchSkin->GetExtra(part.m_vPath[i].m_iRingStart).m_iBoneId,
                  expected[i]);
    }

    Set(m_cTrunk, "Physics:Bone style", static_cast<int>(ESizeStyle::Relative));
    Set(m_cTrunk, "Physics:Bones", 0.6f);
    EXPECT_TRUE(ListBones(GrowBones(m_cTrunk)).empty());
    EXPECT_EQ(ListBones(Node<CSpineNode>(side)).at(0).m_iParentId, 0);
}

TEST_F(SpineBones, ChildrenOfAForkWithoutBonesHangFromTheTrunk)
{
    Set(m_cTrunk, "Bifurcation:Chance", 1.0f);
    Set(m_cTrunk, "Geometry Types:Cap", true);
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
        EXPECT_EQ(fronds.GetExtra(i).m_iBoneId, height < 1.0f ? 0 : (height < 9.0f ? 1 : 2)) << i;
    }
}

} // namespace
