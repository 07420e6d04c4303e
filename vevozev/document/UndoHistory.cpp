/*
 * Records what a step is about to change and keeps the finished steps on two stacks. `OpenStep`
 * hands out one recorder until `CloseStep` turns it into an entry: the XML of the former states,
 * the order of the objects and the ids of those created. `Move` gives an entry to `apply` and puts
 * the returned counterpart on the other stack. A revision number travels with the entries, so that
 * going back to a state also brings back its number.
 */
#include "document/UndoHistory.h"

#include "document/ObjectIndex.h"
#include "document/ObjectWriter.h"
#include "document/Serialization.h"
#include "document/SettingsXml.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

/// The generator whose nodes depend on the object, if there is one.
CGenerator* GetGeneratorAtStake(KivPropertyContainer& object)
{
    // A link puts at stake the nodes of the generator it leads to, not of the one it starts from.
    const auto* const link = dynamic_cast<const CLink*>(&object);
    return link ? link->GetTarget() : dynamic_cast<CGenerator*>(&object);
}

bool MayHoldUsersWork(const CNode& node)
{
    return node.GetEdits() || node.IsEdited() || node.IsDeleted() || node.HasStroke();
}

} // namespace

CUndoRecorder::CUndoRecorder(CTreeModel& model, const std::string& description)
    : m_cModel(model), m_pSnapshot(std::make_unique<KivMasterXMLInterface>())
{
    m_sEntry.m_strDescription = description;
    std::ranges::transform(ListObjects(model), std::back_inserter(m_sEntry.m_vOrder),
                           &KivDisplayObject::GetInstanceId);
    WriteRootElement(model, *m_pSnapshot);
}

CUndoRecorder::~CUndoRecorder() = default;

void CUndoRecorder::Describe(const std::string& description)
{
    if (description != m_sEntry.m_strDescription)
    {
        m_sEntry.m_strDescription = "multiple actions";
    }
}

void CUndoRecorder::RecordState(KivPropertyContainer& object)
{
    // Only the first call for an object in a step counts, since that is its state before the step.
    // A later one would store it half changed.
    if (!m_setRecorded.insert(object.GetInstanceId()).second)
    {
        return;
    }

    // What is pending is an earlier edit, which must not take effect as part of a serialization.
    object.UpdateIfPending();
    {
        // This scope ends before the edited nodes are searched, because that search flushes
        // updates of its own.
        const CSerialization writing(
            {.m_bWriting = true, .m_bApplyingUndo = CSerialization::GetCurrent().m_bApplyingUndo});
        WriteObject(object, *m_pSnapshot);
    }

    if (CGenerator* const generator = GetGeneratorAtStake(object))
    {
        RecordEditedNodes(*generator);
    }
}

/// A change to a generator may cost it, and those below it, any of their nodes.
void CUndoRecorder::RecordEditedNodes(CGenerator& top)
{
    CTreeModel::Generators generators = {&top};
    m_cModel.GetAllDescendants(&top, generators);
    for (CGenerator* generator : generators)
    {
        if (!m_setSearched.insert(generator->GetInstanceId()).second)
        {
            continue;
        }
        generator->FlushUpdates();
        for (CNode* node : generator->GetNodes())
        {
            if (MayHoldUsersWork(*node))
            {
                RecordState(*node);
            }
        }
    }
}

void CUndoRecorder::RecordSettings()
{
    WriteAoSettings(m_cModel, *m_pSnapshot);
}

void CUndoRecorder::RecordCreated(const KivPropertyContainer& object)
{
    m_sEntry.m_vCreated.push_back(object.GetInstanceId());
    // An object made during the step has no earlier state, so marking it as recorded keeps
    // `RecordState` from storing one.
    m_setRecorded.insert(object.GetInstanceId());
}

SUndoEntry CUndoRecorder::Finish()
{
    m_sEntry.m_vSnapshot = m_pSnapshot->SaveToBuffer();
    // Empties the recorder, so this may be called only once. `CloseStep` destroys the recorder
    // afterwards.
    return std::move(m_sEntry);
}

std::string CUndoHistory::GetUndoDescription() const
{
    if (m_cOpenStep)
    {
        return m_cOpenStep->GetDescription();
    }
    return m_vUndo.empty() ? "" : m_vUndo.back().m_strDescription;
}

std::string CUndoHistory::GetRedoDescription() const
{
    return m_vRedo.empty() ? "" : m_vRedo.back().m_strDescription;
}

CUndoRecorder& CUndoHistory::OpenStep(CTreeModel& model, const std::string& description)
{
    if (!m_cOpenStep)
    {
        m_vRedo.clear();
        m_cOpenStep.emplace(model, description);
    }
    m_cOpenStep->Describe(description);
    return *m_cOpenStep;
}

void CUndoHistory::CloseStep()
{
    if (!m_cOpenStep)
    {
        return;
    }

    // The occlusion settings are taken as the step ends, so that it keeps those they were given
    // during the step.
    m_cOpenStep->RecordSettings();
    m_vUndo.push_back(m_cOpenStep->Finish());
    // The entry keeps the revision from before the step, and the present state gets a number not
    // used before. With a revision of 4 and a last revision of 6, the entry holds 4 and both
    // counters become 7.
    m_vUndo.back().m_uiRevision = std::exchange(m_uiRevision, ++m_uiLastRevision);
    m_cOpenStep.reset();
    if (m_vUndo.size() > c_uiMaxSteps)
    {
        m_vUndo.pop_front();
    }
}

void CUndoHistory::Move(Stack& from, Stack& to, const Apply& apply)
{
    // `from` must not be empty. At revision 7, undoing an entry that holds 4 sets the revision to
    // 4 and stores 7 in the redo entry, so that redo leads back to 7.
    const SUndoEntry entry = std::move(from.back());
    from.pop_back();
    to.push_back(apply(entry));
    to.back().m_uiRevision = std::exchange(m_uiRevision, entry.m_uiRevision);
}

void CUndoHistory::Revert(const Apply& apply)
{
    // An open step is closed first and so is itself the newest one, which is taken back. The
    // counterpart that `apply` returns is dropped, so no redo remains.
    CloseStep();
    m_vRedo.clear();
    if (m_vUndo.empty())
    {
        return;
    }
    const SUndoEntry entry = std::move(m_vUndo.back());
    m_vUndo.pop_back();
    apply(entry);
    m_uiRevision = entry.m_uiRevision;
}

void CUndoHistory::Clear(bool undo, bool redo)
{
    if (undo)
    {
        // Closing an open step first lets it be cleared with the rest.
        CloseStep();
        m_vUndo.clear();
    }
    if (redo)
    {
        m_vRedo.clear();
    }
}
