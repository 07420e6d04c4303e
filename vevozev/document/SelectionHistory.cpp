/*
 * Steps through past selections, held as sets of ids so that no pointer can outlive its object.
 * `Snapshot` files the previous set under undo and drops the redo steps, while `Move` serves both
 * directions by exchanging the current set for the top of one stack. Both end with the current set
 * matching what the model really has selected.
 */
#include "document/SelectionHistory.h"

#include "core/KivSysApp.h"
#include "document/ObjectIndex.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"

namespace
{

std::set<KivGuid> GatherIds(CTreeModel& model)
{
    KivDisplayObject::Objects objects;
    model.GatherSelection(objects, false);

    std::set<KivGuid> ids;
    std::ranges::transform(objects, std::inserter(ids, ids.end()),
                           &KivDisplayObject::GetInstanceId);
    return ids;
}

} // namespace

void CSelectionHistory::Snapshot(CTreeModel& model)
{
    Selection selection = GatherIds(model);
    if (selection != m_setCurrent)
    {
        m_vUndo.push_back(std::exchange(m_setCurrent, std::move(selection)));
        m_vRedo.clear();
    }
}

void CSelectionHistory::Move(std::vector<Selection>& from, std::vector<Selection>& to,
                             CTreeModel& model)
{
    if (from.empty())
    {
        return;
    }
    to.push_back(std::exchange(m_setCurrent, std::move(from.back())));
    from.pop_back();

    model.SetAllSelected(false, true);
    CObjectIndex index(model);
    for (const KivGuid& id : m_setCurrent)
    {
        // Control points are searched apart from the index, and first. An id found in neither
        // place is skipped.
        KivDisplayObject* const point = FindByGuid(model.GetControlPoints(), id);
        if (KivDisplayObject* const object = point ? point : index.Find(id))
        {
            object->SetSelected(true);
        }
    }

    // Some may be gone, and what is left must not be taken for a new selection.
    m_setCurrent = GatherIds(model);

    KivSysApp& app = KivSysApp::Get();
    model.RequestBatchRebuild();
    app.RequestRefresh();
    app.RefreshPropertyBar(true, false);
}
