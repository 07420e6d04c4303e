/*
 * Runs the shell's tools through a real main window and checks what they leave in the model and in
 * the undo history. The fixture opens a window with one new tree, and the tests trigger menu
 * commands, slots or dialogs on it and then read the model back. Where a command opens a dialog to
 * be filled in, a CDialogDriver made beforehand runs a callback on it and then accepts or cancels
 * it. Commands leave their undo step open, so successive commands share one step until
 * EndUndoAction closes it; much of the order of calls in the tests follows from this. The
 * statistics test alone needs no window.
 */
#include "shell/ConsoleView.h"
#include "shell/main_window/MainWindow.h"
#include "shell/tools/MeshAssetDialog.h"
#include "shell/tools/OcclusionDialog.h"
#include "shell/tools/SceneScaleDialog.h"
#include "shell/tools/SceneUnits.h"
#include "shell/tools/Statistics.h"
#include "shell/tools/ToolsMenu.h"

#include "assets/Assets.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "scene/Kiv3dCamera.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/CollisionPrimitivesDialog.h"
#include "tree_window/TreeWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace
{

using testing::ElementsAre;

// Answers with the staged "bin" folder, so that whatever the window looks up from its application
// folder comes from the test's staging area and not from where the test program lies.
class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

// Shared start for the tool tests: a shown window, one new tree and the tools menu. m_pTools comes
// from findChild and is null if the window has no such menu, which the first test asserts for all
// of them.
class Tools : public CShellTest
{
protected:
    Tools()
    {
        m_cWindow.show();
        m_pTree = m_cWindow.NewTreeWindow();
        m_pTools = m_cWindow.findChild<CToolsMenu*>();
        // The docks take the new model at the idle ticks.
        auto* const editor =
            m_cWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor");
        // Compares addresses, so it ends when the editor holds this very model. Without the wait,
        // a test that calls the editor's slots could reach it before it has taken the tree.
        WaitUntil([&] { return editor->GetGenerationEditor()->GetTreeModel() == &Model(); });
    }

    // Asks the tree window anew at each call. The tests fetch objects again through here after an
    // undo and do not reuse pointers or references taken before it.
    CTreeModel& Model() const { return m_pTree->GetModel(); }

    /// Of the view that a new window shows.
    Kiv3dCamera& Camera() const
    {
        C3dDisplaySystem& display = m_pTree->GetDisplaySystem();
        return *display.GetProjection(display.GetCurrentViewport()).GetCamera();
    }

    /// Closes the step that the command opened, as the idle tick would, and undoes it.
    void Undo()
    {
        m_pTree->EndUndoAction();
        m_cWindow.SlotUndo();
    }

    // Not a plain read, though const: it closes the open step first, so that the latest command
    // has its description in the history. Commands that a test runs afterwards start a new step.
    std::string UndoText() const
    {
        m_pTree->EndUndoAction();
        return m_pTree->GetUndoHistory().GetUndoDescription();
    }

    CStagedMainWindow m_cWindow;
    CTreeWindow* m_pTree = nullptr;
    CToolsMenu* m_pTools = nullptr;
};

// Searches depth first, comparing an entry's own text before it enters that entry's submenu. The
// first match wins, and null means that no entry has the text.
QAction* FindAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
    {
        // Ampersands mark the mnemonic letters in Qt menu texts, so they are dropped before
        // comparing: "&Computing" matches "Computing". The text passed in must hold none.
        if (action->text().remove('&') == text)
        {
            return action;
        }
        if (action->menu() != nullptr)
        {
            // A submenu without a match gives null, and the search goes on with the next entry
            // instead of ending here.
            if (QAction* inner = FindAction(*action->menu(), text))
            {
                return inner;
            }
        }
    }
    return nullptr;
}

