#pragma once

#include "core/KivGuid.h"

#include <set>
#include <vector>

class CTreeModel;

/// The selections that a user can step back and forth through. It knows objects by their ids, so
/// one that has been deleted is simply not selected again.
class CSelectionHistory
{
public:
    /// Makes the model's selection the newest one, unless it is that already.
    void Snapshot(CTreeModel& model);

    bool CanUndo() const { return !m_vUndo.empty(); }
    bool CanRedo() const { return !m_vRedo.empty(); }
    void Undo(CTreeModel& model) { Move(m_vUndo, m_vRedo, model); }
    void Redo(CTreeModel& model) { Move(m_vRedo, m_vUndo, model); }

private:
    using Selection = std::set<KivGuid>;

    void Move(std::vector<Selection>& from, std::vector<Selection>& to, CTreeModel& model);

    Selection m_setCurrent;
    std::vector<Selection> m_vUndo;
    std::vector<Selection> m_vRedo;
};
