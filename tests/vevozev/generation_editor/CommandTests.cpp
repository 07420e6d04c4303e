/*
 * Runs the generation editor's menu entries and slots on a small tree and checks what they leave
 * in the model: generators, links, levels, selection, collapse and hover state, and undo. A test
 * builds its tree below the root, selects what the command should act on, triggers the command and
 * then looks at the result. Since commands and undo can destroy generators, tests look them up
 * again by name and do not use references to removed ones. Menus are read by the text of their
 * entries, so a renamed entry has to be renamed here too.
 */
#include "tests/vevozev/generation_editor/EditorFixture.h"

#include "tests/support/TempFolder.h"

#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/PropertyPaste.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <map>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

class Commands : public testing::Test
{
protected:
    // Tests that read the positions of generators they add call Show again after adding them,
    // because this call comes before those generators exist.
    Commands() : m_cEditor(false) { m_cEditor.Show(); }

    /// The entry of the templates menu, in the sub-menu of that title, with this text.
    static QAction* TemplateEntry(QMenu& menu, const QString& folder, const QString& text)
    {
        for (QAction* sub : menu.actions())
        {
            if (sub->menu() == nullptr || sub->text() != folder)
            {
                continue;
            }
            for (QAction* action : sub->menu()->actions())
            {
                if (action->text() == text)
                {
                    return action;
                }
            }
        }
        // Null stands for a missing folder as well as a missing entry. A folder without the text
        // does not end the search, so a later sub-menu with the same title is looked through too.
        return nullptr;
    }

    // Clears the old selection first, so the command that follows acts on this generator alone. A
    // test that wants several selected calls SetSelected itself afterwards.
    void Select(CGenerator& generator)
    {
        m_cEditor.Model().SetAllSelected(false, false);
        generator.SetSelected(true);
    }

    CEditorFixture m_cEditor;
};

TEST_F(Commands, TemplatesBuildATreeBelowTheSelectionAndUndoTakesThemBack)
{
    QMenu menu;
    m_cEditor.m_pEditor->BuildTemplateMenu(menu, {});
    QStringList texts;
    for (const QAction* action : menu.actions())
    {
        texts << action->text();
    }
    // Sub-menus first, each of its folder, with the underscores dropped from the names.
    EXPECT_EQ(texts.join(",").toStdString(),
              "Branches,Foliage,Meshes,Subdivision,Hand Drawn,From file...");
    EXPECT_NE(TemplateEntry(menu, "Foliage", "Branches with leaves"), nullptr);
    EXPECT_NE(TemplateEntry(menu, "Subdivision", "SubD Trunk"), nullptr);

    // Nothing selected: the template hangs below the root.
    TemplateEntry(menu, "Branches", "Branches")->trigger();
    m_cEditor.m_cApp.Settle();
    CGenerator* branches = m_cEditor.Find("Branches");
    ASSERT_NE(branches, nullptr);
    EXPECT_THAT(m_cEditor.ParentsOf(*branches), ElementsAre("Tree"));
    EXPECT_EQ(branches->GetLevel(), 1);

    // The menu was built before this selection was made, so the entry has to look at the selection
    // when it is triggered, not when the menu is built. Leaves lands below Branches and one level
    // higher, at 2.
    Select(*branches);
    TemplateEntry(menu, "Foliage", "Leaves")->trigger();
    m_cEditor.m_cApp.Settle();
    CGenerator* leaves = m_cEditor.Find("Leaves");
    ASSERT_NE(leaves, nullptr);
    EXPECT_THAT(m_cEditor.ParentsOf(*leaves), ElementsAre("Branches"));
    EXPECT_EQ(leaves->GetLevel(), 2);
    m_cEditor.m_cApp.Settle();
    EXPECT_GT(leaves->GetNodeCount(), 0);

    // Each template is an undo step of its own: one undo takes back Leaves and has to leave
    // Branches standing.
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_EQ(m_cEditor.Find("Leaves"), nullptr);
    EXPECT_NE(m_cEditor.Find("Branches"), nullptr);
}

