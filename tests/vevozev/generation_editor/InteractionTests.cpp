/*
 * Plays keys, clicks, menu choices and asset drops on the generation editor and checks what they
 * leave in the model and in the undo history. Most tests start from a chain of root, A and B, send
 * events to the view, let the application settle and then read the result. Popup menus of the
 * editor are answered by the test application through m_oMenuChoice, while the dock's orientation
 * menu is a real one that a timer has to answer. The dock test also sends its settings to a
 * temporary folder and builds a second editor to see them come back.
 */
#include "tests/vevozev/generation_editor/EditorFixture.h"

#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditorDock.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "tests/gl_support/QtGlContext.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace
{

class Interaction : public testing::Test
{
protected:
    // The view is never shown here: events are sent to it directly, and nothing is grabbed.
    Interaction() : m_cEditor(false)
    {
        m_pA = &m_cEditor.Add("A", 1, m_cEditor.Root());
        m_pB = &m_cEditor.Add("B", 1, *m_pA);
        m_cEditor.m_cApp.Settle();
        m_cEditor.Show();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The modifiers travel in the event alone; the application's own m_bControl and m_bShift
        // stay as they are. Settling afterwards lets the work that the key started finish, so
        // callers can check the model at once.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_cEditor.m_pView.get(), &event);
        m_cEditor.m_cApp.Settle();
    }

    void Click(const CGenerator& generator)
    {
        // Neither settles the application nor moves the clock, so a caller that depends on either
        // has to do it.
        m_cEditor.Press(generator.GetEditorPosition());
        m_cEditor.Release(generator.GetEditorPosition());
    }

    // The root counts too, so the fixture starts at 3.
    size_t GeneratorCount() { return m_cEditor.Model().GetGenerators().size(); }

    CEditorFixture m_cEditor;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
};

TEST_F(Interaction, KeysDuplicateCopyPasteAndDeleteWithUndoForEach)
{
    Click(*m_pB);
    ASSERT_TRUE(m_pB->IsSelected());
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(GeneratorCount(), 4u);
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_EQ(GeneratorCount(), 3u);

    Click(*m_pB);
    Key(Qt::Key_C, Qt::ControlModifier);
    // The paste is made with A selected instead of the copied box. Only the number of generators
    // is checked, not where the new one hangs.
    Click(*m_pA);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GeneratorCount(), 4u);
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_EQ(GeneratorCount(), 3u);

    Click(*m_pB);
    Key(Qt::Key_Delete);
    // From here on B is looked up by name and m_pB is left alone, so the check holds whether undo
    // brings back the same object or a new one.
    EXPECT_EQ(m_cEditor.Find("B"), nullptr);
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_NE(m_cEditor.Find("B"), nullptr);

    // The root stays, with a warning.
    Click(m_cEditor.Root());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(GeneratorCount(), 3u);
}

TEST_F(Interaction, ADoubleClickCollapsesAndExpands)
{
    // Taken once for both double clicks, so A's box has to remain under this point while B folds
    // away.
    const QPointF point = m_cEditor.WidgetPoint(m_pA->GetEditorPosition());
    const auto doubleClick = [&]
    {
        m_cEditor.Press(m_pA->GetEditorPosition());
        m_cEditor.Release(m_pA->GetEditorPosition());
        QMouseEvent event(QEvent::MouseButtonDblClick, point, m_cEditor.m_pView->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_cEditor.m_pView.get(), &event);
        m_cEditor.Release(m_pA->GetEditorPosition());
        m_cEditor.m_cApp.Settle();
        // Moves the clock past the folding animation, so that the next double click meets boxes at
        // rest.
        m_cEditor.m_cApp.m_dTime += 1.0;
        m_cEditor.m_pEditor->IdleStep();
    };
    doubleClick();
    EXPECT_TRUE(m_pA->m_bCollapsed);
    EXPECT_TRUE(m_pB->m_bHiddenByCollapse);
    doubleClick();
    EXPECT_FALSE(m_pA->m_bCollapsed);
    EXPECT_FALSE(m_pB->m_bHiddenByCollapse);

    // The folds are saved, but take no undo step.
    EXPECT_TRUE(m_cEditor.m_cApp.GetDocument().IsModified());
    EXPECT_FALSE(m_cEditor.m_cApp.GetDocument().GetUndoHistory().CanUndo());
}

