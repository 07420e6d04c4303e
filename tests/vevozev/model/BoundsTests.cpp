/*
 * Grows sticks on sticks four levels deep, prunes the second level, and expects the model's box to
 * return to the size of the trunk alone.
 */
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <gtest/gtest.h>

TEST(ModelBounds, LeaveOutAPrunedNodeWithAllThatGrewOnIt)
{
    CModelFixture fixture;
    CGenerator& trunks = CModelFixture::SetCount(fixture.Add<CStickNode>(fixture.Tree()), 1);
    fixture.Settle();
    const KivVec3 trunkSize = fixture.m_cModel.GetBoundingBox().GetSize();

    CGenerator& branches = CModelFixture::SetCount(fixture.Add<CStickNode>(trunks), 2);
    CGenerator& twigs = CModelFixture::SetCount(fixture.Add<CStickNode>(branches), 2);
    CModelFixture::SetCount(fixture.Add<CStickNode>(twigs), 2);
    fixture.Settle();
    ASSERT_GT(Distance(fixture.m_cModel.GetBoundingBox().GetSize(), trunkSize), 0.0f);

    // Only the branches are marked. The twigs and what stands on them have to drop out of the box
    // because their branch did.
    for (CNode* branch : branches.GetNodes())
    {
        branch->SetPruned(true);
    }
    fixture.Compute();
    EXPECT_EQ(Distance(fixture.m_cModel.GetBoundingBox().GetSize(), trunkSize), 0.0f);
}
