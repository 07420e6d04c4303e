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
    ASSERT_NE(palm, custom);

    Undo();
    EXPECT_EQ(Model().GetWindState().GetEffectOptions(), custom);
    Redo();
    EXPECT_EQ(Model().GetWindState().GetEffectOptions(), palm);
    Edit(fan, "Presets:Style", int{STYLE_CUSTOM});
    EXPECT_EQ(Model().GetWindState().GetEffectOptions(), custom);
}
