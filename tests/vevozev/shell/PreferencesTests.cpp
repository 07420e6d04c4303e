/*
 * Checks that preferences survive saving and loading, reach the windows that depend on them, and
 * that both colour themes stay readable. Tests built on the shell fixture start with cleared
 * settings, so what a window or SPreferences::Load finds there was put there by the test itself.
 * The modal preferences dialog is driven from a zero-delay timer queued beforehand, because
 * slotPreferences does not return until the dialog has closed. The palette and style sheet belong
 * to the whole application, so tests that apply a theme set them again at their end.
 */
#include "asset_panes/AssetAddRemoveDialog.h"
#include "property_editors/PropertyBar.h"
#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"
#include "shell/ColorTheme.h"
#include "shell/Preferences.h"
#include "shell/PreferencesDialog.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace
{

// Whatever the window looks up through GetApplicationFolder comes from the staged bin folder.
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
    // A field added to SPreferences needs a line here as well. One left at its default would come
    // through the round trip unchanged even if Save, Load or the dialog passed over it.
    SPreferences changed;
    changed.m_eControlScheme = KivControlScheme::Max;
    changed.m_bReversePanning = true;
    changed.m_bReverseRotating = true;
    changed.m_bReverseZooming = true;
    changed.m_bMultithreading = false;
    changed.m_fSizeIndicator = 2.5f;
    changed.m_iShadowQuality = 3;
    changed.m_bWarnAboutNodeEditLosses = false;
    changed.m_bHighlightSelectedGeneratorsNodes = false;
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
    changed.m_eColorTheme = EColorTheme::Light;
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
    // The defaults ask for the opposite state of each switch, so a check box stuck in one position
    // cannot pass both comparisons.
    EXPECT_EQ(CPreferencesDialog(nullptr, SPreferences()).GetPreferences(), SPreferences());
}

TEST_F(Preferences, TheDialogFitsASmallLaptopScreen)
{
    CPreferencesDialog dialog(nullptr, Changed());
    dialog.show();
    // Read after show(), when the layout has settled the size. The limit of 680 leaves 768 - 680 =
    // 88 pixels of the screen's height free.
    const QSize size = dialog.frameGeometry().size();
    // A 1366 x 768 screen, less a task bar and the window's own title.
    EXPECT_LE(size.height(), 680);
    EXPECT_LE(size.width(), 1366);
}

TEST_F(Preferences, ThePropertyBarAndTheDocumentAreaFollowThem)
{
    // Lives to the end of the test, so the picture is still on disk when the window reads it.
    CTempFolder folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path("behind.png"))));
    SPreferences preferences;
    preferences.m_bUseSliders = false;
    preferences.m_bGroupStacking = false;
    preferences.m_bSmoothScrolling = false;
    preferences.m_strDocumentAreaPicture = folder.Path("behind.png");
    // The window is handed no preferences, so it has to find these in the settings; saving must
    // come before it is built.
    preferences.Save();

    CStagedMainWindow window;
    // Sliders and basic mode are one setting: m_bUseSliders as false has to show as a bar that is
    // not in basic mode.
    EXPECT_FALSE(window.IsBasicMode());
    EXPECT_FALSE(window.findChild<CPropertyBar*>()->GetToolbox().IsGroupStacking());
    EXPECT_FALSE(CPropertyEditorHost::Get().IsSmoothScrolling());
    // A brush without a picture returns a null texture, so this tells that the file was found and
    // loaded.
    EXPECT_FALSE(window.findChild<QMdiArea*>("DocumentArea")->background().texture().isNull());

    // The saved value was false, so the true read back below can only come from the toggle, with
    // no dialog involved.
    window.ToggleBasicMode();
    EXPECT_TRUE(window.IsBasicMode());
    EXPECT_TRUE(SPreferences::Load().m_bUseSliders) << "The bar's switch is saved";
}

