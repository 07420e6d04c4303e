/*
 * Exercises a light in two fixtures: the plain one works on its properties, and the one derived
 * from it adds an offscreen OpenGL context and reads back pixels and light state. Changes go in
 * through named properties, buttons or setters, and Draw or ApplyGL carries them into GL_LIGHT0,
 * where the drawing tests look for them. The test application collects messages and undo steps.
 * Copied settings are shared between lights and outlast them, so the copying test depends on the
 * order of its steps.
 */
#include "gl/Gl.h"
#include "scene/KivLight.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

class Light : public testing::Test
{
protected:
    // The name must be one that the light has, since the pointer found is dereferenced as it
    // comes.
    KivProperty& Property(const char* name) { return *light.FindProperty(name); }

    // Declared before the light, so that it exists when the light is built and outlives it.
    CTestApp app;
    KivLight light;
};

TEST_F(Light, TheTypeDecidesWhatCanBeEdited)
{
    const auto enabled = [this]
    {
        // The flags are read after the pending update, so that they answer for the last change of
        // type.
        light.UpdateIfPending();
        return std::array{Property("Attenuation:Linear").IsEnabled(),
                          Property("Spotlight:Focus").IsEnabled()};
    };
    EXPECT_THAT(enabled(), ElementsAre(false, false));
    Property("Light:Type").SetInt(2);
    EXPECT_THAT(enabled(), ElementsAre(true, true));
    Property("Light:Type").SetInt(0);
    EXPECT_THAT(enabled(), ElementsAre(true, false));

    const CArbolixBaseObject& shown = light;
    for (const KivProperty* property : light.GetProperties())
    {
        const std::string& name = property->GetName();
        // Enabled and visible are separate things: Attenuation:Linear is enabled at this point,
        // yet its group is not among the visible ones.
        EXPECT_EQ(shown.IsPropertyVisible(property), name.starts_with("Light Commands:") ||
                                                         name.starts_with("Color:") ||
                                                         name.starts_with("Transform:Rotation:"))
            << name;
    }
}

// The only test that copies, since a copy lasts as long as the process.
TEST_F(Light, SettingsAreCopiedBetweenLights)
{
    KivLight other;
    // Nothing has been copied yet in this process, so this paste must leave no undo step.
    other.PasteLight();
    EXPECT_THAT(app.m_vUndoSteps, testing::IsEmpty());
    EXPECT_FALSE(other.FindProperty("Light Commands:Paste")->IsEnabled());

    Property("Color:Diffuse").SetColor(0xFF102030);
    Property("Color:Ambient").SetColor(0xFF405060);
    Property("Color:Specular").SetColor(0xFF708090);
    Property("Color:Scalar").SetReal(1.5);
    light.SetRotation({0, 1, 0, 70});
    PressButton(light, "Light Commands:Copy");
    EXPECT_TRUE(other.FindProperty("Light Commands:Paste")->IsEnabled());

    PressButton(other, "Light Commands:Paste");
    // Exactly one step, recorded for the light that received the settings; copying adds none.
    EXPECT_THAT(app.m_vUndoSteps, ElementsAre(CTestApp::SUndoStep{&other, "paste light"}));
    EXPECT_EQ(other.GetDiffuse(), light.GetDiffuse());
    EXPECT_EQ(other.GetAmbient(), light.GetAmbient());
    EXPECT_EQ(other.GetSpecular(), light.GetSpecular());
    EXPECT_EQ(other.GetScalar(), 1.5f);
    EXPECT_LT((other.GetRotation() - light.GetRotation()).Length(), 1e-3f);

    PressButton(other, "Transform:Rotation:Reset rotation");
    // The reset goes to 45 degrees about the x axis, not to an angle of 0.
    EXPECT_EQ(other.GetRotation(), KivVec4(1, 0, 0, 45));

    // Every level of every component comes back as it was.
    for (uint32_t level = 0; level < 256; ++level)
    {
        // Each of the four bytes takes every value from 0 to 255 once during the loop; level 0,
        // for example, gives 0x5A00FF00. Rounding that went wrong at a single level would show.
        const uint32_t color = level | (255 - level) << 8 | level << 16 | (level ^ 0x5A) << 24;
        Property("Color:Diffuse").SetColor(color);
        light.CopyLight();
        other.PasteLight();
        EXPECT_EQ(other.FindProperty("Color:Diffuse")->GetColor(), color) << level;
    }
}

class LightDrawing : public Light
{
protected:
    LightDrawing()
    {
        // From the front, with z up.
        view.m_vecDirection = c_vecUnitY;
        view.m_aiViewport = {0, 0, 100, 100};
        // Needs a current OpenGL context, which the gl member provides: members are built before
        // this body runs.
        light.InitializeGL();
    }

