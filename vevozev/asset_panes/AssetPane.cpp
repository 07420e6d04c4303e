/*
 * Runs the part of an asset pane that doesn't depend on the kind: it turns clicks, menu choices,
 * drags and spin box changes into library edits, and leaves the records themselves to the virtual
 * methods. An edit takes its undo snapshot first, then changes the library, rebuilds the id maps
 * if assets came or went, refreshes, and tells the model and the other panes. Refresh is the
 * centre: it refills the name combo, settles the current index and loads or clears the controls.
 * While it runs, m_bRefreshing keeps the signals of the refilled widgets from being taken for user
 * edits.
 */
#include "asset_panes/AssetPane.h"

#include "asset_panes/AssetAddRemoveDialog.h"
#include "asset_panes/AssetBarImages.h"
#include "asset_panes/AssetDragData.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "assets/Assets.h"
#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "property_editors/NoWheelComboBox.h"
#include "widgets/DoubleSpinBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDrag>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

/// The icons are in a library, whose resources register only when asked. Outside any namespace,
/// since the registration's name must be found as the resource compiler wrote it.
static void RegisterResources()
{
    // A static local is initialised once, so the registration runs for the first pane built and is
    // skipped for later ones.
    static const bool registered = []
    {
        Q_INIT_RESOURCE(AssetPanes);
        return true;
    }();
    (void)registered;
}

namespace
{
/// Scrolls its widget up and down only: it is as wide as the widget wants, with room for the
/// scroll bar, and asks for the widget's height without insisting on it.
class CVerticalScrollArea : public QScrollArea
{
public:
    QSize sizeHint() const override
    {
        return widget() != nullptr ? WithBar(widget()->sizeHint()) : QScrollArea::sizeHint();
    }

    QSize minimumSizeHint() const override
    {
        // Only the width is forced to fit, because the horizontal bar is switched off and a
        // narrower area would cut the controls. The height stays the scroll area's own small
        // minimum, so the dock can shrink.
        QSize least = QScrollArea::minimumSizeHint();
        if (widget() != nullptr)
        {
            least.setWidth(WithBar(widget()->minimumSizeHint()).width());
        }
        return least;
    }

private:
    QSize WithBar(QSize size) const
    {
        // The frame counts on both sides. With a bar 16 wide and no frame, a widget of 200 x 400
        // gives 216 x 400.
        return size +
               QSize(verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 2 * frameWidth());
    }
};
} // namespace

