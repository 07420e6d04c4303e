/*
 * Draws the fan into an offscreen buffer and checks the pixels for the arrow's direction, the
 * turning of the blades and the light on the body; one test checks the messages about missing
 * models instead. The fixture sets a front view and loads the fan's models. Draw clears the
 * buffer, draws the fan and reads back the lower square, so tests change some state between two
 * calls and compare the results.
 */
#include "gl/Gl.h"
#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/wind/FanTest.h"

namespace
{

class FanDrawing : public CFanTest
{
protected:
    FanDrawing()
    {
        // From the front, with z up.
        view.m_vecDirection = c_vecUnitY;
        view.m_aiViewport = {0, 0, 65, 130};
        Fan().InitializeGL();
    }

    std::vector<SPixel> Draw()
    {
        gl.Clear();
        Fan().Draw(0, false, view);
        std::vector<SPixel> pixels;
        // Only the lower 65 by 65 pixels of the 65 by 130 buffer are read, row by row: i 66 is x
        // 1, y 1.
        for (int i = 0; i < 65 * 65; ++i)
        {
            pixels.push_back(gl.ReadPixel(i % 65, i / 65));
        }
        return pixels;
    }

    // As a member this is built before the constructor's body runs, so a GL context exists when
    // InitializeGL is called.
    COffscreenGl gl{65, 130};
    SViewRecord view;
};

TEST_F(FanDrawing, TheArrowPointsDownwind)
{
    Draw();
    EXPECT_GT(gl.ReadPixel(54, 32).m_iBlue, gl.ReadPixel(54, 32).m_iRed + 30);
    EXPECT_EQ(gl.ReadPixel(10, 32), c_sBlackPixel);

    Fan().SetRotation({c_vecUnitZ, 180.0f});
    Draw();
    // Half a turn takes the arrow away from the right side, so the pixel that was blue is now
    // background.
    EXPECT_EQ(gl.ReadPixel(54, 32), c_sBlackPixel);
    EXPECT_TRUE(m_cApp.Messages().empty());

    view.m_eIconMode = EIconMode::SelectedOnly;
    Draw();
    EXPECT_EQ(gl.CountDrawnPixels(), 0);
}

TEST_F(FanDrawing, TheBladesTurnOnlyWhileTheWindIsOn)
{
    Fan().SetRotation({c_vecUnitZ, -60.0f});
    SWindShaderValues values;
    // The wind state has already been advanced as if it were on, so the unchanged picture at time
    // 0.2 shows that the fan's own switch holds the blades.
    m_cModel.GetWindState().Advance(true, 100.0f, values);
    const std::vector<SPixel> still = Draw();

    m_cApp.m_fTime = 0.2;
    EXPECT_TRUE(Draw() == still);
    Fan().ToggleWind();
    EXPECT_FALSE(Draw() == still);
}

TEST_F(FanDrawing, EachFanLoadsItsOwnModelsAndSaysWhenOneIsMissing)
{
    m_cApp.m_strApplicationFolder = "/nonexistent/bin";
    CTreeModel other;
    for (CFan* fan : {&Fan(), other.GetFan()})
    {
        fan->InitializeGL();
        const std::vector<std::string> messages = m_cApp.TakeMessages();
        // The messages are taken after each fan, so models or failures shared between the two
        // would leave the second fan with fewer than its two errors.
        EXPECT_EQ(std::ranges::count_if(messages, [](const std::string& message)
                                        { return message.starts_with("<error>Failed to load"); }),
                  2);
    }
}

TEST_F(FanDrawing, TheBodyIsLitByTheNormalsThatItsScaleShortens)
{
    const auto brightest = [this]
    {
        int most = 0;
        for (const SPixel& pixel : Draw())
        {
            most = std::max(most, pixel.m_iRed + pixel.m_iGreen + pixel.m_iBlue);
        }
        return most;
    };
    const int asDrawn = brightest();
    // GL then brings normals to unit length before lighting. A brighter result means that the
    // normals used in the plain drawing were shorter than 1.
    glEnable(GL_NORMALIZE);
    const int withUnitNormals = brightest();
    glDisable(GL_NORMALIZE);
    EXPECT_LT(asDrawn, withUnitNormals);
}

} // namespace
