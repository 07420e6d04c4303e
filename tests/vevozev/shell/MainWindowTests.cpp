/*
 * Runs a real main window inside the test process and checks what a user would see: which windows
 * stay open, which questions appear, and which menus, docks and icons respond. A test queues its
 * replies with Answer before the action that asks, and the texts of the boxes collect in
 * m_vBoxTexts in the order they were shown. Widgets and actions are found by object name, text or
 * status tip, so renaming one of those breaks the lookup here. Where the window reacts through the
 * event loop, the test waits for the result before judging it.
 */
#include "assets/Assets.h"
#include "core/KivProperty.h"
#include "generation/ForceObject.h"
#include "generation/ForceTypes.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"
#include "property_editors/BezierSplineEditor.h"
#include "property_editors/ThumbWheel.h"
#include "shell/Autosave.h"
#include "shell/main_window/MainWindow.h"
#include "shell/main_window/ValueDrag.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"
#include "widgets/DoubleSpinBox.h"
#include "wind/Fan.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <gmock/gmock.h>

#include <map>

namespace
{

using testing::ElementsAre;

/// Finds the shaders and pictures where the program would.
class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

// GoogleTest builds a new fixture for each test, so each one starts with a shown window that has
// no tree in it. The tests of visibility and layout depend on the window being shown.
class MainWindowClose : public CShellTest
{
protected:
    MainWindowClose() { m_cWindow.show(); }

    // Relies on the new window being the active one, because RandomizeActiveTree takes no
    // argument. The expectation catches the case where another tree was changed instead, which
    // would leave this one closing without a question.
    CTreeWindow& ModifiedTree()
    {
        CTreeWindow& tree = *m_cWindow.NewTreeWindow();
        m_cWindow.RandomizeActiveTree();
        EXPECT_TRUE(tree.IsModified());
        return tree;
    }

