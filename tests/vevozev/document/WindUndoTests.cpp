/*
 * Edits the fan's properties through the fixture, then compares the wind state and the undo
 * history with copies taken beforehand.
 */
#include "tests/vevozev/document/DocumentTest.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

using WindUndoTest = CDocumentTest;

TEST_F(WindUndoTest, GoingBackToTheCustomStyleBringsItsEffectsBack)
{
    CFan& fan = *Model().GetFan();
    Edit(fan, "Leaf Motion:Occlusion 2:Enabled", true);
    const WindOptions custom = Model().GetWindState().GetEffectOptions();
    Edit(fan, "Presets:Style", int{STYLE_PALM});
    const WindOptions palm = Model().GetWindState().GetEffectOptions();
    // If both styles had equal options, the comparisons below would pass with nothing restored.
    ASSERT_NE(palm, custom);

    Undo();
    EXPECT_EQ(Model().GetWindState().GetEffectOptions(), custom);
    Redo();
    EXPECT_EQ(Model().GetWindState().GetEffectOptions(), palm);
    // Redo left the palm style active, so this is a new edit, not a step back, and it too must
    // recover the custom options.
    Edit(fan, "Presets:Style", int{STYLE_CUSTOM});
    EXPECT_EQ(Model().GetWindState().GetEffectOptions(), custom);
}

TEST_F(WindUndoTest, TheResetButtonsMarkTheDocumentWithoutAStepOfTheirOwn)
{
    CFan& fan = *Model().GetFan();
    AddBranches("Trunk", Tree(), 1);
    Edit(fan, "Presets:Style", int{STYLE_PALM});
    const std::string path = m_cFolder.Path("Windy.qpm");
    for (const char* button :
         {"Wind Commands:Reset to defaults", "Wind Commands:Reset wind weights"})
    {
        // Saving first in each round makes the modified flag checked below the work of this button
        // alone.
        ASSERT_TRUE(Document().Save(path));
        const std::string lastStep = Document().GetUndoHistory().GetUndoDescription();
        Fixture::Set(fan, button, true);
        m_cApp.Settle();
        EXPECT_TRUE(Document().IsModified()) << button;
        EXPECT_EQ(Document().GetUndoHistory().GetUndoDescription(), lastStep) << button;
    }
    // The style was palm before the loop, so this shows that a reset really took effect.
    EXPECT_EQ(Fixture::Property(fan, "Presets:Style").GetInt(), int{STYLE_CUSTOM});
}