TEST_F(Interaction, TheHideKeyFlipsTheSelectedBoxesForcesAndCollisionObjectsWithoutAStep)
{
    CTreeModel& model = m_cEditor.Model();
    CForceObject& force = *CreateForceObject(&model);
    CCollisionObject& sphere = *CreateCollisionObject(&model);
    CCollisionObject& other = *CreateCollisionObject(&model);
    CTreeDocument& document = m_cEditor.m_cApp.GetDocument();
    // Empties the history and the modified mark after the set-up, so that whatever the document
    // reports later comes from the key alone.
    document.ClearUndo(true, true);
    ASSERT_FALSE(document.IsModified());

    // The click comes before the other two are selected, so it cannot disturb their selection.
    Click(*m_pB);
    force.SetSelected(true);
    sphere.SetSelected(true);
    Key(Qt::Key_H);
    EXPECT_TRUE(m_pB->IsHiddenSelf());
    EXPECT_TRUE(force.IsHiddenSelf());
    EXPECT_TRUE(sphere.IsHiddenSelf());
    EXPECT_FALSE(other.IsHiddenSelf()) << "not selected";
    EXPECT_FALSE(m_pA->IsHiddenSelf());
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
    EXPECT_TRUE(document.IsModified());

    // The same selection is flipped back, which shows that the key toggles and does not just hide.
    Key(Qt::Key_H);
    EXPECT_FALSE(m_pB->IsHiddenSelf());
    EXPECT_FALSE(sphere.IsHiddenSelf());
}

TEST_F(Interaction, AddingAForceGoesThroughTheDocumentWithUndo)
{
    QAction action;
    action.setData(FT_MAGNET);
    // The signal carries no force type, so the slot has to be reached through an action that holds
    // the type as its data. The connection is direct, and the slot has run when trigger() returns.
    QObject::connect(&action, &QAction::triggered, m_cEditor.m_pEditor,
                     &CGenerationEditor::SlotAddForce);
    action.trigger();
    m_cEditor.m_cApp.Settle();
    ASSERT_EQ(m_cEditor.Model().GetForces().size(), 1u);
    EXPECT_EQ(m_cEditor.Model().GetForces().front()->GetForceType(), FT_MAGNET);
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_TRUE(m_cEditor.Model().GetForces().empty());
}

TEST_F(Interaction, ChoosingAForceInItsMenuLeavesItSelectedAlone)
{
    CTreeDocument& document = m_cEditor.m_cApp.GetDocument();
    document.AddForce(FT_MAGNET);
    document.AddForce(FT_GNARL);
    m_cEditor.m_cApp.Settle();
    const auto& forces = m_cEditor.Model().GetForces();
    ASSERT_EQ(forces.size(), 2u);
    const auto choose = [&](int data)
    {
        QAction action;
        action.setData(data);
        QObject::connect(&action, &QAction::triggered, m_cEditor.m_pEditor,
                         &CGenerationEditor::SlotSelectForce);
        // A is selected before each choice, so that choosing a single force has another selection
        // to clear.
        m_pA->SetSelected(true);
        action.trigger();
    };
    // The entries carry 2 + the force's place in the list; 0 stands for all of them.
    choose(3);
    EXPECT_FALSE(forces[0]->IsSelected());
    EXPECT_TRUE(forces[1]->IsSelected());
    EXPECT_FALSE(m_pA->IsSelected());
    choose(0);
    EXPECT_TRUE(forces[0]->IsSelected());
    EXPECT_TRUE(forces[1]->IsSelected());
}

