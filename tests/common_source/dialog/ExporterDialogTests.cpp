/*
 * Checks the behaviour that exporter dialogs share, by means of CPlainDialog, which has the common
 * rows but writes no file. Its ExportFile calls a function that a test can replace, so a test
 * decides what is reported during an export. The fixture supplies a sample tree that went through
 * the raw file format, and a timer that notes and closes message boxes, without which a modal box
 * would block the test. Stored settings carry choices from one dialog to the next.
 */
#include "common_source/dialog/ExporterDialog.h"

#include "common_source/TextureConversion.h"
#include "common_source/dialog/CommonRows.h"
#include "common_source/dialog/WarningDialog.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/WidgetTest.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

/// An exporter with the common rows that writes nothing.
class CPlainDialog : public CExporterDialog
{
public:
    // LoadSettings comes last because it fills the rows, which have to exist by then.
    explicit CPlainDialog(SRawData& raw) : CExporterDialog("PlainOut", "Plain Exporter", nullptr)
    {
        QFormLayout* form = MakeForm(4, 6);
        AddLodRow(form, true);
        AddGroupRow(form);
        AddTypeRows(form, "Zones");
        m_sWind.Add(m_cRows, form);
        auto* page = new QVBoxLayout(this);
        page->addLayout(form);
        page->addLayout(MakeButtonRow("PLAIN"));
        LoadSettings(&raw, "Tree.xml");
    }

    // The key is the object name of the list. It must belong to an existing row, since the pointer
    // is used without a check.
    QComboBox& List(const char* key) { return *findChild<QComboBox*>(key); }
    QLabel& ObjectCount() { return *findChild<QLabel*>("m_pwObjectCount"); }
    using CExporterDialog::GetGeometryOptions;

    SWindRows m_sWind;
    // By default an export does nothing and succeeds. A test puts its own function here before it
    // calls Export.
    std::function<void()> m_fnWrite = [] {};

private:
    bool ExportFile() override
    {
        // The result is true even if the function reported a failure, so a failed export in these
        // tests comes from the report alone.
        m_fnWrite();
        return true;
    }

    // Each bone counts as one object, which lets a test raise the object count by resizing the
    // bone list.
    int CountExtraObjects(const SLod& lod) const override { return std::ssize(lod.bones); }
};

class ExporterDialog : public CWidgetTest
{
protected:
    /// Clicks away every message box, after ticking its check box if it has one.
    ExporterDialog()
    {
        // A modal box runs its own event loop, in which this timer still fires, so the box is
        // closed from within. The timer is a member and ends with the fixture that the lambda
        // points to.
        m_cReader.callOnTimeout(
            [this]
            {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                {
                    // A box the user could not operate is listed as "disabled", so that a
                    // comparison with the expected text fails.
                    m_vBoxes.push_back(box->isEnabled() ? box->text().toStdString() : "disabled");
                    if (auto* silence = box->findChild<QCheckBox*>())
                    {
                        // Place and height are noted before accept closes the box, and the tick is
                        // set before it too, so that it counts when the box returns.
                        m_vCheckBoxPlaces.emplace_back(silence->geometry(), box->height());
                        silence->click();
                    }
                    box->accept();
                }
            });
        m_cReader.start(0);
    }

    static std::vector<std::string> ListEntries(const QComboBox& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.count(); ++i)
        {
            entries.push_back(list.itemText(i).toStdString());
        }
        return entries;
    }

    SRawData m_sRaw = ReadBack(MakeSampleTree(3));
    std::vector<std::string> m_vBoxes;
    /// Of the check boxes, and the height of their box, as they were shown.
    std::vector<std::pair<QRect, int>> m_vCheckBoxPlaces;
    QTimer m_cReader;
};