    /// The mean position of the reddish pixels, from the middle of the icon's square.
    KivVector2 RedOffset() const
    {
        KivVector2 sum;
        float count = 0;
        for (int y = 0; y < 100; ++y)
        {
            for (int x = 0; x < 100; ++x)
            {
                // White and grey have as much blue as red, so the margin of 100 leaves them out of
                // the mean.
                if (const SPixel pixel = gl.ReadPixel(x, y); pixel.m_iRed > pixel.m_iBlue + 100)
                {
                    sum += KivVector2(x - 67, y - 67);
                    ++count;
                }
            }
        }
        return sum / count;
    }

    static float LightValue(GLenum which)
    {
        // Some light parameters return four floats, so there is room for them although the first
        // is what the tests compare.
        std::array<float, 4> values{};
        glGetLightfv(GL_LIGHT0, which, values.data());
        return values[0];
    }

    COffscreenGl gl{100, 100};
    SViewRecord view;
};

TEST_F(LightDrawing, LightsWhatIsDrawnAfterIt)
{
    Property("Color:Diffuse").SetColor(1, 0, 0, 1);
    Property("Color:Ambient").SetColor(0, 1, 0, 1);
    light.Draw(0, false, view);

    // With the default material: 0.8 of the diffuse light, 0.2 of the ambient, and 0.04 besides.
    glEnable(GL_LIGHTING);
    glNormal3f(0, 0, 1);
    glRectf(-1, -1, 0, 0);
    // Red is (0.8 + 0.04) x 255 = 214, green (0.2 + 0.04) x 255 = 61 and blue 0.04 x 255 = 10.
    EXPECT_TRUE(gl.ReadPixel(10, 10).IsNear({214, 61, 10})) << gl.ReadPixel(10, 10);
    // The rectangle ends at the middle of the picture, x = 50, so this pixel lies outside it.
    EXPECT_EQ(gl.ReadPixel(55, 10), c_sBlackPixel);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Without a font the label is asked for all the same, and says why it is not drawn.
    const auto missingFont = testing::HasSubstr("KivTextureText is not initialized");
    EXPECT_THAT(app.Messages(), testing::ElementsAre(missingFont, missingFont));
}

TEST_F(LightDrawing, ASpotLightIsHeldToWhatOpenGlTakes)
{
    Property("Light:Type").SetInt(2);
    Property("Spotlight:Angle").SetReal(120);
    Property("Attenuation:Constant").SetReal(0.5);
    light.ApplyGL();
    // OpenGL takes a cutoff from 0 to 90, or 180, and would answer 120 with an error, so the angle
    // is held to 90. In the same way a constant attenuation of 0.5 comes out as 1.
    EXPECT_EQ(LightValue(GL_SPOT_CUTOFF), 90.0f);
    EXPECT_EQ(LightValue(GL_SPOT_EXPONENT), 32.0f);
    EXPECT_EQ(LightValue(GL_CONSTANT_ATTENUATION), 1.0f);
}

TEST_F(LightDrawing, TheIconsBeamPointsWhereTheLightShines)
{
    Property("Color:Diffuse").SetColor(1, 0, 0, 1);
    light.SetRotation({0, 1, 0, 0});
    light.Draw(0, false, view);
    // A cosine under -0.95 allows about 18 degrees around the opposite direction: towards lower y
    // here, and towards lower x after the turn by 90 degrees.
    EXPECT_LT(Dot(RedOffset().Normalized(), {0, 1}), -0.95f);

    // Without this the red pixels of the first icon would count in the second mean.
    gl.Clear();
    light.SetRotation({0, 1, 0, 90});
    light.Draw(0, false, view);
    EXPECT_LT(Dot(RedOffset().Normalized(), {1, 0}), -0.95f);
}

TEST_F(LightDrawing, EachLightLoadsItsOwnModelsAndSaysWhenOneIsMissing)
{
    app.m_strApplicationFolder = "/nonexistent/bin";
    KivLight other;
    for (KivLight* each : {&light, &other})
    {
        each->InitializeGL();
        // The messages are taken away, so that the second light's count starts from none. Four
        // failures for each light show that neither leans on what the other tried to load.
        const std::vector<std::string> messages = app.TakeMessages();
        EXPECT_EQ(std::ranges::count_if(messages, [](const std::string& message)
                                        { return message.starts_with("<error>Failed to load"); }),
                  4);
    }
}

TEST_F(LightDrawing, TheIconShowsOnlyWhenWanted)
{
    view.m_bShadowPass = true;
    light.Draw(0, false, view);
    view.m_bShadowPass = false;
    app.m_bRenderingScreenshot = true;
    light.Draw(0, false, view);
    app.m_bRenderingScreenshot = false;
    // After a shadow pass and a screenshot the light itself is still off, not just its icon.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));

    view.m_eIconMode = EIconMode::SelectedOnly;
    light.Draw(0, false, view);
    // In this mode a light that is not selected still shines, but without its icon.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(gl.CountDrawnPixels(), 0);

    light.SetSelected(true);
    light.Draw(0, false, view);
    EXPECT_GT(gl.CountDrawnPixels(), 500);
}

} // namespace