// Closing the only tree must disable the command. The test does not wait for an idle tick in
// between, so the state has to be up to date when SlotClose returns.
TEST_F(Tools, TheMenuNeedsATree)
{
    ASSERT_NE(m_pTools, nullptr);
    QAction* sphere = FindAction(*m_pTools->GetMenu(), "Add Collision Sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isEnabled());
    m_cWindow.SlotClose();
    EXPECT_FALSE(sphere->isEnabled());
}

// No EndUndoAction comes between the three commands, so they share one step and a single undo
// empties the list.
TEST_F(Tools, CollisionObjectsAreMadeWithUniqueNamesAndUndone)
{
    QAction* sphere = FindAction(*m_pTools->GetMenu(), "Add Collision Sphere");
    sphere->trigger();
    sphere->trigger();
    m_pTools->AddCollisionCapsule();

    const auto& objects = Model().GetCollisionObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetName(), "Sphere 1");
    EXPECT_EQ(objects[1]->GetName(), "Sphere 2");
    // Numbers count per kind: the third object made is "Capsule 1", not "Capsule 3".
    EXPECT_EQ(objects[2]->GetName(), "Capsule 1");
    const SCollisionShape sphereShape = objects[0]->GetShape();
    EXPECT_FALSE(sphereShape.m_bCapsule);
    EXPECT_FLOAT_EQ(sphereShape.m_fRadius, 5.0f);
    EXPECT_FLOAT_EQ(sphereShape.m_vecStart.Length(), 0.0f);
    const SCollisionShape capsule = objects[2]->GetShape();
    EXPECT_TRUE(capsule.m_bCapsule);
    EXPECT_FLOAT_EQ(capsule.m_fRadius, 5.0f);
    // A new capsule stands along z, with its end 5 above its start, as long as its radius. The
    // tolerance allows for rounding in the subtraction.
    EXPECT_NEAR((capsule.m_vecEnd - capsule.m_vecStart).z, 5.0f, 1e-4f);
    EXPECT_TRUE(objects[2]->IsSelected()) << "the newest one is selected alone";
    EXPECT_FALSE(objects[0]->IsSelected());

    EXPECT_EQ(UndoText(), "new collision object");
    Undo();
    EXPECT_TRUE(Model().GetCollisionObjects().empty()) << "one step made all three";
}

// For the plain kinds, the code given to AddForce is the force type itself, from 0 up to
// c_iForceTypeCount - 1. The forces must be listed in the order they were added, because the check
// uses the index as the expected type.
TEST_F(Tools, ForcesOfEveryKindAndOnMeshes)
{
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        m_pTools->AddForce(type);
    }
    const auto& forces = Model().GetForces();
    ASSERT_EQ(forces.size(), size_t(c_iForceTypeCount));
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        EXPECT_EQ(forces[size_t(type)]->GetForceType(), type);
    }
    EXPECT_EQ(UndoText(), "new force");
    Undo();
    EXPECT_TRUE(Model().GetForces().empty());

    // A code beyond the plain kinds names a mesh asset; one beyond the meshes makes nothing.
    CAssets& assets = Model().GetAssets();
    assets.AddMesh("Rock", -1);
    // A mesh code is the first mesh code plus the index of the mesh. With "Rock" as the only mesh,
    // offset 0 finds it, while offset 1 points past the list, so one force results and not two.
    m_pTools->AddForce(CModelHost::c_iFirstMeshForceCode);
    m_pTools->AddForce(CModelHost::c_iFirstMeshForceCode + 1);
    ASSERT_EQ(Model().GetForces().size(), 1u);
    const CForceObject& rock = *Model().GetForces()[0];
    EXPECT_EQ(rock.GetForceType(), FT_MESH);
    // A mesh force takes its name from the asset.
    EXPECT_EQ(rock.GetName(), "Rock");
}

