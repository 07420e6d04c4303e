#include "model/Selection.h"
#include "model/Visibility.h"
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

    void SelectOnly(KivDisplayObject& object)
    {
        m_cApp.SelectAll(false);
        object.SetSelected(true);
    }

    CTreeModel::Generators StepGenerators(ERelative relative)
    {
        SelectRelative(m_cModel, relative);
        CTreeModel::Generators selected;
        m_cModel.GetSelectedGenerators(selected);
        return selected;
    }

    std::vector<CNode*> StepNodes(ERelative relative)
    {
        SelectRelative(m_cModel, relative);
        std::vector<CNode*> selected;
        m_cModel.CollectSelectedNodes(selected);
        return selected;
    }

    CGenerator& m_cTrunks = SetCount(Add<CStickNode>(Tree()), 2);
    CGenerator& m_cBranches = SetCount(Add<CStickNode>(m_cTrunks), 3);
    CGenerator& m_cRoots = SetCount(Add<CStickNode>(m_cTrunks), 2);
};

} // namespace

TEST_F(ModelSelection, MovesAlongTheGraphAndStaysWhereThereIsNoRelative)
{
    SelectOnly(m_cTrunks);
    EXPECT_THAT(StepGenerators(ERelative::Child), ElementsAre(&m_cBranches));
    EXPECT_THAT(StepGenerators(ERelative::Child), ElementsAre(&m_cBranches));
    EXPECT_THAT(StepGenerators(ERelative::PreviousSibling), ElementsAre(&m_cRoots));
    EXPECT_THAT(StepGenerators(ERelative::NextSibling), ElementsAre(&m_cBranches));
    EXPECT_THAT(StepGenerators(ERelative::AllSiblings), ElementsAre(&m_cBranches, &m_cRoots));
    EXPECT_THAT(StepGenerators(ERelative::Parent), ElementsAre(&m_cTrunks));
    EXPECT_THAT(StepGenerators(ERelative::Descendants),
                ElementsAre(&m_cTrunks, &m_cBranches, &m_cRoots));
}

TEST_F(ModelSelection, MovesAlongTheTreeAndReturnsToTheChildItCameFrom)
{
    m_cModel.SetNodeEditing(true);
    CNode& trunk = Node(m_cTrunks);
    const CNode::ChildList& children = trunk.GetChildNodes();
    SelectOnly(trunk);
    EXPECT_THAT(StepNodes(ERelative::Parent), ElementsAre(&trunk));
    EXPECT_THAT(StepNodes(ERelative::Child), ElementsAre(children[0].get()));
    EXPECT_THAT(StepNodes(ERelative::PreviousSibling), ElementsAre(children.back().get()));
    EXPECT_THAT(StepNodes(ERelative::NextSibling), ElementsAre(children[0].get()));
    EXPECT_THAT(StepNodes(ERelative::NextSibling), ElementsAre(children[1].get()));

    KivDisplayObject::Objects gathered;
    m_cModel.GatherSelection(gathered, false);
    EXPECT_THAT(StepNodes(ERelative::Parent), ElementsAre(&trunk));
    EXPECT_THAT(StepNodes(ERelative::Child), ElementsAre(children[1].get()));
}

TEST_F(ModelSelection, IsolationEndsTheSecondTimeAndLeavesHiddenObjectsHidden)
{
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
    EXPECT_TRUE(m_cRoots.IsHidden());

    VisibilityAction(m_cModel, EVisibilityAction::ShowAll);
    EXPECT_FALSE(m_cRoots.IsHidden());
}

TEST_F(ModelSelection, ANodeThatIsShownAgainCatchesUpWithEdits)
{
    m_cModel.SetNodeEditing(true);
    SelectOnly(Node(m_cTrunks));
    VisibilityAction(m_cModel, EVisibilityAction::ToggleHidden);
    SetCount(m_cBranches, 5);
    SetConstant(m_cTrunks, "Stick:Length", 7.0f);
    Compute();

    VisibilityAction(m_cModel, EVisibilityAction::ShowAll);
    EXPECT_TRUE(m_cModel.NeedsCompute());
    Compute();
    EXPECT_EQ(m_cBranches.GetNodes().size(), 10u);
    EXPECT_EQ(Node(m_cTrunks, 0).GetLength(), Node(m_cTrunks, 1).GetLength());
}
