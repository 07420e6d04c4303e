/*
 * Runs the wind wizard on the sample oak and checks what it changes, what it remembers and how it
 * is undone. The first test answers the dialog through a driver, then compares the fan, the wind
 * parameters and the stored settings with the expected values. It writes the fan and the
 * generators out as text before and after, so one undo can be shown to restore them all. The
 * second test needs no main window: it works on the dialogs directly and checks that a second
 * dialog takes over the answers of the first.
 */
#include "document/ObjectWriter.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "shell/WindWizardDialog.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// The wizard as the user meets it, on the sample oak.
class WindWizardDialog : public CShellTest
{
protected:
    WindWizardDialog()
    {
        m_cWindow.show();
        EXPECT_TRUE(
            m_cWindow.OpenFile(QString::fromStdString(StagedPath("samples/Trees/Oak.qpm"))));
        Idle();
    }

    static void Idle()
    {
        for (int tick = 0; tick < 5; ++tick)
        {
            QCoreApplication::processEvents();
        }
    }

    // Asks for the active window anew at each call, so a document must be open.
    CTreeModel& Model() { return m_cWindow.GetActiveTreeWindow()->GetModel(); }

    /// Everything that a document keeps of the wind and of the generators.
    std::string SavedProperties()
    {
        KivMasterXMLInterface xml;
        xml.New("Saved");
        WriteObject(*Model().GetFan(), xml);
        for (CGenerator* generator : Model().GetGenerators())
        {
            WriteObject(*generator, xml);
        }
        // Each call overwrites the same file, so the text is returned for comparing and not the
        // path.
        const std::string path = m_cFolder.Path("saved.xml");
        EXPECT_TRUE(xml.Save(path, false));
        std::ostringstream text;
        // The temporary file stream lives until the end of the statement, long enough for its
        // buffer to be copied.
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    /// Runs the wizard, which answers with these choices, or cancels without them.
    void RunWizard(std::optional<std::pair<int, int>> modelAndConditions)
    {
        {
            // The driver must exist before the slot is called, and the inner block ends it before
            // the events are run.
            CDialogDriver<CWindWizardDialog> driver(
                [modelAndConditions](CWindWizardDialog& dialog)
                {
                    auto* buttons = dialog.findChild<QDialogButtonBox*>("m_pwButtonBox");
                    if (!modelAndConditions)
                    {
                        buttons->button(QDialogButtonBox::Cancel)->click();
                        return;
                    }
                    dialog.findChild<QComboBox*>("m_pwModelCombo")
                        ->setCurrentIndex(modelAndConditions->first);
                    dialog.findChild<QComboBox*>("m_pwConditions")
                        ->setCurrentIndex(modelAndConditions->second);
                    buttons->button(QDialogButtonBox::Ok)->click();
                });
            m_cWindow.SlotWindWizard();
        }
        Idle();
    }

    CStagedMainWindow m_cWindow;
    CTempFolder m_cFolder;
};

TEST_F(WindWizardDialog, AStormOverAShadeTreeIsOneStepToUndo)
{
    const std::string before = SavedProperties();
    const CUndoHistory& history = m_cWindow.GetActiveTreeWindow()->GetUndoHistory();

    // A cancelled wizard must leave neither an undo step nor stored answers, which also proves
    // that both found further down come from the accepted run.
    RunWizard(std::nullopt);
    EXPECT_FALSE(history.CanUndo()) << "cancelled";
    EXPECT_FALSE(QSettings().contains("WindWizard/m_pwConditions"));

    RunWizard(std::pair(0, 4));
    EXPECT_EQ(QSettings().value("WindWizard/m_pwConditions").toInt(), 4);
    // Nobody moved this slider, so 2 is the value it has by default.
    EXPECT_EQ(QSettings().value("WindWizard/m_pwFavorSlider").toInt(), 2);
    CFan& fan = *Model().GetFan();
    fan.UpdateIfPending();
    const SWindParams& params = Model().GetWindState().GetParams();
    // At a height of 1 the square root would equal the height itself, and the next check could not
    // tell them apart.
    ASSERT_GT(params.globalHeight, 1.0f);
    // The distance grows with the root of the height: a height of 4 would give 0.2475 * 2 = 0.495.
    EXPECT_NEAR(params.globalDistance[9], 0.2475f * std::sqrt(params.globalHeight), 1e-3f);
    EXPECT_EQ(params.strengthResponse, 14.0f);
    EXPECT_FLOAT_EQ(fan.FindProperty("Settings:Strength")->GetReal(), 0.65f);
    EXPECT_EQ(params.gustingStrengthMin, 0.0f);
    EXPECT_EQ(params.gustingStrengthMax, 0.5f);
    // Without a visible change here, the comparison after the undo would prove nothing.
    EXPECT_NE(SavedProperties(), before);

    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.GetUndoDescription(), "Wind wizard");
    m_cWindow.SlotUndo();
    Idle();
    EXPECT_EQ(SavedProperties(), before);
    EXPECT_FALSE(history.CanUndo()) << "the whole wizard was one step";
}

