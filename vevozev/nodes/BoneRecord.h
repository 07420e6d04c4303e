#pragma once

#include "math/KivVec3.h"

#include <span>
#include <vector>

class CNode;
class KivXMLInterface;

/// One bone of the skeleton that is derived from the tree at each level of detail.
///
/// Bones live in lists of the nodes that make them, and point at each other. A list must therefore
/// not grow or move between two collections of the skeleton.
struct SBoneRecord
{
    /// These three complete the derived values of this bone and of all bones below it.
    float ComputeMassWithChildren();
    void AssignDepth(int depth);

    /// Returns the size of the sub-tree, this bone included.
    int CountDescendants();

    /// One "Bone" element at the cursor, which is left where it was.
    void WriteXml(KivXMLInterface& xml) const;

    int m_iId = 0;
    int m_iParentId = 0;
    KivVec3 m_vecStart{};
    KivVec3 m_vecEnd{};
    float m_fRadius = 0.0f;
    float m_fMass = 0.0f;
    bool m_bBreakable = false;

    // Derived
    float m_fMassWithChildren = 0.0f;
    int m_iDepth = 0;
    int m_iNumChildren = 0; ///< At all depths.

    std::vector<SBoneRecord*> m_vChildren{};
};

/// A node's share of a numbering by levels (see `SBoneWalk::NumberByLevels`).
struct SBoneIdRange
{
    int m_iCount = 0; ///< The ids that the node and the nodes below it take.
    int m_iFirst = 0;
    SBoneRecord* m_pParent = nullptr;
    int m_iCountedIn = 0; ///< The numbering whose count this is.
    int m_iReachedIn = 0; ///< The numbering that handed the node its first id and parent.
};

/// One walk over the tree that numbers the bones of a level of detail.
///
/// The ids follow the order of the walk, which thus goes from node to node and waits for memory at
/// each. So it does no more than it must: the nodes make their bones before it, in parallel (see
/// `CNode::PlanBones`), and it only lists the nodes whose vertices are to be told their bones,
/// which `StampListed` then does in parallel, or `RunAlongside` while the walk goes on.
struct SBoneWalk
{
    int TakeId() { return m_iNextId++; }

    /// A node is listed once its bones and those below it are numbered.
    void List(CNode& node);
    void StampListed();

    /// Walks from `root` on this thread while the others stamp the nodes listed so far. Every
    /// stamp is done on return. The walk must compute nothing that the stamps read or write (as
    /// cages do, which refine their surfaces on its way).
    void RunAlongside(CNode& root, SBoneRecord& ground);

    /// Numbers the bones as the walk from the root would, without walking. `levels` hold the nodes
    /// of the generators of each level, the root's first. Going up, each node counts the ids that
    /// it and the nodes below it take; going down, it numbers its own from the first id that its
    /// parent handed it, hands its children theirs and stamps its vertices. Each level goes in
    /// parallel. Leaves are their parents' to handle. Returns false, having changed nothing, where
    /// a node that the walk reaches is in no level or not deeper than its parent.
    bool NumberByLevels(std::span<const std::vector<CNode*>> levels, CNode& root,
                        SBoneRecord& ground);

    /// While numbering by levels: whether the child's count is known, and handing it its place.
    bool IsCounted(const CNode& parent, const CNode& child) const;
    void Reach(CNode& child, int first, SBoneRecord& parent) const;
    /// A numbered bone, that the links are made from once all are numbered.
    void Record(SBoneRecord& bone);

    int m_iLod = 0;
    int m_iNextId = 1; ///< 0 belongs to the record that the walk starts from.
    int m_iRound = 0;  ///< Tells one numbering by levels from the others.
    std::vector<SBoneRecord*> m_vById{};
    std::vector<int> m_vParentIds{};
    std::vector<CNode*> m_vListed{};
    size_t m_uiStamped = 0;       ///< Listed nodes already handed to a stamping task.
    bool m_bStampsBehind = false; ///< Inside `RunAlongside`.

    void StampBehind();
    void LinkRecorded();
};
