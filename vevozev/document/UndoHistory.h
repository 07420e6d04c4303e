#pragma once

#include "core/KivGuid.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class CGenerator;
class CTreeModel;
class KivMasterXMLInterface;
class KivPropertyContainer;

/// All that it takes to put a document back as it was before one step.
struct SUndoEntry
{
    std::string m_strDescription;
    std::vector<uint8_t>
        m_vSnapshot;                 ///< A compressed document of the objects that changed or went.
    std::vector<KivGuid> m_vCreated; ///< The objects that the step made.
    std::vector<KivGuid> m_vOrder;   ///< The model's lists, so that what went returns to its place.
    uint64_t m_uiRevision = 0;       ///< Of the document before the step.
};

/// What becomes of the objects that the step made.
enum class ECreatedObjects
{
    Delete, ///< An undo or a redo, which its opposite brings back.
    Keep    ///< A step taken back for good: nothing else holds what they were.
};

/// Gathers one `SUndoEntry`. An object keeps the state in which it was first recorded.
class CUndoRecorder
{
public:
    CUndoRecorder(CTreeModel& model, const std::string& description);
    ~CUndoRecorder();

    const std::string& GetDescription() const { return m_sEntry.m_strDescription; }

    /// A step of several kinds of edits gets a description that says so.
    void Describe(const std::string& description);

    /// A generator or a link brings along the edited and the drawn nodes that depend on it.
    void RecordState(KivPropertyContainer& object);
    void RecordCreated(const KivPropertyContainer& object);

    /// The model's occlusion settings as they are now.
    void RecordSettings();

    SUndoEntry Finish();

private:
    void RecordEditedNodes(CGenerator& top);

    CTreeModel& m_cModel;
    SUndoEntry m_sEntry;
    std::unique_ptr<KivMasterXMLInterface> m_pSnapshot;
    std::unordered_set<KivGuid> m_setRecorded;
    std::unordered_set<KivGuid> m_setSearched; ///< Generators whose nodes have been gone through.
};

/// The undo and redo stacks of a document. Every state that the document passes through has a
/// revision number, by which it knows the state that it was saved in when it gets back there.
class CUndoHistory
{
public:
    static constexpr size_t c_uiMaxSteps = 100;

    bool CanUndo() const { return IsStepOpen() || !m_vUndo.empty(); }
    bool CanRedo() const { return !m_vRedo.empty(); }

    /// Empty when there is no such step.
    std::string GetUndoDescription() const;
    std::string GetRedoDescription() const;

    bool IsStepOpen() const { return m_cOpenStep.has_value(); }

    /// The open step, or else a new one, which ends all chance of redoing.
    CUndoRecorder& OpenStep(CTreeModel& model, const std::string& description);
    void CloseStep();

    /// `apply` puts the document back as an entry has it, and returns the opposite entry. No step
    /// may be open, and the stack must not be empty.
    using Apply = std::function<SUndoEntry(const SUndoEntry&)>;
    void Undo(const Apply& apply) { Move(m_vUndo, m_vRedo, apply); }
    void Redo(const Apply& apply) { Move(m_vRedo, m_vUndo, apply); }

    /// Closes the open step and takes the newest back for good: `apply` puts the document back,
    /// its opposite is dropped, and so is all chance of redoing. Nothing when there is no step.
    void Revert(const Apply& apply);

    void Clear(bool undo, bool redo);

    bool IsModified() const { return IsStepOpen() || m_uiSavedRevision != m_uiRevision; }
    void MarkSaved() { m_uiSavedRevision = m_uiRevision; }
    void MarkModified() { m_uiSavedRevision.reset(); }

private:
    using Stack = std::deque<SUndoEntry>; ///< The newest is last.

    void Move(Stack& from, Stack& to, const Apply& apply);

    Stack m_vUndo;
    Stack m_vRedo;
    std::optional<CUndoRecorder> m_cOpenStep;
    uint64_t m_uiRevision = 0;
    uint64_t m_uiLastRevision = 0;
    std::optional<uint64_t> m_uiSavedRevision = 0;
};