// Meters to centimeters is a factor of 100: the radius goes from 5 to 500 and the force's z from 3
// to 300. Undo has to bring back both.
TEST_F(Tools, SceneScaleFromUnitsReachesEverythingAndIsUndone)
{
    m_pTools->AddCollisionSphere();
    CForceObject* force = m_pTree->AddForce(FT_MAGNET);
    force->SetTranslation({1.0f, 2.0f, 3.0f});
    // Closes the step that made the sphere and the force. Otherwise the scaling would join it, and
    // the undo below would remove both objects instead of restoring their sizes.
    m_pTree->EndUndoAction();
    const KivVec3 cameraBefore = Camera().GetTranslation();

    {
        // The driver has to exist before the command runs, because the command returns only after
        // the dialog is closed. The inner block ends the driver before the results are checked.
        CDialogDriver<CSceneScaleDialog> driver(
            [](CSceneScaleDialog& dialog)
            {
                dialog.m_pwFromUnit->setCurrentIndex(int(ESceneUnit::Meters));
                dialog.m_pwToUnit->setCurrentIndex(int(ESceneUnit::Centimeters));
                // Qt sends activated only for a choice made by the user, not for setCurrentIndex,
                // so the test sends it by hand to make the dialog work out the factor.
                emit dialog.m_pwToUnit->activated(int(ESceneUnit::Centimeters));
            },
            true);
        m_pTools->ShowSceneScaleDialog();
    }
    EXPECT_FLOAT_EQ(Model().GetCollisionObjects()[0]->GetShape().m_fRadius, 500.0f);
    EXPECT_FLOAT_EQ(force->GetTranslation().z, 300.0f);
    // The camera moves from c to 100c, a shift of 99c, so the shift divided by the old distance
    // from the origin is 99.
    EXPECT_NEAR((Camera().GetTranslation() - cameraBefore).Length() / cameraBefore.Length(), 99.0f,
                1e-3f)
        << "the view keeps the scene in the same place";
    EXPECT_EQ(UndoText(), "scene scale");

    Undo();
    EXPECT_FLOAT_EQ(Model().GetCollisionObjects()[0]->GetShape().m_fRadius, 5.0f);
    EXPECT_FLOAT_EQ(Model().GetForces()[0]->GetTranslation().z, 3.0f);

    // Cancel, or a factor of one, records nothing.
    for (bool accept : {false, true})
    {
        CDialogDriver<CSceneScaleDialog> driver(
            [](CSceneScaleDialog& dialog) { dialog.m_pwFactor->setValue(1.0); }, accept);
        m_pTools->ShowSceneScaleDialog();
    }
    EXPECT_FLOAT_EQ(Model().GetCollisionObjects()[0]->GetShape().m_fRadius, 5.0f);
    // The undone scaling can still be redone. A newly recorded step would have discarded it, so
    // this shows that neither pass recorded anything.
    EXPECT_EQ(m_pTree->GetUndoHistory().GetRedoDescription(), "scene scale");
}

// The factor is what a length in the first unit is multiplied by to get the second: 1 foot times
// 12 gives 12 inches. Equal units give 1.
TEST_F(Tools, UnitFactorsConvertBothWays)
{
    struct SCase
    {
        ESceneUnit m_eFrom;
        ESceneUnit m_eTo;
        double m_dFactor;
    };
    const SCase cases[] = {
        {ESceneUnit::Meters, ESceneUnit::Centimeters, 100.0},
        {ESceneUnit::Centimeters, ESceneUnit::Meters, 0.01},
        {ESceneUnit::Feet, ESceneUnit::Inches, 12.0},
        {ESceneUnit::Yards, ESceneUnit::Feet, 3.0},
        {ESceneUnit::Feet, ESceneUnit::Meters, 0.3048},
        {ESceneUnit::Millimeters, ESceneUnit::Millimeters, 1.0},
    };
    for (const SCase& test : cases)
    {
        EXPECT_NEAR(SceneUnitFactor(test.m_eFrom, test.m_eTo), test.m_dFactor, 1e-12);
    }
}