TEST_F(Commands, ATemplateIsSavedUnderTheTypedNameWithItsSuffix)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    Select(a);
    const CTempFolder folder;
    // The dialog offers no name; one typed without a suffix takes the templates' one.
    m_cEditor.m_cApp.m_strSaveDefault = "unasked";
    m_cEditor.m_cApp.m_strSaveAnswer = folder.Path("bush");
    m_cEditor.m_pEditor->SlotSaveAsTemplate();
    // The value "unasked" was put there beforehand, so an empty string proves both that the dialog
    // was opened and that it was offered no name.
    EXPECT_EQ(m_cEditor.m_cApp.m_strSaveDefault, "");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"bush.qtt"});
}

TEST_F(Commands, RootsGrowIntoTheGroundAndFrondsCrownTheirParent)
{
    QMenu menu;
    m_cEditor.m_pEditor->BuildTemplateMenu(menu, {});
    TemplateEntry(menu, "Branches", "Trunk")->trigger();
    m_cEditor.m_cApp.Settle();
    CGenerator* trunk = m_cEditor.Find("Trunk");
    ASSERT_NE(trunk, nullptr);
    for (const auto& [folder, name] :
         {std::pair("Branches", "Roots"), std::pair("Foliage", "Fronds")})
    {
        // Selecting the trunk again in each round hangs both templates from it, whatever selection
        // the first one leaves behind.
        Select(*trunk);
        TemplateEntry(menu, folder, name)->trigger();
    }
    m_cEditor.m_cApp.Settle();
    m_cEditor.m_cApp.Settle();

    // Measures one generator by making it the whole selection. A missing one is reported with
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a lambda that
    // returns a box.
    const auto bounds = [&](const char* name)
    {
        CGenerator* generator = m_cEditor.Find(name);
        EXPECT_NE(generator, nullptr) << name;
        m_cEditor.Model().SetAllSelected(false, false);
        if (generator != nullptr)
        {
            generator->SetSelected(true);
        }
        return m_cEditor.Model().GetSelectedGeneratorBounds();
    };
    const KivBox stem = bounds("Trunk");
    const KivBox roots = bounds("Roots");
    const KivBox fronds = bounds("Fronds");
    const float height = stem.m_vecMax.z - stem.m_vecMin.z;
    // The limits below are fractions of the trunk's height and mean nothing if it is zero. For a
    // trunk from 0 to 10 the roots must reach below -2 and stay under 1, and the fronds must start
    // above 6.
    ASSERT_GT(height, 0.0f);
    EXPECT_LT(roots.m_vecMin.z, stem.m_vecMin.z - 0.2f * height);
    EXPECT_LT(roots.m_vecMax.z, stem.m_vecMin.z + 0.1f * height);
    EXPECT_GT(fronds.m_vecMin.z, stem.m_vecMin.z + 0.6f * height);
}

TEST_F(Commands, DeletingACollapsedGeneratorLeavesNothingHiddenByIt)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    CGenerator& b = m_cEditor.Add("B", 1, a);
    m_cEditor.Show();
    m_cEditor.m_pEditor->SetTreeModel(&m_cEditor.Model());
    a.ToggleCollapsed(1.0f);
    m_cEditor.m_pEditor->Rebuild();
    // Without this check the last expectation would also hold if B had never been hidden in the
    // first place.
    ASSERT_TRUE(b.m_bHiddenByCollapse);

    Select(a);
    m_cEditor.m_pEditor->SlotDelete();
    m_cEditor.m_cApp.Settle();
    ASSERT_EQ(m_cEditor.Find("A"), nullptr);
    // Deleting takes only the selected generator. B has to survive as the same object, and its
    // hidden mark must go because no collapsed parent is left to open it again.
    ASSERT_EQ(m_cEditor.Find("B"), &b);
    EXPECT_FALSE(b.m_bHiddenByCollapse);
}

