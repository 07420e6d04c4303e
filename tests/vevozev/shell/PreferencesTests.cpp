#include "property_editors/PropertyBar.h"
#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"
#include "shell/Preferences.h"
#include "shell/PreferencesDialog.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <QImage>
#include <QMdiArea>

namespace
{

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

class Preferences : public CShellTest
{
};

/// Every preference away from its default.
SPreferences Changed()
{
    SPreferences changed;
    changed.m_eControlScheme = KivControlScheme::Max;
    changed.m_bReversePanning = true;
    changed.m_bReverseRotating = true;
    changed.m_bReverseZooming = true;
    changed.m_bMultithreading = false;
    changed.m_iThreadCount = 1;
    changed.m_fSizeIndicator = 2.5f;
    changed.m_iShadowQuality = 3;
    changed.m_bWarnAboutNodeEditLosses = false;
    changed.m_bHighlightSelectedGeneratorsNodes = false;
    changed.m_bGradientBackground = true;
    changed.m_eFanVisibility = KivFanVisibility::Always;
    changed.m_bMultisampling = false;
    changed.m_iAutosaveSeconds = 120;
    changed.m_strDocumentationAddress = "https://docs.example.org";
    changed.m_strStoreAddress = "https://store.example.org";
    changed.m_strVideoAddress = "https://videos.example.org";
    changed.m_bUseSliders = false;
    changed.m_bGroupStacking = false;
    changed.m_bSmoothScrolling = false;
    changed.m_iGroupClick = 1;
    changed.m_strDocumentAreaPicture = "/pictures/bark.png";
    return changed;
}

TEST_F(Preferences, EachOneLastsAndTheDialogShowsAndKeepsIt)
{
    const SPreferences changed = Changed();
    ASSERT_NE(changed, SPreferences()) << "Every field differs from its default";
    changed.Save();
    EXPECT_EQ(SPreferences::Load(), changed);

    // The dialog gives back what it was given, for what it shows and for what it does not.
    EXPECT_EQ(CPreferencesDialog(nullptr, changed).GetPreferences(), changed);
    EXPECT_EQ(CPreferencesDialog(nullptr, SPreferences()).GetPreferences(), SPreferences());
}

TEST_F(Preferences, ThePropertyBarAndTheDocumentAreaFollowThem)
{
    CTempFolder folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path("behind.png"))));
    SPreferences preferences;
    preferences.m_bUseSliders = false;
    preferences.m_bGroupStacking = false;
    preferences.m_bSmoothScrolling = false;
    preferences.m_strDocumentAreaPicture = folder.Path("behind.png");
    preferences.Save();

    CStagedMainWindow window;
    EXPECT_FALSE(window.IsBasicMode());
    EXPECT_FALSE(window.findChild<CPropertyBar*>()->GetToolbox().IsGroupStacking());
    EXPECT_FALSE(CPropertyEditorHost::Get().IsSmoothScrolling());
    EXPECT_FALSE(window.findChild<QMdiArea*>("DocumentArea")->background().texture().isNull());

    window.ToggleBasicMode();
    EXPECT_TRUE(window.IsBasicMode());
    EXPECT_TRUE(SPreferences::Load().m_bUseSliders) << "The bar's switch is saved";
}

} // namespace
