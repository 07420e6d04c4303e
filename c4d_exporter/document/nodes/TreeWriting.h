#pragma once

#include "c4d_exporter/document/nodes/RootList2D.h"
#include "c4d_exporter/document/nodes/TreeWalk.h"

namespace c4d
{
/// Writes a node and its descendants as the file nests them: each descendant in a chunk of its
/// disk type, and the children of a node in two list chunks (the node's own and that of its child
/// list) between what `before(node)` and `after(node)` write of it. The root's own chunk is the
/// caller's.
template <class TNode, class TFile, class TBefore, class TAfter>
void WriteTree(TNode& root, TFile& file, TBefore before, TAfter after)
{
    const auto enter = [&](TNode& node)
    {
        if (&node != &root)
        {
            file.WriteChunkStart(node.GetDiskType(), 0);
        }
        before(node);
        if (!node.GetChildren().IsEmpty())
        {
            file.WriteChunkStart(c_iListChunk, 0);
            file.WriteChunkStart(c_iListChunk, 0);
        }
        return true;
    };
    const auto leave = [&](TNode& node)
    {
        if (!node.GetChildren().IsEmpty())
        {
            file.WriteChunkEnd();
            file.WriteChunkEnd();
        }
        after(node);
        if (&node != &root)
        {
            file.WriteChunkEnd();
        }
    };
    WalkTree(root, enter, leave);
}
} // namespace c4d
