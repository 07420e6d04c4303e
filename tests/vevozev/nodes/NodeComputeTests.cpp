/*
 * Checks how a model computes its tree: generators create nodes under each parent node, and a
 * later Compute redoes only what is marked dirty. The tests change a generator's frequency, curve
 * or link, call Compute, and compare node counts, pointers or build counters. The starting tree
 * has one trunk with three limbs of two twigs each. Since nodes are reused, a node's address
 * serves as its identity between computations.
 */
#include "nodes/Link.h"
#include "tests/vevozev/nodes/StickTree.h"

#include <gmock/gmock.h>

namespace
{

using NodeCompute = StickTree;

/// Every node's generator, number, place and drawn length, in the order of the tree.
void Describe(const CNode& node, std::string& text)
{
    text += node.GetName() + std::to_string(node.GetPathHash()) + std::to_string(node.GetLength());
    // Fatal assertions need a function that returns void, which is why the text is passed in by
    // reference. The plain child list must match the owning one in size and order.
    ASSERT_EQ(node.GetChildren().size(), node.GetChildNodes().size());
    for (size_t i = 0; i < node.GetChildNodes().size(); ++i)
    {
        ASSERT_EQ(node.GetChildren()[i], node.GetChildNodes()[i].get());
        Describe(*node.GetChildNodes()[i], text);
    }
}

/// The tree, and then the order in which each generator lists its nodes.
std::string Describe(const CTreeModel& model)
{
    std::string text;
    Describe(*model.GetRootNode(), text);
    for (const CGenerator* generator : model.GetGenerators())
    {
        for (const CNode* node : generator->GetVisibleNodes())
        {
            text += std::to_string(node->GetPathHash());
        }
    }
    return text;
}

TEST_F(NodeCompute, ANodeTakesNoMatrixOfItsOwn)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    KivMatrix4 moved;
    moved.Translate({1, 2, 3});
    EXPECT_FALSE(limb.SetWorldMatrix(moved));
    limb.SetMatrix(moved);
    EXPECT_EQ(limb.GetMatrix(), KivMatrix4());
}

TEST_F(NodeCompute, SeedsFollowThePathFromTheRoot)
{
    SetFrequency(m_pTrunks, 3);
    m_pTrunks->FindProperty("Random Seeds:Stick")->SetInt(7);
    Compute();

    // The root, three trunks, three limbs on each trunk and two twigs on each limb.
    EXPECT_EQ(Root().CountNodes(), 1 + 3 + 9 + 18);
    EXPECT_EQ(Stick(m_pTrunks, 2).GetPathHash(), 333333u);

    // The length's variance and the material's row have each taken a draw.
    EXPECT_EQ(Stick(m_pTrunks, 2).GetSeed(0).GetIndex(), 3564u + 2);
    EXPECT_THAT(m_cApp.Messages(), testing::IsEmpty());
}

TEST_F(NodeCompute, ChildrenAreReusedInOrderAndTheSurplusGoes)
{
    const std::vector<CNode*> three = m_pLimbs->GetNodes();

    SetFrequency(m_pLimbs, 4);
    Compute();
    // The old nodes keep their places and the new one is appended, so changing the frequency does
    // not disturb existing children.
    EXPECT_THAT(m_pLimbs->GetNodes(),
                testing::ElementsAre(three[0], three[1], three[2], testing::_));
    EXPECT_EQ(Stick(m_pLimbs, 3).GetNumber(), 3u);

    SetFrequency(m_pLimbs, 2);
    Compute();
    // Nodes are removed from the end. Their addresses are only compared here, never followed.
    EXPECT_THAT(m_pLimbs->GetNodes(), testing::ElementsAre(three[0], three[1]));
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 4);
}

TEST_F(NodeCompute, TheTreeDependsOnNeitherThreadsNorHistory)
{
    CGenerator* const lawn = AddSticks(&Tree(), 600);
    AddSticks(AddSticks(m_pTrunks, 2), 600);
    AddSticks(m_pLimbs, 3)->SetName("Buds");
    SetFrequency(m_pLimbs, 40);
    for (CGenerator* generator : {m_pLimbs, m_pTwigs, lawn})
    {
        // Variance makes each length depend on its random draws, so a draw taken in another order
        // would show in the text.
        Curve(*generator, "Stick:Length").SetVariance(3.0f);
    }

    const CThreadCount one(1);
    Compute();
    // The result with one thread is the reference for the runs with eight.
    const std::string expected = Describe(m_cModel);

    const CThreadCount eight(8);
    // Each round takes the twigs through another count and back to 2, which must leave no trace of
    // the detour.
    for (const int twigs : {1, 0, 5})
    {
        lawn->ClearAndRegenerate();
        SetFrequency(m_pTwigs, twigs);
        Compute();
        SetFrequency(m_pTwigs, 2);
        Compute();
        // Comparing inside the macro keeps two very long texts out of a failure message.
        EXPECT_TRUE(Describe(m_cModel) == expected) << "by way of " << twigs;
    }
}

