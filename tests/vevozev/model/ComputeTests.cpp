/*
 * Checks which nodes the model rebuilds, and what it still owes when a compute is cancelled,
 * switched off or narrowed to a focus. The fixture grows 2 trunks, 6 branches and 24 twigs, and
 * reads a build counter in each stick node. Reading sets the counter back to 0, so each triple
 * covers only the time since the last reading. Tests that follow a single edit settle the tree
 * first, because a fresh tree is rebuilt in full by its second compute too.
 */
#include "scene/ViewRecord.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

/// 2 trunks with 3 branches each, and 4 twigs on each of those.
class ModelCompute : public testing::Test, protected CModelFixture
{
protected:
    int CountBuilds(const CGenerator& generator) const
    {
        int builds = 0;
        for (CNode* node : generator.GetNodes())
        {
            builds += std::exchange(static_cast<CStickNode*>(node)->m_iBuilds, 0);
        }
        return builds;
    }

    /// Of trunks, branches and twigs since the last call.
    std::array<int, 3> TakeBuilds() const
    {
        return {CountBuilds(m_cTrunks), CountBuilds(m_cBranches), CountBuilds(m_cTwigs)};
    }

    void SettleAndForgetBuilds()
    {
        Settle();
        TakeBuilds();
    }

    // The order of these three members matters: each generator is added to the one above it, which
    // must already be initialised.
    CGenerator& m_cTrunks = SetCount(Add<CStickNode>(Tree()), 2);
    CGenerator& m_cBranches = SetCount(Add<CStickNode>(m_cTrunks), 3);
    CGenerator& m_cTwigs = SetCount(Add<CStickNode>(m_cBranches), 4);
};

/// The tips of the twigs of a random tree that has been thinned and filled in again.
std::vector<KivBox> GrowOnThreads(int threads)
{
    const CThreadCount threadCount(threads);
    CModelFixture fixture;
    CGenerator* parent = &fixture.Tree();
    // The parent moves down a level each turn, giving 3, 36, 432 and 2160 nodes. The varied length
    // ties each stick to its random numbers, so numbers handed out in another order would show in
    // the boxes.
    for (const int count : {3, 12, 12, 5})
    {
        parent = &fixture.SetCount(fixture.Add<CStickNode>(*parent), count);
        fixture.Curve(*parent, "Stick:Length").SetVariance(4.0f);
    }
    fixture.Compute();
    for (const int count : {2, 7})
    {
        fixture.SetCount(*parent, count);
        fixture.Compute();
    }

    std::vector<KivBox> boxes = {fixture.m_cModel.GetBoundingBox()};
    for (const CNode* node : parent->GetNodes())
    {
        boxes.push_back(node->GetBoundingBox());
    }
    return boxes;
}

} // namespace

TEST(ModelThreads, GrowTheSameTreeInTheSameOrder)
{
    const std::vector<KivBox> serial = GrowOnThreads(1);
    // The 1 is the box of the whole model, which comes first. The 3 * 12 * 12 * 7 = 3024 boxes
    // after it belong to the last level.
    ASSERT_EQ(serial.size(), 1 + 3 * 12 * 12 * 7);
    EXPECT_TRUE(GrowOnThreads(8) == serial);
}

TEST_F(ModelCompute, RebuildsOnlyWhatIsDirtyAndStillMeasuresAll)
{
    SettleAndForgetBuilds();
    ASSERT_EQ(CountNodes(), 2 + 6 + 24);
    const KivBox bounds = m_cModel.GetBoundingBox();
    const KivVec3 size = bounds.GetSize();
    EXPECT_EQ(m_cModel.GetTreeSize(), std::max({size.x, size.y, size.z}));
    EXPECT_FALSE(m_cModel.NeedsCompute());

    Node(m_cBranches, 4).MarkDirty();
    EXPECT_TRUE(m_cModel.NeedsCompute());
    Compute();
    // The dirty branch takes its 4 twigs with it, while its trunk and the other 5 branches keep
    // what they have.
    EXPECT_THAT(TakeBuilds(), ElementsAre(0, 1, 4));
    EXPECT_EQ(m_cModel.GetBoundingBox(), bounds);

    // The frame finds an edit that no one has read back.
    Curve(m_cTwigs, "Stick:Width").SetValue(2.0f);
    m_cModel.UpdateFrame({});
    EXPECT_THAT(TakeBuilds(), ElementsAre(0, 0, 24));
}

TEST_F(ModelCompute, RebuildsEverythingOnceMoreAfterTheFirstCompute)
{
    Compute();
    TakeBuilds();
    Compute();
    EXPECT_THAT(TakeBuilds(), ElementsAre(2, 6, 24));
    Compute();
    EXPECT_THAT(TakeBuilds(), ElementsAre(0, 0, 0));
}

