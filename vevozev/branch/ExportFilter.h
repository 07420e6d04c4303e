#pragma once

// What of a branch goes into an export. The files and the atlas must agree on it.

#include "branch/SpineNode.h"
#include "generation/Generator.h"

inline bool HasFaces(const CSkin* skin)
{
    return skin && skin->HasIndices();
}

inline bool HasBark(const SSpineLod& lod, const SSpinePart& part)
{
    return !lod.m_bBranchDropped && HasFaces(part.m_pBranchSkin.get());
}

inline bool IsExported(const CSpineNode& node, int lod, bool selectedOnly)
{
    return (!selectedOnly || node.IsSelected() || node.GetGenerator()->IsSelected()) && lod >= 0 &&
           lod < std::ssize(node.GetLods()) && node.IsActive();
}