TEST_F(Tools, TheCollisionDialogFillsTheModelsSettingsOrNothing)
{
    // Set before the dialog opens, so that the unchecked box in the callback shows that the dialog
    // reads this model's settings.
    Model().GetCollisionSettings().m_bClearExisting = false;
    m_pTools->AddCollisionSphere();
    // Keeps the sphere in a step of its own, so that the undo at the end brings it back and does
    // not take back its creation.
    m_pTree->EndUndoAction();
    {
        CDialogDriver<CCollisionPrimitivesDialog> driver(
            [](CCollisionPrimitivesDialog& dialog)
            {
                EXPECT_FALSE(dialog.m_pwClearExisting->isChecked()) << "the model's own settings";
                dialog.m_pwClearExisting->setChecked(true);
                dialog.m_pwBranchCapsules->setValue(7);
            },
            false);
        m_pTools->GenerateCollisionPrimitives();
    }
    EXPECT_FALSE(Model().GetCollisionSettings().m_bClearExisting);
    EXPECT_EQ(Model().GetCollisionObjects().size(), 1u) << "Cancel made and deleted nothing";

    {
        CDialogDriver<CCollisionPrimitivesDialog> driver(
            [](CCollisionPrimitivesDialog& dialog)
            {
                dialog.m_pwClearExisting->setChecked(true);
                // With capsules and spheres both off, the run creates nothing, so the empty list
                // below can only come from clearing the existing sphere.
                dialog.m_pwCapsules->setChecked(false);
                dialog.m_pwSpheres->setChecked(false);
                dialog.m_pwBranchCapsules->setValue(7);
                dialog.m_pwLeafEncompass->setValue(1.25);
            },
            true);
        m_pTools->GenerateCollisionPrimitives();
    }
    const SCollisionSettings& settings = Model().GetCollisionSettings();
    EXPECT_TRUE(settings.m_bClearExisting);
    EXPECT_FALSE(settings.m_bCapsules);
    EXPECT_EQ(settings.m_nBranchCapsules, 7);
    EXPECT_FLOAT_EQ(settings.m_fLeafEncompassPercentage, 1.25f);
    EXPECT_TRUE(Model().GetCollisionObjects().empty()) << "only the clearing was asked for";
    Undo();
    EXPECT_EQ(Model().GetCollisionObjects().size(), 1u);
}

// Goes through the dialog twice: first cancelled, which must leave the settings alone, then with
// Compute, which must store them.
TEST_F(Tools, TheOcclusionDialogKeepsItsSettingsAndBakes)
{
    Model().Compute();
    {
        CDialogDriver<COcclusionDialog> driver(
            [](COcclusionDialog& dialog) { dialog.m_pwSamples->setValue(3); }, false);
        m_pTools->ShowOcclusionDialog();
    }
    // The test has not set the sample count in the model before, so 10 is the value a new model
    // starts with, and the 3 typed into the cancelled dialog is gone.
    EXPECT_EQ(Model().GetAoSettings().m_nSamples, 10) << "Cancel keeps the settings";

    CGenerator& tree = *Model().GetTreeGenerator();
    // Turned off before the dialog opens, because the callback needs the compute-on-load box to be
    // enabled.
    tree.FindProperty("File:Embed geometry")->SetBool(false);
    {
        CDialogDriver<COcclusionDialog> driver(
            [](COcclusionDialog& dialog)
            {
                EXPECT_TRUE(dialog.m_pwComputeOnLoad->isEnabled());
                dialog.m_pwSamples->setValue(3);
                dialog.m_pwGroundHeight->setValue(0.0);
                dialog.m_pwComputeOnLoad->setChecked(true);
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                {
                    // The button is found by its visible text, so changing the label breaks this
                    // test: no button would be clicked and the settings checks would fail.
                    if (button->text() == "Compute")
                    {
                        button->click();
                    }
                }
            },
            false);
        m_pTools->ShowOcclusionDialog();
    }
    // The driver was told not to accept the dialog, so the kept values are due to the Compute
    // click.
    EXPECT_EQ(Model().GetAoSettings().m_nSamples, 3);
    EXPECT_FLOAT_EQ(Model().GetAoSettings().m_fGroundHeight, 0.0f);
    EXPECT_TRUE(Model().GetRootNode()->WantsOcclusionOnLoad());
    Undo();
    EXPECT_FALSE(Model().GetRootNode()->WantsOcclusionOnLoad());
}

