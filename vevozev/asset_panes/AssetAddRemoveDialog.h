#pragma once

#include "asset_panes/AssetListEdit.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

/// Adds, renames, orders and removes the assets of one kind. Nothing reaches the library until
/// the pane applies the entries of an accepted dialog (`ApplyAssetListEdit`).
class CAssetAddRemoveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAssetAddRemoveDialog(QWidget* parent);

    /// `showInUse` marks the entries that may not be removed with a lock.
    void Setup(bool showInUse, const QString& kindWord, const QString& title);

    /// Filled before the dialog is shown, and read after it was accepted.
    std::vector<SAssetListEntry> m_vEntries;

    QListWidget* GetList() const { return m_pwList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MoveUp();
    void MoveDown();
    void Add();
    void Rename();
    void Remove();
    void ItemChanged(QListWidgetItem* item);
    void SelectionChanged();

    void Populate();
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

    /// Moves each selected entry one place towards `step`, unless a border stops it.
    void MoveSelection(int step);

    bool m_bShowInUse = false;
    std::string m_strKindWord;
    int m_iNameCounter = 0;
    bool m_bBusy = false;

    QListWidget* m_pwList;
    QPushButton* m_pwAdd;
    QPushButton* m_pwRename;
    QToolButton* m_pwMoveUp;
    QToolButton* m_pwMoveDown;
    QPushButton* m_pwRemove;
    QLabel* m_pwInUseIcon;
    QLabel* m_pwInUseText;
    QPushButton* m_pwOk;
};
