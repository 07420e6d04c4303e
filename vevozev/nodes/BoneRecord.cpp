/*
 * Numbers the bones of a tree, links their records and derives values from the links. The ids come
 * either from a walk, which can hand nodes to stamping tasks as it goes, or from a numbering by
 * levels that counts upward and then hands out ranges downward. The latter marks counts and places
 * with its round, so stale ones are told apart without clearing them. Records are linked only
 * after all ids are known, and the sums over sub-trees need those links.
 */
#include "nodes/BoneRecord.h"

#include "generation/Generator.h"
#include "nodes/Node.h"
#include "xml/KivXMLInterface.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>

namespace
{

void WritePoint(KivXMLInterface& xml, const char* name, const KivVec3& point)
{
    xml.BeginChild(name);
    xml.WriteFloat("X", point.x);
    xml.WriteFloat("Y", point.y);
    xml.WriteFloat("Z", point.z);
    xml.Parent();
}

/// Few enough that the workers keep up with the walk, and enough that a task is worth its cost.
constexpr size_t c_uiStampsPerTask = 32;

/// Numberings by levels never share a round, whichever model they number.
std::atomic<int> s_iLastRound{0};

int GetLevel(const CNode& node)
{
    const CGenerator* const generator = node.GetGenerator();
    // A node without a generator ranks at -1, so a child whose generator has level 0 counts as
    // deeper.
    return generator ? generator->GetLevel() : -1;
}

} // namespace

void SBoneWalk::List(CNode& node)
{
    m_vListed.push_back(&node);
    // Counts only nodes that no task has yet: the first task starts at 32 listed nodes, the next
    // at 64.
    if (m_bStampsBehind && m_vListed.size() - m_uiStamped >= c_uiStampsPerTask)
    {
        StampBehind();
    }
}

void SBoneWalk::StampListed()
{
    // Each node writes to its own vertices, and to those of its leaves, only.
#pragma omp parallel for schedule(dynamic, 16) if (m_vListed.size() > 64)
    for (CNode* node : m_vListed)
    {
        node->StampVertexBones(m_iLod);
    }
    m_vListed.clear();
}

/// The listed nodes that no task has yet go to one. The walk goes on listing meanwhile, so the
/// task takes copies.
void SBoneWalk::StampBehind()
{
    std::array<CNode*, c_uiStampsPerTask> nodes{};
    const size_t count = std::min(m_vListed.size() - m_uiStamped, nodes.size());
    std::copy_n(m_vListed.begin() + static_cast<std::ptrdiff_t>(m_uiStamped), count, nodes.begin());
    m_uiStamped += count;
    // A local copy can be given to the task, which then reads nothing from the walk while that
    // changes.
    const int lod = m_iLod;
#pragma omp task default(none) firstprivate(nodes, count, lod)
    for (size_t i = 0; i < count; ++i)
    {
        nodes[i]->StampVertexBones(lod);
    }
}

void SBoneWalk::RunAlongside(CNode& root, SBoneRecord& ground)
{
#pragma omp parallel default(none) shared(root, ground)
#pragma omp master
    {
        m_bStampsBehind = true;
        root.CollectBones(*this, ground);
        m_bStampsBehind = false;
        // Hands out what fell short of a full task. Of 70 nodes listed from empty, two tasks took
        // 32 each during the walk and this one takes 6. The end of the parallel region waits for
        // all of them, so the list may be cleared only after it.
        while (m_uiStamped < m_vListed.size())
        {
            StampBehind();
        }
    }
    m_vListed.clear();
    m_uiStamped = 0;
}

bool SBoneWalk::NumberByLevels(std::span<const std::vector<CNode*>> levels, CNode& root,
                               SBoneRecord& ground)
{
    // A new number makes every count and place left by earlier numberings invalid at once.
    m_iRound = ++s_iLastRound;
    // Deepest level first, since a node adds up counts that its children must already have.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    {
        bool counted = true;
#pragma omp parallel for schedule(dynamic, 16) reduction(&& : counted) if (level->size() > 64)
        for (CNode* node : *level)
        {
            // The call stands first so that it runs even when an earlier node of this thread has
            // failed.
            counted = node->CountBoneIds(*this) && counted;
        }
        if (!counted)
        {
            return false;
        }
    }
    if (root.GetBoneIdRange().m_iCountedIn != m_iRound)
    {
        return false;
    }

    // The ids taken are those of the nodes reached from the root, so every slot gets its bone.
    const int count = root.GetBoneIdRange().m_iCount;
    // Slot 0 is for the ground record, and ids 1 to `count` take the rest.
    m_vById.assign(static_cast<size_t>(count) + 1, nullptr);
    m_vParentIds.assign(static_cast<size_t>(count) + 1, 0);
    m_vById[0] = &ground;
    Reach(root, 1, ground);
    // From the top down, one level finished before the next: a node can number its bones only once
    // its parent has handed it a first id and a parent record.
    for (const std::vector<CNode*>& level : levels)
    {
#pragma omp parallel for schedule(dynamic, 16) if (level.size() > 64)
        for (CNode* node : level)
        {
            if (node->GetBoneIdRange().m_iReachedIn == m_iRound)
            {
                node->NumberBoneIds(*this);
            }
        }
    }
    // Ids taken later go on after the last one used here.
    m_iNextId = count + 1;
    LinkRecorded();
    return true;
}

bool SBoneWalk::IsCounted(const CNode& parent, const CNode& child) const
{
    // The child has to be strictly deeper, because nodes of one level are handled in parallel and
    // in no fixed order.
    return child.GetBoneIdRange().m_iCountedIn == m_iRound && GetLevel(child) > GetLevel(parent);
}