TEST(GenerationEditorDock, TheChosenOrientationIsStoredAndComesBack)
{
    CTempFolder settingsFolder;
    // Has to come before the dock is built, so that the orientation is stored in and read from the
    // temporary folder and not from the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settingsFolder.Path()));
    CEditorApp app;
    EnsureQtApplication();
    {
        // The dock lives in an inner block and is gone before the second editor is built, which
        // can then learn the orientation only from the stored settings.
        CGenerationEditorDockWidget dock;
        dock.BuildContents();
        ASSERT_NE(dock.GetGenerationEditor(), nullptr);
        EXPECT_TRUE(dock.GetAddButton()->isEnabled());
        if (const char* folder = std::getenv("ARBOLIX_SCREENSHOTS"))
        {
            dock.resize(360, 300);
            dock.ShowModel(&app.GetModel());
            dock.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dock));
            dock.grab().save(QString(folder) + "/generation_editor_dock.png");
        }
        // The orientation menu opens from a right click on the title bar.
        dock.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dock));
        // The menu is answered as soon as it shows, however late a loaded machine makes it.
        bool answered = false;
        // The menu runs its own event loop inside the sendEvent call further down, so the test
        // cannot go on to answer it. This timer ticks within that loop and does the answering from
        // there.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout,
                         [&]
                         {
                             QWidget* menu = QApplication::activePopupWidget();
                             // The timer keeps running and looks again 20 ms later until a menu is
                             // really on the screen.
                             if (!menu || !menu->isVisible())
                             {
                                 return;
                             }
                             // Stopped before the keys are sent, so that no later tick answers a
                             // second time.
                             answer.stop();
                             answered = true;
                             // Two steps down and Return pick the entry that turns landscape on
                             // and the automatic choice off, as checked after the menu closes.
                             QTest::keyClick(menu, Qt::Key_Down);
                             QTest::keyClick(menu, Qt::Key_Down);
                             QTest::keyClick(menu, Qt::Key_Return);
                         });
        answer.start();
        // A menu that never gets its answer is closed, so that the test fails instead of hanging.
        QTimer::singleShot(20000, &answer,
                           []
                           {
                               if (QWidget* menu = QApplication::activePopupWidget())
                               {
                                   menu->close();
                               }
                           });
        // Half the height above the dock's contents lies in the middle of the title bar: contents
        // that start at 24 give y = 12. Contents that start at 0 would mean that there is no title
        // bar to click, which the assertion catches.
        const QPoint title(20, dock.widget()->geometry().top() / 2);
        ASSERT_GT(title.y(), 0) << "The dock draws its own title bar";
        QContextMenuEvent click(QContextMenuEvent::Mouse, title, dock.mapToGlobal(title));
        QApplication::sendEvent(&dock, &click);
        EXPECT_TRUE(answered) << "The orientation menu never showed";
        EXPECT_TRUE(dock.GetGenerationEditor()->IsLandscape());
        EXPECT_FALSE(dock.GetGenerationEditor()->IsAutoLandscape());
        // A dismissed menu keeps the flags.
        dock.ApplyOrientationChoice(-1);
    }
    // A new editor reads the orientation while it is constructed, as after a restart of the
    // program.
    const CGenerationEditor restarted;
    EXPECT_TRUE(restarted.IsLandscape());
    EXPECT_FALSE(restarted.IsAutoLandscape());
}

} // namespace

namespace
{

/// An asset pane's drag: kind, index and ID as little-endian 32-bit numbers.
QByteArray AssetPayload(int kind, int index, int id)
{
    QByteArray bytes;
    for (const int value : {kind, index, id})
    {
        // Takes the lowest byte first: 7 becomes 07 00 00 00 and 258 becomes 02 01 00 00. Three
        // numbers make a payload of 12 bytes.
        for (int shift = 0; shift < 32; shift += 8)
        {
            bytes.append(static_cast<char>((value >> shift) & 0xff));
        }
    }
    return bytes;
}

void DropAsset(CEditorFixture& editor, const CGenerator& onto, const char* format,
               const QByteArray& payload)
{
    // Both events keep only a pointer to this data, so it has to outlive them.
    QMimeData data;
    data.setData(format, payload);
    const QPointF point = editor.WidgetPoint(onto.GetEditorPosition());
    // Qt hands a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.m_pView.get(), &enter);
    QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.m_pView.get(), &event);
    editor.m_cApp.Settle();
}

TEST_F(Interaction, AssetsDroppedOnABoxOfferTheirRowsAndRecordTheirSteps)
{
    CAssets& assets = m_cEditor.Model().GetAssets();
    assets.AddMaterial("Bark");
    assets.AddRoughnessMap("Bumps");
    assets.AddColorSet("Autumn");
    ASSERT_FALSE(assets.GetMaterialNames().empty());
    ASSERT_FALSE(assets.GetRoughnessMapNames().empty());
    ASSERT_FALSE(assets.GetColorSetNames().empty());
    // The new assets are expected at the end of their lists, and their IDs go into the payloads.
    const int material = assets.GetMaterialNames().back().m_iId;
    const int map = assets.GetRoughnessMapNames().back().m_iId;
    const int colors = assets.GetColorSetNames().back().m_iId;
    // One kind of asset: the format and kind number of its drag, the ID to drop, how the offered
    // menu rows must begin and end, and the description that the undo step must carry.
    struct SCase
    {
        const char* m_szFormat;
        int m_iKind;
        int m_iId;
        const char* m_szPrefix;
        const char* m_szSuffix;
        const char* m_szUndo;
    };
    const SCase cases[] = {
        {"AX_Material", 2, material, "Replace ", " material", "dropped material"},
        {"AX_Roughness", 4, map, "Replace ", " displacement source", "dropped displacement"},
        {"AX_ColorSet", 1, colors, "Replace color set on ", " material(s)", "dropped color set"},
    };
    // Answers every menu with its first row, so each drop is carried out without a real popup.
    m_cEditor.m_cApp.m_oMenuChoice = 0;
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.m_szFormat);
        m_cEditor.m_cApp.m_vMenuEntries.clear();
        // With an empty history before each drop, the undo step found afterwards can only be the
        // one this drop recorded.
        m_cEditor.m_cApp.GetDocument().ClearUndo(true, true);
        DropAsset(m_cEditor, *m_pA, entry.m_szFormat, AssetPayload(entry.m_iKind, 0, entry.m_iId));
        const auto& history = m_cEditor.m_cApp.GetDocument().GetUndoHistory();
        ASSERT_TRUE(history.CanUndo());
        EXPECT_EQ(history.GetUndoDescription(), entry.m_szUndo);
        for (const std::string& text : m_cEditor.m_cApp.m_vMenuEntries)
        {
            EXPECT_THAT(text, testing::StartsWith(entry.m_szPrefix));
            EXPECT_THAT(text, testing::EndsWith(entry.m_szSuffix));
        }
    }
}

