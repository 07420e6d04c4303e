/*
 * Checks how commands move the selection through generators and nodes, and how they hide, isolate,
 * lock or mark the selected ones for drawing. A test selects something, runs a command on the
 * model and reads the flags or the new selection back. The commands act on the selection left by
 * the call before, so the order of the lines within a test matters. Two sibling generators under
 * one parent make the steps between siblings visible.
 */
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "model/HandDrawing.h"
#include "model/Selection.h"
#include "model/Visibility.h"
#include "nodes/ObjectManager.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

/// 2 trunks, each with 3 branches and 2 roots.
class ModelSelection : public testing::Test, protected CModelFixture
{
protected:
    ModelSelection() { Settle(); }

    // Clears everything first, because selecting an object does not by itself deselect the others.
    void SelectOnly(KivDisplayObject& object)
    {
        m_cApp.SelectAll(false);
        object.SetSelected(true);
    }

    // Moves the model's selection and returns where it ended. The next call goes on from there, so
    // a row of calls is one continuous path.
    CTreeModel::Generators StepGenerators(ERelative relative)
    {
        SelectRelative(m_cModel, relative);
        CTreeModel::Generators selected;
        m_cModel.GetSelectedGenerators(selected);
        return selected;
    }

    // Same as above for single nodes, which are collected from the model instead of the
    // generators.
    std::vector<CNode*> StepNodes(ERelative relative)
    {
        SelectRelative(m_cModel, relative);
        std::vector<CNode*> selected;
        m_cModel.CollectSelectedNodes(selected);
        return selected;
    }

    CGenerator& m_cTrunks = SetCount(Add<CStickNode>(Tree()), 2);
    CGenerator& m_cBranches = SetCount(Add<CStickNode>(m_cTrunks), 3);
    // Added after the branches, which makes the roots the last sibling and the branches the first.
    CGenerator& m_cRoots = SetCount(Add<CStickNode>(m_cTrunks), 2);
};

} // namespace

TEST_F(ModelSelection, AnEditClearsTheHighlightWhileThePreferenceHighlightsGeneratorsNodes)
{
    for (const bool preference : {true, false})
    {
        SCOPED_TRACE(preference);
        m_cApp.m_bHighlightSelectedGeneratorsNodes = preference;
        SelectOnly(m_cBranches);
        m_cModel.OnSelectionChanged();
        ASSERT_TRUE(m_cModel.GetDrawState().m_bSelectionHighlight);

        // The count starts at 3 and must really change in both rounds, hence 4 in the first and 5
        // in the second.
        SetCount(m_cBranches, preference ? 4 : 5);
        Settle();
        EXPECT_EQ(m_cModel.GetDrawState().m_bSelectionHighlight, !preference);
    }
}

TEST_F(ModelSelection, MovesAlongTheGraphAndStaysWhereThereIsNoRelative)
{
    SelectOnly(m_cTrunks);
    EXPECT_THAT(StepGenerators(ERelative::Child), ElementsAre(&m_cBranches));
    // The branches have no children, so a second step down leaves the selection where it is.
    EXPECT_THAT(StepGenerators(ERelative::Child), ElementsAre(&m_cBranches));
    // The branches are the first sibling, so stepping back wraps round to the last. The next step
    // wraps forward again.
    EXPECT_THAT(StepGenerators(ERelative::PreviousSibling), ElementsAre(&m_cRoots));
    EXPECT_THAT(StepGenerators(ERelative::NextSibling), ElementsAre(&m_cBranches));
    EXPECT_THAT(StepGenerators(ERelative::AllSiblings), ElementsAre(&m_cBranches, &m_cRoots));
    // Both siblings are selected by now and share one parent, which is listed once.
    EXPECT_THAT(StepGenerators(ERelative::Parent), ElementsAre(&m_cTrunks));
    // The starting generator remains selected together with everything below it.
    EXPECT_THAT(StepGenerators(ERelative::Descendants),
                ElementsAre(&m_cTrunks, &m_cBranches, &m_cRoots));
}