TEST_F(Commands, CutCopiesTheSelectedForcesAndCollisionObjectsButLeavesThem)
{
    m_cEditor.m_pEditor->SetTreeModel(&m_cEditor.Model());
    CTreeModel& model = m_cEditor.Model();
    CTreeDocument& document = m_cEditor.m_cApp.GetDocument();
    CForceObject* const force = document.AddForce(0);
    ASSERT_NE(force, nullptr);
    CCollisionObject* const shape = CreateCollisionObject(&model);
    // The shape is created straight on the model, so its undo step is added by hand.
    m_cEditor.m_cApp.AddUndoStep(shape, "new collision object", true);
    m_cEditor.m_cApp.Settle();

    model.SetAllSelected(false, false);
    force->SetSelected(true);
    shape->SetSelected(true);
    m_cEditor.m_pEditor->SlotCut();
    m_cEditor.m_cApp.Settle();
    // Unlike a generator, a force or collision object stays in the model when cut. The cut still
    // has to fill the clipboard, which shows when the paste brings each count from 1 to 2.
    EXPECT_EQ(model.GetForces().size(), 1u);
    EXPECT_EQ(model.GetCollisionObjects().size(), 1u);

    m_cEditor.m_pEditor->SlotPaste();
    m_cEditor.m_cApp.Settle();
    EXPECT_EQ(model.GetForces().size(), 2u);
    EXPECT_EQ(model.GetCollisionObjects().size(), 2u);
    // Only the root is left to count, so the paste must not have made a generator along the way.
    EXPECT_EQ(model.GetGenerators().size(), 1u);
}

TEST_F(Commands, CutCopiesACollapsedGeneratorCollapsed)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    CGenerator& b = m_cEditor.Add("B", 2, a);
    m_cEditor.m_pEditor->SetTreeModel(&m_cEditor.Model());
    a.ToggleCollapsed(1.0f);
    m_cEditor.m_pEditor->Rebuild();

    Select(a);
    m_cEditor.m_pEditor->SlotCut();
    m_cEditor.m_cApp.Settle();
    ASSERT_EQ(m_cEditor.Find("A"), nullptr);
    // B was not selected, so it stays behind and has to become visible once A is gone.
    EXPECT_FALSE(b.m_bHiddenByCollapse);

    m_cEditor.Model().SetAllSelected(false, false);
    m_cEditor.m_pEditor->SlotPaste();
    m_cEditor.m_cApp.Settle();
    // A was asserted gone after the cut, so this can only be the pasted one. It must be collapsed
    // even though B was not copied with it.
    const CGenerator* pasted = m_cEditor.Find("A");
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->m_bCollapsed);
}

TEST_F(Commands, UndoingAHoveredGeneratorsCreationForgetsTheHover)
{
    m_cEditor.m_pEditor->SetTreeModel(&m_cEditor.Model());
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    // Registers the creation as an undo step, so that the Undo below removes A.
    m_cEditor.m_cApp.AddUndoStep(&a, "generator creation", true);
    m_cEditor.m_cApp.Settle();
    m_cEditor.Show();
    // Start and end are the same point and no button is held, so this is a plain hover. The cursor
    // check after it proves that the editor took A as hovered before the undo.
    m_cEditor.DragTo(a.GetEditorPosition(), a.GetEditorPosition(), Qt::NoButton);
    ASSERT_TRUE(m_cEditor.m_pView->cursor().shape() != Qt::ArrowCursor);

    m_cEditor.m_cApp.GetDocument().Undo();
    ASSERT_EQ(m_cEditor.Find("A"), nullptr);
    // A press where the box was finds nothing to move and nothing freed to touch.
    m_cEditor.Drag({0.0f, 4.0f}, {4.0f, 4.0f});
    EXPECT_EQ(m_cEditor.Model().GetGenerators().size(), 1u);
}

