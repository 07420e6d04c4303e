/*
 * Renders a colour set as a ball in a small preview and judges it by the middle pixel of the
 * grabbed frame. The fixture makes the model's first colour set red and hands it to the preview by
 * ID. The tests then build the model's shader programs or leave them out, drag the ball half
 * around and grab again. Later edits to the set reach the preview through the shared assets.
 */
#include "asset_panes/OpenGLPreview.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"

#include <QImage>
#include <QMouseEvent>

namespace
{

class ColorSetPreview : public CPaneTest
{
protected:
    ColorSetPreview()
    {
        m_cPreview.resize(160, 160);
        m_cPreview.show();
        SColorSet& set = m_cAssets.GetColorSets().front();
        // Packed as alpha, blue, green, red from the high byte down: red is 0xE0 = 224, green and
        // blue are 0x20 = 32.
        set.Diffuse = 0xFF2020E0; // red
        set.ActualAmbient = 0xFF101010;
        set.UseTransmission = false;
        m_cPreview.ShowColorSet(&m_cAssets, set.ID);
    }

    /// The model's programs, built in the context that every view shares.
    void BuildPrograms()
    {
        m_cPreview.makeCurrent();
        m_cModel.InitializeGL();
        m_cPreview.doneCurrent();
    }

    /// Turns the ball half around its upright axis, as a drag across the preview does.
    void TurnHalfAround()
    {
        const QPointF from(10.0, 80.0);
        // The 180 pixels of travel count as half a turn. The end lies beyond the 160 pixel widget,
        // but the event is sent straight to it and still arrives.
        const QPointF to(190.0, 80.0);
        QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPreview, &press);
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&m_cPreview, &move);
    }

    QColor Centre() { return m_cPreview.grabFramebuffer().pixelColor(80, 80); }

    COpenGLPreview m_cPreview;
};

TEST_F(ColorSetPreview, TheModelsProgramLightsTheBallFromAFixedSideThatTurnsWithIt)
{
    BuildPrograms();
    const QColor front = Centre();
    Screenshot(m_cPreview, "color_set_ball_lit");
    EXPECT_GT(front.red(), 2 * front.green()) << "the set's colour";
    EXPECT_GT(front.red(), 60) << "the lit side";

    TurnHalfAround();
    const QColor back = Centre();
    Screenshot(m_cPreview, "color_set_ball_turned");
    EXPECT_LT(back.red() * 2, front.red()) << "the side away from the light";
    EXPECT_GT(back.red(), back.green()) << "still the ball, in its ambient colour";
}

TEST_F(ColorSetPreview, TheBackLitSideShowsTheTransmissionColour)
{
    BuildPrograms();
    SColorSet& set = m_cAssets.GetColorSets().front();
    set.Transmission = 0xFF00FF00; // green
    TurnHalfAround();
    // The reference is taken at the same angle with transmission off, so the gain in green comes
    // from the switch alone.
    const QColor blocked = Centre();
    set.UseTransmission = true;
    m_cPreview.update();
    const QColor through = Centre();
    Screenshot(m_cPreview, "color_set_ball_transmits");
    EXPECT_GT(through.green(), blocked.green() + 40);
    EXPECT_GT(through.green(), through.red());
}

TEST_F(ColorSetPreview, WithoutTheModelsProgramsTheBallIsLitFromTheViewer)
{
    // Never built in any context, or switched off.
    for (const bool built : {false, true})
    {
        // The unbuilt case has to come first, since nothing here takes built programs away again.
        SCOPED_TRACE(built);
        if (built)
        {
            BuildPrograms();
            m_cModel.SetShadersEnabled(false);
        }
        const QColor front = Centre();
        EXPECT_GT(front.red(), 2 * front.green());
        TurnHalfAround();
        const QColor back = Centre();
        EXPECT_NEAR(back.red(), front.red(), 8) << "a ball looks alike from every side";
    }
}

} // namespace