TEST_F(Tools, RenamingTheSelectionIsOneStep)
{
    m_pTools->AddCollisionSphere();
    m_pTools->AddCollisionCapsule();
    // Ends the step that made the two objects, so that undoing the rename restores their names and
    // does not delete them.
    m_pTree->EndUndoAction();
    // A new collision object is selected alone, so after the two commands only the capsule is. The
    // rename needs both, which also brings up the label for several objects.
    for (CCollisionObject* object : Model().GetCollisionObjects())
    {
        object->SetSelected(true);
    }

    // Declared outside the block because the callback writes to it by reference and it is read
    // after the dialog is gone.
    QString label;
    {
        CDialogDriver<QInputDialog> driver(
            [&label](QInputDialog& dialog)
            {
                label = dialog.labelText();
                dialog.setTextValue("Rock");
            },
            true);
        m_cWindow.RenameSelected();
    }
    EXPECT_EQ(label, "New name (multiple selected)");
    const auto& objects = Model().GetCollisionObjects();
    // Both objects get the same text. Renaming does not number duplicates the way adding does.
    EXPECT_EQ(objects[0]->GetName(), "Rock");
    EXPECT_EQ(objects[1]->GetName(), "Rock");
    EXPECT_EQ(UndoText(), "rename");
    Undo();
    EXPECT_EQ(Model().GetCollisionObjects()[0]->GetName(), "Sphere 1");
    EXPECT_EQ(Model().GetCollisionObjects()[1]->GetName(), "Capsule 1");
}

// Makes a mesh from the selected trunk, refills one of its levels of detail, and then makes a
// second mesh with the collection command.
TEST_F(Tools, AMeshAssetOfTheSelectionWithItsForce)
{
    Model().Compute();
    // The last generator is used as the trunk. The assertion guards against a new model that holds
    // nothing but the root.
    CGenerator* trunk = Model().GetGenerators().back();
    ASSERT_FALSE(trunk->IsRoot());
    trunk->SetSelected(true);
    {
        CDialogDriver<CMeshAssetDialog> driver(
            [](CMeshAssetDialog& dialog)
            {
                EXPECT_FALSE(dialog.m_pwReplace->isEnabled()) << "no mesh to replace";
                dialog.m_pwName->setText("Stump");
                dialog.m_pwOrientation->setCurrentIndex(7);
                dialog.m_pwAddForce->setChecked(true);
            },
            true);
        m_pTools->ShowMeshAssetDialog();
    }
    const AssetNames meshes = Model().GetAssets().GetMeshNames();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].m_strName, "Stump");
    ASSERT_EQ(Model().GetForces().size(), 1u);
    EXPECT_EQ(Model().GetForces()[0]->GetForceType(), FT_MESH);

    // Replacing a level of detail keeps the others, and adds no mesh. The new force took the
    // selection.
    EXPECT_TRUE(Model().GetAssets().GetMeshes()[0].Lods[1].Vertices.empty());
    Model().SetAllSelected(false, true);
    trunk->SetSelected(true);
    {
        CDialogDriver<CMeshAssetDialog> driver(
            [](CMeshAssetDialog& dialog)
            {
                dialog.m_pwReplace->setChecked(true);
                dialog.m_pwReplacedLod->setCurrentIndex(1);
            },
            true);
        m_pTools->ShowMeshAssetDialog();
    }
    ASSERT_EQ(Model().GetAssets().GetMeshes().size(), 1u);
    const SMeshAsset& stump = Model().GetAssets().GetMeshes()[0];
    EXPECT_FALSE(stump.Lods[1].Vertices.empty());
    // The same trunk was selected both times, so level 1 must end up with as many vertices as
    // level 0.
    EXPECT_EQ(stump.Lods[1].Vertices.size(), stump.Lods[0].Vertices.size());

    // Cancel makes nothing, and the collection command makes a mesh of its own.
    {
        CDialogDriver<CMeshAssetDialog> driver([](CMeshAssetDialog&) {}, false);
        m_pTools->ShowMeshAssetDialog();
    }
    EXPECT_EQ(Model().GetAssets().GetMeshNames().size(), 1u);
    trunk->SetSelected(true);
    // Needs a selection but no driver, as this command makes its mesh without asking for a name
    // and calls it "Collection".
    m_pTools->MakeCollection();
    ASSERT_EQ(Model().GetAssets().GetMeshNames().size(), 2u);
    EXPECT_EQ(Model().GetAssets().GetMeshNames()[1].m_strName, "Collection");
}