// Builds only the shared top bar; a derived pane adds its controls to the content layout
// afterwards. Nothing is refreshed here, since a base constructor can't reach the overrides of the
// derived class. The current index therefore stays -1 until a later refresh.
CAssetPane::CAssetPane(EAssetKind kind, QWidget* parent) : QDockWidget(parent), m_eKind(kind)
{
    RegisterResources();
    const SAssetKindTexts& texts = GetAssetKindTexts(kind);
    setWindowTitle(tr(texts.m_szTitle));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    m_pwContent = new QWidget;
    m_pwContent->setObjectName("dockWidgetContents");
    m_pContentLayout = new QVBoxLayout(m_pwContent);
    m_pContentLayout->setContentsMargins(3, 3, 3, 3);
    m_pContentLayout->setSpacing(3);
    // The controls scroll when the dock is short, rather than making the main window taller
    // than the screen to fit them.
    auto* scroll = new CVerticalScrollArea;
    scroll->setObjectName("dockWidgetScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_pwContent);
    setWidget(scroll);

    m_pwDrag = new QPushButton;
    m_pwDrag->setObjectName("m_pwDrag");
    m_pwDrag->setFixedSize(42, 40);
    m_pwDrag->setCursor(Qt::OpenHandCursor);
    m_pwDrag->setIcon(AssetBarIcon("drag.png"));
    m_pwDrag->setIconSize(QSize(32, 32));

    m_pwNameCombo = new CNoWheelComboBox;
    m_pwNameCombo->setObjectName("m_pwNameCombo");
    m_pwNameCombo->setMaximumHeight(21);

    m_pwAddRemove = new QPushButton("+/-");
    m_pwAddRemove->setObjectName("m_pwAddRemove");
    m_pwAddRemove->setMinimumSize(20, 23);
    m_pwAddRemove->setMaximumSize(25, 23);
    m_pwAddSpecial = new QPushButton;
    m_pwAddSpecial->setObjectName("m_pwAddSpecial");
    m_pwAddSpecial->setFixedSize(25, 23);
    m_pwAddSpecial->setIcon(QIcon(":/ASSET_ADD_SPECIAL"));
    m_pwCopyPaste = new QToolButton;
    m_pwCopyPaste->setObjectName("m_pwCopyPaste");
    m_pwCopyPaste->setFixedSize(25, 23);
    m_pwCopyPaste->setPopupMode(QToolButton::InstantPopup);
    m_pwCopyPaste->setIcon(AssetBarIcon("copy_paste.png"));
    m_pwCopyPaste->setToolTip(tr("Copy/Paste menu."));

    auto* menu = new QMenu(m_pwCopyPaste);
    // The loop number serves as text index, action index and ECopyPaste value at once, so the
    // three orders must stay the same.
    for (int entry = 0; entry < 4; ++entry)
    {
        m_aCopyPaste[entry] = menu->addAction(tr(texts.m_szMenu[entry]));
        m_aCopyPaste[entry]->setData(entry);
        connect(m_aCopyPaste[entry], &QAction::triggered, this,
                [this, entry] { CopyPaste(static_cast<ECopyPaste>(entry)); });
    }
    m_pwCopyPaste->setMenu(menu);

    auto* topBar = new QHBoxLayout;
    topBar->setSpacing(3);
    topBar->addWidget(m_pwDrag);
    topBar->addWidget(m_pwNameCombo, 1);
    topBar->addWidget(m_pwAddRemove);
    topBar->addWidget(m_pwAddSpecial);
    topBar->addWidget(m_pwCopyPaste);
    m_pContentLayout->addLayout(topBar);
    auto* line = new QFrame;
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_pContentLayout->addWidget(line);

    connect(m_pwNameCombo, &QComboBox::currentIndexChanged, this, &CAssetPane::NameComboChange);
    connect(m_pwAddRemove, &QPushButton::clicked, this, &CAssetPane::AddRemove);
    connect(m_pwAddSpecial, &QPushButton::clicked, this, [this] { AddSpecial(); });
    // Uses pressed, not clicked, because a drag has to start while the mouse button is still down.
    connect(m_pwDrag, &QPushButton::pressed, this, &CAssetPane::Drag);
}

CAssets* CAssetPane::GetAssets() const
{
    return m_pTreeModel != nullptr ? &m_pTreeModel->GetAssets() : nullptr;
}

void CAssetPane::SetTreeModel(CTreeModel* model)
{
    m_pTreeModel = model;
    // Closed before the refresh, so the selector doesn't go on working for an asset of the model
    // that was left. The clipboard flag isn't reset, so a copied asset can be pasted into the next
    // model.
    CloseOwnColorSelector();
    Refresh();
}

void CAssetPane::Refresh()
{
    // Clearing and refilling the combo emits currentIndexChanged; the flag makes NameComboChange
    // ignore it.
    KivScopedValue refreshing(m_bRefreshing, true);
    m_pwContent->setEnabled(GetAssets() != nullptr);
    const int count = GetAssets() != nullptr ? GetAssetCount() : 0;
    if (GetAssets() != nullptr)
    {
        // Direct children are enough, since Qt disables nested widgets along with their parent.
        for (QWidget* child : m_pwContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        {
            child->setEnabled(count > 0);
        }
        // These three can add an asset, so they must stay usable when the list is empty. This has
        // to follow the loop above, which has just disabled them.
        for (QWidget* button :
             {static_cast<QWidget*>(m_pwAddRemove), static_cast<QWidget*>(m_pwAddSpecial),
              static_cast<QWidget*>(m_pwCopyPaste)})
        {
            button->setEnabled(true);
        }
        EnableAlways();
    }
    m_aCopyPaste[int(ECopyPaste::Copy)]->setEnabled(count > 0);
    m_aCopyPaste[int(ECopyPaste::PasteOver)]->setEnabled(m_bClipboardFull && count > 0);
    m_aCopyPaste[int(ECopyPaste::PasteInto)]->setEnabled(m_bClipboardFull && count > 0);
    m_aCopyPaste[int(ECopyPaste::PasteToNew)]->setEnabled(m_bClipboardFull && GetAssets());

    if (count > 0)
    {
        // The combo's choice, not m_iCurrent, decides what stays selected, and it must be read
        // before clear() resets it. If the combo stood at 4 and only 3 assets are left, the index
        // falls back to 0.
        int index = m_pwNameCombo->currentIndex();
        m_pwNameCombo->clear();
        for (const SAssetName& name : GetNames())
        {
            m_pwNameCombo->addItem(QString::fromStdString(name.m_strName));
        }
        if (index < 0 || index >= count)
        {
            index = 0;
        }
        m_pwNameCombo->setCurrentIndex(index);
        m_iCurrent = index;
        LoadControls();
    }
    else
    {
        m_pwNameCombo->clear();
        // The placeholder takes combo index 0 while m_iCurrent is -1, so code that needs an asset
        // must test m_iCurrent, not the combo. When assets appear later, that 0 selects the first
        // one.
        m_pwNameCombo->addItem(tr(GetAssetKindTexts(m_eKind).m_szEmptyList));
        m_pwNameCombo->setCurrentIndex(0);
        m_iCurrent = -1;
        ClearControls();
    }
}

void CAssetPane::NameComboChange(int index)
{
    if (m_bRefreshing || index == m_iCurrent)
    {
        return;
    }
    CloseOwnColorSelector();
    m_iCurrent = index;
    Refresh();
}

void CAssetPane::SelectAsset(int index)
{
    if (GetAssets() != nullptr && index >= 0 && index < GetAssetCount())
    {
        // The library may have changed since the combo was filled (an asset made by a command
        // of the main window), and the refresh goes by the combo's choice.
        Refresh();
        {
            // Without the flag, setting the index would enter NameComboChange and cause one more
            // refresh.
            KivScopedValue refreshing(m_bRefreshing, true);
            m_pwNameCombo->setCurrentIndex(index);
        }
        m_iCurrent = index;
        Refresh();
    }
}

void CAssetPane::SelectAssetById(int id)
{
    // Ids survive reordering, while indexes don't. An id that isn't found, such as -1, leaves the
    // selection as it is.
    for (int index = 0; GetAssets() != nullptr && index < GetAssetCount(); ++index)
    {
        if (GetAssetId(index) == id)
        {
            SelectAsset(index);
            return;
        }
    }
}

// Must be called before the library is changed, as the snapshot is what undo returns to. Callers
// make sure that a model is open.
void CAssetPane::RecordUndo(const char* description) const
{
    KivSysApp::Get().AddUndoStep(GetAssets(), description, false);
}

void CAssetPane::MarkEditedWithoutUndo() const
{
    if (m_pTreeModel != nullptr)
    {
        m_pTreeModel->GetHost().MarkModified();
    }
}

void CAssetPane::AnnounceListChange()
{
    NotifyModel();
    CAssetPaneHost::Get().RefreshAssetPanes();
}

void CAssetPane::FinishAdding(int lastIndex)
{
    // Needs an open model. The maps are rebuilt first, so that the refresh and the notifications
    // already find the new ids.
    GetAssets()->RebuildIdMaps();
    Refresh();
    SelectAsset(lastIndex);
    AnnounceListChange();
}

// A spin drag records one snapshot at StartSpin and then stores each valueChanged: five steps give
// five stores but one undo step. While a value is typed, valueChanged is ignored, and
// editingFinished records and stores once. The box is captured by reference and `apply` by value,
// so the caller's function object needn't outlive this call.
void CAssetPane::BindSpinBox(CDoubleSpinBox& box, const char* description,
                             const std::function<void(double)>& apply)
{
    const auto store = [this, &box, apply]
    {
        if (GetCurrentIndex() >= 0)
        {
            apply(box.value());
        }
    };
    connect(&box, &CDoubleSpinBox::StartSpin, this,
            [this, description]
            {
                if (!m_bRefreshing && m_iCurrent >= 0)
                {
                    RecordUndo(description);
                    m_bScrolling = true;
                }
            });
    connect(&box, &CDoubleSpinBox::valueChanged, this,
            [this, store]
            {
                if (m_bScrolling && !m_bRefreshing)
                {
                    store();
                }
            });
    connect(&box, &CDoubleSpinBox::editingFinished, this,
            [this, store, description]
            {
                if (m_bRefreshing || m_iCurrent < 0)
                {
                    return;
                }
                // If editing finishes during a spin, the snapshot from StartSpin already covers
                // it, and a second one would split the edit into two undo steps.
                if (!m_bScrolling)
                {
                    RecordUndo(description);
                }
                store();
            });
    connect(&box, &CDoubleSpinBox::EndSpin, this, [this] { m_bScrolling = false; });
}

void CAssetPane::AddRemove()
{
    m_pwAddRemove->setDown(false);
    if (GetAssets() == nullptr)
    {
        return;
    }
    const SAssetKindTexts& texts = GetAssetKindTexts(m_eKind);
    CAssetAddRemoveDialog dialog(this);
    dialog.Setup(ShowsInUseMarks(), tr(texts.m_szWord), tr(texts.m_szTitle));
    for (const SAssetName& name : GetNames())
    {
        // Each entry starts as removable; a kind that protects assets in use clears the flag in
        // FillRemovableFlags.
        dialog.m_vEntries.push_back({name.m_strName, name.m_iId, true});
    }
    FillRemovableFlags(dialog.m_vEntries);
    // Taken as an id because the dialog may reorder the list. If the current asset moves from
    // place 0 to 2, the refresh keeps index 0 and SelectAssetById then goes to 2. If the asset was
    // removed, the refresh's choice stands.
    const int currentId = m_iCurrent >= 0 ? GetAssetId(m_iCurrent) : -1;

    if (dialog.exec() != QDialog::Accepted)
    {
        return;
    }
    // Recorded only after the dialog was accepted, so cancelling leaves no undo step.
    RecordUndo(texts.m_szListUndo);
    ApplyListEdit(dialog.m_vEntries);
    GetAssets()->RebuildIdMaps();
    Refresh();
    SelectAssetById(currentId);
    CAssetPaneHost::Get().RefreshAssetPanes();
    NotifyModel();
}

void CAssetPane::CopyPaste(ECopyPaste entry)
{
    if (GetAssets() == nullptr)
    {
        return;
    }
    if (entry == ECopyPaste::Copy)
    {
        if (m_iCurrent >= 0)
        {
            CopyToClipboard(m_iCurrent);
            m_bClipboardFull = true;
            // Refreshes so that the paste entries become enabled. A copy doesn't change the
            // library and takes no undo step.
            Refresh();
        }
        return;
    }
    // Pasting to a new asset works on an empty list; the other two pastes need a current asset as
    // their target.
    if (!m_bClipboardFull || (entry != ECopyPaste::PasteToNew && m_iCurrent < 0))
    {
        return;
    }

    RecordUndo(GetAssetKindTexts(m_eKind).m_szPasteUndo);
    const int target = PasteClipboard(entry == ECopyPaste::PasteToNew ? -1 : m_iCurrent,
                                      entry == ECopyPaste::PasteInto);
    // Only a new asset changes the set of ids. Pasting over or into an asset keeps the target's
    // id, so the maps still hold.
    if (entry == ECopyPaste::PasteToNew)
    {
        GetAssets()->RebuildIdMaps();
        Refresh();
        SelectAsset(target);
    }
    Refresh();
    AnnounceListChange();
}

void CAssetPane::Drag()
{
    // The drag takes over the mouse and the button may not see its release, so it is raised by
    // hand.
    m_pwDrag->setDown(false);
    if (m_bRefreshing || GetAssets() == nullptr || m_iCurrent < 0)
    {
        return;
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data. exec() returns only when the drag has ended, and
    // Qt deletes the drag object itself.
    drag->setMimeData(MakeDragData());
    drag->setDragCursor(QPixmap(AssetDragCursorPath()), Qt::CopyAction);
    drag->exec(Qt::CopyAction);
}

QMimeData* CAssetPane::MakeDragData() const
{
    auto* mime = new QMimeData;
    // Needs a current asset, since m_iCurrent is passed on untested. Just one format is set,
    // because ReadAssetDrag takes the first one offered.
    mime->setData(GetAssetKindTexts(m_eKind).m_szDragFormat,
                  EncodeAssetDrag({m_eKind, m_iCurrent, GetAssetId(m_iCurrent)}));
    return mime;
}
