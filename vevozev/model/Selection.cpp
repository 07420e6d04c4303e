/*
 * Replaces or extends the selection with objects related to the current one, such as the parent or
 * the next sibling. While nodes are edited, the selected nodes are collected and their relatives
 * are looked up in the tree; otherwise the relatives of each selected generator come from the
 * model's links. Both paths only gather candidates into a list, so the old selection is read to
 * the end before SelectRelative changes it.
 */
#include "model/Selection.h"

#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace
{

using Objects = KivDisplayObject::Objects;
using Generators = CTreeModel::Generators;

/// Appends the next, the previous or all siblings of each chosen one. The list wraps around.
template <typename TSiblings, typename TIsChosen>
void AppendSiblings(const TSiblings& siblings, TIsChosen isChosen, ERelative relative,
                    Objects& found)
{
    // The whole family is taken, the chosen ones included, and isChosen is not asked.
    if (relative == ERelative::AllSiblings)
    {
        found.insert(found.end(), siblings.begin(), siblings.end());
        return;
    }

    // A step of size - 1 is one step back modulo the size. With four siblings, the previous of
    // index 0 is (0 + 3) % 4 = 3, and the next of index 3 is (3 + 1) % 4 = 0. An only child is its
    // own neighbour. For an empty list the subtraction wraps round, but the loop never uses it.
    const size_t step = relative == ERelative::NextSibling ? 1 : siblings.size() - 1;
    for (size_t i = 0; i < siblings.size(); ++i)
    {
        if (isChosen(siblings[i]))
        {
            found.push_back(siblings[(i + step) % siblings.size()]);
        }
    }
}

/// Each family is gone through once, however many of its members are selected.
Objects FindSiblingNodes(const std::vector<CNode*>& selected, ERelative relative)
{
    Objects found;
    std::unordered_set<const CNode*> parents;
    for (const CNode* node : selected)
    {
        const CNode* parent = node->GetParentNode();
        // A node without a parent has no siblings. The insertion reports false for a parent met
        // before; its family was handled then, because AppendSiblings looks at every selected
        // child in one pass.
        if (parent && parents.insert(parent).second)
        {
            const auto isSelected = [](const KivDisplayObject* child)
            { return child->IsSelected(); };
            AppendSiblings(parent->GetChildren(), isSelected, relative, found);
        }
    }
    return found;
}

/// Of each node, the children that were selected last, or else its first.
Objects FindChildNodes(const std::vector<CNode*>& selected)
{
    Objects found;
    std::unordered_map<const CGenerator*, std::unordered_set<KivDisplayObject*>> remembered;
    for (const CNode* node : selected)
    {
        if (node->GetChildNodes().empty())
        {
            continue;
        }

        CNode* const first = node->GetChildNodes().front().get();
        // Only the generator of the first child is asked. Parents whose first children share a
        // generator share one entry, so its remembered nodes are collected once and not once per
        // parent.
        const auto [entry, isNew] = remembered.try_emplace(first->GetGenerator());
        auto& selectedLast = entry->second;
        if (isNew)
        {
            Objects nodes;
            first->GetGenerator()->CollectRememberedNodes(nodes);
            selectedLast.insert(nodes.begin(), nodes.end());
        }

        const size_t count = found.size();
        // Going through the children and not through the remembered set keeps the sibling order
        // and leaves out remembered nodes that hang under other parents.
        std::ranges::copy_if(node->GetChildren(), std::back_inserter(found),
                             [&](KivDisplayObject* child) { return selectedLast.contains(child); });
        // An unchanged size means that none of this node's children was remembered.
        if (found.size() == count)
        {
            found.push_back(first);
        }
    }
    return found;
}

Objects FindRelatedNodes(const CTreeModel& model, ERelative relative)
{
    std::vector<CNode*> selected;
    model.CollectSelectedNodes(selected);

    Objects found;
    switch (relative)
    {
    case ERelative::Parent:
        for (const CNode* node : selected)
        {
            // The root is passed over.
            if (CNode* parent = node->GetParentNode(); parent && parent->GetParentNode())
            {
                // Two selected children of one parent add it twice; the list is not cleared of
                // duplicates.
                found.push_back(parent);
            }
        }
        break;
    case ERelative::NextSibling:
    case ERelative::PreviousSibling:
    case ERelative::AllSiblings:
        return FindSiblingNodes(selected, relative);
    case ERelative::Child:
        return FindChildNodes(selected);
    case ERelative::AllChildren:
        for (const CNode* node : selected)
        {
            found.insert(found.end(), node->GetChildren().begin(), node->GetChildren().end());
        }
        break;
    case ERelative::Descendants:
        for (CNode* node : selected)
        {
            node->CollectObjects(found, true);
        }
        break;
    }
    return found;
}

void AppendRelatedGenerators(const CTreeModel& model, const CGenerator* generator,
                             ERelative relative, Objects& found)
{
    Generators related;
    switch (relative)
    {
    case ERelative::Parent:
        model.GetLinkSources(generator, related);
        break;
    case ERelative::NextSibling:
    case ERelative::PreviousSibling:
    case ERelative::AllSiblings:
    {
        Generators parents;
        model.GetLinkSources(generator, parents);
        // Only the first source counts as the parent here, so a generator with several sources
        // moves among the targets of the first. One without a source adds nothing.
        if (!parents.empty())
        {
            Generators siblings;
            model.GetLinkTargets(parents.front(), siblings);
            const auto isOwn = [=](const CGenerator* sibling) { return sibling == generator; };
            AppendSiblings(siblings, isOwn, relative, found);
        }
        break;
    }
    case ERelative::Child:
        model.GetLinkTargets(generator, related);
        // Keeps the first target at most; an empty list stays empty.
        related.resize(std::min<size_t>(related.size(), 1));
        break;
    case ERelative::AllChildren:
        model.GetLinkTargets(generator, related);
        break;
    case ERelative::Descendants:
        model.GetAllDescendants(generator, related);
        break;
    }
    found.insert(found.end(), related.begin(), related.end());
}

// Each generator is handled on its own, so with AllSiblings two selected siblings append their
// whole family twice, unlike the node path.
Objects FindRelatedGenerators(const CTreeModel& model, ERelative relative)
{
    Generators selected;
    model.GetSelectedGenerators(selected);

    Objects found;
    for (const CGenerator* generator : selected)
    {
        AppendRelatedGenerators(model, generator, relative, found);
    }
    return found;
}

} // namespace

void SelectRelative(CTreeModel& model, ERelative relative)
{
    // This must come before any deselection, because both searches start from what is selected
    // now.
    const Objects found = model.IsNodeEditing() ? FindRelatedNodes(model, relative)
                                                : FindRelatedGenerators(model, relative);

    // Descendants join the selection; the other relatives replace it, if there are any.
    KivSysApp& app = KivSysApp::Get();
    // With nothing found, such as the child of a node that has none, the old selection stays and
    // the user does not lose their place.
    if (!found.empty() && relative != ERelative::Descendants)
    {
        app.SelectAll(false);
    }
    for (KivDisplayObject* object : found)
    {
        object->SetSelected(true);
    }
    app.SelectionChanged();
    app.RequestRedraw();
}
