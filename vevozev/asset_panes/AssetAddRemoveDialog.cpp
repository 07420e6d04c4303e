/*
 * Lets the user add, rename, reorder and remove entries in a list. m_vEntries holds the data and
 * the list widget is only a view of it: the handlers change the vector, then Populate rebuilds
 * every row, so row numbers and vector indices agree again. Rebuilding loses the selection, which
 * moving restores itself. Because the widget also signals changes made by code, m_bBusy is raised
 * during a rebuild and the handlers return at once while it is set.
 */
#include "asset_panes/AssetAddRemoveDialog.h"

#include "asset_panes/AssetBarImages.h"
#include "core/KivScopedValue.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace
{

QPushButton* MakeButton(const char* name, const QString& text, int width)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedWidth(width);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from OK.
    button->setAutoDefault(false);
    return button;
}

QToolButton* MakeArrow(const char* name, const QString& image)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(AssetBarIcon(image));
    return button;
}

} // namespace

CAssetAddRemoveDialog::CAssetAddRemoveDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName("AssetAddRemove");
    setWindowTitle(tr("Add/Remove Assets"));
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    setSizeGripEnabled(true);
    // The layout widens this small first size where its buttons need more.
    resize(252, 188);

    m_pwList = new QListWidget;
    m_pwList->setObjectName("m_pwList");
    // Several rows can be picked at once, which Remove and the two arrows handle; Rename takes
    // just one.
    m_pwList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pwList->setFocusPolicy(Qt::StrongFocus);

    m_pwAdd = MakeButton("m_pwAdd", tr("Add"), 60);
    m_pwRename = MakeButton("m_pwRename", tr("Rename"), 60);
    m_pwMoveUp = MakeArrow("m_pwMoveUp", "move_up.png");
    m_pwMoveDown = MakeArrow("m_pwMoveDown", "move_down.png");
    m_pwRemove = MakeButton("m_pwRemove", tr("Remove"), 60);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(m_pwAdd);
    editRow->addWidget(m_pwRename);
    editRow->addStretch();
    editRow->addWidget(m_pwMoveUp);
    editRow->addWidget(m_pwMoveDown);
    editRow->addStretch();
    editRow->addWidget(m_pwRemove);

    m_pwInUseIcon = new QLabel;
    m_pwInUseIcon->setObjectName("m_pwInUseIcon");
    m_pwInUseIcon->setPixmap(AssetBarIcon("lock.png").pixmap(16, 16));
    m_pwInUseText = new QLabel(tr("- In use"));
    m_pwInUseText->setObjectName("m_pwInUseText");
    m_pwOk = MakeButton("okButton", tr("OK"), 70);
    m_pwOk->setDefault(true);
    auto* cancel = MakeButton("cancelButton", tr("Cancel"), 70);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(m_pwInUseIcon);
    closeRow->addWidget(m_pwInUseText);
    closeRow->addStretch();
    closeRow->addWidget(m_pwOk);
    closeRow->addWidget(cancel);

    // The buttons and labels were made without a parent; adding their rows to the dialog's layout
    // makes the dialog their owner.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_pwList);
    layout->addLayout(editRow);
    layout->addLayout(closeRow);

    connect(m_pwAdd, &QPushButton::clicked, this, &CAssetAddRemoveDialog::Add);
    connect(m_pwRename, &QPushButton::clicked, this, &CAssetAddRemoveDialog::Rename);
    connect(m_pwMoveUp, &QToolButton::clicked, this, &CAssetAddRemoveDialog::MoveUp);
    connect(m_pwMoveDown, &QToolButton::clicked, this, &CAssetAddRemoveDialog::MoveDown);
    connect(m_pwRemove, &QPushButton::clicked, this, &CAssetAddRemoveDialog::Remove);
    // Edits go into m_vEntries as they are made, so OK and Cancel differ in the result code that
    // the dialog returns.
    connect(m_pwOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pwList, &QListWidget::itemChanged, this, &CAssetAddRemoveDialog::ItemChanged);
    connect(m_pwList, &QListWidget::itemSelectionChanged, this,
            &CAssetAddRemoveDialog::SelectionChanged);
}

// Has to be called before the dialog is shown, because showEvent reads the in-use setting to show
// or hide the legend and to fill the rows.
void CAssetAddRemoveDialog::Setup(bool showInUse, const QString& kindWord, const QString& title)
{
    m_bShowInUse = showInUse;
    m_strKindWord = kindWord.toStdString();
    setWindowTitle(title);
}

void CAssetAddRemoveDialog::showEvent(QShowEvent* event)
{
    // Numbering for new names restarts from the current number of entries each time the dialog is
    // shown.
    m_iNameCounter = static_cast<int>(m_vEntries.size());
    m_pwInUseIcon->setVisible(m_bShowInUse);
    m_pwInUseText->setVisible(m_bShowInUse);
    Populate();
    m_pwList->setCurrentItem(nullptr);
    // Called directly because Populate suppresses the signal; without it the buttons would keep
    // the state of an earlier showing.
    SelectionChanged();
    QDialog::showEvent(event);
}

