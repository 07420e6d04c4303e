#pragma once

#include <vector>

namespace c4d
{
/// Walks a node and its descendants depth first, parents before their children, with a stack of
/// its own instead of nested calls: a tree read from a file may be deeper than the thread's stack.
/// `enter(node)` runs on the way down and answers false to stop the walk, which then answers
/// false; `leave(node)` runs once all of the node's children have been left. `TNode` answers its
/// child list through `GetChildren` and its next sibling through `GetNext`.
template <class TNode, class TEnter, class TLeave>
bool WalkTree(TNode& root, TEnter enter, TLeave leave)
{
    // The nodes entered and not yet left, each with the child that it enters next.
    struct SOpen
    {
        TNode* m_pNode;
        TNode* m_pNextChild;
    };
    std::vector<SOpen> open;

    const auto begin = [&](TNode& node)
    {
        if (!enter(node))
        {
            return false;
        }
        open.push_back({&node, node.GetChildren().GetFirst()});
        return true;
    };

    if (!begin(root))
    {
        return false;
    }
    while (!open.empty())
    {
        SOpen& top = open.back();
        if (TNode* const child = top.m_pNextChild)
        {
            top.m_pNextChild = static_cast<TNode*>(child->GetNext());
            if (!begin(*child))
            {
                return false;
            }
            continue;
        }
        TNode& finished = *top.m_pNode;
        open.pop_back();
        leave(finished);
    }
    return true;
}

/// Copies the descendants of `root` below `rootCopy`, each below the copy of its parent, in the
/// order of `WalkTree` and without nested calls. `copyOne(node)` gives the copy of one node
/// without its children, or null to stop the copy, which then answers false; `attach(copy,
/// parentCopy)` hangs a copy under its parent's. The copies made before a failure stay.
template <class TCopy, class TNode, class TCopyOne, class TAttach>
bool CopyTree(const TNode& root, TCopy& rootCopy, TCopyOne copyOne, TAttach attach)
{
    // The copies of the nodes entered, each the parent of the copies of its children.
    std::vector<TCopy*> copies;
    const auto enter = [&](const TNode& node)
    {
        if (&node == &root)
        {
            copies.push_back(&rootCopy);
            return true;
        }
        auto copy = copyOne(node);
        if (!copy)
        {
            return false;
        }
        auto* const made = static_cast<TCopy*>(copy.get());
        attach(std::move(copy), *copies.back());
        copies.push_back(made);
        return true;
    };
    const auto leave = [&](const TNode&) { copies.pop_back(); };
    return WalkTree(root, enter, leave);
}
} // namespace c4d