    CStagedMainWindow m_cWindow;
};

TEST_F(MainWindowClose, StopsAtTheFirstWindowThatTheUserKeeps)
{
    ModifiedTree();
    ModifiedTree();
    // The first reply discards one tree and the second keeps the other. Cancel must stop the whole
    // shutdown, so close() reports false and one of the two windows survives, with the main window
    // still visible.
    Answer({QMessageBox::No, QMessageBox::Cancel});
    EXPECT_FALSE(m_cWindow.close());
    EXPECT_EQ(m_cWindow.GetTreeWindows().size(), 1u);
    EXPECT_TRUE(m_cWindow.isVisible());
    EXPECT_THAT(m_vBoxTexts,
                ElementsAre("This tree has been modified.", "This tree has been modified."));

    // The window kept fills the area, and the docks show its model again.
    auto* area = m_cWindow.findChild<QMdiArea*>("DocumentArea");
    EXPECT_TRUE(area->subWindowList().front()->isMaximized());
    const auto* editor = m_cWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor");
    // The dock takes over the remaining model through the event loop, not within close(). The
    // result of the wait is dropped here; the comparison after it reports the failure.
    WaitUntil(
        [&]
        {
            return editor->GetGenerationEditor()->GetTreeModel() ==
                   &m_cWindow.GetTreeWindows().front()->GetModel();
        });
    EXPECT_EQ(editor->GetGenerationEditor()->GetTreeModel(),
              &m_cWindow.GetTreeWindows().front()->GetModel());
}

TEST_F(MainWindowClose, OnlyTheFirstFailedShaderLoadShowsItsBox)
{
    // A single reply is queued for two reports, so the second one has to pass without a box.
    Answer({QMessageBox::Close});
    m_cWindow.ReportShaderFailure("first", "log", false);
    m_cWindow.ReportShaderFailure("second", "log", false);
    EXPECT_THAT(m_vBoxTexts, ElementsAre("first"));
}

TEST_F(MainWindowClose, AskNothingOfAnUnchangedModel)
{
    m_cWindow.NewTreeWindow();
    // No reply is queued, because closing an unchanged tree must not ask anything.
    m_cWindow.SlotClose();
    EXPECT_TRUE(m_cWindow.GetTreeWindows().empty());
    EXPECT_TRUE(m_vBoxTexts.empty());
}

TEST_F(MainWindowClose, NamesASavedModelAndRemovesItsBackup)
{
    CTempFolder folder;
    CTreeWindow& tree = ModifiedTree();
    // Saving gives the tree the name that the question quotes later. It must then be changed once
    // more, or closing it would ask nothing.
    ASSERT_TRUE(tree.Save(folder.Path("oak.qpm")));
    m_cWindow.RandomizeActiveTree();
    // The backup lies beside its model under a name made from the model's: oak.qpm has ~oak.qbk.
    folder.Write("~oak.qbk", "a backup");

    Answer({QMessageBox::Cancel});
    m_cWindow.SlotCloseTab(0);
    EXPECT_EQ(m_cWindow.GetTreeWindows().size(), 1u) << "Cancel keeps it";

    Answer({QMessageBox::No});
    // With one tab open, index 5 matches nothing. The call must neither close a window nor use up
    // the queued No, which the next call needs; that is why only two texts are expected in the
    // end.
    m_cWindow.SlotCloseTab(5);
    EXPECT_EQ(m_cWindow.GetTreeWindows().size(), 1u) << "No such tab";
    m_cWindow.SlotCloseTab(0);
    EXPECT_TRUE(m_cWindow.GetTreeWindows().empty());
    EXPECT_THAT(m_vBoxTexts, ElementsAre("The tree [oak.qpm] has been modified.",
                                         "The tree [oak.qpm] has been modified."));
    // Discarding the changes leaves the saved file in place and takes the backup with it.
    EXPECT_THAT(folder.List(), ElementsAre("oak.qpm"));
}

TEST_F(MainWindowClose, ABackupThatCannotBeReadIsSetAsideAndNoLongerOffered)
{
    CTempFolder folder;
    const QString backup = QString::fromStdString(folder.Write("~oak.qbk", "not a model"));
    // The setting is a flat list in which two strings make one entry: the backup, then the model
    // it belongs to. The model itself is never written here, and the entry still counts, so the
    // size below is 1.
    QSettings().setValue("Backups/Open",
                         QStringList{backup, QString::fromStdString(folder.Path("oak.qpm"))});
    ASSERT_EQ(CAutosave::FindLeftBackups().size(), 1u);

    Answer({QMessageBox::Yes});
    m_cWindow.OfferLeftBackups(false);
    // Setting the file aside may happen after the offer returns, so the test waits until the old
    // name is gone.
    WaitUntil([&] { return !QFileInfo::exists(backup); });
    EXPECT_TRUE(m_cWindow.GetTreeWindows().empty());
    // The bytes are kept under the longer name instead of being deleted, and the entry leaves the
    // list, so the same broken file is not offered at the next start.
    EXPECT_THAT(folder.List(), ElementsAre("~oak.qbk.damaged"));
    EXPECT_EQ(folder.Read("~oak.qbk.damaged"), "not a model");
    EXPECT_TRUE(CAutosave::FindLeftBackups().empty());
}

TEST_F(MainWindowClose, EveryWayOfClosingATabAsksFirstAndClosesThatTab)
{
    // One owner for each key: a second one would leave the key doing nothing.
    m_cWindow.NewTreeWindow();
    // Maps the text of each shortcut to the actions that claim it. A tree window is open at this
    // point so that any actions it brings are counted with those of the main window.
    std::map<QString, QStringList> owners;
    for (const QAction* action : m_cWindow.findChildren<QAction*>())
    {
        // An action can have several shortcuts, and shortcut() would return just the first, so a
        // clash on a second key would go unseen.
        for (const QKeySequence& keys : action->shortcuts())
        {
            owners[keys.toString()] << action->text();
        }
    }
    for (const auto& [keys, actions] : owners)
    {
        EXPECT_EQ(actions.size(), 1)
            << keys.toStdString() << ": " << actions.join(", ").toStdString();
    }
    EXPECT_TRUE(owners.contains("Ctrl+W"));
    // Closes the unchanged window used for the shortcuts, so that the two trees below are the only
    // tabs.
    m_cWindow.SlotClose();

    CTreeWindow& first = ModifiedTree();
    CTreeWindow& second = ModifiedTree();
    auto* area = m_cWindow.findChild<QMdiArea*>("DocumentArea");
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Swaps the tabs so that their order differs from the order of creation. A handler that took
    // the tab index for a position in creation order would now close the wrong window.
    tabs->moveTab(1, 0);

    // The tab's own close button, now on the first tab, belongs to the second window.
    Answer({QMessageBox::Cancel, QMessageBox::No});
    emit tabs->tabCloseRequested(0);
    EXPECT_EQ(m_cWindow.GetTreeWindows().size(), 2u);
    emit tabs->tabCloseRequested(0);
    EXPECT_THAT(m_cWindow.GetTreeWindows(), ElementsAre(&first));
    EXPECT_TRUE(area->subWindowList().front()->isMaximized()) << "The tab left fills the area";
    (void)second;

    // Closing the sub-window as a window asks too, once the question can be shown.
    Answer({QMessageBox::Cancel});
    // The close is refused at once and the question comes later from the event loop. The wait is
    // for the third text, after the two from the tab's button; before that, the reply has not been
    // used.
    EXPECT_FALSE(area->subWindowList().front()->close());
    WaitUntil([&] { return m_vBoxTexts.size() >= 3; });
    EXPECT_THAT(m_cWindow.GetTreeWindows(), ElementsAre(&first));
    EXPECT_EQ(m_vBoxTexts.size(), 3u);
}

// The wind menu's Paste is a standing action, so a copy made from the wind properties must wake it
// as the menu would see the clipboard when opened.
TEST_F(MainWindowClose, ACopyFromTheWindPropertiesWakesTheWindMenusPaste)
{
    CTreeWindow& tree = *m_cWindow.NewTreeWindow();
    QAction* paste = nullptr;
    for (QAction* action : m_cWindow.findChildren<QAction*>())
    {
        // The status tip is the key here, since the Edit menu has a Paste of its own.
        if (action->statusTip() == "Paste the copied wind settings")
        {
            paste = action;
        }
    }
    ASSERT_NE(paste, nullptr);
    // The clipboard lasts as long as the program, and an earlier test in it may have filled it.
    const bool filled = CFan::HasWindClipboard();
    // A plain pause, because there may be no change to wait for: the entry can already be in the
    // right state.
    QTest::qWait(50);
    EXPECT_EQ(paste->isEnabled(), filled);

    KivProperty& copy = *tree.GetModel().GetFan()->FindProperty("Wind Commands:Copy");
    // The property acts as a button: a change of its value runs the command. Flipping it
    // guarantees a change whichever value it holds.
    copy.SetBool(!copy.GetBool());
    EXPECT_TRUE(CFan::HasWindClipboard());
    EXPECT_TRUE(WaitUntil([&] { return paste->isEnabled(); }));
}

TEST_F(MainWindowClose, EveryForceTypeHasItsPicture)
{
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        QAction action;
        // Asking for a pixmap makes the icon load its file. A QIcon made from a missing file need
        // not be null itself, so a check of the icon alone could pass without a picture.
        CTreeWindow::GetForceIcon(action, type);
        EXPECT_FALSE(action.icon().pixmap(16).isNull()) << GetForceTypeName(type);
    }
    QAction none;
    // The count is the first number past the valid types 0 to count - 1, and it must leave the
    // action without an icon.
    CTreeWindow::GetForceIcon(none, c_iForceTypeCount);
    EXPECT_TRUE(none.icon().isNull());
}

