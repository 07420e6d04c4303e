// Taking objects out of the model, so that nothing is left pointing at them.

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "scene/KivDisplaySystem.h"

#include <ranges>

namespace
{

// Takes nodes, links, generators, forces and collision shapes out of the model and clears the
// pointers to them before they are freed. `DestroyObject` does this for the owned lists,
// `OnNodeDeleted` for nodes, while `DeleteForces` keeps its objects alive until the force groups
// are rebuilt. Undo steps are recorded while the object still exists. `DeleteObjects` removes
// nodes, then links, then generators, since each may free or point to what went before. It and
// `DeleteLinksToTarget` add up what the link deletions report and pass the sum to `OnLinksDeleted`
// once.
void RecordDeletion(KivBase* object, bool recordUndo = true)
{
    if (recordUndo)
    {
        KivSysApp::Get().AddUndoStep(object, "object deletion");
    }
}

/// Those of the model's objects that are listed, each once.
template <typename T>
std::vector<T*> FindListed(std::vector<T*> owned, const KivDisplayObject::Objects& listed)
{
    // The filter runs over the model's own objects, so the result keeps the model's order, and
    // listed objects of another type drop out.
    std::erase_if(owned, [&listed](const T* object)
                  { return std::ranges::find(listed, object) == listed.end(); });
    return owned;
}

template <typename T>
std::vector<T*> FindSelected(std::vector<T*> owned)
{
    std::erase_if(owned, [](const T* object) { return !object->IsSelected(); });
    return owned;
}

std::vector<CNode*> FindNodesBelowRoot(const KivDisplayObject::Objects& objects)
{
    std::vector<CNode*> nodes;
    for (KivDisplayObject* object : objects)
    {
        auto* const node = dynamic_cast<CNode*>(object);
        // Objects that are no nodes fail the cast, and the root node has no parent, so neither is
        // deleted.
        if (node && node->GetParentNode())
        {
            nodes.push_back(node);
        }
    }
    return nodes;
}

/// Without the root generator, which the tree's root node cannot do without.
std::vector<CGenerator*> WithoutRoot(std::vector<CGenerator*> generators)
{
    std::erase_if(generators, std::mem_fn(&CGenerator::IsRoot));
    return generators;
}

bool IsSubdivision(const CGenerator* generator)
{
    // A link may lack a source or a target, so null is allowed and counts as no subdivision.
    return generator && generator->GetTemplate()->IsSubDivNode();
}

} // namespace

// The view and the model let go of the object before it releases its own ties. `Take` then hands
// over ownership, and as the result is dropped, the object is freed there. The caller's pointer is
// invalid afterwards.
template <typename T>
void CTreeModel::DestroyObject(COwnedList<T>& list, T* object)
{
    RemoveFromView(object);
    ForgetObject(object);
    object->ReleaseAll();
    list.Take(object);
}

void CTreeModel::ForgetObject(KivDisplayObject* object)
{
    if (m_pEditFocus == object)
    {
        SetEditFocusObject(nullptr);
    }
    GetHost().OnObjectDeleted(object);
}

void CTreeModel::RemoveFromView(KivDisplayObject* object) const
{
    // While the model is closing, the view is not touched.
    KivDisplaySystem* const view = m_bClosing ? nullptr : KivSysApp::Get().GetActiveDisplaySystem();
    if (view)
    {
        view->RemoveObject(object);
        view->OnHeldObjectReleased(object);
    }
}

// Clears each place in the model that may hold the node: edit focus, control points, manipulators,
// queued requests and edits, the drawing state and the degradation state. A new member that stores
// a node pointer needs a line here too.
void CTreeModel::OnNodeDeleted(CNode* node)
{
    ForgetObject(node);
    RemoveControlPointsOf(node);
    std::erase(m_vManipulatorNodes, node);
    std::erase(m_vControlPointRequests, node);
    std::erase_if(m_vControlPointEdits,
                  [node](const SControlPointEdit& edit) { return edit.m_pNode == node; });

    // The loop runs over the addresses of the two members, so that it clears the members and not
    // copies of them.
    for (CNode** strokeNode : {&m_sHandDrawing.m_pStrokeParent, &m_sHandDrawing.m_pHandDrawnNode})
    {
        if (*strokeNode == node)
        {
            *strokeNode = nullptr;
        }
    }
    if (m_sDegradation.m_pEditedNode == node)
    {
        m_sDegradation.m_pEditedNode = nullptr;
    }
    m_bBonesStale = true;
}

// All nodes are forgotten before the first is freed, so nothing looks up a node that is already
// gone. The generators then free their nodes, and the root goes last.
void CTreeModel::DestroyTree()
{
    if (!m_pRootNode)
    {
        return;
    }

    Objects nodes;
    m_pRootNode->CollectObjects(nodes);
    for (KivDisplayObject* node : nodes)
    {
        OnNodeDeleted(static_cast<CNode*>(node));
    }
    for (CGenerator* generator : GetGenerators())
    {
        generator->DestroyNodes();
    }
    m_pRootNode.reset();
}

