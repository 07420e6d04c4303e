/*
 * Tests the Cinema 4D export dialog from its controls to the files it leaves behind. A shared
 * fixture points the settings at a temporary folder, builds a small sample tree and loads it into
 * a dialog. The tests then change controls by object name and read the outcome from GetOptions,
 * from the object count label or from the disk. One test runs a whole export with a timer
 * answering its message box, and the last calls the program's entry function directly.
 */
#include "c4d_exporter/dialog/C4DOut.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <filesystem>

#include <omp.h>

using namespace testing;

namespace
{
// Member order matters here: the argument count precedes the QApplication that keeps a reference
// to it, and the application precedes the dialog because widgets need one. The raw data also
// precedes the dialog, so it outlives it on destruction.
class C4DDialog : public Test
{
protected:
    C4DDialog()
    {
        // Comes before LoadSettings because setPath has no effect on QSettings objects that
        // already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cFolder.Path()));
        m_sRaw.lods[0].facingLeaves.clear();
        m_cDialog.LoadSettings(&m_sRaw, m_cFolder.Path("Oak.xml"));
    }

    QComboBox& List(const char* key) const { return *m_cDialog.findChild<QComboBox*>(key); }

    std::string ObjectCount() const
    {
        return m_cDialog.findChild<QLabel*>("m_pwObjectCount")->text().toStdString();
    }

    int m_iArgumentCount = 0;
    QApplication m_cApplication{m_iArgumentCount, nullptr};
    CTempFolder m_cFolder;
    SRawData m_sRaw = ReadBack(MakeSampleTree(2));
    CC4DOut m_cDialog;
};

TEST_F(C4DDialog, StartsWithFeetAndNoExtraData)
{
    // Without stored settings: every kind of geometry, no layers beyond the colours, no occlusion,
    // one group, and keyframes of 5 s at 30 fps after 4 s of gusting wind.
    const SC4DOptions options = m_cDialog.GetOptions();
    EXPECT_EQ(options.unitCode, 9);
    EXPECT_EQ(options.extra, EC4DExtra::None);
    EXPECT_FALSE(List("m_pwWindFormat").isEnabled());
    for (const EGeometryType type :
         {EGeometryType::Branch, EGeometryType::Frond, EGeometryType::Cap,
          EGeometryType::FacingLeaf, EGeometryType::Leaf, EGeometryType::Mesh})
    {
        EXPECT_TRUE(options.geometry.types.Has(type)) << static_cast<int>(type);
    }
    EXPECT_EQ(options.geometry.grouping, EGrouping::All);
    EXPECT_FALSE(options.allowDetail || options.allowNormalMaps || options.allowBranchBlending);
    EXPECT_EQ(options.ambientOcclusion, EC4DAmbientOcclusion::None);
    EXPECT_EQ(options.windFormat, EC4DWindFormat::Keyframes);
    EXPECT_TRUE(options.wind.gusting);
    EXPECT_EQ(options.wind.length, 5.0f);
    EXPECT_EQ(options.wind.fps, 30.0f);
    EXPECT_EQ(options.wind.preRoll, 4.0f);

    // A changed control shows in the next GetOptions, with no new LoadSettings.
    List("m_pwUnits").setCurrentText("Kilometers");
    EXPECT_EQ(m_cDialog.GetOptions().unitCode, 1);
}

TEST_F(C4DDialog, TheFormShowsDefaultsOfItsOwnUntilTheSettingsAreRead)
{
    // As while the first raw file is read.
    const CC4DOut form;
    // LoadSettings was not called on this dialog. The same fields read 9, false, true and 4 s in
    // the fixture's loaded dialog, so loading replaces the form's values even when nothing is
    // stored.
    const SC4DOptions options = form.GetOptions();
    EXPECT_EQ(options.unitCode, 10);
    EXPECT_TRUE(options.allowDetail);
    EXPECT_FALSE(options.wind.gusting);
    EXPECT_EQ(options.wind.preRoll, 2.0f);
}

TEST_F(C4DDialog, CountsJointsAndOpensTheWindRowsForTheExtraData)
{
    // One object of level 0; three bones, one of which starts away from its parent's end.
    EXPECT_EQ(ObjectCount(), "Object count:1");
    // Wind alone leaves the count at 1. Either choice with bones adds four to it, giving 5. The
    // wind rows follow the wind part only, so plain bones disable them again.
    for (const auto& [extra, count, wind] : {std::tuple("Wind", "Object count:1", true),
                                             std::tuple("Wind+bones", "Object count:5", true),
                                             std::tuple("Bones", "Object count:5", false)})
    {
        List("m_pwExtra").setCurrentText(extra);
        EXPECT_EQ(ObjectCount(), count) << extra;
        EXPECT_EQ(List("m_pwWindFormat").isEnabled(), wind) << extra;
    }
}

TEST_F(C4DDialog, ControlsBearTheFormsNamesAndKeepTheirSettingsKeys)
{
    EXPECT_EQ(m_cDialog.objectName(), "CC4DOutClass");
    for (const char* name : {"groupBox_2", "groupBox", "m_pwWind", "m_pwLodLabel", "m_pwLeafCards",
                             "m_pwBranchBlending", "m_pwWindGustingLabel", "m_pwWindGusting",
                             "m_pwObjectCount", "pushExport", "pushButton"})
    {
        EXPECT_NE(m_cDialog.findChild<QWidget*>(name), nullptr) << name;
    }

    // The fixture's dialog has already loaded, so a second one is needed to pick up the value. The
    // stored key differs from the name of the check box it sets.
    QSettings().setValue("AllowNormal", true);
    CC4DOut again;
    again.LoadSettings(&m_sRaw, m_cFolder.Path("Oak.xml"));
    EXPECT_TRUE(again.findChild<QCheckBox*>("m_pwAllowNormalMaps")->isChecked());
}
} // namespace