void SBoneWalk::Reach(CNode& child, int first, SBoneRecord& parent) const
{
    SBoneIdRange& range = child.GetBoneIdRange();
    range.m_iFirst = first;
    range.m_pParent = &parent;
    range.m_iReachedIn = m_iRound;
}

void SBoneWalk::Record(SBoneRecord& bone)
{
    // Every id has its own slot, so nodes numbered in parallel can record their bones without a
    // lock.
    m_vById[static_cast<size_t>(bone.m_iId)] = &bone;
    m_vParentIds[static_cast<size_t>(bone.m_iId)] = bone.m_iParentId;
}

/// Each record lists the bones that hang on it in the order of their ids, as the walk adds them.
void SBoneWalk::LinkRecorded()
{
    // A counting sort by parent. If bones 1 to 4 have the parents 0, 1, 1, 0, the sums become 0,
    // 2, 4, 4, 4, 4 and the children are laid out as 1, 4, 2, 3. Record 0 then owns places 0 and
    // 1, record 1 places 2 and 3.
    std::vector<int> firstChild(m_vById.size() + 1, 0);
    // Starts at 1, as the ground would otherwise be listed as its own child.
    for (size_t id = 1; id < m_vParentIds.size(); ++id)
    {
        ++firstChild[static_cast<size_t>(m_vParentIds[id]) + 1];
    }
    std::partial_sum(firstChild.begin(), firstChild.end(), firstChild.begin());
    std::vector<int> children(m_vById.size());
    // Write positions that move on as places fill, while `firstChild` keeps the bounds for the
    // loop below.
    std::vector<int> filled(firstChild.begin(), firstChild.end() - 1);
    for (size_t id = 1; id < m_vParentIds.size(); ++id)
    {
        children[static_cast<size_t>(filled[static_cast<size_t>(m_vParentIds[id])]++)] =
            static_cast<int>(id);
    }

    const auto records = static_cast<std::ptrdiff_t>(m_vById.size());
#pragma omp parallel for schedule(dynamic, 256) if (records > 1024)
    for (std::ptrdiff_t id = 0; id < records; ++id)
    {
        std::vector<SBoneRecord*>& links = m_vById[static_cast<size_t>(id)]->m_vChildren;
        const auto from = static_cast<size_t>(firstChild[static_cast<size_t>(id)]);
        const auto to = static_cast<size_t>(firstChild[static_cast<size_t>(id) + 1]);
        links.reserve(links.size() + (to - from));
        for (size_t i = from; i < to; ++i)
        {
            links.push_back(m_vById[static_cast<size_t>(children[i])]);
        }
    }
    m_vById.clear();
    m_vParentIds.clear();
}

bool CNode::CountBoneIds(const SBoneWalk& walk)
{
    // Takes no ids, yet marks the round, as a parent gives up on a child that is not counted.
    m_sBoneIds.m_iCount = 0;
    m_sBoneIds.m_iCountedIn = walk.m_iRound;
    return true;
}

bool CNode::CountChildBoneIds(const SBoneWalk& walk)
{
    int count = 0;
    for (const std::unique_ptr<CNode>& child : m_vChildNodes)
    {
        if (!child->IsLeafNode())
        {
            if (!walk.IsCounted(*this, *child))
            {
                // Leaves this node unmarked, so its own parent cannot take an old count for a new
                // one.
                return false;
            }
            count += child->m_sBoneIds.m_iCount;
        }
    }
    m_sBoneIds.m_iCount = count;
    m_sBoneIds.m_iCountedIn = walk.m_iRound;
    return true;
}

void CNode::NumberChildBoneIds(SBoneWalk& walk)
{
    SBoneRecord& parent = *m_sBoneIds.m_pParent;
    int next = m_sBoneIds.m_iFirst;
    for (const std::unique_ptr<CNode>& child : m_vChildNodes)
    {
        if (child->IsLeafNode())
        {
            child->CollectBones(walk, parent);
        }
        else
        {
            walk.Reach(*child, next, parent);
            // From a first id of 5, children that count 3, 0 and 2 start at 5, 8 and 8, so their
            // ranges never overlap.
            next += child->m_sBoneIds.m_iCount;
        }
    }
}

float SBoneRecord::ComputeMassWithChildren()
{
    // Starts again from the bone's own mass, so a second call does not add the children twice.
    m_fMassWithChildren = m_fMass;
    for (SBoneRecord* child : m_vChildren)
    {
        m_fMassWithChildren += child->ComputeMassWithChildren();
    }
    return m_fMassWithChildren;
}

void SBoneRecord::AssignDepth(int depth)
{
    m_iDepth = depth;
    for (SBoneRecord* child : m_vChildren)
    {
        child->AssignDepth(depth + 1);
    }
}

int SBoneRecord::CountDescendants()
{
    m_iNumChildren = 0;
    for (SBoneRecord* child : m_vChildren)
    {
        m_iNumChildren += child->CountDescendants();
    }
    // The field leaves the bone itself out and the result includes it: a tip stores 0 and returns
    // 1, and a bone with two tips stores 2 and returns 3.
    return m_iNumChildren + 1;
}

void SBoneRecord::WriteXml(KivXMLInterface& xml) const
{
    xml.BeginChild("Bone");
    xml.SetIntAttribute("ID", m_iId);
    xml.WriteInt("ParentID", m_iParentId);
    xml.WriteFloat("Radius", m_fRadius);
    xml.WriteFloat("Mass", m_fMass);
    xml.WriteFloat("MassWithChildren", m_fMassWithChildren);
    xml.WriteInt("Depth", m_iDepth);
    xml.WriteInt("NumChildren", m_iNumChildren);
    xml.WriteBool("Breakable", m_bBreakable);
    WritePoint(xml, "Start", m_vecStart);
    WritePoint(xml, "End", m_vecEnd);
    xml.Parent();
}