TEST_F(ModelSelection, MovesAlongTheTreeAndReturnsToTheChildItCameFrom)
{
    m_cModel.SetNodeEditing(true);
    CNode& trunk = Node(m_cTrunks);
    const CNode::ChildList& children = trunk.GetChildNodes();
    SelectOnly(trunk);
    // A trunk's parent would be the root node, but the step up does not go there.
    EXPECT_THAT(StepNodes(ERelative::Parent), ElementsAre(&trunk));
    EXPECT_THAT(StepNodes(ERelative::Child), ElementsAre(children[0].get()));
    // A trunk has 3 branches and 2 roots as children, so going back from the first arrives at the
    // last of 5.
    EXPECT_THAT(StepNodes(ERelative::PreviousSibling), ElementsAre(children.back().get()));
    EXPECT_THAT(StepNodes(ERelative::NextSibling), ElementsAre(children[0].get()));
    EXPECT_THAT(StepNodes(ERelative::NextSibling), ElementsAre(children[1].get()));

    KivDisplayObject::Objects gathered;
    // Gathers the selection while the second child is selected, before the step up moves it away.
    m_cModel.GatherSelection(gathered, false);
    EXPECT_THAT(StepNodes(ERelative::Parent), ElementsAre(&trunk));
    // The way down leads to the child that was left, whereas the first step down had chosen child
    // 0.
    EXPECT_THAT(StepNodes(ERelative::Child), ElementsAre(children[1].get()));
}

TEST_F(ModelSelection, IsolationEndsTheSecondTimeAndLeavesHiddenObjectsHidden)
{
    // The roots are hidden on their own account before the isolation starts, to tell the two ways
    // of hiding apart.
    SelectOnly(m_cRoots);
    VisibilityAction(m_cModel, EVisibilityAction::ToggleHidden);
    SelectOnly(m_cTrunks);
    VisibilityAction(m_cModel, EVisibilityAction::ToggleIsolation);
    EXPECT_TRUE(m_cModel.IsIsolationActive());
    EXPECT_TRUE(m_cBranches.IsHidden());
    EXPECT_FALSE(m_cTrunks.IsHidden());

    VisibilityAction(m_cModel, EVisibilityAction::ToggleIsolation);
    EXPECT_FALSE(m_cModel.IsIsolationActive());
    EXPECT_FALSE(m_cBranches.IsHidden());
    // Ending the isolation lifts what it hid and nothing else. Showing all is what brings the
    // roots back.
    EXPECT_TRUE(m_cRoots.IsHidden());

    VisibilityAction(m_cModel, EVisibilityAction::ShowAll);
    EXPECT_FALSE(m_cRoots.IsHidden());
}

TEST_F(ModelSelection, ANodeThatIsShownAgainCatchesUpWithEdits)
{
    m_cModel.SetNodeEditing(true);
    SelectOnly(Node(m_cTrunks));
    VisibilityAction(m_cModel, EVisibilityAction::ToggleHidden);
    // Both edits are made and computed while the first trunk is hidden, so it still has to take
    // them up.
    SetCount(m_cBranches, 5);
    SetConstant(m_cTrunks, "Stick:Length", 7.0f);
    Compute();

    VisibilityAction(m_cModel, EVisibilityAction::ShowAll);
    // Showing the node has to ask for a compute by itself, as no property changes at this point.
    EXPECT_TRUE(m_cModel.NeedsCompute());
    Compute();
    // 2 trunks with 5 branches each; a trunk that had missed the edit would leave fewer.
    EXPECT_EQ(m_cBranches.GetNodes().size(), 10u);
    EXPECT_EQ(Node(m_cTrunks, 0).GetLength(), Node(m_cTrunks, 1).GetLength());
}