TEST_F(C4DDialog, AWindCacheThatCannotBeWrittenHasABoxOfItsOwn)
{
    // A folder under the cache's file name makes opening that file for writing fail, while the
    // scene file can still be written.
    std::filesystem::create_directory(m_cFolder.Path("Oak_All.mdd"));
    List("m_pwExtra").setCurrentText("Wind");
    List("m_pwWindFormat").setCurrentText("MDD");
    // Keeps the run short: 0.1 s at 30 fps is 3 frames, against 150 for the default 5 s.
    m_cDialog.findChild<QDoubleSpinBox*>("m_pwWindLength")->setValue(0.1);
    std::vector<std::pair<std::string, std::string>> boxes;
    QTimer reader;
    // A modal box blocks Export in an event loop of its own, and timers still fire in that loop.
    // Each tick notes and accepts the box on top; with none open the cast gives null and nothing
    // happens.
    reader.callOnTimeout(
        [&]
        {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            {
                boxes.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
                box->accept();
            }
        });
    reader.start(10);
    m_cDialog.show();
    m_cDialog.Export();

    EXPECT_THAT(boxes,
                ElementsAre(Pair(
                    "Error", "There was an error saving the wind animation to a vertex cache.")));
    EXPECT_TRUE(std::filesystem::exists(m_cFolder.Path("Oak.c4d")));
}

// Setting one thread first makes a change visible: on a machine with several processors, a run
// that set the count itself would leave another number.
TEST(C4DEntry, LeavesTheThreadCountToOpenMp)
{
    // Without a file the program ends at once, after the place where another exporter sets it.
    omp_set_num_threads(1);
    char program[] = "C4DOut";
    char* arguments[] = {program, nullptr};
    EXPECT_EQ(RunC4DOut(1, arguments), 1);
    EXPECT_EQ(omp_get_max_threads(), 1);
}
