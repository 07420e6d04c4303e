/*
 * Checks the picture dialog, the file names of a captured material, and pictures rendered from the
 * sample oak. The dialog tests set values while it is hidden, then change them inside WhileShown,
 * because its fields are linked only while it is visible. The rendering tests open the sample in a
 * main window, wait for a finished tree, set the screenshot options, and read back the file or the
 * clipboard. Those options are set through a static function of the tree window, so each test sets
 * its own before it renders.
 */
#include "generation/Generator.h"
#include "gl/KivImage.h"
#include "model/TreeModel.h"
#include "shell/main_window/MainWindow.h"
#include "shell/tool_dialogs/MaterialCapture.h"
#include "shell/tool_dialogs/ScreenshotDialog.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace
{

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// The dialog as the tree window leaves it before a run: set up, but not shown.
class ScreenshotDialog : public CShellTest
{
protected:
    /// Shows the dialog, lets `check` look at it, and cancels.
    template <typename TCheck>
    void WhileShown(TCheck check)
    {
        // exec() blocks in an event loop of its own, so the check is queued beforehand and runs
        // once that loop starts. The captures by reference hold because exec() returns only after
        // the dialog is closed. Cancelling comes last, as the fields have to be tested while
        // visible.
        QTimer::singleShot(0,
                           [&]
                           {
                               check();
                               m_cDialog.reject();
                           });
        m_cDialog.exec();
    }

    CScreenshotDialog m_cDialog{nullptr};
};

TEST_F(ScreenshotDialog, KeepsTheProportionOfTheSizeItWasShownWith)
{
    // The lock is already on here, yet typing 800 and 600 while hidden changes neither side. The
    // proportion is taken when the dialog is shown: 800:600, or 4:3. A width of 400 then gives a
    // height of 300, and a height of 900 gives a width of 1200.
    m_cDialog.m_pwAspect->setChecked(true);
    m_cDialog.m_pwWidth->setValue(800);
    m_cDialog.m_pwHeight->setValue(600);
    EXPECT_EQ(m_cDialog.m_pwWidth->value(), 800) << "hidden, the other side is left alone";
    WhileShown(
        [&]
        {
            m_cDialog.m_pwWidth->setValue(400);
            EXPECT_EQ(m_cDialog.m_pwHeight->value(), 300);
            m_cDialog.m_pwHeight->setValue(900);
            EXPECT_EQ(m_cDialog.m_pwWidth->value(), 1200);
        });
}

TEST_F(ScreenshotDialog, EnterPressesTheFocusedButton)
{
    WhileShown(
        [&]
        {
            m_cDialog.m_pwClipboard->setFocus();
            // In a dialog, Return can also press the default button, so the focus has to win here.
            QTest::keyClick(m_cDialog.m_pwClipboard, Qt::Key_Return);
        });
    // The result of exec() is not used by WhileShown, so the choice must be remembered in the
    // dialog itself.
    EXPECT_TRUE(m_cDialog.IsToClipboard());
}

TEST_F(ScreenshotDialog, OffersTheGroundOnlyForOpaquePictures)
{
    m_cDialog.m_pwShadow->setChecked(true);
    WhileShown(
        [&]
        {
            // Choosing transparency both clears and disables the ground. Turning it off again only
            // enables the box and does not bring the tick back. Streak has the same disabling
            // effect, tested with alpha off.
            m_cDialog.m_pwAlpha->setChecked(true);
            EXPECT_FALSE(m_cDialog.m_pwShadow->isChecked());
            EXPECT_FALSE(m_cDialog.m_pwShadow->isEnabled());
            m_cDialog.m_pwAlpha->setChecked(false);
            EXPECT_TRUE(m_cDialog.m_pwShadow->isEnabled());
            EXPECT_FALSE(m_cDialog.m_pwShadow->isChecked());
            m_cDialog.m_pwStreak->setChecked(true);
            EXPECT_FALSE(m_cDialog.m_pwShadow->isEnabled());
        });
}

TEST_F(ScreenshotDialog, TiesTheLengthOfASequenceToItsFrameRate)
{
    // The rate is set first because the length is worked out from it: 90 frames at 30 per second
    // last 3 seconds.
    m_cDialog.m_pwFrameRate->setValue(30);
    m_cDialog.SetFrameCount(90);
    EXPECT_FALSE(m_cDialog.m_pwFrames->isEnabled());
    EXPECT_EQ(m_cDialog.m_pwLength->value(), 3);
    WhileShown(
        [&]
        {
            // The number of frames is fixed, so a new length changes the rate: 90 frames in 6
            // seconds make 15 per second. A rate of 0 must give a length of 0 instead of a
            // division by zero.
            m_cDialog.m_pwLength->setValue(6);
            EXPECT_EQ(m_cDialog.m_pwFrameRate->value(), 15);
            m_cDialog.m_pwFrameRate->setValue(0);
            EXPECT_EQ(m_cDialog.m_pwLength->value(), 0);
            EXPECT_FALSE(m_cDialog.m_pwClipboard->isVisible()) << "not for sequences";
        });
}

TEST_F(ScreenshotDialog, AMaterialStartsFromTheStoredSize)
{
    struct SCase
    {
        bool m_bAspect;
        double m_dWidth;
        double m_dHeight;
    };
    // With the aspect kept, the height is set last and the width follows the view's 800:600.
    for (const SCase& entry : {SCase{false, 1024, 1024}, SCase{true, 1024 * 800.0 / 600, 1024}})
    {
        // Each round starts with empty settings, so a size stored by the round before cannot
        // decide this one. With nothing stored, the size is 1024.
        QSettings().clear();
        m_cDialog.SetMaterialMode(true);
        m_cDialog.m_pwAspect->setChecked(entry.m_bAspect);
        // These values stand for the view's size. They are set before showing, and the stored size
        // must replace them when the dialog opens.
        m_cDialog.m_pwWidth->setValue(800);
        m_cDialog.m_pwHeight->setValue(600);
        WhileShown(
            [&]
            {
                // With the aspect kept, the width is 1024 * 800 / 600, about 1365.33. The
                // tolerance allows for a field that rounds it to 1365.
                EXPECT_NEAR(m_cDialog.m_pwWidth->value(), entry.m_dWidth, 0.5);
                EXPECT_EQ(m_cDialog.m_pwHeight->value(), entry.m_dHeight);
                EXPECT_FALSE(m_cDialog.m_pwClipboard->isVisible());
                EXPECT_TRUE(m_cDialog.m_pwTransmissionMaskScalar->isVisible());
                EXPECT_FALSE(m_cDialog.m_pwAlpha->isVisible());
            });
    }
}

TEST(MaterialCaptureFiles, SitBesideTheChosenFile)
{
    // The suffix goes between the base name and the extension, and the material takes the base
    // name without its folder. The detail layer stays empty because no map is captured for it.
    const SMaterial bark = MakeCapturedMaterial(MaterialCaptureFiles("C:/maps/bark.jpg"));
    EXPECT_EQ(bark.Name, "bark");
    EXPECT_EQ(bark.Layers[LAYER_DIFFUSE].Filename, "C:/maps/bark.jpg");
    EXPECT_EQ(bark.Layers[LAYER_NORMAL].Filename, "C:/maps/bark_Normal.jpg");
    EXPECT_EQ(bark.Layers[LAYER_SPECULAR].Filename, "C:/maps/bark_Spec.jpg");
    EXPECT_TRUE(bark.Layers[LAYER_DETAIL].Filename.empty());

    // A name without an extension gets .tga, for all three files.
    const SMaterialCaptureFiles leaf = MaterialCaptureFiles("/maps/leaf");
    EXPECT_EQ(leaf.m_strColor, "/maps/leaf.tga");
    EXPECT_EQ(leaf.m_strNormal, "/maps/leaf_Normal.tga");
    EXPECT_EQ(leaf.m_strSpecular, "/maps/leaf_Spec.tga");
}

/// The sample oak in a main window, and pictures of it.
class TreePictures : public CShellTest
{
protected:
    // Opening is checked with EXPECT, as GoogleTest's ASSERT macros cannot be used in a
    // constructor. If it fails, m_pTree can stay null, which is why the tests assert it before
    // anything else.
    TreePictures()
    {
        m_cWindow.resize(1200, 800);
        m_cWindow.show();
        EXPECT_TRUE(
            m_cWindow.OpenFile(QString::fromStdString(StagedPath("samples/Trees/Oak.qpm"))));
        QTest::qWait(300);
        m_pTree = m_cWindow.GetActiveTreeWindow();
        // A loaded machine can take longer over the first compute.
        WaitUntil(
            [this]
            {
                // Both conditions are needed. Before the first run starts nothing is computing,
                // and after it a second run may still be going on; a picture taken in either case
                // could show an unfinished tree.
                return m_pTree != nullptr && m_pTree->GetModel().HasComputedOnce() &&
                       !m_pTree->GetModel().IsComputing();
            });
    }

    // A failed load is reported but still returns the empty image, so the caller's own checks go
    // on and fail as well.
    static KivImage Load(const std::string& path)
    {
        KivImage image;
        EXPECT_TRUE(image.Load(path)) << path;
        return image;
    }

    CStagedMainWindow m_cWindow;
    CTreeWindow* m_pTree = nullptr;
    CTempFolder m_cFolder;
};

TEST_F(TreePictures, AnImageWithAlphaIsTransparentAroundTheTreeAndLeavesTheViewAlone)
{
    ASSERT_NE(m_pTree, nullptr);
    const std::array<int, 2> viewSize = m_pTree->GetSize();
    SScreenshotOptions options;
    options.m_iWidth = 1024;
    options.m_iHeight = 1024;
    options.m_bAlpha = true;
    CTreeWindow::SetScreenshotOptions(options);
    const std::string path = m_cFolder.Path("oak.tga");
    ASSERT_TRUE(m_pTree->RenderScreenshot(QString::fromStdString(path), false, 0));
    // The picture is larger than the view may be, so rendering must not leave the window with the
    // picture's size.
    EXPECT_EQ(m_pTree->GetSize(), viewSize);
    EXPECT_FALSE(CTreeWindow::IsRenderingScreenshot());

    const KivImage image = Load(path);
    ASSERT_EQ(image.GetWidth(), 1024);
    ASSERT_EQ(image.GetHeight(), 1024);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetPixel(0, 0)[3], 0) << "the corners are background";
    EXPECT_EQ(image.GetPixel(1023, 1023)[3], 0);
    size_t opaque = 0;
    // Steps through the alpha bytes, the fourth of each pixel: 3, 7, 11 and so on. At 1024 by 1024
    // there are 1048576 pixels, and more than a twentieth of them, 52428, must be fully opaque.
    for (size_t i = 3; i < image.GetByteCount(); i += 4)
    {
        opaque += image.GetPixels()[i] == 255 ? 1 : 0;
    }
    EXPECT_GT(opaque, image.GetByteCount() / 4 / 20) << "the tree fills a good part of it";

    // Without alpha the background is the chosen colour, and the file the chosen format.
    options.m_bAlpha = false;
    options.m_iWidth = 64;
    options.m_iHeight = 48;
    options.m_aBackground = {1.0f, 0.0f, 0.0f, 1.0f};
    CTreeWindow::SetScreenshotOptions(options);
    const std::string png = m_cFolder.Path("oak.png");
    ASSERT_TRUE(m_pTree->RenderScreenshot(QString::fromStdString(png), false, 0));
    const QImage opaqueImage(QString::fromStdString(png));
    // The size is no longer square, which would show width and height being swapped.
    EXPECT_EQ(opaqueImage.size(), QSize(64, 48));
    EXPECT_EQ(opaqueImage.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST_F(TreePictures, ACapturedMaterialHasThreeMapsAndLeavesTheRootAsItWas)
{
    ASSERT_NE(m_pTree, nullptr);
    SScreenshotOptions options;
    options.m_iWidth = 128;
    options.m_iHeight = 128;
    CTreeWindow::SetScreenshotOptions(options);
    CGenerator* const root = m_pTree->GetModel().GetTreeGenerator();
    // Runs with the root shown and then hidden, because the capture hides it for a while. Simply
    // showing it afterwards would pass the first round and fail the second.
    for (bool hidden : {false, true})
    {
        root->SetHidden(hidden);
        // Collects the names instead of setting a flag, so the comparison also proves that the
        // callback ran exactly once.
        std::vector<std::string> handedOver;
        CaptureMaterial(*m_pTree, QString::fromStdString(m_cFolder.Path("leaf")),
                        [&](const SMaterial& material)
                        {
                            // The pane takes the material while the tree is still out of sight.
                            EXPECT_TRUE(root->IsHidden());
                            handedOver.push_back(material.Name);
                        });
        EXPECT_EQ(root->IsHidden(), hidden);
        EXPECT_EQ(handedOver, std::vector<std::string>{"leaf"});
    }
    const KivImage color = Load(m_cFolder.Path("leaf.tga"));
    const KivImage normal = Load(m_cFolder.Path("leaf_Normal.tga"));
    const KivImage specular = Load(m_cFolder.Path("leaf_Spec.tga"));
    EXPECT_EQ(color.GetWidth(), 128);
    EXPECT_TRUE(color.HasAlpha());
    EXPECT_FALSE(normal.HasAlpha());
    EXPECT_TRUE(specular.HasAlpha());
    // Both rounds write the same names, so the second replaces the files of the first and three
    // remain.
    EXPECT_EQ(m_cFolder.List().size(), 3u);
}

TEST_F(TreePictures, AnImageWithoutAPathGoesToTheClipboard)
{
    ASSERT_NE(m_pTree, nullptr);
    SScreenshotOptions options;
    options.m_iWidth = 40;
    options.m_iHeight = 30;
    CTreeWindow::SetScreenshotOptions(options);
    // Empties the clipboard, so that a picture left by an earlier test cannot satisfy the size
    // check.
    QGuiApplication::clipboard()->clear();
    // The empty path is what selects the clipboard as the target.
    ASSERT_TRUE(m_pTree->RenderScreenshot({}, false, 0));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
}

TEST_F(TreePictures, AFileThatCannotBeWrittenIsReported)
{
    ASSERT_NE(m_pTree, nullptr);
    SScreenshotOptions options;
    options.m_iWidth = 32;
    options.m_iHeight = 32;
    CTreeWindow::SetScreenshotOptions(options);
    // The folder does not exist, so the picture cannot be saved, and the caller must learn this
    // from the result.
    EXPECT_FALSE(m_pTree->RenderScreenshot("/no/such/folder/oak.jpg", false, 0));
}

} // namespace