TEST_F(MainWindowClose, ACommandLineSettingCanBeUndone)
{
    ASSERT_TRUE(m_cWindow.OpenFile(QString::fromStdString(StagedPath("samples/Trees/Oak.qpm"))));
    CTreeModel& model = m_cWindow.GetActiveTreeWindow()->GetModel();
    // Looks the generator up anew on each call, so no pointer is held across the edit and the
    // undo. A missing generator or a property of another type gives -1.
    const auto number = [&model]
    {
        for (CGenerator* generator : model.GetGenerators())
        {
            if (generator->GetName() == "Limbs")
            {
                const auto* curve = dynamic_cast<const CSplineProperty*>(
                    generator->FindProperty("Generation:Absolute:Number"));
                return curve != nullptr ? curve->GetValue() : -1.0f;
            }
        }
        return -1.0f;
    };
    const float before = number();
    // Rules out the -1 of a failed lookup, which would make the later comparisons meaningless.
    ASSERT_GE(before, 0.0f);
    EXPECT_TRUE(m_cWindow.EditCommandLineTreeProperty("Limbs", "Generation:Absolute:Number", "3"));
    EXPECT_NE(number(), before);
    m_cWindow.SlotUndo();
    EXPECT_EQ(number(), before);

    EXPECT_FALSE(
        m_cWindow.EditCommandLineTreeProperty("Nobody", "Generation:Absolute:Number", "3"));
    // The undo above already took back the one successful edit, so a step found now could only
    // come from the refused one.
    EXPECT_FALSE(m_cWindow.GetActiveTreeWindow()->GetUndoHistory().CanUndo()) << "No empty step";
}

