#include "nodes/ObjectManager.h"

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "scene/DepthPick.h"
#include "scene/KivDisplaySystem.h"

#include <cassert>
#include <unordered_set>

namespace
{

/// Among the children of one generator, only the newest hand-drawn one takes strokes.
void MakeHandDrawnTarget(const CTreeModel& model, const CGenerator* source, CGenerator& target)
{
    std::vector<CGenerator*> siblings;
    if (source)
    {
        model.GetLinkTargets(source, siblings);
    }
    // The flags are saved, so an undo of the link has to bring back a sibling's.
    KivSysApp& app = KivSysApp::Get();
    const bool records = !app.IsReadingDocument() && !app.IsApplyingUndo();
    for (CGenerator* sibling : siblings)
    {
        if (sibling && sibling != &target && sibling->m_bHandDrawnTarget)
        {
            if (records)
            {
                app.AddUndoStep(sibling, "link creation");
            }
            sibling->m_bHandDrawnTarget = false;
        }
    }
    target.m_bHandDrawnTarget = true;
}

/// Descendants come before their ancestors.
void ListSubtree(CNode& node, std::vector<CNode*>& nodes)
{
    for (const auto& child : node.GetChildNodes())
    {
        ListSubtree(*child, nodes);
    }
    nodes.push_back(&node);
}

void RemoveFromGenerators(std::span<CNode* const> nodes)
{
    std::unordered_map<CGenerator*, std::vector<CNode*>> byGenerator;
    for (CNode* node : nodes)
    {
        byGenerator[node->GetGenerator()].push_back(node);
    }
    byGenerator.erase(nullptr);

    for (const auto& [generator, itsNodes] : byGenerator)
    {
        generator->RemoveNodes(itsNodes);
    }
}

/// Has all that may point to the node let go of it.
void Announce(CNode& node)
{
    if (KivDisplaySystem* view =
            node.IsSelected() ? KivSysApp::Get().GetActiveDisplaySystem() : nullptr)
    {
        view->OnHeldObjectReleased(&node);
    }
    if (GetDepthPickObject() == &node)
    {
        ClearDepthPick();
    }
    if (CTreeModel* model = node.GetModel())
    {
        if (node.HasStroke())
        {
            model->DetachNodeManipulators(&node, true);
        }
        model->OnNodeDeleted(&node);
    }
    node.ReleaseAll();
}

} // namespace

CGenerator* CreateGenerator(CTreeModel* model, CNode* nodeTemplate)
{
    assert(model);
    CGenerator* generator = model->AddGenerator(std::make_unique<CGenerator>(model, nodeTemplate));
    generator->RebuildForceGroup(model->GetForces());
    model->OnGeneratorAdded(*generator);
    return generator;
}

CLink* CreateLink(CTreeModel* model, CGenerator* source, CGenerator* target)
{
    assert(model);
    if (target && !model->DeleteLinksToTarget(target, "link creation"))
    {
        return nullptr;
    }

    if (source)
    {
        source->MarkNodesChildrenDirty();
    }
    if (target && target->IsHandDrawn())
    {
        MakeHandDrawnTarget(*model, source, *target);
    }

    // The generation editor keeps the levels up to date, but a model must compute without one.
    if (source && target && target->GetLevel() == 0)
    {
        target->SetLevel(source->GetLevel() + 1);
    }

    auto link = std::make_unique<CLink>(model);
    link->SetSource(source);
    link->SetTarget(target);
    return model->AddLink(std::move(link));
}

CForceObject* CreateForceObject(CTreeModel* model)
{
    assert(model);
    CForceObject* force = model->AddForce(std::make_unique<CForceObject>(model), "Force");
    model->OnMaterialsChanged(true, false);
    model->OnMeshesChanged(true, false);
    return force;
}

CCollisionObject* CreateCollisionObject(CTreeModel* model)
{
    assert(model);
    return model->AddCollisionObject(std::make_unique<CCollisionObject>(model));
}

void DeleteNodes(std::span<CNode* const> nodes)
{
    const std::unordered_set<const CNode*> doomed(nodes.begin(), nodes.end());
    const auto leaves = [&](const CNode& child)
    { return doomed.contains(&child) || doomed.contains(child.GetParentNode()); };

    // Each parent's list is gone through once. A root stands in as the parent of all it has.
    std::unordered_set<CNode*> parents;
    for (CNode* node : nodes)
    {
        parents.insert(node->GetParentNode() ? node->GetParentNode() : node);
    }

    CNode::ChildList detached;
    for (CNode* parent : parents)
    {
        std::ranges::move(parent->DetachChildren(leaves), std::back_inserter(detached));
    }
    DestroyDetachedNodes(std::move(detached));
}

// Taken by value on purpose: the nodes are owned here, and die when the function ends.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void DestroyDetachedNodes(std::vector<std::unique_ptr<CNode>> nodes)
{
    std::vector<CNode*> all;
    for (const auto& node : nodes)
    {
        ListSubtree(*node, all);
    }
    RemoveFromGenerators(all);

    // The property bar may be showing a node, or one of its control points.
    if (std::ranges::any_of(all, [](const CNode* node)
                            { return node->IsSelected() || node->HasStroke(); }))
    {
        KivSysApp::Get().ClearPropertyBar();
        KivSysApp::Get().RefreshPropertyBar(true, false);
    }
    for (CNode* node : all)
    {
        Announce(*node);
    }
}
