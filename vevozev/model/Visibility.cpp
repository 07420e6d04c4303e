/*
 * Hides and shows parts of a model through two separate flags per object: the user's own hidden
 * flag, and one for isolation, which hides what is not selected. The actions build a list of
 * objects, change the flags through ChangeVisibility, and ask for a new compute where part of the
 * tree comes back into view. VisibilityAction wraps the three actions on the selection or the
 * whole model and refreshes the generators and the display after them. Collision objects, forces
 * and mesh forces are switched as whole groups by ToggleGroup, which needs no compute.
 */
#include "model/Visibility.h"

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"

#include <algorithm>

namespace
{

using Objects = KivDisplayObject::Objects;

/// The user's hidden flag is saved with the object, so a change of it marks the document, though it
/// records no undo step; the isolation flag is not saved.
void SetHiddenFlag(CTreeModel& model, KivDisplayObject* object, bool hidden)
{
    // The object offers a toggle rather than a setter, so the test keeps a repeated call from
    // flipping the flag back, and from marking the document without a change.
    if (object->IsHiddenSelf() != hidden)
    {
        object->ToggleHidden();
        model.GetHost().MarkModified();
    }
}

Objects ListNodes(const CTreeModel& model)
{
    Objects nodes;
    model.GetRootNode()->CollectObjects(nodes);
    return nodes;
}

Objects ListGenerators(const CTreeModel& model)
{
    return {model.GetGenerators().begin(), model.GetGenerators().end()};
}

Objects ListCollisionObjects(const CTreeModel& model)
{
    return {model.GetCollisionObjects().begin(), model.GetCollisionObjects().end()};
}

Objects ListForces(const CTreeModel& model, bool meshForces)
{
    Objects forces;
    std::ranges::copy_if(model.GetForces(), std::back_inserter(forces),
                         [=](const CForceObject* force)
                         { return force->IsMeshForce() == meshForces; });
    return forces;
}

/// What the user can select at present: nodes or generators, and the forces and collision objects.
Objects ListSelectable(const CTreeModel& model)
{
    Objects objects = model.IsNodeEditing() ? ListNodes(model) : ListGenerators(model);
    objects.insert(objects.end(), model.GetForces().begin(), model.GetForces().end());
    std::ranges::copy(model.GetCollisionObjects(), std::back_inserter(objects));
    return objects;
}

Objects ListAll(const CTreeModel& model)
{
    Objects objects = ListSelectable(model);
    // Adds the half of the tree that the current editing mode leaves out. Forces and collision
    // objects are already in the list and must not be added twice.
    std::ranges::copy(model.IsNodeEditing() ? ListGenerators(model) : ListNodes(model),
                      std::back_inserter(objects));
    return objects;
}

/// Hidden parts of the tree are not computed, so one that the change reveals has to catch up.
template <typename TChange>
void ChangeVisibility(CTreeModel& model, KivDisplayObject* object, TChange change)
{
    // What counts is whether the object is hidden on the whole, before and after, and not a single
    // flag: one that isolation still hides has nothing to catch up on when its own flag is
    // cleared.
    const bool wasHidden = object->IsHidden();
    change();
    if (!wasHidden || object->IsHidden())
    {
        return;
    }

    // Forces and collision objects match neither cast, so showing them requests no compute.
    if (auto* generator = dynamic_cast<CGenerator*>(object))
    {
        generator->MarkNodesChildrenDirty();
        model.RequestCompute();
    }
    else if (auto* node = dynamic_cast<CNode*>(object))
    {
        node->GetGenerator()->ApplyToNode(node, false, true);
        node->MarkDirty();
        model.RequestCompute();
    }
}

bool IsAnyVisible(const Objects& group)
{
    // An empty group counts as not visible, since all_of is true of nothing.
    return !std::ranges::all_of(group, &KivNode::IsHidden);
}

void ToggleGroup(CTreeModel& model, const Objects& group)
{
    // Decided once, before any flag changes. With one of three objects visible all three are
    // hidden, and the next call shows them all.
    const bool hide = IsAnyVisible(group);
    for (KivDisplayObject* object : group)
    {
        SetHiddenFlag(model, object, hide);
    }
}

} // namespace