// With nothing selected, the command must report to the console and not open the mesh dialog.
TEST_F(Tools, AMeshAssetOfNothingSelectedIsRefusedBeforeItsDialog)
{
    Model().Compute();
    Model().SetAllSelected(false, true);
    // Whatever opens is closed, and the mesh dialog is noted.
    bool dialogOpened = false;
    // A modal dialog runs its own event loop, in which this timer still fires. It therefore closes
    // a dialog that would otherwise hold up the test forever.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout,
                     [&dialogOpened]
                     {
                         QWidget* const modal = QApplication::activeModalWidget();
                         // The flag is or-ed, so one sighting is kept after the dialog closes.
                         // With no modal window the pointer is null, both casts give null and
                         // nothing happens.
                         dialogOpened |= qobject_cast<CMeshAssetDialog*>(modal) != nullptr;
                         if (auto* dialog = qobject_cast<QDialog*>(modal))
                         {
                             dialog->reject();
                         }
                     });
    watch.start();
    m_pTools->ShowMeshAssetDialog();
    const auto* const console = m_cWindow.findChild<CConsoleView*>("ConsoleView");
    ASSERT_NE(console, nullptr);
    // The message may reach the console after the command has returned, so the text is polled for
    // up to five seconds while events, the watch timer among them, keep running.
    EXPECT_TRUE(QTest::qWaitFor(
        [console] {
            return console->GetKeptText().find("No selected geometry was found") !=
                   std::string::npos;
        },
        5000));
    EXPECT_FALSE(dialogOpened);
    EXPECT_TRUE(Model().GetAssets().GetMeshNames().empty());
}

// Moving up raises the level, here from 1 to 2. Moving left keeps to the list and changes the
// order of the generators.
TEST_F(Tools, MovingAGeneratorIsUndone)
{
    CGenerator* trunk = Model().GetGenerators().back();
    ASSERT_EQ(trunk->GetLevel(), 1);
    Model().SetAllSelected(false, true);
    trunk->SetSelected(true);
    m_pTools->MoveGenerators(EGeneratorMove::Up);
    EXPECT_EQ(trunk->GetLevel(), 2);
    EXPECT_EQ(UndoText(), "move generator");
    Undo();
    EXPECT_EQ(Model().GetGenerators().back()->GetLevel(), 1);

    // A second trunk moves left of the first, and back with undo.
    CGenerator* second = CreateGenerator(&Model(), Model().GetNodeTemplate(1));
    second->SetLevel(1);
    second->SetName("Second");
    // The second trunk was put straight into the model. Clearing the history makes the present
    // state the starting point, so the undo below takes back the move and keeps that trunk.
    m_pTree->ClearUndo(true, true);
    // Lists the names in model order, which is how a move to the left shows. It reads the model at
    // each call, so it also works after an undo.
    const auto names = [this]
    {
        std::vector<std::string> list;
        for (const CGenerator* generator : Model().GetGenerators())
        {
            list.push_back(generator->GetName());
        }
        return list;
    };
    const std::vector<std::string> before = names();
    Model().SetAllSelected(false, true);
    second->SetSelected(true);
    m_pTools->MoveGenerators(EGeneratorMove::Left);
    EXPECT_NE(names(), before);
    Undo();
    EXPECT_EQ(names(), before);
}

// The menu entry and the model's flag are opposites: checked means that computing is not disabled.
// Each trigger must flip both.
TEST_F(Tools, ComputingIsSwitchedFromTheMenu)
{
    QAction* computing = FindAction(*m_pTools->GetMenu(), "Computing");
    ASSERT_NE(computing, nullptr);
    EXPECT_TRUE(computing->isChecked());
    computing->trigger();
    EXPECT_TRUE(Model().IsComputeDisabled());
    EXPECT_FALSE(computing->isChecked());
    computing->trigger();
    EXPECT_FALSE(Model().IsComputeDisabled());
}