TEST_F(MainWindowClose, TheThreeWindowModesComeAndGo)
{
    // Matches the full text, ampersand included. An unknown text throws, so the test fails with
    // the name of the entry instead of triggering a null pointer.
    const auto action = [this](const QString& text)
    {
        for (QAction* entry : m_cWindow.findChildren<QAction*>())
        {
            if (entry->text() == text)
            {
                return entry;
            }
        }
        throw std::invalid_argument("No entry " + text.toStdString());
    };
    auto* console = m_cWindow.findChild<QDockWidget*>("dockConsole");
    ASSERT_TRUE(console->isVisible());

    action("Full screen, &trees only")->trigger();
    EXPECT_TRUE(m_cWindow.isFullScreen());
    EXPECT_FALSE(console->isVisible());
    // Switches straight from one full screen mode to the other, without passing through the normal
    // one. The docks hidden by the first mode have to return on this path too.
    action("F&ull screen")->trigger();
    EXPECT_TRUE(m_cWindow.isFullScreen());
    EXPECT_TRUE(console->isVisible()) << "Full screen keeps the docks";

    // Hides the docks once more, so that leaving for the normal window has something to restore.
    action("Full screen, &trees only")->trigger();
    action("&Normal")->trigger();
    EXPECT_FALSE(m_cWindow.isFullScreen());
    EXPECT_TRUE(console->isVisible()) << "The docks come back";
}

