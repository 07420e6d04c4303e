#include "tests/vevozev/generation_editor/EditorFixture.h"

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

/// Root with A, B and a leaf generator on level 1, and C below B; in either orientation.
class Reparenting : public testing::TestWithParam<bool>
{
protected:
    Reparenting() : m_cEditor(GetParam())
    {
        m_pA = &m_cEditor.Add("A", 1, m_cEditor.Root());
        m_pB = &m_cEditor.Add("B", 1, m_cEditor.Root());
        m_pLeaves = &m_cEditor.Add("Leaves", 2, m_cEditor.Root());
        m_pC = &m_cEditor.Add("C", 1, *m_pB);
        m_cEditor.m_cApp.Settle();
        m_cEditor.Show();
    }

    KivVector2 At(const CGenerator* generator) const { return generator->GetEditorPosition(); }

    /// Saves the document and reads it back, so that what is checked is what the file holds.
    void SaveAndReload()
    {
        const std::string path = m_cFolder.Path() + "/tree.qsm";
        ASSERT_TRUE(m_cEditor.m_cApp.GetDocument().Save(path));
        ASSERT_TRUE(m_cEditor.m_cApp.GetDocument().Load(path));
    }

    void ExpectUnchanged()
    {
        EXPECT_THAT(m_cEditor.ParentsOf(*m_pB), ElementsAre("Tree"));
        EXPECT_EQ(m_pB->GetLevel(), 1);
        EXPECT_EQ(m_pC->GetLevel(), 2);
    }

    CTempFolder m_cFolder;
    CEditorFixture m_cEditor;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

TEST_P(Reparenting, DraggingOntoASiblingLinksItAndItsChildOneLevelUpAndUndoTakesBackTheLink)
{
    m_cEditor.Drag(At(m_pB), At(m_pA));

    SaveAndReload();
    CGenerator* b = m_cEditor.Find("B");
    CGenerator* c = m_cEditor.Find("C");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_THAT(m_cEditor.ParentsOf(*b), ElementsAre("A"));
    EXPECT_EQ(b->GetLevel(), 2);
    EXPECT_EQ(c->GetLevel(), 3);

    // The reload started a new history, so drag once more and take that back.
    m_cEditor.Show();
    m_pA = m_cEditor.Find("A");
    m_pB = b;
    m_pC = c;
    m_cEditor.Drag(At(m_pB), At(&m_cEditor.Root()));
    ASSERT_THAT(m_cEditor.ParentsOf(*m_pB), ElementsAre("Tree"));
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_THAT(m_cEditor.ParentsOf(*m_pB), ElementsAre("A"));
    EXPECT_EQ(m_pB->GetLevel(), 1) << "only the link is recorded";
    EXPECT_EQ(m_pC->GetLevel(), 2);
}

TEST_P(Reparenting, OneUndoTakesBackTheLinkButLeavesTheLevels)
{
    m_cEditor.Drag(At(m_pB), At(m_pA));
    ASSERT_THAT(m_cEditor.ParentsOf(*m_pB), ElementsAre("A"));

    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_THAT(m_cEditor.ParentsOf(*m_pB), ElementsAre("Tree"));
    EXPECT_EQ(m_pB->GetLevel(), 2);
    EXPECT_EQ(m_pC->GetLevel(), 3);
    CTreeModel::Links intoB;
    m_cEditor.Model().GetLinksToTarget(m_pB, intoB);
    EXPECT_EQ(intoB.size(), 1u);
    EXPECT_FALSE(m_cEditor.m_cApp.GetDocument().GetUndoHistory().CanUndo());
}

TEST_P(Reparenting, DroppingOnALeafGeneratorOrGrabbingTheRimMovesNothing)
{
    m_cEditor.Drag(At(m_pB), At(m_pLeaves));
    ExpectUnchanged();

    // 0.9 from the centre is on the box but outside its grip: a selection band, not a move.
    const KivVector2 rim = At(m_pB) + KivVector2{0.0f, 0.9f};
    m_cEditor.Drag(rim, At(m_pA));
    ExpectUnchanged();
    EXPECT_FALSE(m_cEditor.m_cApp.GetDocument().GetUndoHistory().CanUndo());
}

TEST_P(Reparenting, KeepingNodeEditsCancelsTheDrop)
{
    ASSERT_FALSE(m_pB->GetNodes().empty());
    m_pB->GetNodes().front()->MarkEdited();
    m_cEditor.m_cApp.m_bKeepNodeEdits = true;

    m_cEditor.Drag(At(m_pB), At(m_pA));
    ExpectUnchanged();
    EXPECT_FALSE(m_cEditor.m_cApp.GetDocument().GetUndoHistory().CanUndo());
}

TEST_P(Reparenting, MovesWithinTheLevelsKeepTheParentAndMarkTheDocumentWithoutAStep)
{
    CTreeDocument& document = m_cEditor.m_cApp.GetDocument();
    ASSERT_FALSE(document.IsModified());

    // A goes right of the leaf generator in its own level.
    m_cEditor.Drag(At(m_pA), At(m_pLeaves) + KivVector2{2.0f, 0.0f});
    EXPECT_GT(At(m_pA).x, At(m_pLeaves).x);
    EXPECT_TRUE(document.IsModified());

    // C goes up into the empty level 3.
    m_cEditor.Drag(At(m_pC), At(m_pC) + KivVector2{0.0f, 4.0f});
    EXPECT_EQ(m_pC->GetLevel(), 3);
    EXPECT_THAT(m_cEditor.ParentsOf(*m_pC), ElementsAre("B"));
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Orientations, Reparenting, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

} // namespace