// The answer is set before the wizard runs, because the wizard asks its question during the call.
// With No, the tree must be neither changed nor marked as modified.
TEST_F(Tools, TheGrowthWizardAsksFirst)
{
    Answer({QMessageBox::No});
    m_pTools->RunGrowthWizard();
    EXPECT_FALSE(m_pTree->GetUndoHistory().CanUndo());
    EXPECT_FALSE(m_pTree->IsModified());

    // The fixes are no step of their own, but closing asks before it loses them.
    Answer({QMessageBox::Yes});
    m_pTools->RunGrowthWizard();
    EXPECT_FALSE(m_pTree->GetUndoHistory().CanUndo());
    // As the fixes cannot be undone, the modified mark is what tells that the tree has changed.
    EXPECT_TRUE(m_pTree->IsModified());
}

// Branch faces are summed over both branch passes, 100 + 20 = 120. The total is 120 + 8 + 12 =
// 140: the 1000 hint faces are left out, and the 5 bones have a row but are no faces.
TEST(Statistics, KindsThatDrawNothingAreLeftOut)
{
    SRenderStatistics total;
    SRenderStatistics selected;
    total[ERenderPass::Branches].m_nFaces = 100;
    total[ERenderPass::SubDivBranches].m_nFaces = 20;
    selected[ERenderPass::Branches].m_nFaces = 30;
    total[ERenderPass::LeafCards2].m_nFaces = 8;
    total[ERenderPass::Hints].m_nFaces = 1000; // an overlay, not geometry
    total.m_sMeshForces.m_nFaces = 12;
    total.m_nBones = 5;

    // Rows are copied into tuples, which the matcher can compare as a whole. A row stays when its
    // selected count is 0, as long as its total is not.
    std::vector<std::tuple<std::string, int, int>> rows;
    for (const SStatisticsRow& row : ListStatistics(total, selected))
    {
        rows.emplace_back(row.m_strLabel, row.m_nTotal, row.m_nSelected);
    }
    EXPECT_THAT(rows, ElementsAre(std::tuple("Branches", 120, 30), std::tuple("Leaf cards", 8, 0),
                                  std::tuple("Mesh forces", 12, 0), std::tuple("Bones", 5, 0),
                                  std::tuple("Total faces", 140, 30)));
}

TEST_F(Tools, TheEditorsCollisionSlots)
{
    CGenerationEditor& editor =
        *m_cWindow.findChild<CGenerationEditorDockWidget*>()->GetGenerationEditor();
    editor.SlotAddCollisionSphere();
    editor.SlotAddCollisionCapsule();
    ASSERT_EQ(Model().GetCollisionObjects().size(), 2u);
    CCollisionObject& sphere = *Model().GetCollisionObjects()[0];

    // Picking an object selects it alone; picking it again leaves nothing selected.
    QAction pick;
    // The slot is reached through a real action because it takes the object's number from the data
    // of the action that triggered it. A direct call would have no such sender.
    QObject::connect(&pick, &QAction::triggered, &editor,
                     &CGenerationEditor::SlotSelectCollisionObject);
    // Numbers start at 1, so 1 picks the object at index 0, the sphere. The 0 further down stands
    // for all objects at once.
    pick.setData(1);
    pick.trigger();
    EXPECT_TRUE(sphere.IsSelected());
    EXPECT_FALSE(Model().GetCollisionObjects()[1]->IsSelected());
    pick.trigger();
    EXPECT_FALSE(sphere.IsSelected());
    pick.setData(0);
    pick.trigger();
    EXPECT_TRUE(sphere.IsSelected());
    EXPECT_TRUE(Model().GetCollisionObjects()[1]->IsSelected());

    // Works on the selection, which at this point holds both objects.
    editor.SlotToggleCollisionObjectVisibility();
    EXPECT_TRUE(sphere.IsHidden());
}