TEST(WindWizardAnswers, ThePlantPreselectsItsLeavesAndTheAnswersAreRemembered)
{
    // This test has no fixture, so it makes the application that widgets need. The settings path
    // must be set before the first QSettings object, since it does not affect objects that exist
    // already.
    EnsureQtApplication();
    CTempFolder settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settingsFolder.Path()));
    QSettings().clear();

    CWindWizardDialog first(nullptr, {}, "");
    auto* leaves = first.findChild<QComboBox*>("m_pwLeafDescriptionCombo");
    auto* plant = first.findChild<QComboBox*>("m_pwModelCombo");
    EXPECT_EQ(plant->iconSize(), QSize(64, 64)); // also when the pictures are missing
    const struct
    {
        int m_iPlant;
        int m_iLeavesBefore;
        int m_iLeavesAfter;
    } cases[] = {
        {1, 0, 2}, // pine needles
        {4, 0, 3}, // a bush has wide, flat fronds
        {6, 4, 4}, // a fern keeps whatever was chosen
        {5, 4, 0}, // grass is small and rustly
    };
    for (const auto& [model, before, after] : cases)
    {
        // The leaves are set first because choosing a plant may replace them. Each case names
        // another plant than the one before, as setting the same index again would signal no
        // change.
        leaves->setCurrentIndex(before);
        plant->setCurrentIndex(model);
        EXPECT_EQ(leaves->currentIndex(), after) << model;
    }

    // The hidden balance of speed and quality is kept too; the stored leaves win over the plant's.
    plant->setCurrentIndex(4);
    // Must follow the plant, which has just preselected leaves 3; the other way round this choice
    // would be lost. A second dialog that only followed the plant would show 3 again and not 1.
    leaves->setCurrentIndex(1);
    first.findChild<QSlider*>("m_pwFavorSlider")->setValue(1);
    first.SlotAccepted();
    EXPECT_EQ(first.result(), QDialog::Accepted);

    // Plant, leaves and slider come back from the settings, while the leaf role is the one handed
    // in here.
    CWindWizardDialog second(nullptr, {.m_vRoles = {{"Cherry_Blossom", ELeafRole::Fruit}}}, "");
    const SWindWizardAnswers answers = second.GetAnswers();
    EXPECT_EQ(answers.m_ePlant, EPlantType::Bush);
    EXPECT_EQ(answers.m_eLeaves, ELeafDescription::LargeAndFloppy);
    EXPECT_EQ(answers.m_vRoles.at(0).m_eRole, ELeafRole::Fruit);
    EXPECT_EQ(second.findChild<QSlider*>("m_pwFavorSlider")->value(), 1);
    // The dialog is never shown, so isVisible() would be false for any child; isVisibleTo() tells
    // whether the slider would appear along with the dialog.
    EXPECT_FALSE(second.findChild<QSlider*>("m_pwFavorSlider")->isVisibleTo(&second));
}

} // namespace
