/*
 * Takes the lights one by one, where glEnable is what marks a light as taken, until the ninth
 * request yields c_iNoFreeLight and one message, then frees them all with DisableAllLights.
 */
#include "gl/Gl.h"
#include "gl/GlLights.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

TEST(GlLights, AreHandedOutInOrderUntilNoneIsLeft)
{
    const CTestApp app;
    const COffscreenGl gl;
    for (int light = GL_LIGHT0; light <= GL_LIGHT7; ++light)
    {
        ASSERT_EQ(FindFreeLight(), light);
        glEnable(light);
    }
    EXPECT_EQ(FindFreeLight(), c_iNoFreeLight);
    EXPECT_THAT(app.Messages(), testing::ElementsAre(testing::HasSubstr("More than 8 lights")));

    DisableAllLights();
    EXPECT_EQ(FindFreeLight(), GL_LIGHT0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT7));
}