// Saves one model twice, with the on-load property changed in between, and opens both files. Only
// the second may record an occlusion step.
TEST_F(Tools, AModelThatAsksForItBakesOnLoad)
{
    CGenerator& tree = *Model().GetTreeGenerator();
    tree.FindProperty("File:Embed geometry")->SetBool(false);
    CTempFolder folder;
    ASSERT_TRUE(m_pTree->Save(folder.Path("plain.qpm")));
    tree.FindProperty("File:Compute AO on load")->SetBool(true);
    ASSERT_TRUE(m_pTree->Save(folder.Path("baked.qpm")));

    for (const char* name : {"plain.qpm", "baked.qpm"})
    {
        ASSERT_TRUE(m_cWindow.OpenFile(QString::fromStdString(folder.Path(name))));
        QTest::qWait(200);
    }
    // The fixture's own tree comes first, so index 1 is the plain file and index 2 the baked one.
    const std::vector<CTreeWindow*> windows = m_cWindow.GetTreeWindows();
    ASSERT_EQ(windows.size(), 3u);
    // The bake waits for the view to exist, which a loaded machine can delay.
    WaitUntil([&]
              { return windows[2]->IsUndoActionOpen() || windows[2]->GetUndoHistory().CanUndo(); });
    // Checked after the other bake has shown up. The plain file was opened earlier, so it has had
    // at least as much time to start one by mistake.
    EXPECT_FALSE(windows[1]->GetUndoHistory().CanUndo());
    windows[2]->EndUndoAction();
    EXPECT_EQ(windows[2]->GetUndoHistory().GetUndoDescription(), "ambient occlusion");
}

// A material switches when a .sbsar file with the same base name lies beside its texture. Moss has
// one and bark does not, so only moss.png becomes moss.sbsar.
TEST_F(Tools, MaterialsSwitchToTheSubstancesBesideThemOnly)
{
    CTempFolder folder;
    folder.Write("bark.png", "");
    folder.Write("moss.png", "");
    folder.Write("moss.sbsar", "");
    CAssets& assets = Model().GetAssets();
    const int bark = assets.AddMaterial("Bark");
    // AddMaterial returns the index of the new material, which is used to reach its layers.
    assets.GetMaterials()[size_t(bark)].Layers[LAYER_DIFFUSE].Filename = folder.Path("bark.png");

    m_cWindow.SlotSubstancify();
    EXPECT_FALSE(m_pTree->GetUndoHistory().CanUndo()) << "nothing to switch, nothing recorded";

    const int moss = assets.AddMaterial("Moss");
    assets.GetMaterials()[size_t(moss)].Layers[LAYER_DIFFUSE].Filename = folder.Path("moss.png");
    m_cWindow.SlotSubstancify();
    EXPECT_EQ(assets.GetMaterials()[size_t(moss)].Layers[LAYER_DIFFUSE].Filename,
              folder.Path("moss.sbsar"));
    EXPECT_EQ(assets.GetMaterials()[size_t(bark)].Layers[LAYER_DIFFUSE].Filename,
              folder.Path("bark.png"));
    EXPECT_EQ(UndoText(), "switch to substances");
    Undo();
    EXPECT_EQ(Model().GetAssets().GetMaterials()[size_t(moss)].Layers[LAYER_DIFFUSE].Filename,
              folder.Path("moss.png"));
}

// The force must land at roughly the distance of the scene's center from the camera. If that is
// 100, anything between 50 and 150 passes, while a force left at the camera has distance 0 and
// fails.
TEST_F(Tools, ANewForceLandsAsDeepAsTheSceneNotInTheCamera)
{
    Model().Compute();
    // Brings the extents up to date with the geometry just computed, since both the validity check
    // and the expected distance rest on them.
    m_pTree->GetDisplaySystem().UpdateExtents();
    const KivBox& scene = m_pTree->GetDisplaySystem().GetSceneExtents();
    ASSERT_TRUE(scene.IsValid());
    m_pTools->AddForce(FT_DIRECTION);
    ASSERT_EQ(Model().GetForces().size(), 1u);

    const KivVec3 eye = Camera().GetTranslation();
    const float sceneDistance = (scene.GetCenter() - eye).Length();
    const float forceDistance = (Model().GetForces()[0]->GetTranslation() - eye).Length();
    EXPECT_GT(forceDistance, 0.5f * sceneDistance);
    EXPECT_LT(forceDistance, 1.5f * sceneDistance);
}

} // namespace
