// The rings and arrows on a selected branch.

#include "branch/SpineNode.h"
#include "generation/ForceObject.h"
#include "model/TreeModel.h"
#include "nodes/HandleShapes.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

namespace
{
using Handles = std::vector<SManipulatorHandle>;

// Drag factor of the length arrow when the length is a share and not absolute.
constexpr float c_fShareDragScale = 10.0f;

/// Fits the handles to the branch's girth, within bounds that the whole tree sets.
float GetHandleSize(const CSpineNode& node)
{
    // The first level must exist here. MakeHandles makes sure of it through CanHoldHandles before
    // it asks for a size.
    const SSpineLod& lod = node.GetLods().front();
    const SSpinePart& trunk = lod.GetTrunk();
    float girth = trunk.m_pBranchSkin ? 3.0f * trunk.m_vPath.front().m_fRingRadius : 0.0f;
    if (trunk.m_pFrondSkin || trunk.m_pFrondMeshSkin)
    {
        girth = std::max(girth, 0.5f * lod.m_fFrondHalfWidth);
    }
    if (girth == 0.0f)
    {
        // Without bark or fronds to measure, a twentieth of the full length stands in for the
        // girth.
        girth = 0.05f * node.GetSkeleton().m_fFullLength;
    }

    const CTreeModel& model = *node.GetModel();
    // The user's handle scale comes after the clamp, so it can go past the bounds. In a tree of
    // size 100 the girth is held between 2 and 5: a ring radius of 0.5 gives 1.5 and is raised to
    // 2, while a radius of 1 gives 3 and stays.
    return model.GetDrawState().m_fHandleScale *
           Clamp(girth, 0.02f * model.GetTreeSize(), 0.05f * model.GetTreeSize());
}

/// A drag needs the node's edits, and the handles turn with the second point of the path.
bool CanHoldHandles(const CSpineNode& node)
{
    // The order matters: the trunk may be read only once there is a level.
    return node.GetEdits() && !node.GetLods().empty() &&
           node.GetLods().front().GetTrunk().m_vPath.size() >= 2;
}

/// None in every other set that the user steps through.
Handles MakeHandles(const CSpineNode& node)
{
    if (!CanHoldHandles(node) || node.GetModel()->GetDrawState().m_nHandleRevision % 2 == 0)
    {
        return {};
    }
    const SNodeEdits* const edits = node.GetEdits();

    const SHandleShapes shapes = {GetHandleSize(node)};
    const KivVec3& base = node.GetOrigin();
    const KivMatrix3& onParent = node.GetFrame();
    // Index 1 is valid because CanHoldHandles asks for two points.
    const KivMatrix3& alongPath = node.GetLods().front().GetTrunk().m_vPath[1].m_mFrame;
    const bool relative = node.GetChoice<ESizeStyle>(SpineLengthStyle) != ESizeStyle::Absolute;
    const CNode* const parent = node.GetParentNode();
    const auto edit = [&](int slot) { return node.Value(slot).GetEdit(); };

    // FillManipulatorHandles pairs this list with the stored handles by position, so the order
    // must stay the same from one call to the next.
    Handles handles = {
        shapes.Ring(EHandleKind::RingWithDisc, edits->m_pRotation, onParent, base),
        shapes.Ring(EHandleKind::Ring, edit(SpineStartAngle), Turned(onParent, c_vecUnitY, -90.0f),
                    base),
        shapes.Arrow(edits->m_pPosition, onParent, base, parent ? parent->GetLength() : 1.0f),
        shapes.Arrow(edit(relative ? SpineLengthPercent : SpineLength), alongPath, base,
                     relative ? c_fShareDragScale : 1.0f),
        shapes.Ring(EHandleKind::Ring, edit(SpineRoll),
                    node.HasStroke() ? Turned(onParent, c_vecUnitX, 90.0f) : alongPath, base)};
    // Forces go last, so that their number doesn't move the five handles before them.
    std::ranges::transform(node.GetForceProperties(), std::back_inserter(handles), MakeForceHandle);
    return handles;
}
} // namespace

void CSpineNode::CollectManipulatorHandles(Handles& handles)
{
    // Stays at -1 for a branch that can't hold handles.
    m_iHandleCount = -1;
    if (CanHoldHandles(*this))
    {
        CNode::CollectManipulatorHandles(handles);
        // Only the count of this first list is used. The filling makes the list again from the
        // same state, so both have the same length.
        handles.resize(handles.size() + MakeHandles(*this).size());
        FillManipulatorHandles(handles);
    }
}

/// Only a compute since the last filling can have moved them.
void CSpineNode::BuildManipulatorHandles(Handles& handles)
{
    if (m_bComputed)
    {
        FillManipulatorHandles(handles);
    }
}

void CSpineNode::FillManipulatorHandles(Handles& handles)
{
    const Handles made = MakeHandles(*this);
    if (made.empty() || m_iHandleCount >= std::ssize(handles))
    {
        // Leaving early keeps m_bComputed as it was, so a later BuildManipulatorHandles can try
        // again.
        return;
    }
    for (int offset = 0; const SManipulatorHandle& handle : made)
    {
        SManipulatorHandle* const slot = GetHandle(handles, offset++);
        if (!slot)
        {
            return;
        }
        ReshapeHandle(*slot, handle);
    }
    m_bComputed = false;
}
