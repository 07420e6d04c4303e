/*
 * Checks that the bars of the gust settings appear in the live view while the wind blows, but not
 * in pictures rendered offscreen. The fixture opens the sample oak in a visible window and lets
 * events run so that the view gets painted. The test then counts pixels of the bars' colour in the
 * framebuffer before and after the wind is switched on, and last in an offscreen picture.
 */
#include "model/TreeModel.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/ScreenshotImage.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

#include <QOpenGLWidget>

namespace
{

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// The pixels of the gust settings' bars in the lower left corner.
int CountBarPixels(const QImage& image)
{
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Looks only at the lowest 120 rows and the first 260 columns, so the image must be at least
    // that large.
    for (int y = rgb.height() - 120; y < rgb.height(); ++y)
    {
        for (int x = 0; x < 260; ++x)
        {
            const QColor colour = rgb.pixelColor(x, y);
            // Each match adds one. A light blue such as (100, 180, 255) counts, while a mid grey
            // of (128, 128, 128) fails on blue.
            count += colour.blue() > 200 && colour.red() < 130 && colour.green() > 150 &&
                     colour.green() < 215;
        }
    }
    return count;
}

class WindOverlayOnScreen : public CShellTest
{
protected:
    WindOverlayOnScreen()
    {
        m_cWindow.resize(1200, 800);
        m_cWindow.show();
        EXPECT_TRUE(
            m_cWindow.OpenFile(QString::fromStdString(StagedPath("samples/Trees/Oak.qpm"))));
        Idle();
    }

    static void Idle()
    {
        for (int tick = 0; tick < 20; ++tick)
        {
            QCoreApplication::processEvents();
        }
    }

    CStagedMainWindow m_cWindow;
};

TEST_F(WindOverlayOnScreen, TheViewShowsTheBarsWhilePicturesOfItDoNot)
{
    CTreeWindow& tree = *m_cWindow.GetActiveTreeWindow();
    auto* view = dynamic_cast<QOpenGLWidget*>(tree.GetHostWidget());
    ASSERT_NE(view, nullptr);
    // Shows that the oak and the background have no such pixels themselves, so later ones come
    // from the bars.
    EXPECT_EQ(CountBarPixels(view->grabFramebuffer()), 0) << "still air";

    tree.GetModel().GetFan()->ToggleWind();
    Idle();
    ASSERT_TRUE(tree.GetModel().IsWindOn());
    EXPECT_GT(CountBarPixels(view->grabFramebuffer()), 200);

    KivImage picture;
    std::string error;
    ASSERT_TRUE(tree.RenderOffscreen(view->width(), view->height(), false, {0.5f, 0.5f, 0.5f, 1.0f},
                                     picture, error))
        << error;
    // The wind is still on here, so a zero means that the picture leaves the bars out.
    EXPECT_EQ(CountBarPixels(ToQImage(picture)), 0);
}

} // namespace