TEST_F(Commands, DeletingAnotherGeneratorKeepsTheHover)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    // C gives A a child, so that there is something to fold.
    m_cEditor.Add("C", 1, a);
    CGenerator& b = m_cEditor.Add("B", 1, m_cEditor.Root());
    m_cEditor.Show();
    // Kept in a variable because the same point is needed again for the double click after the
    // deletion.
    const KivVector2 onA = a.GetEditorPosition();
    m_cEditor.DragTo(onA, onA, Qt::NoButton);
    Select(b);
    m_cEditor.m_pEditor->SlotDelete();
    ASSERT_EQ(m_cEditor.Find("B"), nullptr);

    // A double click folds the generator still under the mouse.
    const QPointF point = m_cEditor.WidgetPoint(onA);
    // No mouse move is sent between the deletion and this click, so it reaches A only if the hover
    // outlived the removal of B. sendEvent delivers at once and does not take ownership, so the
    // event can live on the stack.
    QMouseEvent click(QEvent::MouseButtonDblClick, point, m_cEditor.m_pView->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_cEditor.m_pView.get(), &click);
    EXPECT_TRUE(a.m_bCollapsed);
}

TEST_F(Commands, ArrangingKeepsEveryGeneratorOnceEvenInACycle)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    CGenerator& b = m_cEditor.Add("B", 1, a);
    m_cEditor.Add("C", 1, m_cEditor.Root());
    // A damaged file: A and B feed each other, and nothing reaches them from the root.
    auto link = std::make_unique<CLink>(&m_cEditor.Model());
    link->SetSource(&b);
    link->SetTarget(&a);
    // The old links to A have to go before the new one is added, since this call would remove the
    // link from B as well. What remains is A to B and B to A, with only C below the root.
    m_cEditor.Model().DeleteLinksToTarget(&a, "test");
    m_cEditor.Model().AddLink(std::move(link));
    m_cEditor.Show();

    m_cEditor.m_pEditor->ArrangeGenerators();
    std::vector<std::string> names;
    for (const CGenerator* generator : m_cEditor.Model().GetGenerators())
    {
        names.push_back(generator->GetName());
    }
    // The order after arranging does not matter here. Sorting allows one exact comparison that
    // catches a lost generator as well as a doubled one.
    std::ranges::sort(names);
    EXPECT_THAT(names, ElementsAre("A", "B", "C", "Tree"));
}

TEST_F(Commands, AHugeLevelFromAFileIsLaidOutWithoutRowsForTheGap)
{
    CGenerator& far = m_cEditor.Add("Far", 1, m_cEditor.Root());
    // One row per level would mean a hundred million rows. The expected y is 4 * 100000000, which
    // a float holds exactly, so it can be compared without a tolerance.
    far.SetLevel(100000000);
    m_cEditor.Show();
    EXPECT_EQ(far.GetEditorPosition().y, 400000000.0f);
    EXPECT_EQ(m_cEditor.m_pEditor->GetBounds().x1, 3.23f);
}

} // namespace

namespace
{

/// Every entry of a menu and its sub-menus, by text.
std::map<QString, QAction*> Entries(const QMenu& menu)
{
    std::map<QString, QAction*> entries;
    for (QAction* action : menu.actions())
    {
        entries[action->text()] = action;
        if (action->menu() != nullptr)
        {
            entries.merge(Entries(*action->menu()));
        }
    }
    return entries;
}

TEST_F(Commands, TheGeneratorMenuFollowsShiftTheSelectionAndTheClipboard)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    CGenerator& b = m_cEditor.Add("B", 1, m_cEditor.Root());
    m_cEditor.Show();