void VisibilityAction(CTreeModel& model, EVisibilityAction action)
{
    switch (action)
    {
    case EVisibilityAction::ToggleHidden:
        ToggleSelectedHidden(model);
        break;
    case EVisibilityAction::ToggleIsolation:
        ToggleIsolation(model);
        break;
    case EVisibilityAction::ShowAll:
        ShowAll(model);
        break;
    }

    // The actions change flags on objects, so the generators bring their visible nodes up to date
    // afterwards. Calling one of the three functions directly skips this step and the redraw
    // requests.
    std::ranges::for_each(model.GetGenerators(), &CGenerator::UpdateVisibleNodes);
    model.RequestBatchRebuild();
    KivSysApp::Get().RequestRedrawAll(true);
    KivSysApp::Get().RequestRedraw();
}

void ToggleSelectedHidden(CTreeModel& model)
{
    for (KivDisplayObject* object : ListSelectable(model))
    {
        if (object->IsSelected())
        {
            // Each object flips by its own flag, so a mixed selection trades places: the hidden
            // one appears and the visible one goes. ToggleGroup, in contrast, brings its objects
            // to one state.
            ChangeVisibility(model, object,
                             [&] { SetHiddenFlag(model, object, !object->IsHiddenSelf()); });
        }
    }
    model.RequestBatchRebuild();
}

void ToggleIsolation(CTreeModel& model)
{
    const Objects objects = ListSelectable(model);
    const auto isSelected = [](const KivDisplayObject* object) { return object->IsSelected(); };
    const auto isInTheWay = [](const KivDisplayObject* object)
    { return !object->IsSelected() && !object->IsHidden(); };
    // With A selected among A, B and C, the first call hides B and C. The second finds nothing in
    // the way and ends the isolation. If B is selected instead while A alone is showing, A is in
    // the way, and the isolation moves straight to B. Without a selection the call always ends it.
    const bool isolate =
        std::ranges::any_of(objects, isSelected) && std::ranges::any_of(objects, isInTheWay);

    // An isolation may have begun in the other editing mode, so its end reaches all objects.
    for (KivDisplayObject* object : isolate ? objects : ListAll(model))
    {
        // Objects that the user has hidden keep that flag, so they stay hidden when the isolation
        // ends.
        ChangeVisibility(model, object,
                         [=] { object->SetIsolateHidden(isolate && !object->IsSelected()); });
    }
    model.SetIsolationActive(isolate);
    model.RequestBatchRebuild();
}

void ShowAll(CTreeModel& model)
{
    for (KivDisplayObject* object : ListAll(model))
    {
        if (object->IsHidden())
        {
            ChangeVisibility(model, object,
                             [&]
                             {
                                 // Both flags are cleared within one change, so that
                                 // ChangeVisibility compares the state before with the final one.
                                 // An object that was hidden by isolation alone does not mark the
                                 // document.
                                 object->SetIsolateHidden(false);
                                 SetHiddenFlag(model, object, false);
                             });
        }
    }
    model.SetIsolationActive(false);
    model.RequestBatchRebuild();
}

void ToggleCollisionObjectVisibility(CTreeModel& model)
{
    ToggleGroup(model, ListCollisionObjects(model));
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().UpdateToolbar();
}

void ToggleForceVisibility(CTreeModel& model)
{
    // Mesh forces have a toggle of their own and are left as they are here.
    ToggleGroup(model, ListForces(model, false));
    KivSysApp::Get().UpdateToolbar();
    KivSysApp::Get().RequestRedraw();
}

void ToggleMeshForceVisibility(CTreeModel& model)
{
    ToggleGroup(model, ListForces(model, true));
    KivSysApp::Get().UpdateToolbar();
    KivSysApp::Get().RequestRedraw();
}

bool AreCollisionObjectsVisible(const CTreeModel& model)
{
    // The same test by which ToggleGroup decides, so true means that the next toggle hides the
    // group.
    return IsAnyVisible(ListCollisionObjects(model));
}

bool AreForcesVisible(const CTreeModel& model)
{
    return IsAnyVisible(ListForces(model, false));
}

bool AreMeshForcesVisible(const CTreeModel& model)
{
    return IsAnyVisible(ListForces(model, true));
}
