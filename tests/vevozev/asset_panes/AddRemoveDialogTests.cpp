/*
 * Drives the add/remove dialog through its real buttons and list, then compares the entries it
 * holds. The fixture shows a dialog with three entries; tests select rows, click buttons by object
 * name and read the result from m_vEntries. One test checks the naming of pasted assets without
 * any dialog.
 */
#include "asset_panes/AssetAddRemoveDialog.h"
#include "asset_panes/AssetListEdit.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

class AddRemoveDialog : public CGlWidgetTest
{
protected:
    AddRemoveDialog()
    {
        m_cDialog.Setup(false, "Color set", "Color Sets");
        // The third name already has a number, so that adding has a taken one to skip.
        m_cDialog.m_vEntries = {{"A", 1}, {"B", 2}, {"Color set 4", 3}};
        m_cDialog.show();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SAssetListEntry& entry : m_cDialog.m_vEntries)
        {
            names.push_back(entry.m_strName);
        }
        return names;
    }

    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < List().count(); ++row)
        {
            if (List().item(row)->isSelected())
            {
                rows.push_back(row);
            }
        }
        return rows;
    }

    QListWidget& List() const { return *m_cDialog.GetList(); }

    void Click(const char* name)
    {
        QWidget* button = m_cDialog.findChild<QWidget*>(name);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void Select(std::initializer_list<int> rows)
    {
        // Rows are added to the selection one by one, so the old one has to go first.
        List().clearSelection();
        for (const int row : rows)
        {
            List().item(row)->setSelected(true);
        }
    }

    // Declared before the dialog, so that it is built first and destroyed last.
    CTestApp m_cApp; ///< Knows where the icons are.
    CAssetAddRemoveDialog m_cDialog{nullptr};
};

TEST_F(AddRemoveDialog, OpensSmallWithEveryButtonLegible)
{
    QApplication::processEvents();
    EXPECT_EQ(m_cDialog.size(), m_cDialog.minimumSizeHint().expandedTo({252, 188}));
    for (const QAbstractButton* button : m_cDialog.findChildren<QAbstractButton*>())
    {
        if (button->isVisible())
        {
            // The label and the icon fit, though a button may be narrower than it would like.
            const int label = button->fontMetrics().horizontalAdvance(button->text()) +
                              (button->icon().isNull() ? 0 : button->iconSize().width());
            // Eight pixels are asked for beyond the text and the icon.
            EXPECT_GE(button->width(), label + 8) << button->objectName().toStdString();
        }
    }
}

TEST_F(AddRemoveDialog, AddSkipsTakenNumbersAndCarriesOn)
{
    Click("m_pwAdd");
    Click("m_pwAdd");
    // Numbers below 4 are free but are not filled in: counting goes on past "Color set 4" to 5 and
    // 6.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"A", "B", "Color set 4", "Color set 5", "Color set 6"}));
    // A new entry has -1 in place of an id.
    EXPECT_EQ(m_cDialog.m_vEntries.back().m_iId, -1);
}

TEST_F(AddRemoveDialog, MovesSelectedRowsAsABlockAndStopsAtTheBorder)
{
    Select({0});
    Click("m_pwMoveUp");
    // Row 0 has nowhere to go, so the order stays, but the press still clears the selection.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "Color set 4"}));
    EXPECT_TRUE(SelectedRows().empty());

    Select({1, 2});
    Click("m_pwMoveUp");
    // Rows 1 and 2 move to 0 and 1, and "A" drops below the pair. The selection follows the moved
    // rows.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "Color set 4", "A"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1}));

    // No new selection is needed: the pair is still selected from the move up, and this press
    // undoes that move.
    Click("m_pwMoveDown");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "Color set 4"}));
    EXPECT_EQ(m_cDialog.m_vEntries[0].m_iId, 1) << "ids move with their entries";
}

TEST_F(AddRemoveDialog, RemoveKeepsEntriesInUseAndTheButtonsTheirState)
{
    m_cDialog.m_vEntries[1].m_bRemovable = false;
    Select({0, 1});
    Click("m_pwRemove");
    // "B" was selected too but is not removable, so only "A" goes.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "Color set 4"}));
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_TRUE(m_cDialog.findChild<QPushButton*>("m_pwRemove")->isEnabled());
    EXPECT_TRUE(m_cDialog.findChild<QToolButton*>("m_pwMoveUp")->isEnabled());

    // A press with nothing selected removes nothing.
    Click("m_pwRemove");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "Color set 4"}));
}

TEST_F(AddRemoveDialog, RenamingInTheListRenamesTheEntry)
{
    Select({2});
    // Changing the item's text stands in for an edit typed in the list.
    List().item(2)->setText("A");
    QApplication::processEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A"})) << "names are taken as typed";

    // The list is filled anew with nothing selected; the buttons keep their state.
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_TRUE(m_cDialog.findChild<QPushButton*>("m_pwRename")->isEnabled());
    EXPECT_TRUE(m_cDialog.findChild<QPushButton*>("m_pwRemove")->isEnabled());
}

TEST_F(AddRemoveDialog, RenameOpensTheEditorAndTheTypedNameIsTaken)
{
    m_cDialog.activateWindow();
    // Without an active window no widget has the focus, and the search for the editor below would
    // find nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_cDialog));
    Select({1});
    Click("m_pwRename");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor has the keys";
    // This tells the editor of a list item from a line edit elsewhere in the dialog.
    EXPECT_EQ(editor->parentWidget(), List().viewport());

    // The old name is selected so that typing replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, "Bark");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Bark", "Color set 4"}));
    EXPECT_EQ(List().item(1)->text(), "Bark");
}

TEST(AssetListEdit, PastedNamesCountCopies)
{
    const AssetNames others = {{"X", 1}, {"X Copy", 2}, {"X Copy 2", 3}};
    // A free name is kept. A taken one gets " Copy", and then the first number that is free: with
    // "X Copy" and "X Copy 2" present, 3.
    EXPECT_EQ(MakePastedName("Y", others), "Y");
    EXPECT_EQ(MakePastedName("X", {{"X", 1}}), "X Copy");
    EXPECT_EQ(MakePastedName("X", others), "X Copy 3");
}

} // namespace

namespace
{

TEST_F(AddRemoveDialog, LocksMarkTheEntriesInUse)
{
    // The constructor ran Setup with false; this second call turns on the marks for entries in
    // use.
    m_cDialog.Setup(true, "Color set", "Color Sets");
    m_cDialog.m_vEntries[1].m_bRemovable = false;
    // The entry was changed while the dialog was open, so it is shown afresh before its contents
    // are checked.
    m_cDialog.hide();
    m_cDialog.show();
    EXPECT_EQ(m_cDialog.windowTitle(), "Color Sets");
    EXPECT_FALSE(List().item(0)->icon().pixmap(16, 16).isNull());
    EXPECT_TRUE(m_cDialog.findChild<QWidget*>("m_pwInUseText")->isVisible());
    Screenshot(m_cDialog, "add_remove_dialog");
}

} // namespace
