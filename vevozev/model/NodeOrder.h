#pragma once

#include "nodes/Node.h"

/// The node and all below it, level by level.
inline std::vector<const CNode*> ListBreadthFirst(const CNode& root)
{
    std::vector<const CNode*> nodes = {&root};
    for (size_t next = 0; next < nodes.size(); ++next)
    {
        for (const auto& child : nodes[next]->GetChildNodes())
        {
            nodes.push_back(child.get());
        }
    }
    return nodes;
}
