/*
 * Drives the real export dialog through its named controls, with its settings kept in a temporary
 * folder. The fixture opens a dialog with a sample raw file, and Reopen replaces it with a new
 * one, which shows what was stored in between. Tests change controls as a user would and read the
 * outcome from GetOptions, the controls or the files. Modal boxes block the call that opens them,
 * so a timer set beforehand has to answer them.
 */
#include "fbx_exporter/dialog/FbxOut.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <tuple>

#include <filesystem>

using namespace testing;

namespace
{
class FbxDialog : public Test
{
protected:
    // The path applies to QSettings objects made after it is set, so it has to come before Reopen
    // creates the first dialog.
    FbxDialog()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cFolder.Path()));
        Reopen();
    }

    /// As for the next raw file.
    void Reopen(bool fromCompiler = false)
    {
        // The new dialog is built before the old one goes, but the old one is gone by the next
        // line, before the raw data that it was given is replaced.
        m_pDialog = std::make_unique<CFbxOut>(ESceneFormat::FbxBinary);
        m_sRaw = ReadBack(MakeSampleTree(2));
        m_sRaw.fromCompiler = fromCompiler;
        m_sRaw.lods[0].facingLeaves.clear();
        m_pDialog->LoadSettings(&m_sRaw, m_cFolder.Path("Oak.xml"));
    }

    // The name and the type both have to match: findChild returns null otherwise, and the result
    // is dereferenced at once. The same goes for Box and Button.
    QComboBox& List(const char* name) const { return *m_pDialog->findChild<QComboBox*>(name); }
    QCheckBox& Box(const char* name) const { return *m_pDialog->findChild<QCheckBox*>(name); }
    QToolButton& Button(const char* name) const
    {
        return *m_pDialog->findChild<QToolButton*>(name);
    }
    std::string Preset() const { return List("m_pwPreset").currentText().toStdString(); }

    // Click does not return until the input dialog closes, so the answer is queued first and runs
    // in that dialog's event loop. This is also why the lambda can capture the name by reference.
    void AddPreset(const QString& name) const
    {
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* input = m_pDialog->findChild<QInputDialog*>();
                               input->setTextValue(name);
                               input->accept();
                           });
        Button("m_pwAddPreset").click();
    }

    // QApplication keeps a reference to this count, so it is declared first and outlives the
    // application.
    int m_iArgumentCount = 0;
    QApplication m_cApplication{m_iArgumentCount, nullptr};
    CTempFolder m_cFolder;
    SRawData m_sRaw;
    // Declared last so that it is destroyed first, while the application and the raw data it was
    // given still exist.
    std::unique_ptr<CFbxOut> m_pDialog;
};
} // namespace

TEST_F(FbxDialog, TheFormShowsDefaultsOfItsOwnUntilTheSettingsAreRead)
{
    // As while the first raw file is read; the fixture's dialog has read them.
    const CFbxOut form(ESceneFormat::FbxBinary);
    // Four controls whose values differ between the bare form and a dialog that has loaded its
    // settings.
    const auto shown = [](const CFbxOut& dialog)
    {
        return std::tuple(dialog.findChild<QComboBox*>("m_pwUnits")->currentIndex(),
                          dialog.findChild<QCheckBox*>("m_pwAllowDetail")->isChecked(),
                          dialog.findChild<QCheckBox*>("m_pwWindGusting")->isChecked(),
                          dialog.findChild<QDoubleSpinBox*>("m_pwWindPreroll")->value());
    };
    EXPECT_EQ(shown(form), std::tuple(0, true, false, 2.0));
    EXPECT_EQ(shown(*m_pDialog), std::tuple(1, false, true, 4.0));
}

TEST_F(FbxDialog, EveryFormatKeepsTheSameTitle)
{
    for (const ESceneFormat format :
         {ESceneFormat::FbxBinary, ESceneFormat::ThreeDs, ESceneFormat::Collada})
    {
        EXPECT_EQ(CFbxOut(format).windowTitle(), "Autodesk FBX Exporter (x64)");
    }
}

TEST_F(FbxDialog, ControlsBearTheFormsNamesAndKeepTheirSettingsKeys)
{
    EXPECT_EQ(m_pDialog->objectName(), "CFbxOutClass");
    for (const char* name :
         {"m_pwWind", "m_pwLodLabel", "m_pwCoordSys", "m_pwCacheFormatLabel", "m_pwDeletePreset",
          "m_pwCopyLabel", "m_pwTextureFormatLabel", "m_pwObjectCount", "pushExport", "pushButton"})
    {
        EXPECT_NE(m_pDialog->findChild<QWidget*>(name), nullptr) << name;
    }

    // Written past the dialog, under the key without the m_pw of the control's name; the new
    // dialog has to pick it up.
    QSettings().setValue("WindFiles", 1);
    Reopen();
    EXPECT_EQ(List("m_pwWindFiles").currentIndex(), 1);
}

