/*
 * Drives the menu bar of a real main window and checks that its entries act on the active tree
 * window and mirror that window's state. Tests look an entry up by menu title and text, trigger
 * it, and then read both the model and the entry's own check mark or enabled state. The window
 * starts without any tree window, so a test opens the ones it needs, and key presses need the main
 * window to be active first.
 */
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/TreeWindowCommands.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gmock/gmock.h>

namespace
{

/// Finds the shaders and pictures where the program would.
class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

class ViewMenus : public CShellTest
{
protected:
    ViewMenus() { m_cWindow.show(); }

    /// The entry of a menu bar menu, found by the texts without their key marks.
    QAction* Entry(const QString& menuTitle, const QString& text) const
    {
        // Gives null when no menu has the title or the menu lacks the entry.
        for (QAction* menu : m_cWindow.menuBar()->actions())
        {
            if (menu->menu() && menu->text().remove('&') == menuTitle)
            {
                return Find(*menu->menu(), text);
            }
        }
        return nullptr;
    }

    static QAction* Find(const QMenu& menu, const QString& text)
    {
        // Searches depth first: a submenu is searched through before the entries after it, so the
        // first match in that order wins when a text occurs twice.
        for (QAction* action : menu.actions())
        {
            // What follows a tab is left out of the comparison, so "Name\tKey" is found as "Name".
            if (action->text().section('\t', 0, 0) == text)
            {
                return action;
            }
            if (action->menu())
            {
                if (QAction* inner = Find(*action->menu(), text))
                {
                    return inner;
                }
            }
        }
        return nullptr;
    }

    CStagedMainWindow m_cWindow;
};

TEST_F(ViewMenus, EntriesActOnTheActiveWindowAndShowItsState)
{
    CTreeWindow& first = *m_cWindow.NewTreeWindow();
    CTreeWindow& second = *m_cWindow.NewTreeWindow();
    // The window opened last is the active one, so the triggers below must change `second` and
    // leave `first` alone.
    ASSERT_EQ(m_cWindow.GetActiveTreeWindow(), &second);

    QAction* const wireframe = Entry("Render", "Wireframe");
    ASSERT_NE(wireframe, nullptr);
    wireframe->trigger();
    EXPECT_EQ(second.GetModel().GetRenderMode(), ERenderMode::Wireframe);
    EXPECT_EQ(first.GetModel().GetRenderMode(), ERenderMode::Realistic);
    EXPECT_TRUE(wireframe->isChecked());
    EXPECT_FALSE(Entry("Render", "Realistic")->isChecked());

    // The pointer is kept over the trigger, so the check mark has to change on this same action.
    QAction* const bones = Entry("Show", "Bones");
    ASSERT_NE(bones, nullptr);
    EXPECT_FALSE(bones->isChecked());
    bones->trigger();
    EXPECT_TRUE(bones->isChecked());

    // A submenu's choices, and the paste that a copy enables.
    Entry("Camera", "Four")->trigger();
    EXPECT_EQ(second.GetDisplaySystem().GetLayout(), ELayout::LO_FOUR);
    QAction* const paste = Entry("Light", "Paste");
    Entry("Light", "Copy")->trigger();
    EXPECT_TRUE(paste->isEnabled());
}

TEST_F(ViewMenus, RenderModesHaveTheirKeys)
{
    CTreeWindow& tree = *m_cWindow.NewTreeWindow();
    // Shortcuts reach only the active window.
    m_cWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_cWindow));
    // Realistic is the mode a new window starts in, so its key comes last, when the mode is
    // GeometryNormals and the key has something to change.
    const std::vector<std::pair<Qt::Key, ERenderMode>> keys = {
        {Qt::Key_3, ERenderMode::Unlit},
        {Qt::Key_8, ERenderMode::GeometryNormals},
        {Qt::Key_1, ERenderMode::Realistic},
    };
    for (const auto& [key, mode] : keys)
    {
        QTest::keyClick(&m_cWindow, key, Qt::ControlModifier);
        EXPECT_EQ(tree.GetModel().GetRenderMode(), mode) << key;
    }
}

TEST_F(ViewMenus, EverythingWaitsForAWindow)
{
    // Looked up while no tree window is open, so the entry exists from the start and only its
    // enabled state changes.
    QAction* const isolate = Entry("Selection", "Isolate");
    ASSERT_NE(isolate, nullptr);
    EXPECT_FALSE(isolate->isEnabled());
    m_cWindow.NewTreeWindow();
    EXPECT_TRUE(isolate->isEnabled());
}

} // namespace