TEST_F(ModelSelection, EachGroupIsHiddenIfAnyOfItShowsAndShownOtherwise)
{
    CForceObject& magnet = *CreateForceObject(&m_cModel);
    CForceObject& wind = *CreateForceObject(&m_cModel);
    CForceObject& rock = *CreateForceObject(&m_cModel);
    // The type moves this force out of the plain force group and into the one for meshes.
    rock.SetForceType(FT_MESH);
    CCollisionObject& near = *CreateCollisionObject(&m_cModel);
    CCollisionObject& far = *CreateCollisionObject(&m_cModel);
    // One row holds a toggle, its query, the objects they cover, and others that the toggle must
    // leave alone.
    struct SGroup
    {
        void (*m_fnToggle)(CTreeModel&);
        bool (*m_fnIsVisible)(const CTreeModel&);
        std::vector<KivDisplayObject*> m_vMembers;
        std::vector<KivDisplayObject*> m_vOthers;
    };
    const SGroup groups[] = {
        {&ToggleForceVisibility, &AreForcesVisible, {&magnet, &wind}, {&rock, &near}},
        {&ToggleMeshForceVisibility, &AreMeshForcesVisible, {&rock}, {&magnet, &far}},
        {&ToggleCollisionObjectVisibility,
         &AreCollisionObjectsVisible,
         {&near, &far},
         {&magnet, &rock}},
    };
    const auto hiddenFlags = [](const std::vector<KivDisplayObject*>& objects)
    {
        std::vector<bool> flags;
        for (const KivDisplayObject* object : objects)
        {
            // Reads the object's own flag, so hiding by an isolation does not show up in the list.
            flags.push_back(object->IsHiddenSelf());
        }
        return flags;
    };

    for (const SGroup& group : groups)
    {
        SCOPED_TRACE(group.m_vMembers.front()->GetName());
        for (KivDisplayObject* object : group.m_vMembers)
        {
            object->SetHidden(true);
        }
        EXPECT_FALSE(group.m_fnIsVisible(m_cModel));
        // Noted per round and compared later, because the other objects may have been through a
        // round of their own.
        const std::vector<bool> others = hiddenFlags(group.m_vOthers);

        // One shown among hidden ones hides them all; all hidden shows them all.
        group.m_vMembers.back()->SetHidden(false);
        EXPECT_TRUE(group.m_fnIsVisible(m_cModel));
        group.m_fnToggle(m_cModel);
        EXPECT_THAT(hiddenFlags(group.m_vMembers), testing::Each(true));
        EXPECT_FALSE(group.m_fnIsVisible(m_cModel));
        group.m_fnToggle(m_cModel);
        EXPECT_THAT(hiddenFlags(group.m_vMembers), testing::Each(false));
        EXPECT_EQ(hiddenFlags(group.m_vOthers), others);

        // An object hidden by an isolation stays so, and so the group counts as hidden.
        for (KivDisplayObject* object : group.m_vMembers)
        {
            object->SetIsolateHidden(true);
        }
        // The group counts as hidden, so the toggle tries to show it. That clears no isolation,
        // and the members remain hidden.
        EXPECT_FALSE(group.m_fnIsVisible(m_cModel));
        group.m_fnToggle(m_cModel);
        EXPECT_TRUE(group.m_vMembers.front()->IsIsolateHidden());
        EXPECT_TRUE(group.m_vMembers.front()->IsHidden());
        for (KivDisplayObject* object : group.m_vMembers)
        {
            // Lifted again so that the following groups start without an isolation.
            object->SetIsolateHidden(false);
        }
    }
}

TEST_F(ModelSelection, OneDrawTargetAmongSiblingsAndTheLastToggledWins)
{
    // The first value stands for the branches, the second for the roots.
    const auto targets = [&]
    { return std::pair(m_cBranches.m_bHandDrawnTarget, m_cRoots.m_bHandDrawnTarget); };

    // Only drawn generators can take strokes.
    SelectOnly(m_cBranches);
    ToggleDrawTarget(m_cModel);
    SetDrawTarget(m_cModel, &m_cRoots);
    EXPECT_EQ(targets(), std::pair(false, false));

    m_cBranches.SetHandDrawn(true);
    m_cRoots.SetHandDrawn(true);
    SetDrawTarget(m_cModel, &m_cRoots);
    EXPECT_EQ(targets(), std::pair(false, true));
    // The branches are still the selection, so they take the mark and the roots lose it. Toggling
    // once more leaves no target at all.
    ToggleDrawTarget(m_cModel);
    EXPECT_EQ(targets(), std::pair(true, false));
    ToggleDrawTarget(m_cModel);
    EXPECT_EQ(targets(), std::pair(false, false));

    m_cRoots.m_bHandDrawnTarget = true;
    m_cTrunks.SetSelected(true);
    m_cRoots.SetSelected(true);
    // The branches are still selected as well. They take the mark from the roots first, then the
    // roots are toggled from off to on and take it back. The trunks are not hand-drawn and get
    // none.
    ToggleDrawTarget(m_cModel);
    EXPECT_EQ(targets(), std::pair(false, true));
    EXPECT_FALSE(m_cTrunks.m_bHandDrawnTarget);
    SetDrawTarget(m_cModel, &m_cBranches);
    EXPECT_EQ(targets(), std::pair(true, false));
}

TEST_F(ModelSelection, TheLockFlipsOnTheSelectedGeneratorsOnly)
{
    // The two generators start with different values, which shows that each is flipped by itself
    // and not set to a common state.
    m_cRoots.m_bHandDrawnSource = false;
    SelectOnly(m_cBranches);
    m_cRoots.SetSelected(true);
    ToggleLockSelected(m_cModel);
    EXPECT_FALSE(m_cBranches.m_bHandDrawnSource);
    EXPECT_TRUE(m_cRoots.m_bHandDrawnSource);
    EXPECT_TRUE(m_cTrunks.m_bHandDrawnSource);
    ToggleLockSelected(m_cModel);
    EXPECT_TRUE(m_cBranches.m_bHandDrawnSource);
    EXPECT_FALSE(m_cRoots.m_bHandDrawnSource);
}
