#pragma once

// What of a branch goes into an export. The files and the atlas must agree on it.

#include "branch/SpineNode.h"
#include "generation/Generator.h"

inline bool HasFaces(const CSkin* skin)
{
    return skin && skin->HasIndices();
}

/// A frond mesh without faces leaves the fronds to be written.
inline CSkin* GetFrondFaces(const SSpinePart& part)
{
    CSkin* const mesh = part.m_pFrondMeshSkin.get();
    return HasFaces(mesh) ? mesh : part.m_pFrondSkin.get();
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
