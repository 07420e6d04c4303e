#pragma once

#include "asset_panes/AssetKind.h"
#include "asset_panes/AssetListEdit.h"

#include <QDockWidget>

#include <functional>

class CAssets;
class CDoubleSpinBox;
class CTreeModel;
class QAction;
class QComboBox;
class QMimeData;
class QPushButton;
class QToolButton;
class QVBoxLayout;

/// What every asset pane shares: the top bar with the name combo, the add/remove dialog, the
/// copy/paste menu and the drag; following the active model; the refresh; one undo snapshot of
/// the whole library before each edit.
///
/// Records are looked up by the current index whenever they are needed, never kept, since every
/// add, removal or undo moves them.
class CAssetPane : public QDockWidget
{
    Q_OBJECT

public:
    CAssetPane(EAssetKind kind, QWidget* parent);

    /// Null when no model is open.
    void SetTreeModel(CTreeModel* model);
    CTreeModel* GetTreeModel() const { return m_pTreeModel; }
    CAssets* GetAssets() const;

    void Refresh();

    /// -1 when there is none.
    int GetCurrentIndex() const { return m_iCurrent; }

    /// Makes current the asset with that id, if there is one.
    void SelectAssetById(int id);
    void SelectAsset(int index);

    EAssetKind GetKind() const { return m_eKind; }

    QAction* GetCopyPasteAction(ECopyPaste entry) const { return m_aCopyPaste[int(entry)]; }

    void AddRemove();
    void CopyPaste(ECopyPaste entry);
    void Drag();

    /// What a drag of the current asset carries; the caller owns it.
    QMimeData* MakeDragData() const;
    virtual void AddSpecial() = 0;

protected:
    /// Where the kind's controls go, below the top bar.
    QVBoxLayout& GetContentLayout() const { return *m_pContentLayout; }
    QWidget& GetContent() const { return *m_pwContent; }
    QPushButton& GetAddSpecialButton() const { return *m_pwAddSpecial; }
    QPushButton& GetDragButton() const { return *m_pwDrag; }
    QComboBox& GetNameCombo() const { return *m_pwNameCombo; }

    bool IsRefreshing() const { return m_bRefreshing; }
    void MarkClipboardFull() { m_bClipboardFull = true; }

    /// Records an undo snapshot of the library.
    void RecordUndo(const char* description) const;
    /// For the edits that take no undo step but change what is saved: closing must still ask.
    void MarkEditedWithoutUndo() const;

    /// Calls the kind's change notification and has every pane take the model again.
    void AnnounceListChange();

    /// One snapshot per drag, or per typed value; `apply` stores the value and notifies.
    void BindSpinBox(CDoubleSpinBox& box, const char* description,
                     const std::function<void(double)>& apply);

    /// After adding assets: rebuilds the id maps, selects the last one and announces it.
    void FinishAdding(int lastIndex);

    // ---- The kind
    virtual AssetNames GetNames() const = 0;
    virtual int GetAssetCount() const = 0;
    virtual int GetAssetId(int index) const = 0;
    virtual void ApplyListEdit(std::vector<SAssetListEntry>& entries) = 0;
    virtual void FillRemovableFlags(std::vector<SAssetListEntry>& /*entries*/) const {}
    virtual bool ShowsInUseMarks() const { return false; }
    virtual void CopyToClipboard(int index) = 0;
    /// Pastes over `index`, or with -1 onto a new asset; answers the target's index.
    virtual int PasteClipboard(int index, bool keepName) = 0;

    /// Fills the controls from the current asset, or clears them when there is none.
    virtual void LoadControls() = 0;
    virtual void ClearControls() = 0;
    virtual void NotifyModel() = 0;
    /// Closes the shared colour selector when this pane opened it; the model or the current
    /// asset it was working for is going away.
    virtual void CloseOwnColorSelector() {}

    /// Enables the controls that an empty list leaves usable.
    virtual void EnableAlways() {}

private:
    void NameComboChange(int index);

    EAssetKind m_eKind;
    CTreeModel* m_pTreeModel = nullptr;
    int m_iCurrent = -1;
    bool m_bRefreshing = false;
    bool m_bScrolling = false;
    bool m_bClipboardFull = false;

    QWidget* m_pwContent;
    QVBoxLayout* m_pContentLayout;
    QPushButton* m_pwDrag;
    QComboBox* m_pwNameCombo;
    QPushButton* m_pwAddRemove;
    QPushButton* m_pwAddSpecial;
    QToolButton* m_pwCopyPaste;
    QAction* m_aCopyPaste[4];
};

/// The asset panes of one kind of record, with its clipboard.
template <typename TRecord>
class TAssetPane : public CAssetPane
{
public:
    using CAssetPane::CAssetPane;

protected:
    virtual std::vector<TRecord>& GetRecords() const = 0;
    /// A new asset with the kind's defaults; answers its index.
    virtual int AddRecord(const std::string& name) = 0;
    virtual void RemoveRecord(int index) = 0;

    /// Hooks around a copy and a paste, for what a record may not share.
    virtual void AfterCopy(TRecord& /*clipboard*/) {}
    virtual void BeforePaste(TRecord& /*target*/) {}
    virtual void AfterPaste(TRecord& /*target*/) {}

    /// Null when there is no current asset.
    TRecord* GetCurrent() const
    {
        const int index = GetCurrentIndex();
        return GetAssets() != nullptr && index >= 0 && index < std::ssize(GetRecords())
                   ? &GetRecords()[index]
                   : nullptr;
    }

    AssetNames GetNames() const override
    {
        AssetNames names;
        for (const TRecord& record : GetRecords())
        {
            names.push_back({record.Name, record.ID});
        }
        return names;
    }

    int GetAssetCount() const override { return static_cast<int>(GetRecords().size()); }
    int GetAssetId(int index) const override { return GetRecords()[index].ID; }

    void ApplyListEdit(std::vector<SAssetListEntry>& entries) override
    {
        ApplyAssetListEdit<TRecord>(entries,
                                    {[this]() -> std::vector<TRecord>& { return GetRecords(); },
                                     [this](const std::string& name) { return AddRecord(name); },
                                     [this](int index) { RemoveRecord(index); }});
    }

    void CopyToClipboard(int index) override
    {
        m_cClipboard = GetRecords()[index];
        AfterCopy(m_cClipboard);
    }

    int PasteClipboard(int index, bool keepName) override
    {
        const int target = index >= 0 ? index : AddRecord(m_cClipboard.Name);
        TRecord& record = GetRecords()[target];
        const int id = record.ID;
        const std::string name = record.Name;
        BeforePaste(record);
        record = m_cClipboard;
        record.ID = id;
        if (keepName)
        {
            record.Name = name;
        }
        else
        {
            AssetNames others = GetNames();
            others.erase(others.begin() + target);
            record.Name = MakePastedName(m_cClipboard.Name, others);
        }
        AfterPaste(record);
        return target;
    }

    const TRecord& GetClipboard() const { return m_cClipboard; }

    void SetClipboardRecord(const TRecord& record)
    {
        m_cClipboard = record;
        AfterCopy(m_cClipboard);
        MarkClipboardFull();
    }

private:
    TRecord m_cClipboard;
};
