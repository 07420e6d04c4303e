// Recording, undoing and redoing steps.

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/ObjectIndex.h"
#include "document/Serialization.h"
#include "document/TreeDocument.h"
#include "document/UndoReplay.h"

namespace
{

void ReportLateRecording(const KivBase* object)
{
    if (object)
    {
        KivPrintf("<error> Object [%s] tried to be added to the undo buffer during a save or "
                  "load.\n",
                  object->GetName().c_str());
    }
    else
    {
        KivPrintf("<error> Null object tried to be added to the undo buffer during a save or "
                  "load.\n");
    }
}

} // namespace

void CTreeDocument::AddToUndo(KivBase* object, const std::string& description, bool created)
{
    const SSerialization& serialization = CSerialization::GetCurrent();
    // Recording while a file is read or written is reported as an error. The cases further down,
    // such as replaying a step or copying to the clipboard, are passed over in silence.
    if (serialization.m_bUsesFile)
    {
        ReportLateRecording(object);
        return;
    }

    // The document stands in for its tree model, so changes to the model as a whole are recorded
    // on the document. A null object, or one that holds no properties, gives null here and is
    // ignored.
    auto* const recorded =
        object == &m_cTreeModel ? this : dynamic_cast<KivPropertyContainer*>(object);
    if (!recorded || serialization.m_bApplyingUndo || serialization.m_bWriting)
    {
        return;
    }

    CUndoRecorder& step = m_cUndo.OpenStep(m_cTreeModel, description);
    if (created)
    {
        step.RecordCreated(*recorded);
    }
    else
    {
        step.RecordState(*recorded);
    }
    m_cTreeModel.SetRevertibleStep(true);
}

void CTreeDocument::EndUndoAction()
{
    m_cUndo.CloseStep();
    RefreshName();
}

void CTreeDocument::ClearUndo(bool undo, bool redo)
{
    m_cUndo.Clear(undo, redo);
}

SUndoEntry CTreeDocument::ApplyUndo(const SUndoEntry& entry, ECreatedObjects created)
{
    KivSysApp& app = KivSysApp::Get();
    m_cTreeModel.SetRevertibleStep(false);

    // Counted before the replay, so that the generation editor is refreshed only if the number of
    // generators has changed.
    const size_t generatorCount = m_cTreeModel.GetGenerators().size();
    // The entry that leads back again: after an undo it serves the redo, and the other way round.
    SUndoEntry opposite = ReplayUndoEntry(*this, entry, created);

    m_cTreeModel.RequestBatchRebuild();
    if (m_cTreeModel.GetGenerators().size() != generatorCount)
    {
        app.RefreshGenerationEditor();
    }
    app.SelectionChanged();
    app.RequestRefresh();
    return opposite;
}

void CTreeDocument::Undo()
{
    // Closes a step that is still open before asking whether there is one, so that the latest edit
    // can be undone as well.
    m_cUndo.CloseStep();
    if (m_cUndo.CanUndo())
    {
        m_cUndo.Undo([this](const SUndoEntry& entry) { return ApplyUndo(entry); });
        UpdateTitle();
    }
}

void CTreeDocument::Redo()
{
    if (m_cUndo.CanRedo())
    {
        m_cUndo.Redo([this](const SUndoEntry& entry) { return ApplyUndo(entry); });
        UpdateTitle();
    }
}

void CTreeDocument::Revert()
{
    bool kept = false;
    m_cUndo.Revert(
        [this, &kept](const SUndoEntry& entry)
        {
            // With Keep, objects created in the step may outlive the replay, so whether any did is
            // looked up afterwards.
            SUndoEntry opposite = ApplyUndo(entry, ECreatedObjects::Keep);
            // Built after the replay, so that it shows the objects that are really left.
            CObjectIndex index(m_cTreeModel);
            kept = std::ranges::any_of(entry.m_vCreated, [&index](const KivGuid& id)
                                       { return index.Find(id) != nullptr; });
            return opposite;
        });
    // An object that stayed means the model is not back to what it was before the step, so the
    // document has to count as modified. This waits until Revert has finished its own bookkeeping.
    if (kept)
    {
        m_cUndo.MarkModified();
    }
    UpdateTitle();
}