TEST_F(MainWindowClose, TheMaterialEntryStaysWithoutAModelAndThenDoesNothing)
{
    QAction* entry = nullptr;
    for (QAction* action : m_cWindow.findChildren<QAction*>())
    {
        entry = action->text() == "Export material..." ? action : entry;
    }
    ASSERT_NE(entry, nullptr);
    // The fixture opens no tree, so the entry is triggered with no active model. It stays enabled,
    // and the trigger must return without needing a tree or creating one.
    ASSERT_EQ(m_cWindow.GetActiveTreeWindow(), nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(entry->statusTip().isEmpty());
    entry->trigger();
    EXPECT_EQ(m_cWindow.GetActiveTreeWindow(), nullptr);
}

TEST_F(MainWindowClose, AForceCodeNamesAPlainTypeOrAMeshOfTheLibrary)
{
    CTreeWindow& tree = *m_cWindow.NewTreeWindow();
    CAssets& assets = tree.GetModel().GetAssets();
    assets.AddMesh("Rock");
    assets.AddMesh("Wall");
    const int first = CModelHost::c_iFirstMeshForceCode;

    // Two meshes make first and first + 1 the valid mesh codes. The list tries a number below all
    // types, the one just past the last mesh, and one far beyond it.
    for (const int code : {-1, first + 2, first + 40})
    {
        EXPECT_EQ(tree.AddForce(code), nullptr) << code;
    }
    EXPECT_TRUE(tree.GetModel().GetForces().empty()) << "A refused code adds nothing";

    // The offset from the first mesh code is the position in the library in order of adding, so 1
    // picks Wall.
    const CForceObject* wall = tree.AddForce(first + 1);
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->IsMeshForce());
    EXPECT_EQ(wall->GetName(), "Wall");
    const CForceObject* magnet = tree.AddForce(FT_MAGNET);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->GetForceType(), FT_MAGNET);
}

TEST_F(MainWindowClose, EachMenuOfTheBarHasAnAltKeyOfItsOwn)
{
    // A letter that two menus share opens the first and leaves the other to a second press.
    m_cWindow.NewTreeWindow();
    std::map<QChar, QStringList> owners;
    for (const QAction* menu : m_cWindow.menuBar()->actions())
    {
        // The letter after the ampersand is the Alt key. It is compared in lower case because the
        // key ignores case, and a menu without a mark ends the test before the letter is read.
        const qsizetype mark = menu->text().indexOf('&');
        ASSERT_GE(mark, 0) << menu->text().toStdString();
        owners[menu->text().at(mark + 1).toLower()] << menu->text();
    }
    for (const auto& [letter, menus] : owners)
    {
        EXPECT_EQ(menus.size(), 1) << menus.join(", ").toStdString();
    }
}

TEST_F(MainWindowClose, EditCutCopiesSelectedForcesAndLeavesThemInTheScene)
{
    CTreeWindow& tree = *m_cWindow.NewTreeWindow();
    CTreeModel& model = tree.GetModel();
    CForceObject* magnet = tree.AddForce(FT_MAGNET);
    ASSERT_NE(magnet, nullptr);
    // Clears whatever is selected first, so that the magnet is the only thing the cut can act on.
    model.SetAllSelected(false, true);
    magnet->SetSelected(true);
    const CGenerationEditor* editor =
        m_cWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor")
            ->GetGenerationEditor();
    // Gives the dock up to 100 times 20 ms, about two seconds, to take up the new tree. Cut and
    // paste work on what the editor shows, so going on too early would test the wrong state.
    for (int wait = 0; wait < 100 && editor->GetTreeModel() != &model; ++wait)
    {
        QTest::qWait(20);
    }
    ASSERT_EQ(editor->GetTreeModel(), &model) << "The editor must show the tree to cut from it";

    // As the user does: open the Edit menu, which brings its entries up to date, and pick one.
    const auto trigger = [&](const QString& text)
    {
        for (const QAction* menu : m_cWindow.menuBar()->actions())
        {
            if (menu->text() != "&Edit")
            {
                continue;
            }
            // The menu is never opened on screen, so the signal that refreshes its entries is sent
            // by hand.
            emit menu->menu()->aboutToShow();
            for (QAction* action : menu->menu()->actions())
            {
                if (action->text() == text)
                {
                    // Triggering a disabled action does nothing, without any sign of it. This
                    // check names the cause, where otherwise a count of forces further down would
                    // fail.
                    EXPECT_TRUE(action->isEnabled()) << text.toStdString();
                    action->trigger();
                    return;
                }
            }
        }
        ADD_FAILURE() << "No entry " << text.toStdString();
    };
    // Cut deletes generators and links only: the force is copied and stays where it was.
    trigger("Cu&t");
    ASSERT_EQ(model.GetForces().size(), 1u) << "A cut deletes only generators and links";

    trigger("&Paste");
    ASSERT_EQ(model.GetForces().size(), 2u);
    // The pasted force is added at the end, behind the magnet that the cut left in place.
    EXPECT_EQ(model.GetForces().back()->GetForceType(), FT_MAGNET);
}