TEST_F(NodeCompute, AFailedAlgorithmLeavesTheChildrenAlone)
{
    const std::vector<CNode*> twigs = m_pTwigs->GetNodes();
    SetFrequency(m_pTwigs, 1);
    // A length of 0 makes child generation fail on the limbs. The lower twig frequency is
    // therefore not applied, and the old twigs remain but are inactive.
    Curve(*m_pLimbs, "Stick:Length").SetValue(0.0f);
    Compute();

    EXPECT_TRUE(Stick(m_pLimbs, 0).HasChildGenerationFailed());
    EXPECT_EQ(m_pTwigs->GetNodes(), twigs);
    EXPECT_FALSE(twigs[0]->IsActive());
}

TEST_F(NodeCompute, OnlyWhatIsDirtyIsComputed)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    CStickNode& welded = Stick(m_pTwigs, 0);
    const CStickNode& loose = Stick(m_pTwigs, 1);
    welded.m_bWelded = true;

    const int builds = limb.m_iBuilds;
    const int placements = limb.m_iPlacements;

    limb.MarkGeometryDirty();
    EXPECT_TRUE(m_cModel.NeedsCompute());
    Compute();
    // New geometry does not move the limb. A welded twig is rebuilt with its parent, while a loose
    // one is left as it was.
    EXPECT_EQ(limb.m_iBuilds, builds + 1);
    EXPECT_EQ(limb.m_iPlacements, placements);
    EXPECT_EQ(welded.m_iBuilds, builds + 1);
    EXPECT_EQ(loose.m_iBuilds, builds);

    limb.SetHidden(true);
    Compute();
    // A hidden node is not computed, so its work stays pending.
    EXPECT_TRUE(limb.IsPlacementDirty());
}

TEST_F(NodeCompute, AnInteractiveEditReachesTheChildrenWhenItEnds)
{
    m_cModel.SetDegradationSettings({.m_bInteractive = true}, false);
    m_pLimbs->SetSelected(true);
    const KivVec3 before = Stick(m_pTwigs, 0).GetOrigin();

    m_cApp.m_bInteractiveEdit = true;
    Curve(*m_pLimbs, "Stick:Length").SetValue(20.0f);
    Compute();
    EXPECT_EQ(Stick(m_pLimbs, 0).GetLength(), 20.0f);
    // During the edit only the limb follows the curve; the twigs still sit where the old length
    // put them.
    EXPECT_EQ(Stick(m_pTwigs, 0).GetOrigin(), before);

    m_cApp.m_bInteractiveEdit = false;
    // Nothing is marked again here: the work held back has to be remembered until the edit ends.
    Compute();
    EXPECT_NE(Stick(m_pTwigs, 0).GetOrigin(), before);
}

TEST_F(NodeCompute, ANewLinkReplacesTheOldUnlessThatLosesEdits)
{
    // An edited twig gives the new link something to lose, so the user is asked.
    Edit(Stick(m_pTwigs, 0), "Common:X").SetReal(1.0);
    Compute();
    m_cApp.m_vUndoSteps.clear();

    // Declined, no link is made beside the old one: a generator grows from one parent only.
    m_cApp.m_bAcceptNodeEditLoss = false;
    EXPECT_EQ(CreateLink(&m_cModel, m_pTrunks, m_pTwigs), nullptr);
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 6);
    EXPECT_THAT(m_cApp.m_vUndoSteps, testing::IsEmpty());
    CTreeModel::Generators parents;
    m_cModel.GetLinkSources(m_pTwigs, parents);
    EXPECT_THAT(parents, testing::ElementsAre(m_pLimbs));

    m_cApp.m_bAcceptNodeEditLoss = true;
    m_pTrunks->SetName("Trunk");
    m_pTwigs->SetName("Twigs");
    EXPECT_EQ(CreateLink(&m_cModel, m_pTrunks, m_pTwigs)->GetName(), "Trunk->Twigs");
    EXPECT_EQ(m_cApp.m_vUndoSteps.at(0).m_strLabel, "link creation");
    Compute();
    // The new link took the place of the old one. The twigs now grow from the single trunk, so two
    // remain of six.
    EXPECT_EQ(m_cModel.GetLinks().size(), 3u);
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 2);
}

TEST_F(NodeCompute, DeletingANodeAnnouncesItsSelectedDescendants)
{
    Stick(m_pTwigs, 1).SetSelected(true);
    m_cModel.SetEditFocusObject(&Stick(m_pTwigs, 0));
    m_cApp.m_iPropertyBarRefreshes = 0;

    // The second node is a child of the first, so it is in the list and also goes with its parent.
    // The deletion must cope with that and refresh the property bar once.
    DeleteNodes(std::array<CNode*, 2>{&Stick(m_pLimbs, 0), &Stick(m_pTwigs, 0)});

    EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes, 1);
    EXPECT_EQ(m_cModel.GetEditFocus(), nullptr);
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 4);
    EXPECT_EQ(Stick(m_pTrunks, 0).GetChildren().size(), 2u);
    // Updates queued for the generator must not reach nodes that are gone.
    m_pTwigs->FlushUpdates();
}

} // namespace