void CAssetAddRemoveDialog::Populate()
{
    // Busy keeps the clearing from reaching the buttons, which keep their state.
    const KivScopedValue busy(m_bBusy, true);
    m_pwList->clear();
    for (int index = 0; index < std::ssize(m_vEntries); ++index)
    {
        const SAssetListEntry& entry = m_vEntries[index];
        auto* item = new QListWidgetItem(QString::fromStdString(entry.m_strName));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Ties the item to its entry for ItemChanged. The index holds until the vector is
        // reordered or shortened, which is why those handlers rebuild the list straight away.
        item->setData(Qt::UserRole, index);
        if (m_bShowInUse)
        {
            item->setIcon(AssetBarIcon(entry.m_bRemovable ? "empty_lock.png" : "lock.png"));
        }
        m_pwList->addItem(item);
    }
}

void CAssetAddRemoveDialog::Add()
{
    if (m_bBusy)
    {
        return;
    }
    // New entries go to the end, so the indices of the others stay valid.
    m_vEntries.push_back({MakeNewEntryName(m_strKindWord, m_iNameCounter, m_vEntries), -1, true});
    Populate();
    m_pwOk->setFocus();
}

void CAssetAddRemoveDialog::Rename()
{
    const QList<QListWidgetItem*> selected = m_pwList->selectedItems();
    if (!m_bBusy && !selected.isEmpty())
    {
        // Only opens the editor. The new text arrives later through ItemChanged.
        m_pwList->editItem(selected.front());
    }
}

void CAssetAddRemoveDialog::ItemChanged(QListWidgetItem* item)
{
    if (m_bBusy)
    {
        return;
    }
    const int index = item->data(Qt::UserRole).toInt();
    // Guards the vector against an item whose stored index does not match an entry.
    if (index >= 0 && index < std::ssize(m_vEntries))
    {
        m_vEntries[index].m_strName = item->text().toStdString();
    }
    // The list is still closing its editor on this item, so it is filled anew only afterwards.
    QMetaObject::invokeMethod(this, &CAssetAddRemoveDialog::Populate, Qt::QueuedConnection);
}

void CAssetAddRemoveDialog::Remove()
{
    if (m_bBusy)
    {
        return;
    }
    const std::vector<int> rows = SelectedRows();
    // Backwards, so that an erase does not shift rows still to come. With rows 1 and 3 selected, 3
    // goes first and 1 keeps its place; going forwards, the old row 3 would have become 2. Entries
    // that are not removable are skipped and stay.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        if (m_vEntries[*row].m_bRemovable)
        {
            m_vEntries.erase(m_vEntries.begin() + *row);
        }
    }
    Populate();
    m_pwOk->setFocus();
}

void CAssetAddRemoveDialog::MoveUp()
{
    MoveSelection(-1);
}

void CAssetAddRemoveDialog::MoveDown()
{
    MoveSelection(1);
}

void CAssetAddRemoveDialog::MoveSelection(int step)
{
    if (m_bBusy)
    {
        return;
    }

    // Rows are visited from the side they move away from, so that a block moves as one; the first
    // row never moves up, nor the last one down.
    const int count = static_cast<int>(m_vEntries.size());
    std::vector<int> moved;
    for (int visit = 1; visit < count; ++visit)
    {
        // With four rows, moving up visits 1, 2, 3 and moving down visits 2, 1, 0, so row + step
        // stays in range. Moving B and C up in A B C D gives B A C D, then B C A D. With fewer
        // than two rows the loop does not run.
        const int row = step < 0 ? visit : count - 1 - visit;
        // The widget still shows the old order here. That works because a swap touches only the
        // current row and one already visited, so the rows ahead still match the vector.
        if (m_pwList->item(row)->isSelected())
        {
            std::swap(m_vEntries[row], m_vEntries[row + step]);
            moved.push_back(row + step);
        }
    }
    Populate();
    // Populate replaced the items, so the moved entries are selected again at their new rows and a
    // further click moves them on. The busy flag is down by now, so the selection signal updates
    // the buttons.
    SelectRows(moved);
    m_pwOk->setFocus();
}

// Rows come in ascending order, which Remove relies on when it walks them backwards.
std::vector<int> CAssetAddRemoveDialog::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_pwList->count(); ++row)
    {
        if (m_pwList->item(row)->isSelected())
        {
            rows.push_back(row);
        }
    }
    return rows;
}

// Adds to the selection and clears nothing, so it suits a freshly filled list; each row must
// exist.
void CAssetAddRemoveDialog::SelectRows(const std::vector<int>& rows)
{
    for (const int row : rows)
    {
        m_pwList->item(row)->setSelected(true);
    }
}

void CAssetAddRemoveDialog::SelectionChanged()
{
    if (m_bBusy)
    {
        return;
    }
    const bool any = !m_pwList->selectedItems().isEmpty();
    for (QWidget* button :
         std::initializer_list<QWidget*>{m_pwRemove, m_pwRename, m_pwMoveUp, m_pwMoveDown})
    {
        button->setEnabled(any);
    }
    if (!any)
    {
        // Qt keeps a current row apart from the selection, so it is dropped too once nothing is
        // selected.
        m_pwList->setCurrentItem(nullptr);
    }
}