TEST_F(MainWindowClose, AtTheFirstStartTheViewHasTheRoomThatTheConsoleDoesNotNeed)
{
    m_cWindow.NewTreeWindow();
    // Leaves time for the first layout, since the heights are not final right after the window is
    // created.
    QTest::qWait(200);
    const auto* const console = m_cWindow.findChild<QDockWidget*>("dockConsole");
    const auto* const documents = m_cWindow.findChild<QMdiArea*>("DocumentArea");
    ASSERT_TRUE(console != nullptr && documents != nullptr);
    EXPECT_TRUE(console->isVisible());
    // In a window 900 high, for example, the console has to stay under 150 and the document area
    // has to exceed 450.
    EXPECT_LT(console->height(), m_cWindow.height() / 6);
    EXPECT_GT(documents->height(), m_cWindow.height() / 2);
}

TEST_F(MainWindowClose, AMaximizedWindowStartsMaximizedAgain)
{
    {
        // The inner block destroys this window before the next one exists, so the maximized state
        // can only reach the next one through what was stored.
        CStagedMainWindow first;
        first.show();
        first.showMaximized();
        // The window system may apply the state later. Closing before that could store the old
        // one.
        ASSERT_TRUE(WaitUntil([&first] { return first.isMaximized(); }));
        first.close();
    }
    CStagedMainWindow next;
    next.show();
    EXPECT_TRUE(WaitUntil([&next] { return next.isMaximized(); }));
}

TEST_F(MainWindowClose, TheIdleStepLeavesTheViewlessWindowOfAPictureBatchAlone)
{
    // A long load shows its progress, which lets the idle timer fire while the batch runs.
    CTreeWindow tree;
    m_cWindow.SetBatchWindow(&tree);
    ASSERT_TRUE(tree.Load(StagedPath("samples/Trees/Oak.qpm")));
    m_cWindow.RequestRedraw();
    // Two rounds, so that work queued while the first one runs gets its turn as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The tree is local to the test and dies before the main window, which must not be left
    // holding a pointer to it.
    m_cWindow.SetBatchWindow(nullptr);
    EXPECT_EQ(tree.GetHostWidget(), nullptr);
}

TEST_F(MainWindowClose, TheTabThatTheAreaHandsOverToFillsItAndStaysCurrent)
{
    const std::vector<CTreeWindow*> trees{m_cWindow.NewTreeWindow(), m_cWindow.NewTreeWindow(),
                                          m_cWindow.NewTreeWindow()};
    auto* area = m_cWindow.findChild<QMdiArea*>("DocumentArea");
    // In creation order tabs[i] belongs to trees[i]; other orders depend on which window was
    // active last.
    const QList<QMdiSubWindow*> tabs = area->subWindowList(QMdiArea::CreationOrder);
    // SlotClose acts on the active window. This makes it the first one, and tabs[0] is not touched
    // after it.
    area->setActiveSubWindow(tabs[0]);
    m_cWindow.SlotClose();

    // The area hands over to the next tab, which fills the area as the closed one did.
    EXPECT_EQ(m_cWindow.GetActiveTreeWindow(), trees[1]);
    EXPECT_TRUE(tabs[1]->isMaximized());
    // The size is compared as well as the flag, since a sub-window could report itself maximized
    // and still have an old geometry.
    EXPECT_EQ(tabs[1]->size(), area->viewport()->size());

    // The tab left over fills it too once it is shown.
    area->setActiveSubWindow(tabs[2]);
    EXPECT_TRUE(tabs[2]->isMaximized());
    EXPECT_EQ(tabs[2]->size(), area->viewport()->size());
}

} // namespace