TEST_F(ExporterDialog, ALaterDialogTakesUpWhatTheFirstStored)
{
    CPlainDialog first(m_sRaw);
    EXPECT_THAT(ListEntries(first.List("LOD")),
                ElementsAre("0 (highest)", "1", "2 (lowest)", "All"));
    // Index 3 is the entry "All" after the three levels. It is stored as -1 and not as its index,
    // because the index changes with the number of levels.
    first.List("LOD").setCurrentIndex(3);
    first.List("Group").setCurrentIndex(4);
    first.findChild<QCheckBox*>("LeafCards")->setChecked(false);
    first.m_sWind.m_pwWindFPS->setValue(24.0);
    first.m_sWind.m_pwWindStrength->setValue(0.9);
    first.findChild<QPushButton*>("pushExport")->click();
    EXPECT_TRUE(first.WasExported());
    EXPECT_EQ(QSettings("Qelvo, Inc.", "PlainOut").value("LOD").toInt(), -1);

    // With two levels "All" moves to index 2, and the later dialog must still choose it.
    m_sRaw.lods.pop_back();
    const CPlainDialog later(m_sRaw);
    const SGeometryOptions options = later.GetGeometryOptions();
    EXPECT_EQ(options.lod, c_iAllLods);
    EXPECT_EQ(options.grouping, EGrouping::Node);
    EXPECT_TRUE(options.types.Has(EGeometryType::Leaf));
    EXPECT_FALSE(options.types.Has(EGeometryType::FacingLeaf));
    EXPECT_EQ(later.m_sWind.m_pwWindFPS->value(), 24.0);
    // The frame rate is remembered but the strength is not: 0.3 comes back in place of the 0.9 set
    // above.
    EXPECT_EQ(later.m_sWind.m_pwWindStrength->value(), 0.3);

    // With a single level there is nothing to choose, so the stored "All" gives way to level 0 and
    // the list is disabled.
    m_sRaw.lods.pop_back();
    CPlainDialog single(m_sRaw);
    EXPECT_EQ(single.GetGeometryOptions().lod, 0);
    EXPECT_FALSE(single.List("LOD").isEnabled());
}

TEST_F(ExporterDialog, StoredEntriesThatDoNotExistGiveTheDefaults)
{
    QSettings settings("Qelvo, Inc.", "PlainOut");
    // The tree has levels 0 to 2, so 3 is just past the end, and it must not be taken for the
    // entry "All" at that index.
    settings.setValue("LOD", 3);
    settings.setValue("Group", 17);
    const SGeometryOptions options = CPlainDialog(m_sRaw).GetGeometryOptions();
    EXPECT_EQ(options.lod, 0);
    EXPECT_EQ(options.grouping, EGrouping::All);
}

TEST_F(ExporterDialog, CompilerFilesHaveFewerGroupingsAndSettingsOfTheirOwn)
{
    // The two stores hold different groupings, which shows the one that was read: 1 would give
    // Type, while 3 gives None, the last entry of the shorter list.
    QSettings("Qelvo, Inc.", "PlainOut").setValue("Group", 1);
    QSettings("Qelvo, Inc.", "PlainOut (Compiler)").setValue("Group", 3);
    m_sRaw.fromCompiler = true;
    CPlainDialog dialog(m_sRaw);
    EXPECT_THAT(ListEntries(dialog.List("Group")), ElementsAre("All", "Type", "Material", "None"));
    EXPECT_EQ(dialog.GetGeometryOptions().grouping, EGrouping::None);
}

TEST_F(ExporterDialog, TheObjectCountFollowsTheControlsAndTurnsRedAboveAThousand)
{
    m_sRaw.lods[1].bones.resize(994);
    CPlainDialog dialog(m_sRaw);
    EXPECT_EQ(dialog.ObjectCount().text(), "Object count:4");

    // Level 1 has 994 bones, and with this grouping its other objects bring the total above 1000.
    dialog.List("LOD").setCurrentIndex(1);
    dialog.List("Group").setCurrentIndex(5);
    EXPECT_EQ(dialog.ObjectCount().styleSheet(), "color:red;");
    EXPECT_TRUE(dialog.ObjectCount().toolTip().contains("PLAIN file is excessive"));

    // Without the caps the total is exactly 1000, which is still allowed, so both the colour and
    // the tool tip must go away again.
    dialog.findChild<QCheckBox*>("Caps")->setChecked(false);
    EXPECT_EQ(dialog.ObjectCount().text(), "Object count:1000");
    EXPECT_EQ(dialog.ObjectCount().styleSheet() + dialog.ObjectCount().toolTip(), "");
}