    const auto build = [&]
    {
        auto menu = std::make_unique<QMenu>();
        m_cEditor.m_pEditor->BuildGeneratorMenu(*menu);
        return menu;
    };
    Select(a);
    auto plain = build();
    EXPECT_EQ(std::ranges::count_if(Entries(*plain), [](const auto& entry)
                                    { return entry.first.startsWith("Add default "); }),
              0);
    EXPECT_TRUE(Entries(*plain).at("All like selected")->isEnabled());
    // Drawing into or locking a selection needs a hand-drawn generator in it.
    EXPECT_FALSE(Entries(*plain).at("Draw into selected\tT")->isEnabled());
    a.SetHandDrawn(true);
    // The temporary menu lives until the end of this statement, long enough to read the entry.
    EXPECT_TRUE(Entries(*build()).at("Toggle lock on selected\tL")->isEnabled());
    a.SetHandDrawn(false);

    // Shift counts at the moment the menu is built, so it can be released right after; the entries
    // collected here still work when one is triggered further down.
    m_cEditor.m_cApp.m_bShift = true;
    auto shifted = build();
    m_cEditor.m_cApp.m_bShift = false;
    const auto entries = Entries(*shifted);
    const auto defaults = std::ranges::count_if(entries, [](const auto& entry)
                                                { return entry.first.startsWith("Add default "); });
    // One node template gets no entry, hence the count less one.
    EXPECT_EQ(defaults, static_cast<long>(m_cEditor.Model().GetNodeTemplateCount()) - 1);

    // One generator copied allows pasting its settings into the selection.
    m_cEditor.m_pEditor->SlotCopy();
    b.SetSelected(true);
    auto two = build();
    // Qt shows what follows the tab as the shortcut, but it is part of the text, so the lookup has
    // to include it.
    EXPECT_TRUE(Entries(*two).at("Paste into\tCtrl+Shift+V")->isEnabled());
    EXPECT_FALSE(Entries(*two).at("All like selected")->isEnabled());

    // "Add default" hangs a new generator one level above the selected one, undone at once.
    Select(a);
    const size_t before = m_cEditor.Model().GetGenerators().size();
    std::ranges::find_if(entries,
                         [](const auto& entry) { return entry.first.startsWith("Add default "); })
        ->second->trigger();
    m_cEditor.m_cApp.Settle();
    ASSERT_EQ(m_cEditor.Model().GetGenerators().size(), before + 1);
    // A new generator is appended, so the last one in the list is the one just added.
    CGenerator* added = m_cEditor.Model().GetGenerators().back();
    EXPECT_THAT(m_cEditor.ParentsOf(*added), ElementsAre("A"));
    EXPECT_EQ(added->GetLevel(), 2);
    EXPECT_TRUE(added->IsSelected());
    m_cEditor.m_cApp.GetDocument().Undo();
    EXPECT_EQ(m_cEditor.Model().GetGenerators().size(), before);
}

TEST_F(Commands, TheMeshForcesMenuTogglesTheirVisibilityOnceThereIsOne)
{
    const auto build = [&]
    {
        auto menu = std::make_unique<QMenu>();
        m_cEditor.m_pEditor->BuildMeshForceMenu(*menu);
        return menu;
    };
    EXPECT_FALSE(Entries(*build()).contains("Toggle visibility"));

    CForceObject& mesh = *CreateForceObject(&m_cEditor.Model());
    mesh.SetForceType(FT_MESH);
    // The magnet is there to show that the entry reaches mesh forces only.
    CForceObject& magnet = *CreateForceObject(&m_cEditor.Model());
    magnet.SetForceType(FT_MAGNET);
    // Held in a variable because the entry is triggered later, and the menu owns its actions.
    auto menu = build();
    const auto entries = Entries(*menu);
    ASSERT_TRUE(entries.contains("Toggle visibility"));
    entries.at("Toggle visibility")->trigger();
    EXPECT_TRUE(mesh.IsHiddenSelf());
    EXPECT_FALSE(magnet.IsHiddenSelf()) << "the other forces have a menu of their own";
}

} // namespace

namespace
{

TEST_F(Commands, LevelMovesKeepLinksPointingUpAndPlaceMovesGoOneStep)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    CGenerator& b = m_cEditor.Add("B", 1, m_cEditor.Root());
    CGenerator& c = m_cEditor.Add("C", 1, a);
    m_cEditor.Show();
    // Throws away messages from the setup, so that the first case counts only its own.
    m_cEditor.m_cApp.TakeMessages();