/// How far apart two colours are to the eye, from 1 (the same) to 21 (black on white).
double Contrast(const QColor& first, const QColor& second)
{
    // Channels run from 0 to 1 and are made linear before they are weighted. The three weights add
    // up to 1, so white has luminance 1 and black 0.
    const auto luminance = [](const QColor& color)
    {
        const auto linear = [](double channel)
        { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
               0.0722 * linear(color.blueF());
    };
    // The list form: the two-argument one returns references to the temporaries.
    const auto [darker, lighter] = std::minmax({luminance(first), luminance(second)});
    // Black on white gives 1.05 / 0.05 = 21 and equal colours give 1. The added 0.05 also keeps
    // the divisor above zero when the darker colour is black.
    return (lighter + 0.05) / (darker + 0.05);
}

// Needs no fixture: it compares palettes that ColorThemePalette returns and leaves the
// application's own palette alone.
TEST(ColorTheme, EveryThemeKeepsItsTextReadable)
{
    struct SPair
    {
        QPalette::ColorRole m_eText;
        QPalette::ColorRole m_eGround;
        double m_dLeast; ///< Ordinary text asks for 4.5; white on a selection is large enough at 3.
    };
    const SPair pairs[] = {
        {QPalette::Text, QPalette::Base, 4.5},
        {QPalette::WindowText, QPalette::Window, 4.5},
        {QPalette::ButtonText, QPalette::Button, 4.5},
        {QPalette::ToolTipText, QPalette::ToolTipBase, 4.5},
        {QPalette::HighlightedText, QPalette::Highlight, 3.0},
    };
    for (const EColorTheme theme : {EColorTheme::Dark, EColorTheme::Light})
    {
        const QPalette palette = ColorThemePalette(theme);
        for (const SPair& pair : pairs)
        {
            EXPECT_GE(Contrast(palette.color(pair.m_eText), palette.color(pair.m_eGround)),
                      pair.m_dLeast)
                << "theme " << int(theme) << ", role " << int(pair.m_eText);
        }
        // Disabled text stands apart from enabled text, and is still there to be read.
        const double disabled = Contrast(palette.color(QPalette::Disabled, QPalette::WindowText),
                                         palette.color(QPalette::Window));
        EXPECT_GT(disabled, 1.8) << int(theme);
        // The upper limit moves with the theme. Enabled text at its least allowed contrast of 4.5
        // would leave disabled text the range between 1.8 and 4.5 / 1.5 = 3.
        EXPECT_LT(disabled,
                  Contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) /
                      1.5)
            << int(theme);
    }
    EXPECT_GT(Contrast(ColorThemePalette(EColorTheme::Dark).color(QPalette::Window),
                       ColorThemePalette(EColorTheme::Light).color(QPalette::Window)),
              4.5)
        << "The two themes look different";
}

TEST_F(Preferences, ANameBeingEditedInAListStandsOutFromTheRowsInEveryTheme)
{
    const QPalette palette = QApplication::palette();
    for (const EColorTheme theme : {EColorTheme::Dark, EColorTheme::Light})
    {
        // Applied before the dialog is built, so the list and its editor are created under the
        // theme being checked.
        ApplyColorTheme(theme);
        CAssetAddRemoveDialog dialog(nullptr);
        dialog.Setup(true, "Material", "Materials");
        dialog.m_vEntries = {{"Bark", 1, true}, {"Leaves", 2, true}};
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget& list = *dialog.GetList();
        QListWidgetItem* item = list.item(1);
        list.setCurrentItem(item);
        dialog.findChild<QPushButton*>("m_pwRename")->click();
        // An item view makes its editor a child of the viewport, so it is looked for there and
        // exists only while the rename is under way.
        auto* editor = list.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Gives the editor time to be laid out and painted before the picture is taken.
        QTest::qWait(20);

        // The editor's right end, past the name, where the row has only its ground.
        const QImage picture = list.viewport()->grab().toImage();
        // The editor's geometry is in viewport coordinates, the same as the picture's. QRect
        // counts its right column as inside, so the point lies on the editor's last column,
        // halfway down: an editor 20 high with its top at 18 is sampled at row 28.
        const QPoint edge = editor->geometry().topRight() + QPoint(0, editor->height() / 2);
        EXPECT_GE(Contrast(picture.pixelColor(edge), list.palette().color(QPalette::Base)), 2.0)
            << "theme " << int(theme);
    }
    // Both settings are application-wide and would otherwise carry over into later tests of the
    // same process.
    QApplication::setPalette(palette);
    qApp->setStyleSheet({});
}

