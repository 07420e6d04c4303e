// The rings and arrows with which the user moves one zone.

#include "assets/MeshAsset.h"
#include "model/TreeModel.h"
#include "zone/HandleMaker.h"
#include "zone/ZoneNode.h"

using enum SZoneSlot::E;

namespace
{

/// The user steps through these.
enum EHandleSet
{
    // The revision's remainder selects the set, so the count has to stay last: revision 4 gives 4
    // % 3 = 1, the orientation handles.
    HANDLES_NONE,
    HANDLES_ORIENTATION,
    HANDLES_PLACEMENT,
    HANDLE_SET_COUNT
};

// Stands in for the size when meshes are placed but the asset cannot be found.
constexpr float c_fSizeWithoutMesh = 5.0f;
constexpr float c_fDragForMeshSize = 10.0f;

} // namespace

void CZoneNode::CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles)
{
    CNode::CollectManipulatorHandles(handles);
    std::ranges::move(MakeHandles(), std::back_inserter(handles));
}

void CZoneNode::BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles)
{
    // Handles are matched by position, so MakeHandles must return the same kinds in the same order
    // as when they were collected. The loop ends at the first one that has no counterpart.
    for (int offset = 0; const SManipulatorHandle& fresh : MakeHandles())
    {
        SManipulatorHandle* const handle = GetHandle(handles, offset++);
        if (!handle)
        {
            return;
        }
        ReshapeHandle(*handle, fresh);
    }
}

float CZoneNode::GetHandleSize() const
{
    float size = m_fRadius;
    if (m_bMeshesPlaced)
    {
        const SMeshAsset* const mesh = FindMesh();
        size = mesh ? 0.5f * GetMeshScale(*mesh, 0) : c_fSizeWithoutMesh;
    }

    const CTreeModel& model = *GetModel();
    // The limits keep handles usable on tiny and huge zones. In a tree of size 500 they are 5 and
    // 50, so a mesh of scale 4, with its half of 2, gets 5. The view's own scale comes after the
    // limits and may go beyond them.
    return Clamp(size, 0.01f * model.GetTreeSize(), 0.1f * model.GetTreeSize()) *
           model.GetDrawState().m_fHandleScale;
}

std::vector<SManipulatorHandle> CZoneNode::MakeHandles()
{
    const int set = GetModel()->GetDrawState().m_nHandleRevision % HANDLE_SET_COUNT;
    // The placement handles dereference the edits, so a node without them must not get that far.
    if (!GetEdits() || set == HANDLES_NONE)
    {
        return {};
    }

    // Without a frame on the parent, the handles are centred on the zone itself.
    const SChildFrame base = FindFrameOnParent().value_or(SChildFrame{m_vecCenter, m_matFrame, {}});
    SHandleMaker maker{{GetHandleSize()}, this, base.m_vecPosition};
    set == HANDLES_ORIENTATION ? AddOrientationHandles(maker, base.m_matFrame)
                               : AddPlacementHandles(maker, base.m_matFrame);
    // Returning a member would copy the vector, so it is moved out explicitly.
    return std::move(maker.m_vHandles);
}

void CZoneNode::AddOrientationHandles(SHandleMaker& maker, const KivMatrix3& frame) const
{
    maker.AddRing(EHandleKind::RingWithDisc, Turned(frame, 0.0f, 90.0f),
                  GetLinkedProperty(*this, OutRotation));
    maker.AddRing(EHandleKind::Ring, Turned(frame, -90.0f, 0.0f),
                  GetLinkedProperty(*this, RightRotation));
    maker.AddRing(EHandleKind::Ring, frame, GetLinkedProperty(*this, UpRotation));
    maker.AddOffsetArrows(frame);
    // The size arrow is turned by 180 degrees, away from the frame's own direction, so that it
    // stays apart from the other arrows.
    maker.AddArrow(Turned(frame, 180.0f, 0.0f), GetLinkedProperty(*this, MeshSize),
                   c_fDragForMeshSize);
}

void CZoneNode::AddPlacementHandles(SHandleMaker& maker, const KivMatrix3& frame) const
{
    const SNodeEdits& edits = *GetEdits();
    maker.AddRing(EHandleKind::RingWithDisc, frame, edits.m_pRotation);
    maker.AddRing(EHandleKind::Ring, Turned(frame, 0.0f, -90.0f), GetLinkedProperty(*this, Angle),
                  -1.0f);
    // The parent's length scales the drag along it, and 1 takes its place where there is no
    // parent.
    maker.AddArrow(frame, edits.m_pPosition, GetParentNode() ? GetParentNode()->GetLength() : 1.0f);

    // Points from the centre of the handles to the zone. The distance arrow runs along it and the
    // size arrow the opposite way.
    const KivMatrix3 outward = TiltToward(m_matFrame, m_vecCenter - maker.m_vecCenter, 1.0f);
    maker.AddArrow(outward, GetLinkedProperty(*this, DistanceShare));
    maker.AddArrow(Turned(outward, 180.0f, 0.0f), GetLinkedProperty(*this, MeshSize),
                   c_fDragForMeshSize);
    maker.AddLine(frame, m_vecCenter);
}