TEST_F(FbxDialog, APresetStaysChosenUntilOneOfItsControlsChanges)
{
    List("m_pwPreset").setCurrentText("Maya");
    // The caps are not part of a preset, so changing them leaves Maya chosen, whereas flipping V
    // below is and does not.
    Box("m_pwCaps").toggle();
    EXPECT_EQ(Preset(), "Maya");
    const SFbxOptions options = m_pDialog->GetOptions();
    EXPECT_EQ(options.vertexColor, EVertexColor::DiffuseAndOcclusion);
    EXPECT_TRUE(options.textures.separateAlpha && options.textures.allowDetail &&
                options.allowBranchBlending && !options.transToEmissive);
    // A built-in preset can be neither added again nor deleted.
    EXPECT_FALSE(Button("m_pwAddPreset").isEnabled() || Button("m_pwDeletePreset").isEnabled());

    Box("m_pwFlipV").toggle();
    EXPECT_EQ(Preset(), "<Custom>");
    EXPECT_TRUE(m_pDialog->GetOptions().geometry.flipV);
}

TEST_F(FbxDialog, TheUsersPresetsLastUntilDeletedAndBuiltInOnesHeal)
{
    AddPreset("First");
    // Leaves the preset First, which keeps its feet, for a custom state that is then saved as
    // Metric.
    List("m_pwUnits").setCurrentText("Meters");
    // An empty name adds nothing; the count of 8 further down would be 9 otherwise.
    AddPreset("");
    AddPreset("Metric");
    m_pDialog->Export();
    // Spoils the stored name of a built-in preset. The next dialog has to show Maya at index 4
    // again.
    QSettings().setValue("Presets/4/Name", "Broken");

    Reopen();
    EXPECT_EQ(Preset(), "Metric");
    EXPECT_EQ(List("m_pwPreset").itemText(4), "Maya");
    List("m_pwPreset").setCurrentText("First");
    EXPECT_EQ(m_pDialog->GetOptions().units, EFbxUnits::Feet);
    // No export follows, so the deletion has to last without one.
    Button("m_pwDeletePreset").click();
    EXPECT_EQ(Preset(), "<Custom>");

    Reopen();
    // The 7 entries that are always there, <Custom> among them, and Metric, which is therefore at
    // index 7.
    EXPECT_EQ(List("m_pwPreset").count(), 8);
    List("m_pwPreset").setCurrentIndex(7);
    EXPECT_EQ(m_pDialog->GetOptions().units, EFbxUnits::Meters);
}

TEST_F(FbxDialog, TheCountIncludesJointsSpinesAndRings)
{
    List("m_pwLod").setCurrentText("All");
    // The sample has two levels with one mesh each, hence 2 for wind. Bones add 8 to that, spines
    // add 4, and rings another 12 on top of the spines: 2 + 4 + 12 = 18.
    for (const auto& [extra, count] :
         {std::pair("Wind", 2), {"Wind+Bones", 10}, {"Spines", 6}, {"Spines+Rings", 18}})
    {
        List("m_pwExtra").setCurrentText(extra);
        EXPECT_EQ(m_pDialog->findChild<QLabel*>("m_pwObjectCount")->text().toStdString(),
                  "Object count:" + std::to_string(count));
    }
}

TEST_F(FbxDialog, ControlsAreEnabledOnlyWhereTheyMatter)
{
    // Without wind in the extra data, its controls are off.
    EXPECT_FALSE(Box("m_pwWindGusting").isEnabled() || List("m_pwWindFiles").isEnabled());
    List("m_pwExtra").setCurrentText("Wind");
    EXPECT_TRUE(Box("m_pwWindGusting").isEnabled() && List("m_pwWindFiles").isEnabled());
    List("m_pwCacheFormat").setCurrentText("MDD");
    // The choice of wind files does not apply to MDD, though the wind itself stays on.
    EXPECT_FALSE(List("m_pwWindFiles").isEnabled());
    // The strength is taken from the raw file, not from a stored setting.
    EXPECT_EQ(m_pDialog->GetOptions().wind.strength, m_sRaw.wind.vevozevStrength);

    // The texture rule waits for one of its boxes to change; the stored defaults change none.
    EXPECT_TRUE(Box("m_pwInvertAlpha").isEnabled());
    // A box signals only when its state really changes, so it goes on and off again to run the
    // rule with separate alpha off.
    Box("m_pwSeparateAlpha").setChecked(true);
    Box("m_pwSeparateAlpha").setChecked(false);
    EXPECT_FALSE(Box("m_pwInvertAlpha").isEnabled());
    Box("m_pwSeparateAlpha").setChecked(true);
    EXPECT_TRUE(Box("m_pwInvertAlpha").isEnabled());
    // Separate alpha is still checked here, so this shows that copying overrules it. The height
    // map list does not depend on copying.
    Box("m_pwCopyTextures").setChecked(false);
    EXPECT_FALSE(Box("m_pwInvertAlpha").isEnabled() || List("m_pwTextureFormat").isEnabled());
    EXPECT_TRUE(List("m_pwHeightMap").isEnabled());
}