TEST_F(ExporterDialog, TroubleGetsABoxOnlyWhileTheDialogIsUp)
{
    for (const bool shown : {false, true})
    {
        CPlainDialog dialog(m_sRaw);
        dialog.m_fnWrite = [&]
        {
            // Warnings are gathered and shown in one box, separated by a blank line. The write
            // failure gets a box of its own, which comes first.
            dialog.ReportWarning("one texture");
            dialog.ReportWarning("another");
            dialog.ReportWriteFailure("Tree.plain", "No room");
        };
        dialog.setVisible(shown);
        dialog.Export();
        // The export fails in both rounds, and the dialog is closed in either case.
        EXPECT_FALSE(dialog.WasExported() || dialog.isVisible());
    }
    // Two boxes for two rounds: the hidden dialog showed none.
    EXPECT_THAT(m_vBoxes,
                ElementsAre(HasSubstr("\"Tree.plain\": No room"), "one texture\n\nanother"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExporterDialog, AFailedExportLeavesTheTexturesItBrought)
{
    CTempFolder folder;
    SRawMaterial& material = m_sRaw.materials.at(0);
    material.used = true;
    material.textures[RawLayerDiffuse] = folder.Write("source/bark.png", "picture");
    for (const bool fails : {false, true})
    {
        SCOPED_TRACE(fails);
        // The output folder is made anew in each round and removed at its end. Otherwise the
        // texture of the first round could hide that the second brought none.
        std::filesystem::create_directory(folder.Path("out"));
        SRawData raw = m_sRaw;
        CPlainDialog dialog(raw);
        dialog.m_fnWrite = [&]
        {
            // The textures are brought before the failure is reported, so the second round shows
            // that a failure does not take them away again.
            ConvertTextures(raw, folder.Path("out/Tree.plain"), {}, dialog);
            if (fails)
            {
                dialog.ReportWriteFailure("Tree.plain", "No room");
            }
        };
        dialog.Export();
        EXPECT_EQ(dialog.WasExported(), !fails);
        EXPECT_THAT(folder.List(), ElementsAre("out/bark.png", "source/bark.png"));
        std::filesystem::remove_all(folder.Path("out"));
    }
}

TEST_F(ExporterDialog, TheProgressHasItsLabelButtonAndRangeAndNothingElse)
{
    CPlainDialog dialog(m_sRaw);
    dialog.show();
    // The returned object is held until the end of the test, while the bar is looked up as a child
    // of the dialog.
    const std::unique_ptr<CExportProgress> progress = dialog.ShowProgress("Computing wind...", 40);
    const auto* bar = dialog.findChild<QProgressDialog*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->labelText(), "Computing wind...");
    EXPECT_EQ(bar->findChild<QPushButton*>()->text(), "Cancel");
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->windowTitle(), "");
    EXPECT_EQ(bar->minimumWidth(), 0);
    // Reaching the maximum resets the bar but does not close it.
    EXPECT_FALSE(bar->autoClose());
    EXPECT_TRUE(bar->autoReset());
}

TEST_F(ExporterDialog, FacingLeavesAreWarnedOfOnceInARun)
{
    CPlainDialog(m_sRaw).WarnOfFacingLeaves();
    EXPECT_TRUE(QSettings().value("WarningDialog/FacingLeaves").toBool());
    // Clearing the settings removes the stored silence. The second dialog must stay quiet all the
    // same, so the limit of one warning cannot rest on the settings.
    QSettings().clear();
    CPlainDialog(m_sRaw).WarnOfFacingLeaves();
    EXPECT_THAT(m_vBoxes, ElementsAre(HasSubstr("camera-facing geometry")));
}

TEST_F(ExporterDialog, ASilencedWarningStaysAway)
{
    CPlainDialog dialog(m_sRaw);
    // The fixture ticks the check box in the first box, which silences the key "Storm" only;
    // "Frost" is still shown.
    ShowWarningDialog(&dialog, "Storm", "Title", "first");
    ShowWarningDialog(&dialog, "Storm", "Title", "second");
    ShowWarningDialog(&dialog, "Frost", "Title", "third");
    EXPECT_THAT(m_vBoxes, ElementsAre("first", "third"));
    EXPECT_TRUE(QSettings().value("WarningDialog/Storm").toBool());
}

TEST_F(ExporterDialog, TheWarningsCheckBoxSitsInTheLowerLeftCorner)
{
    CPlainDialog dialog(m_sRaw);
    ShowWarningDialog(&dialog, "Storm", "Title", "first");
    ASSERT_EQ(m_vCheckBoxPlaces.size(), 1u);
    const auto& [place, boxHeight] = m_vCheckBoxPlaces.front();
    // The box is 20 high and starts 30 above the lower edge, which leaves a margin of 10 below it,
    // the same as on the left.
    EXPECT_EQ(place, QRect(10, boxHeight - 30, 200, 20));
}
} // namespace