TEST_F(Interaction, AMeshDroppedOnALeafOrZoneBoxIsRecorded)
{
    // A zone takes a mesh even while its mesh rows are hidden.
    CGenerator& leaves = m_cEditor.Add("Leaves", 2, *m_pA);
    CGenerator& zone = m_cEditor.Add("Zone", 3, m_cEditor.Root());
    m_cEditor.m_cApp.Settle();
    m_cEditor.Show();
    const int index = m_cEditor.Model().GetAssets().AddMesh("Card");
    const int meshId =
        m_cEditor.Model().GetAssets().GetMeshNames().at(static_cast<size_t>(index)).m_iId;
    m_cEditor.m_cApp.m_oMenuChoice = 0;
    for (const CGenerator* box : {&leaves, &zone})
    {
        SCOPED_TRACE(box->GetName());
        CTreeDocument& document = m_cEditor.m_cApp.GetDocument();
        // The newest step must not carry this description yet, or the check after the drop would
        // prove nothing. The undo at the end of the loop restores that state for the second box.
        ASSERT_NE(document.GetUndoHistory().GetUndoDescription(), "dropped mesh");
        DropAsset(m_cEditor, *box, "AX_Mesh", AssetPayload(3, index, meshId));
        EXPECT_EQ(document.GetUndoHistory().GetUndoDescription(), "dropped mesh");
        document.Undo();
    }

    // With a single list no menu is shown, so the editor asks for no new row; the generator still
    // appends one for a drop made with Alt held, as it does for drops on the tree.
    const auto rows = [&] {
        return dynamic_cast<KivMultiProperty&>(*leaves.FindProperty("Leaves:Type"))
            .GetInstanceCount();
    };
    // This drop is made without Alt, and the rows are counted after it, so the next difference
    // belongs to the drop with Alt alone.
    DropAsset(m_cEditor, leaves, "AX_Mesh", AssetPayload(3, index, meshId));
    const size_t before = rows();
    ASSERT_GT(before, 0u);
    // Alt is read from the application and not from the event, so it is held here, across the
    // drop, and let go right after.
    m_cEditor.m_cApp.m_bAlt = true;
    m_cEditor.m_cApp.m_vMenuEntries.clear();
    DropAsset(m_cEditor, leaves, "AX_Mesh", AssetPayload(3, index, meshId));
    m_cEditor.m_cApp.m_bAlt = false;
    EXPECT_TRUE(m_cEditor.m_cApp.m_vMenuEntries.empty());
    EXPECT_EQ(rows(), before + 1);
}

TEST_F(Interaction, AMaskDroppedOnASelectedBoxGoesToTheSelectionAndOnlyWholePayloadsCount)
{
    const auto drop = [&](const CGenerator& onto, const QByteArray& payload)
    {
        QMimeData data;
        data.setData("AX_Mask", payload);
        const QPointF point = m_cEditor.WidgetPoint(onto.GetEditorPosition());
        // Qt hands a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(m_cEditor.m_pView.get(), &enter);
        QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_cEditor.m_pView.get(), &event);
        m_cEditor.m_cApp.Settle();
    };
    const auto masks = [](const CGenerator& generator)
    { return generator.GetShared().m_pMasks->GetInstanceCount(); };
    // The count of A serves for B as well, which works because both were made from the same node
    // class and have had no masks added.
    const size_t before = masks(*m_pA);

    // One byte short of the full 12, so the drop must be ignored and leave the number of masks as
    // it was.
    drop(*m_pA, AssetPayload(5, 0, 7).left(11));
    EXPECT_EQ(masks(*m_pA), before);

    m_pA->SetSelected(true);
    m_pB->SetSelected(true);
    // The drop lands on A alone, yet both selected generators gain a mask, and the single undo
    // below has to take both back.
    drop(*m_pA, AssetPayload(5, 0, 7));
    EXPECT_EQ(masks(*m_pA), before + 1);
    EXPECT_EQ(masks(*m_pB), before + 1);
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_EQ(masks(*m_pA), before);
    EXPECT_EQ(masks(*m_pB), before);
}

} // namespace