    struct SCase
    {
        CGenerator* m_pGenerator;
        void (CGenerationEditor::*m_pSlot)();
        int m_iLevel;
        const char* m_szWarning;
    };
    // The cases run in order on the same tree, each starting from the levels the last one left. A
    // is on 1 and C on 2, so moving A up or C down would put both on one level and is refused. C
    // can go up to 3, and a null warning means the move must be silent.
    const SCase cases[] = {
        {&a, &CGenerationEditor::SlotMoveUp, 1,
         "'A' cannot move up a level due to its link to 'C'"},
        {&a, &CGenerationEditor::SlotMoveDown, 1, "'A' can not go below level 1."},
        {&c, &CGenerationEditor::SlotMoveDown, 2,
         "'C' cannot move down a level due to its link "
         "from 'A'."},
        {&c, &CGenerationEditor::SlotMoveUp, 3, nullptr},
        {&m_cEditor.Root(), &CGenerationEditor::SlotMoveUp, 0, "cannot be moved"},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.m_pGenerator->GetName());
        Select(*entry.m_pGenerator);
        std::invoke(entry.m_pSlot, m_cEditor.m_pEditor);
        EXPECT_EQ(entry.m_pGenerator->GetLevel(), entry.m_iLevel);
        const std::vector<std::string> messages = m_cEditor.m_cApp.TakeMessages();
        if (entry.m_szWarning != nullptr)
        {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_THAT(messages.front(), testing::HasSubstr(entry.m_szWarning));
        }
        else
        {
            EXPECT_TRUE(messages.empty());
        }
    }

    Select(b);
    m_cEditor.m_pEditor->SlotMoveLeft();
    EXPECT_LT(b.GetEditorPosition().x, a.GetEditorPosition().x);
    // B is already leftmost, so a second move to the left has to leave it there. One move to the
    // right then takes it past A again.
    m_cEditor.m_pEditor->SlotMoveLeft();
    EXPECT_LT(b.GetEditorPosition().x, a.GetEditorPosition().x);
    m_cEditor.m_pEditor->SlotMoveRight();
    EXPECT_GT(b.GetEditorPosition().x, a.GetEditorPosition().x);
}

} // namespace

namespace
{

TEST_F(Commands, CopiedPropertiesArePastedFromTheMenuWithUndo)
{
    CGenerator& a = m_cEditor.Add("A", 1, m_cEditor.Root());
    CGenerator& b = m_cEditor.Add("B", 1, m_cEditor.Root());
    m_cEditor.Show();
    KivProperty* seed = a.GetShared().m_pGenerationSeed;
    seed->SetInt(1234);
    // The clipboard is shared by the whole process, so it is emptied at the end of the test to
    // keep its contents out of the tests that follow.
    SPropertyClipboard& clipboard = SPropertyClipboard::Get();
    clipboard.m_strTitle = "Random Seeds";
    clipboard.m_vSnapshots.clear();
    CapturePropertySnapshot(seed, clipboard.m_vSnapshots);
    m_cEditor.m_cApp.Settle();

    Select(b);
    QMenu menu;
    // The clipboard has to be filled before this call, because the paste entry takes its text from
    // the clipboard's title.
    m_cEditor.m_pEditor->BuildGeneratorMenu(menu);
    QAction* paste = Entries(menu).at("Paste 'Random Seeds'");
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    m_cEditor.m_cApp.Settle();
    EXPECT_EQ(b.GetShared().m_pGenerationSeed->GetInt(), 1234);
    m_cEditor.m_cApp.GetDocument().Undo();
    // B's earlier seed is not set by the test, so it is only checked that the pasted value is
    // gone.
    EXPECT_NE(b.GetShared().m_pGenerationSeed->GetInt(), 1234);
    clipboard = {};
}

} // namespace