void CTreeModel::DestroyAllObjects()
{
    const auto destroyAll = [this](auto& list)
    {
        // The list is read anew on each turn, because `DestroyObject` shortens it. Taking from the
        // back ends when it is empty.
        while (!list.Get().empty())
        {
            DestroyObject(list, list.Get().back());
        }
    };

    DestroyTree();
    // Links go before the generators that they connect, for a link still refers to both its ends
    // while it is released.
    destroyAll(m_cLinks);
    destroyAll(m_cGenerators);
    destroyAll(m_cForces);
    destroyAll(m_cCollisionObjects);
    m_setForceEdits.clear();
    m_setForceEditsDragging.clear();
}

void CTreeModel::ClearObjects()
{
    KivSysApp::Get().ClearPropertyBar();
    DestroyAllObjects();
    m_sSelection = {};
    RequestBatchRebuild();
}

CTreeModel::SLinksDeleted CTreeModel::DeleteLink(CLink* link, bool recordUndo)
{
    // Read before the link is destroyed. A subdivision generator at either end is enough.
    const bool changesCage = IsSubdivision(link->GetSource()) || IsSubdivision(link->GetTarget());
    RecordDeletion(link, recordUndo);
    DestroyObject(m_cLinks, link);
    return {.m_bAny = true, .m_bCage = changesCage};
}

CTreeModel::SLinksDeleted CTreeModel::DeleteGenerator(CGenerator* generator, bool recordUndo)
{
    // Without undo recording too: a link left behind would point at the freed generator.
    Links links;
    GetLinksToTarget(generator, links);
    GetLinksFromSource(generator, links);
    SLinksDeleted deleted;
    for (CLink* link : links)
    {
        deleted.Add(DeleteLink(link, recordUndo));
    }

    RecordDeletion(generator, recordUndo);
    // The template and the kind of generator must be read before `DestroyObject` frees it.
    m_bNodesRecomputed = m_bNodesRecomputed || generator->GetTemplate()->SupportsCulling();
    deleted.m_bCage = deleted.m_bCage || IsSubdivision(generator);
    DestroyObject(m_cGenerators, generator);
    return deleted;
}

void CTreeModel::OnLinksDeleted(const SLinksDeleted& deleted)
{
    if (deleted.m_bCage)
    {
        InvalidateGenerators(nullptr);
    }
    if (deleted.m_bAny)
    {
        RequestCompute();
        m_bNodesRecomputed = true;
    }
}

// Rebuilding the force groups changes the weights in generators and nodes, so each of them gets an
// undo step, even those that the deleted force never touched.
void CTreeModel::RecordForceWeights() const
{
    for (CGenerator* generator : GetGenerators())
    {
        RecordDeletion(generator);
        for (CNode* node : generator->GetNodes())
        {
            RecordDeletion(node);
        }
    }
}

// The order matters: record the forces, take them out of the list, record the weights if asked,
// rebuild the groups without the forces, and only then release them. An empty span does nothing,
// which spares the rebuild.
void CTreeModel::DeleteForces(std::span<CForceObject* const> forces, bool recordUndo,
                              bool recordWeights)
{
    if (forces.empty())
    {
        return;
    }
    std::ranges::for_each(forces,
                          [recordUndo](CForceObject* force) { RecordDeletion(force, recordUndo); });

    // They stay alive until no node refers to them.
    std::vector<std::unique_ptr<CForceObject>> removed;
    for (CForceObject* force : forces)
    {
        RemoveFromView(force);
        ForgetObject(force);
        removed.push_back(m_cForces.Take(force));
    }
    if (recordUndo && recordWeights)
    {
        RecordForceWeights();
    }
    // Every generator's force group and every node's force weight would keep the freed force.
    RebuildForceGroups();

    // The pointers are still valid here, because `removed` owns the forces until the method
    // returns.
    for (CForceObject* force : forces)
    {
        force->ReleaseAll();
        m_setForceEdits.erase(force);
        m_setForceEditsDragging.erase(force);
    }
}

void CTreeModel::DeleteCollisionObject(CCollisionObject* object, bool recordUndo)
{
    RecordDeletion(object, recordUndo);
    DestroyObject(m_cCollisionObjects, object);
}

// Returns false only if the user declines to lose node edits, and then nothing has changed. A
// target without links returns true without a question or a redraw.
bool CTreeModel::DeleteLinksToTarget(CGenerator* target, const std::string& undoLabel)
{
    Links links;
    GetLinksToTarget(target, links);
    if (links.empty())
    {
        return true;
    }
    if (!ConfirmNodeEditLosses({target}, true))
    {
        return false;
    }

    KivSysApp& app = KivSysApp::Get();
    app.ClearPropertyBar();
    SLinksDeleted deleted;
    for (CLink* link : links)
    {
        app.AddUndoStep(link, undoLabel);
        deleted.Add(DeleteLink(link, true));
    }
    OnLinksDeleted(deleted);
    AnnounceDeletion();
    return true;
}

