#pragma once

#include "document/SelectionHistory.h"
#include "document/UndoHistory.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "scene/QtGuiLayer.h"

/// An open model with its file, its undo history and its share of the clipboard.
///
/// It is complete without a window. A window derives from it, and is stored with the model: its
/// saved properties without further ado, and all else through `WriteViewXml` and `ReadViewXml`.
/// Forces and collision objects that are read or added are offered to `AddObject`.
///
/// The application must be a `CDocumentApp`. GUI thread only. Failures are reported as messages.
class CTreeDocument : public CQtGuiLayer, public CModelHost
{
public:
    /// An empty tree, not yet computed, and without a file.
    CTreeDocument();
    ~CTreeDocument() override;

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Tree Window"; }

    CTreeModel& GetModel() { return m_cTreeModel; }
    const CTreeModel& GetModel() const { return m_cTreeModel; }

    // ---- The file. The document's name is its title: the file's name, and "*" while modified.

    /// Empty until the document is saved or loaded.
    const std::string& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const std::string& path);

    /// With the closing separator.
    std::string GetDocumentFolder() const;

    /// False only at the step of the history that was last saved or loaded.
    bool IsModified() const { return m_cUndo.IsModified(); }

    /// For a change that no undo step records, such as the recovery of a backup.
    void MarkModified() override;

    /// Also has the property bar rebuilt.
    void UpdateTitle();

    /// An empty path is the document's own. `withAssets` copies the assets' files beside it. A
    /// failure leaves the old file whole. While the application is autosaving, this prints nothing
    /// and changes nothing about the document.
    bool Save(const std::string& path = {}, bool withAssets = false);

    /// Why the last save failed, in the system's words where it was the system that refused.
    const std::string& GetSaveError() const { return m_strSaveError; }

    /// Under the next numbered name, unless that file exists.
    bool SaveIncremental();

    /// A file that is refused leaves the document as it was. The tree has yet to be computed.
    bool Load(const std::string& path);

    // ---- Undo. All that is recorded until `EndUndoAction` is one step.

    /// Before `object` changes or goes; or, with `created`, after it was made. The timeline is
    /// recorded with the document, for which the model may stand.
    void AddToUndo(KivBase* object, const std::string& description, bool created = false);
    bool IsUndoActionOpen() const { return m_cUndo.IsStepOpen(); }
    void EndUndoAction();

    void Undo();
    void Redo();

    /// Takes the newest step back for good. What the step made stays: there is no step left to
    /// hold what it was, so the document then counts as modified.
    void Revert();
    void ClearUndo(bool undo, bool redo);

    /// For the menu: `GetUndoDescription` and `GetRedoDescription`, `CanUndo` and `CanRedo`.
    const CUndoHistory& GetUndoHistory() const { return m_cUndo; }

    // ---- The history of the selection, which every compute clears

    void SnapshotSelection() { m_cSelection.Snapshot(m_cTreeModel); }
    bool CanUndoSelection() const { return m_cSelection.CanUndo(); }
    bool CanRedoSelection() const { return m_cSelection.CanRedo(); }
    void UndoSelection() { m_cSelection.Undo(m_cTreeModel); }
    void RedoSelection() { m_cSelection.Redo(m_cTreeModel); }
    void ClearSelectionHistory() { m_cSelection = {}; }

    // ---- The clipboard, one for all documents: generators, links, forces and collision objects

    void Copy();
    void Cut();
    void Paste();

    /// Leaves the clipboard alone.
    void Duplicate();

    /// Gives the selected generators the settings of the copied one, apart from its seeds and its
    /// way of placing nodes.
    void PasteInto();

    static bool CanPaste();

    /// Whether what was last copied, or duplicated, was one generator and nothing else.
    static bool CanPasteInto();

    // ---- Templates

    /// The selected generators and the links between them.
    bool SaveAsTemplate(const std::string& path);

    /// Hangs the template below the selected generator, and selects it instead.
    bool LoadTemplate(const std::string& path);
    bool LoadInternalTemplate(const std::string& path) override;

    // ---- Commands that a window may add to

    virtual void DeleteSelection();
    CForceObject* AddForce(int code) override;

    /// The model's timeline, and then the view.
    void WriteXml(KivXMLInterface& xml) final;
    void ReadXml(KivXMLInterface& xml) final;

    void OnComputeFinished() override { ClearSelectionHistory(); }

    /// One warning for each file that is read, however many computes are cut back after it.
    void OnTreeCutBack() override;

protected:
    /// What a window stores besides its properties, in files and in undo steps. An override does
    /// not call the base, which stores what a window just opened would.
    virtual void WriteViewXml(KivXMLInterface& xml);
    virtual void ReadViewXml(KivXMLInterface& /*xml*/) {}

    virtual void OnTitleChanged() {}

    /// Where `AddForce` puts a new force.
    virtual void PlaceNewForce(CForceObject& /*force*/) {}

private:
    void RefreshName();
    bool WriteFile(const std::string& path, bool withAssets);
    void WriteModel(KivXMLInterface& xml, bool withAssets);
    void ReadModel(KivXMLInterface& xml);

    SUndoEntry ApplyUndo(const SUndoEntry& entry,
                         ECreatedObjects created = ECreatedObjects::Delete);

    bool CopyTo(KivXMLInterface& xml);
    void PasteFrom(KivXMLInterface& xml);

    CTreeModel m_cTreeModel;
    std::string m_strFilePath;
    std::string m_strSaveError;
    bool m_bCutBackReported = false;
    CUndoHistory m_cUndo;
    CSelectionHistory m_cSelection;
};
