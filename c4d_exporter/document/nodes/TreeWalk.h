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
} // namespace c4d
