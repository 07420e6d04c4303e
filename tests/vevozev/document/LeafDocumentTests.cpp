#include "leaf/LeafSlots.h"
#include "tests/vevozev/document/DocumentTest.h"

TEST_F(CDocumentTest, SpreadLeavesStayWhereTheyAreOverRepeatedSaves)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    CreateLink(&Model(), &trunk, &leaves);
    Fixture::SetCount(leaves, 40).SetName("Leaves");
    leaves.AssignMesh(c_iNoAsset, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    Fixture::Set(Tree(), "File:Maximize compatibility", true);
    m_cApp.Settle();

    const auto positions = [&]
    {
        std::vector<float> numbers;
        for (const CNode* leaf : Named("Leaves").GetNodes())
        {
            const KivVec3 position = leaf->GetAnchorPoint(false).m_vecCenter;
            numbers.insert(numbers.end(), {position.x, position.y, position.z});
        }
        return numbers;
    };
    const std::vector<float> unspread = positions();

    Model().GetLeafCollision().SpreadLeaves();
    const std::vector<float> spread = positions();
    ASSERT_FALSE(SameGeometry(spread, unspread));

    const std::string path = m_cFolder.Path("Leaves.qpm");
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(Document().Save(path));
        ASSERT_TRUE(Document().Load(path));
        m_cApp.Settle();
        EXPECT_TRUE(SameGeometry(positions(), spread)) << round;
    }

    Geometry();
    EXPECT_EQ(CountOccurrences(m_cFolder.Read("raw.xml"), "\"FacingLeaf\""), 40);
}