TEST_F(Preferences, AThemeChosenInTheDialogRestylesTheOpenWindowsAndLasts)
{
    const QPalette palette = QApplication::palette();
    const QString styleSheet = qApp->styleSheet();
    // Starting from Dark makes the later choice of Light a real change, whatever theme was in
    // force before.
    ApplyColorTheme(EColorTheme::Dark);
    CStagedMainWindow window;
    // Has no parent, so the new theme can reach it only through the application and not through
    // the main window.
    QLabel label("Open before the change");
    label.show();
    const QColor darkWindow = label.palette().color(QPalette::Window);

    bool answered = false;
    // Queued before slotPreferences is called; it fires from the event loop that the dialog runs.
    QTimer::singleShot(0,
                       [&answered]
                       {
                           QWidget* dialog = QApplication::activeModalWidget();
                           ASSERT_NE(dialog, nullptr);
                           dialog->findChild<QComboBox*>("m_pwColorTheme")->setCurrentText("Light");
                           // Invoked by name, since the dialog is known here only as a QWidget.
                           QMetaObject::invokeMethod(dialog, "accept");
                           answered = true;
                       });
    window.slotPreferences();
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag tells whether the
    // dialog was really driven to its end.
    ASSERT_TRUE(answered);

    const QPalette light = ColorThemePalette(EColorTheme::Light);
    EXPECT_EQ(label.palette().color(QPalette::Window), light.color(QPalette::Window));
    EXPECT_NE(label.palette().color(QPalette::Window), darkWindow);
    EXPECT_EQ(window.palette().color(QPalette::Text), light.color(QPalette::Text));
    EXPECT_EQ(qApp->styleSheet(), ColorThemeStyleSheet(EColorTheme::Light));
    EXPECT_EQ(window.findChild<QMdiArea*>("DocumentArea")->background().color(),
              ColorThemeDocumentArea(EColorTheme::Light));
    EXPECT_EQ(SPreferences::Load().m_eColorTheme, EColorTheme::Light);

    QApplication::setPalette(palette);
    qApp->setStyleSheet(styleSheet);
}

TEST_F(Preferences, AnotherShadowQualityReloadsTheShadersOfOpenTrees)
{
    CStagedMainWindow window;
    CTreeWindow& tree = *window.NewTreeWindow();
    // A reference to the model's own flag, so the checks below see what the window writes into it.
    bool& reload = tree.GetModel().GetDrawState().m_bReloadShaders;
    const auto accept = [&window](int shadowQuality)
    {
        QTimer::singleShot(0,
                           [shadowQuality]
                           {
                               QWidget* dialog = QApplication::activeModalWidget();
                               ASSERT_NE(dialog, nullptr);
                               for (auto* choice : dialog->findChildren<QComboBox*>())
                               {
                                   // The shadow choice is recognised by its first entry. A box
                                   // without entries returns an empty text and is passed over.
                                   if (choice->itemText(0).startsWith("Hard"))
                                   {
                                       choice->setCurrentIndex(shadowQuality);
                                   }
                               }
                               QMetaObject::invokeMethod(dialog, "accept");
                           });
        window.slotPreferences();
    };

    // Cleared first, because a new tree may still have its first load of shaders pending.
    reload = false;
    // The saved quality serves directly as the index in the box, so this accepts the dialog with
    // nothing changed, which must not cost a reload.
    accept(SPreferences::Load().m_iShadowQuality);
    EXPECT_FALSE(reload);

    // Picks an entry sure to differ from the saved one: 4 becomes 2, and any other, such as 3,
    // becomes 4.
    accept(SPreferences::Load().m_iShadowQuality == 4 ? 2 : 4);
    EXPECT_TRUE(reload);
}

} // namespace