TEST_F(ModelCompute, WaitsWhileSwitchedOff)
{
    m_cModel.ToggleComputeDisabled();
    // Being switched off is no failure: the call succeeds, grows nothing and leaves the compute
    // owed.
    EXPECT_TRUE(Compute());
    EXPECT_EQ(CountNodes(), 0);
    EXPECT_TRUE(m_cModel.NeedsCompute());

    m_cModel.ToggleComputeDisabled();
    m_cModel.UpdateFrame({});
    EXPECT_EQ(CountNodes(), 32);
}

TEST_F(ModelCompute, CancellingRevertsOnlyTheCausingStepAndOnlyOnce)
{
    Settle();
    m_cApp.m_bCancelProgress = true;

    // This step needs no compute, so the later one is not its doing.
    m_cApp.AddUndoStep(&m_cTwigs, "rename", false);
    m_cModel.UpdateFrame({});
    m_cModel.InvalidateTree();
    EXPECT_FALSE(Compute());
    EXPECT_EQ(m_cApp.m_iReverts, 0);

    m_cApp.AddUndoStep(&m_cTwigs, "property change", false);
    SetCount(m_cTwigs, 5);
    EXPECT_FALSE(Compute());
    // The step was reverted by the first cancelled compute, so the second finds none to revert and
    // the count stays at 1.
    EXPECT_FALSE(Compute());
    EXPECT_EQ(m_cApp.m_iReverts, 1);
    EXPECT_TRUE(m_cModel.NeedsCompute());

    // An image sequence shows no dialog that could cancel it.
    m_cModel.BeginSequenceRender();
    EXPECT_TRUE(Compute());
    // 6 branches with 5 twigs each, so the edited count is still in force after the cancelled
    // computes.
    EXPECT_EQ(m_cTwigs.GetNodeCount(), 30);
}

TEST_F(ModelCompute, FocusLeavesTheRestOfTheTreeAlone)
{
    SettleAndForgetBuilds();
    CNode* const branch = &Node(m_cBranches, 1);

    // Computing stays as the user switched it.
    m_cModel.ToggleComputeDisabled();
    m_cModel.FocusCompute({&branch, 1});
    EXPECT_TRUE(m_cModel.IsComputeDisabled());
    EXPECT_TRUE(Compute());
    EXPECT_THAT(TakeBuilds(), ElementsAre(0, 0, 0));
    m_cModel.ToggleComputeDisabled();
    Compute();
    // The way down to the focus is built along with it: one trunk, the branch itself and its 4
    // twigs.
    EXPECT_THAT(TakeBuilds(), ElementsAre(1, 1, 4));
    EXPECT_EQ(m_cTwigs.GetVisibleNodes().size(), 4);

    m_cModel.EndFocusCompute();
    Compute();
    EXPECT_THAT(TakeBuilds(), ElementsAre(2, 6, 24));
}

TEST_F(ModelCompute, ADragReachesTheChildrenOnlyWhenItIsOver)
{
    Root().SetInteractiveDegradation(true);
    SettleAndForgetBuilds();

    m_cBranches.SetSelected(true);
    m_cApp.m_bInteractiveEdit = true;
    Set(m_cBranches, "Stick:Length", 3.0f);
    m_cModel.UpdateFrame({});
    EXPECT_THAT(TakeBuilds(), ElementsAre(0, 6, 0));
    EXPECT_FALSE(m_cModel.GetDegradationSettings().m_bFullDetail);

    m_cApp.m_bInteractiveEdit = false;
    m_cModel.UpdateFrame({});
    // The end of the edit rebuilds all 32 nodes and not only the 24 twigs that were held back. The
    // frame after it shows that this happens once.
    EXPECT_THAT(TakeBuilds(), ElementsAre(2, 6, 24));
    m_cModel.UpdateFrame({});
    EXPECT_THAT(TakeBuilds(), ElementsAre(0, 0, 0));
}

TEST_F(ModelCompute, ForgetsTheNodesThatItDrops)
{
    Compute();
    CNode* const last = m_cTwigs.GetNodes().back();
    m_cModel.SetEditFocusObject(last);
    m_cModel.SetHandDrawing({.m_pStrokeParent = last});
    m_cModel.AddManipulatorNode(last);

    // One twig for each branch stays, so the last twig goes while the focus and the stroke still
    // point at it. Pointers that were kept would lead to a dropped node.
    SetCount(m_cTwigs, 1);
    m_cModel.UpdateFrame({});
    EXPECT_EQ(m_cModel.GetEditFocus(), nullptr);
    EXPECT_EQ(m_cModel.GetHandDrawing().m_pStrokeParent, nullptr);
}