// The expected answer is the AND of two table columns: the focus widget drags a value, and the
// press is a drag. Left with middle still counts, while adding the right button ends it. Seven
// focus cases times five presses give 35 checks, of which 4 times 2 expect true; a slider with the
// left button is one, a line edit with the same button is not.
TEST(ValueDrag, IsTheLeftButtonAloneHeldInAWidgetThatDragsAValue)
{
    // This test has no fixture, and widgets cannot be created before the application object
    // exists.
    EnsureQtApplication();
    CDoubleSpinBox spinBox;
    CThumbWheel wheel(nullptr);
    QSlider slider;
    CBezierSplineEditor curve(nullptr, nullptr);
    QSpinBox wholeNumbers;
    QLineEdit text;
    const struct
    {
        const QWidget* m_pFocus;
        bool m_bDragsValues;
    } widgets[] = {{&spinBox, true},       {&wheel, true}, {&slider, true}, {&curve, true},
                   {&wholeNumbers, false}, {&text, false}, {nullptr, false}};
    const struct
    {
        Qt::MouseButtons m_eButtons;
        bool m_bDrag;
    } presses[] = {{Qt::LeftButton, true},
                   {Qt::LeftButton | Qt::MiddleButton, true},
                   {Qt::LeftButton | Qt::RightButton, false},
                   {Qt::RightButton, false},
                   {Qt::NoButton, false}};
    for (const auto& widget : widgets)
    {
        for (const auto& press : presses)
        {
            EXPECT_EQ(IsValueDrag(press.m_eButtons, widget.m_pFocus),
                      widget.m_bDragsValues && press.m_bDrag)
                << (widget.m_pFocus ? widget.m_pFocus->metaObject()->className() : "no focus")
                << " with buttons " << press.m_eButtons.toInt();
        }
    }
}

TEST_F(MainWindowClose, ASelectedControlPointKeepsTheActiveModelInAnInteractiveEdit)
{
    CTreeWindow& tree = *m_cWindow.NewTreeWindow();
    CTreeModel& model = tree.GetModel();
    // Generators have no nodes to attach points to until the tree has been computed.
    ASSERT_TRUE(model.Compute());
    CNode* node = nullptr;
    for (CGenerator* generator : model.GetGenerators())
    {
        if (node == nullptr && !generator->GetNodes().empty())
        {
            node = generator->GetNodes().front();
        }
    }
    ASSERT_NE(node, nullptr);
    // The chain holds the points through smart pointers, while the model receives raw ones. It
    // therefore has to outlive their use in the model.
    const CControlPoint::Chain points = CControlPoint::MakeChain(*node, 4);
    for (const auto& point : points)
    {
        model.AddControlPoint(point.get());
    }
    ASSERT_EQ(model.GetControlPoints().size(), points.size());
    // Allows cheaper computing for this tree, so that the selection alone decides the answers
    // below.
    model.GetRootNode()->SetInteractiveDegradation(true);
    const auto computesInteractively = [&model]
    {
        // Without this, Compute could find nothing to do and the flag would still show the earlier
        // run.
        model.InvalidateTree();
        EXPECT_TRUE(model.Compute());
        return model.GetDegradationSettings().IsInteracting();
    };
    EXPECT_FALSE(m_cWindow.IsInteractiveEdit());
    EXPECT_FALSE(computesInteractively());

    // A handle counts as much as an anchor; the tree is computed cheaply while it is selected.
    points[1]->SetSelected(true);
    EXPECT_TRUE(m_cWindow.IsInteractiveEdit());
    EXPECT_TRUE(computesInteractively());

    // Clearing the selection must bring back the full computation, or the tree would stay at
    // reduced detail.
    points[1]->SetSelected(false);
    EXPECT_FALSE(m_cWindow.IsInteractiveEdit());
    EXPECT_FALSE(computesInteractively());
    // Takes the points off the node before the chain goes out of scope; the model lives on in the
    // main window after that.
    model.DetachNodeManipulators(node, true);
}
