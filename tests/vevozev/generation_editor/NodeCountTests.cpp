#include "tests/vevozev/generation_editor/EditorFixture.h"

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <gtest/gtest.h>

TEST(NodeCounts, TheLinksAndTheTotalAreRedrawnAfterEachCompute)
{
    CEditorFixture editor(false);
    ASSERT_TRUE(editor.m_cApp.GetDocument().Load(StagedPath("samples/Trees/Oak.qpm")));
    editor.m_cApp.Settle();
    editor.Show();
    CGenerator* limbs = editor.Find("Limbs");
    ASSERT_NE(limbs, nullptr);
    // The sample's Number is 11 with a variance of 1, so the trunk carries 10 to 12 limbs.
    ASSERT_EQ(limbs->GetNodeCountText(), "12");
    editor.m_pEditor->IdleStep();
    editor.m_pEditor->ClearRedrawRequest();

    // The main window computes on its own; the editor hears of it only through its idle tick.
    CModelFixture::Set(*limbs, "Generation:Absolute:Number", 3);
    editor.Model().RequestCompute();
    editor.m_cApp.Settle();
    editor.m_pEditor->ClearRedrawRequest();
    EXPECT_EQ(limbs->GetNodeCountText(), "4");
    editor.m_pEditor->IdleStep();
    EXPECT_TRUE(editor.m_pEditor->IsRedrawRequested());

    // With nothing changed, the tick leaves the view alone.
    editor.m_pEditor->ClearRedrawRequest();
    editor.m_pEditor->IdleStep();
    EXPECT_FALSE(editor.m_pEditor->IsRedrawRequested());

    // Without the variance the link shows the Number itself.
    CModelFixture::Curve(*limbs, "Generation:Absolute:Number").SetVariance(0.0f);
    limbs->UpdateIfPending();
    editor.Model().RequestCompute();
    editor.m_cApp.Settle();
    EXPECT_EQ(limbs->GetNodeCountText(), "3");
}
