// A node's life, its place in the tree and its state.

#include "nodes/Node.h"

#include "core/KivNumberText.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/ObjectManager.h"

// `make_unique` zeroes the array, so a cell reads 0 until a value is set.
CNode::CNode(const CNodeClass& nodeClass)
    : m_cClass(nodeClass), m_pCells(std::make_unique<double[]>(nodeClass.GetCellCount()))
{
}

CNode::~CNode()
{
    // Or each child would search the scene graph's list for itself.
    RemoveAllChildren();
}

std::string CNode::GetName() const
{
    if (!m_pGenerator)
    {
        return KivBase::GetName();
    }
    return m_pGenerator->GetName() + "_node_" + FormatVec3(m_vecPosition);
}

void CNode::SetGenerator(CGenerator* generator)
{
    m_pGenerator = generator;
    // `Value` reads curves through this pointer, so the generator's array must not move while the
    // node holds it.
    m_ppCurves = generator ? generator->GetNodeCurves().data() : nullptr;
}

CTreeModel* CNode::GetModel() const
{
    return m_pGenerator ? m_pGenerator->GetModel() : nullptr;
}

const SDegradationSettings& CNode::GetModelSettings() const
{
    // The result is a reference, so the fallback for a node without a model has to outlive the
    // call.
    static const SDegradationSettings fullDetail;
    const CTreeModel* model = GetModel();
    return model ? model->GetDegradationSettings() : fullDetail;
}

CNode* CNode::AttachChild(std::unique_ptr<CNode> child, EChildPlace place)
{
    CNode* const attached = child.get();
    const size_t index =
        place == EChildPlace::Last ? m_vChildNodes.size() : FindAttachPlace(attached->m_pGenerator);
    // Decided before the insertion, which changes the size that the index is compared with.
    const bool goesLast = index == m_vChildNodes.size();

    attached->m_pParentNode = this;
    m_vChildNodes.insert(m_vChildNodes.begin() + static_cast<ptrdiff_t>(index), std::move(child));
    if (goesLast)
    {
        AddChild(attached);
    }
    else
    {
        // `AddChild` serves only for a child that goes last. For one put between others the scene
        // graph's list is built anew, to keep both lists in the same order.
        MirrorChildrenInSceneGraph();
    }

    if (attached->m_pGenerator)
    {
        attached->m_pGenerator->AddNode(attached);
    }
    return attached;
}

CNode::ChildList CNode::DetachChildren(const std::function<bool(const CNode&)>& leaves)
{
    ChildList detached;
    for (std::unique_ptr<CNode>& child : m_vChildNodes)
    {
        if (leaves(*child))
        {
            child->m_pParentNode = nullptr;
            detached.push_back(std::move(child));
        }
    }

    if (!detached.empty())
    {
        // Moving a child out left a null in its place. The nulls must go before the mirroring,
        // which hands each entry to the scene graph.
        std::erase(m_vChildNodes, nullptr);
        MirrorChildrenInSceneGraph();
    }
    return detached;
}

void CNode::MirrorChildrenInSceneGraph()
{
    RemoveAllChildren();
    for (const auto& child : m_vChildNodes)
    {
        AddChild(child.get());
    }
}

uint32_t CNode::GetPathHash() const
{
    uint32_t hash = 0;
    uint32_t weight = 100000;
    for (const CNode* node = this; node; node = node->m_pParentNode)
    {
        // Adding 1 lets a node numbered 0 count too. Number 2 below a root numbered 0 gives 100000
        // * 3 + 33333 * 1 = 333333. Renumbering a node thus changes the hash of all its
        // descendants.
        hash += weight * (node->m_uiSeedId + 1);
        // The division would reach 0 after eleven levels; the floor of 1 keeps higher ancestors in
        // the sum.
        weight = std::max(weight / 3, 1u);
    }
    return hash;
}

int CNode::CountNodes() const
{
    int count = 1;
    for (const auto& child : m_vChildNodes)
    {
        count += child->CountNodes();
    }
    return count;
}

bool CNode::AreAncestorsPlaced() const
{
    // Judges the ancestors only, not the node itself; the root has none and passes.
    return !m_pParentNode || (m_pParentNode->IsPlaced() && m_pParentNode->AreAncestorsPlaced());
}

bool CNode::IsActive() const
{
    // Culling and a hidden generator are tested for this node alone. The walk below asks ancestors
    // only about their own state.
    if (m_bCulled || !IsShown())
    {
        return false;
    }
    for (const CNode* node = this; node; node = node->m_pParentNode)
    {
        // The walk starts at the node itself, so one whose own child generation failed is inactive
        // too.
        if (!node->IsPlaced() || node->m_bChildrenFailed || node->IsHidden())
        {
            return false;
        }
    }
    return true;
}

bool CNode::IsEditable(bool checkAncestors) const
{
    return IsPlaced() && m_bHasSkin && IsShown() && (!checkAncestors || AreAncestorsPlaced());
}

bool CNode::IsShown() const
{
    return !IsHidden() && !(m_pGenerator && m_pGenerator->IsHidden());
}

bool CNode::IsHighlighted() const
{
    return IsSelected() || (m_pGenerator && m_pGenerator->IsSelected());
}

void CNode::SetPropertyValue(int slot, const KivVariant& value)
{
    m_pCells[slot] = value.GetType() == KPT_INTEGER ? static_cast<double>(value.GetInt())
                                                    : static_cast<double>(value.GetReal());
}

void CNode::SetPropertyVariant(int slot, const KivVariant& value)
{
    if (const int cell = m_cClass.GetSecondaryCell(slot); cell != c_iNoSlot)
    {
        // The qualified name bypasses any override of `SetPropertyValue`, so the second number
        // goes straight into its cell. A slot without a second cell ignores the value.
        CNode::SetPropertyValue(cell, value);
    }
}

std::string FormatVec3(const KivVec3& point)
{
    constexpr int digits = 6;
    return "(X:" + FormatGcvt(point.x, digits) + ", Y:" + FormatGcvt(point.y, digits) +
           ", Z:" + FormatGcvt(point.z, digits) + ")";
}