void CTreeModel::AnnounceDeletion()
{
    KivSysApp& app = KivSysApp::Get();
    RequestBatchRebuild();
    app.RequestRedraw();
    app.RefreshPropertyBar(true, false);
    app.SelectionChanged();
}

bool CTreeModel::DeleteObjects(const Objects& objects, bool recordUndo)
{
    const Generators generators = WithoutRoot(FindListed(GetGenerators(), objects));
    const Links links = FindListed(GetLinks(), objects);
    const std::vector<CForceObject*> forces = FindListed(GetForces(), objects);
    const std::vector<CCollisionObject*> shapes = FindListed(GetCollisionObjects(), objects);
    const std::vector<CNode*> nodes = FindNodesBelowRoot(objects);

    // Releasing a link deletes its target's nodes, so the edits at stake are those of the listed
    // generators and also those below the target of each listed link.
    Generators losingNodes = generators;
    for (const CLink* link : links)
    {
        if (link->GetTarget())
        {
            losingNodes.push_back(link->GetTarget());
        }
    }
    // This is the last point where the deletion can be refused; up to here only local lists were
    // filled.
    if (!ConfirmNodeEditLosses(losingNodes, true))
    {
        return false;
    }

    KivSysApp& app = KivSysApp::Get();
    app.ClearPropertyBar();

    // The nodes go first: releasing a link deletes its target's nodes, and a generator deletes
    // its own, so a listed node would be freed before its turn.
    for (CNode* node : nodes)
    {
        RecordDeletion(node, recordUndo);
        m_bNodesRecomputed = m_bNodesRecomputed || node->SupportsCulling();
    }
    DeleteNodes(nodes);

    SLinksDeleted deleted;
    for (CLink* link : links)
    {
        deleted.Add(DeleteLink(link, recordUndo));
    }
    for (CGenerator* generator : generators)
    {
        deleted.Add(DeleteGenerator(generator, recordUndo));
    }
    OnLinksDeleted(deleted);
    // Force weights are not recorded here, even with undo on, whereas `DeleteSelected` asks for
    // them.
    DeleteForces(forces, recordUndo, false);
    for (CCollisionObject* shape : shapes)
    {
        DeleteCollisionObject(shape, recordUndo);
    }

    AnnounceDeletion();
    return true;
}

void CTreeModel::DeleteSelectedControlPoints()
{
    // All are marked before any is deleted, since deleting renumbers the points.
    std::vector<CNode*> nodes;
    for (const CControlPoint* point : FindSelected(m_vControlPoints))
    {
        // Only anchors are deleted; other selected points are passed over.
        if (!point->IsAnchor())
        {
            continue;
        }
        CNode* const node = point->GetOwner();
        // A node with three selected anchors gets one undo step, recorded before its first mark,
        // and is listed once for the deletion below.
        if (std::ranges::find(nodes, node) == nodes.end())
        {
            RecordDeletion(node);
            nodes.push_back(node);
        }
        node->MarkControlPointForDeletion(point->GetIndex());
    }
    std::ranges::for_each(nodes, &CNode::DeleteMarkedControlPoints);
}

void CTreeModel::DeleteSelectedNodes()
{
    std::vector<CNode*> selected;
    CollectSelectedNodes(selected);

    std::vector<CNode*> drawn;
    // Goes through the selection from back to front, so nodes collected later are recorded and
    // marked first.
    for (auto last = selected.rbegin(); last != selected.rend(); ++last)
    {
        CNode* const node = *last;
        m_bNodesRecomputed = m_bNodesRecomputed || node->SupportsCulling();
        RecordDeletion(node);
        // A node with a stroke is really deleted, so its generator and parent get undo steps too.
        // Any other node is only marked as deleted and stays in its generator, where
        // `ResetNodeEdits` can bring it back.
        if (node->HasStroke())
        {
            RecordDeletion(node->GetGenerator());
            RecordDeletion(node->GetParentNode());
            drawn.push_back(node);
        }
        else
        {
            node->MarkDeleted();
            // The bones must be collected anew although this node is not freed.
            m_bBonesStale = true;
        }
    }
    DeleteNodes(drawn);
}

// Control points go first, while the nodes that own them still exist. Each selection is looked up
// just before its turn, after the earlier deletions. Links are not looked up themselves; they go
// with the generators at their ends.
void CTreeModel::DeleteSelected()
{
    DeleteSelectedControlPoints();
    DeleteSelectedNodes();
    for (CCollisionObject* shape : FindSelected(GetCollisionObjects()))
    {
        DeleteCollisionObject(shape, true);
    }
    DeleteForces(FindSelected(GetForces()), true, true);
    for (CGenerator* generator : WithoutRoot(FindSelected(GetGenerators())))
    {
        DeleteGenerator(generator, true);
    }

    KivSysApp& app = KivSysApp::Get();
    RequestBatchRebuild();
    app.ClearPropertyBar();
    app.SelectionChanged();
    app.RequestRedraw();
}