TEST_F(FbxDialog, CompilerFilesHaveFixedTexturesNoSpinesAndPresetsOfTheirOwn)
{
    // Saved for files of the other kind; the count of 7 below shows that it is not offered for
    // compiler files.
    AddPreset("Modeler only");
    Reopen(true);
    const auto enabled = [&]
    {
        // The order matters to the ElementsAre at the end, where the first value is the copy box.
        return std::vector<bool>{
            Box("m_pwCopyTextures").isEnabled(), Box("m_pwSeparateAlpha").isEnabled(),
            Box("m_pwInvertAlpha").isEnabled(), Box("m_pwInvertNormalGreen").isEnabled(),
            List("m_pwTextureFormat").isEnabled()};
    };

    EXPECT_EQ(List("m_pwPreset").count(), 7);
    // Bones come last, as the entries with spines are missing from the list.
    EXPECT_EQ(List("m_pwExtra").itemText(List("m_pwExtra").count() - 1), "Bones");
    EXPECT_THAT(enabled(), Each(false));
    // The boxes are fixed but still show values: textures are copied, and alpha is not separated.
    EXPECT_TRUE(Box("m_pwCopyTextures").isChecked());
    EXPECT_FALSE(Box("m_pwSeparateAlpha").isChecked());

    // A preset that turns separate alpha on runs the texture rule, which follows "Copy textures"
    // alone; that box itself stays fixed.
    List("m_pwPreset").setCurrentText("Maya");
    // The rule knows nothing of the compiler, so it enables four controls that were fixed a moment
    // ago.
    EXPECT_THAT(enabled(), ElementsAre(false, true, true, true, true));
}

TEST_F(FbxDialog, AFailedCacheAndAFailedSceneEachGetTheirOwnBox)
{
    // Each box by its beginning; the MDD one, which is the kernel's, whole and without details.
    struct SCase
    {
        // A file written under this path gets in the way. Oak_fpc is a file where a folder is
        // needed; the other two make a folder where Oak.mdd or Oak.fbx should be a file.
        const char* obstacle;
        const char* cacheFormat;
        const char* shown;
        bool whole;
    };
    for (const auto& [obstacle, cacheFormat, expected, whole] :
         {SCase{"Oak_fpc", "FBX / MC",
                "Error: There was an error saving the wind animation to a vertex cache.\n\nPlease "
                "check the path",
                false},
          SCase{"Oak.mdd/file", "MDD",
                "Error: There was an error saving the wind animation to a vertex cache.[]", true},
          SCase{"Oak.fbx/file", "FBX / MC",
                "Autodesk FBX Exporter: There was an error saving the file", false}})
    {
        // An earlier case may have saved the scene, and the last case needs a folder of this name.
        std::filesystem::remove(m_cFolder.Path("Oak.fbx"));
        m_cFolder.Write(obstacle, "");
        Reopen();
        List("m_pwExtra").setCurrentText("Wind");
        List("m_pwCacheFormat").setCurrentText(cacheFormat);

        std::vector<std::string> shown;
        QTimer reader;
        // Export blocks while a message box is open, but the box's event loop still runs this
        // timer. Each tick looks for a box, notes it as "title: text[details]" and accepts it,
        // which lets Export go on. With no modal widget, or one of another class, the cast gives
        // null and the tick does nothing.
        QObject::connect(&reader, &QTimer::timeout,
                         [&]
                         {
                             if (auto* box =
                                     qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             {
                                 shown.push_back(box->windowTitle().toStdString() + ": " +
                                                 box->text().toStdString() + "[" +
                                                 box->detailedText().toStdString() + "]");
                                 box->accept();
                             }
                         });
        reader.start(10);
        m_pDialog->show();
        m_pDialog->Export();

        const Matcher<std::string> box =
            whole ? Matcher<std::string>(Eq(expected)) : Matcher<std::string>(StartsWith(expected));
        // Exactly one box: a second message for the same failure would fail here too.
        EXPECT_THAT(shown, ElementsAre(box)) << obstacle;
        // A failed cache counts against the export even when the scene itself was saved.
        EXPECT_FALSE(m_pDialog->WasExported());
    }
}
