// The rings and arrows on a selected subdivision branch.

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/HandleShapes.h"
#include "nodes/SplineProperty.h"
#include "subdivision/SubDivNode.h"

using enum SSubDivSlot::E;

namespace
{

using Handles = std::vector<SManipulatorHandle>;

/// Dragging a share of the parent's length by this many units moves it by one.
constexpr float c_fShareDragScale = 4.0f;

/// The rotation, start angle, position, length and roll handles come before those of the forces.
constexpr int c_iBaseHandles = 5;
constexpr int c_iForceHandleTag = 7;

} // namespace

float CSubDivNode::GetHandleSize() const
{
    // Fitted to the branch's girth, within bounds that the whole tree sets.
    float girth = m_vSegments.empty() ? 0.0f : 3.0f * m_vSegments.front().m_fRingRadius;
    if (girth == 0.0f)
    {
        girth = 0.05f * m_fSpineLength;
    }
    const CTreeModel& model = *GetModel();
    return model.GetDrawState().m_fHandleScale *
           Clamp(girth, 0.02f * model.GetTreeSize(), 0.05f * model.GetTreeSize());
}

std::vector<SManipulatorHandle> CSubDivNode::MakeHandles() const
{
    // A branch with fewer than two segments has nothing to turn its handles by.
    const SNodeEdits* const edits = GetEdits();
    if (!edits || m_vSegments.size() < 2 || GetModel()->GetDrawState().m_nHandleRevision % 2 == 0)
    {
        return {};
    }

    const SHandleShapes shapes = {GetHandleSize()};
    const KivVec3& base = m_vSegments.front().m_vPosition;
    const KivMatrix3& along = m_vSegments[1].m_mFrame;
    const bool relative = Value(SpineLengthStyle).GetInt() == 1;
    const CNode* const parent = GetParentNode();
    // The start angle, length, roll and force weights are the generator's, shared by its nodes.
    const auto shared = [&](int slot) { return GetLinkedProperty(*this, slot); };
    Handles handles = {
        shapes.Ring(EHandleKind::RingWithDisc, edits->m_pRotation, m_matFrame, base),
        shapes.Ring(EHandleKind::Ring, shared(StartAngle), Turned(m_matFrame, c_vecUnitY, -90.0f),
                    base),
        shapes.Arrow(edits->m_pPosition, m_matFrame, base, parent ? parent->GetLength() : 1.0f),
        shapes.Arrow(shared(relative ? SpineLengthPercent : SpineLength), along, base,
                     relative ? c_fShareDragScale : 1.0f),
        shapes.Ring(EHandleKind::Ring, shared(Roll), along, base)};
    const std::vector<CForceGroup>* const groups =
        GetGenerator() ? &GetGenerator()->GetForceGroups() : nullptr;
    for (size_t index = 0; const SForceProperty& force : GetForceProperties())
    {
        SManipulatorHandle& handle = handles.emplace_back(MakeForceHandle(force));
        handle.m_pProperty =
            groups && index < groups->size() ? (*groups)[index].GetProperty() : nullptr;
        ++index;
    }
    return handles;
}

void CSubDivNode::CollectManipulatorHandles(Handles& handles)
{
    m_iHandleCount = -1;
    if (GetEdits())
    {
        CNode::CollectManipulatorHandles(handles);
        handles.resize(handles.size() + MakeHandles().size());
        AppendManipulatorHandles(handles);
    }
}

/// Only a compute since the last filling can have moved them.
void CSubDivNode::BuildManipulatorHandles(Handles& handles)
{
    if (m_bComputed)
    {
        AppendManipulatorHandles(handles);
    }
}

void CSubDivNode::AppendManipulatorHandles(Handles& handles)
{
    const Handles made = MakeHandles();
    if (made.empty())
    {
        return;
    }
    for (int offset = 0; const SManipulatorHandle& handle : made)
    {
        // The warning numbers the five base handles from 1 and every force handle 7.
        const int tag = offset < c_iBaseHandles ? offset + 1 : c_iForceHandleTag;
        SManipulatorHandle* const slot = GetHandle(handles, offset++, tag);
        if (!slot)
        {
            return;
        }
        ReshapeHandle(*slot, handle);
    }
    m_bComputed = false;
}
