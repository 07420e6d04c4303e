// The rings and arrows on a selected leaf.

#include "leaf/LeafNode.h"
#include "leaf/LeafOrientation.h"
#include "model/TreeModel.h"
#include "nodes/HandleShapes.h"

using enum SLeafSlot::E;

namespace
{

using Handles = std::vector<SManipulatorHandle>;

/// The user steps through these in turn.
enum class EHandleSet
{
    None,
    Placement,
    Orientation,
    // Must stay last, because MakeHandles uses it as the length of the cycle.
    Count
};

constexpr float c_fSizeDragScale = 10.0f;

/// Makes the handles of one leaf.
struct SHandleMaker : SHandleShapes
{
    // The half turn makes the arrow point against the frame's Z axis, away from the arrow that
    // runs along it.
    SManipulatorHandle SizeArrow(const KivVec3& base) const
    {
        return Arrow(Shared(Size), Turned(m_mFrame, c_vecUnitX, 180.0f), base, c_fSizeDragScale);
    }

    /// The angle, distance, size and mesh rotations are the generator's, shared by all its leaves.
    KivProperty* Shared(int slot) const { return GetLinkedProperty(m_cLeaf, slot); }

    Handles MakePlacementHandles() const
    {
        // The edits are dereferenced unchecked, here and in MakeOrientationHandles; both callers
        // of MakeHandles test for them first.
        const SNodeEdits& edits = *m_cLeaf.GetEdits();
        const KivVec3& position = m_cLeaf.GetLeafPosition();
        // Turns the leaf's frame until its Z axis runs from the origin on the parent to the leaf,
        // so the distance arrow lies along the line drawn below.
        const KivMatrix3 towardLeaf =
            m_cLeaf.GetFrame() * PartialTurn(m_cLeaf.GetFrame()[2], position - m_vOrigin, 1.0f);
        return {Ring(EHandleKind::RingWithDisc, edits.m_pRotation, m_mFrame, m_vOrigin),
                Ring(EHandleKind::Ring, Shared(PlacementAngle),
                     Turned(m_mFrame, c_vecUnitY, -90.0f), m_vOrigin, -1.0f),
                Arrow(edits.m_pPosition, m_mFrame, m_vOrigin, m_cLeaf.GetParentNode()->GetLength()),
                Arrow(Shared(DistanceShare), towardLeaf, m_vOrigin),
                SizeArrow(m_vOrigin),
                {.m_eKind = EHandleKind::Line,
                 .m_matFrame = m_mFrame,
                 .m_vecCenter = m_vOrigin,
                 .m_vecEnd = position,
                 .m_fSize = Distance(m_vOrigin, position)}};
    }

    Handles MakeOrientationHandles() const
    {
        const SNodeEdits& edits = *m_cLeaf.GetEdits();
        const KivVec3& position = m_cLeaf.GetLeafPosition();
        // Handles follow the Z axis of their frame, so this quarter turn brings Z onto X, and the
        // next one brings Z onto Y.
        const KivMatrix3 alongX = Turned(m_mFrame, c_vecUnitY, 90.0f);
        const KivMatrix3 alongY = Turned(m_mFrame, c_vecUnitX, -90.0f);
        return {Ring(EHandleKind::RingWithDisc, Shared(MeshUpRotation), alongX, position),
                Ring(EHandleKind::Ring, Shared(MeshRightRotation), alongY, position),
                Ring(EHandleKind::Ring, Shared(MeshOutRotation), m_mFrame, position),
                Arrow(edits.m_pX, alongX, position),
                Arrow(edits.m_pY, alongY, position),
                Arrow(edits.m_pZ, m_mFrame, position),
                SizeArrow(position)};
    }

    const CLeafNode& m_cLeaf;
    KivVec3 m_vOrigin;
    KivMatrix3 m_mFrame;
};

/// `onParent` is where the parent would put the leaf now.
Handles MakeHandles(const CLeafNode& leaf, const std::optional<SChildFrame>& onParent)
{
    const CTreeModel& model = *leaf.GetModel();
    const SDrawState& state = model.GetDrawState();
    // A quarter of the leaf's width, kept between 1% and 10% of the tree's size. In a tree of size
    // 10, a leaf 0.2 wide would get 0.05 and is raised to 0.1.
    const float size =
        Clamp(leaf.GetWidth() / 4.0f, 0.01f * model.GetTreeSize(), 0.1f * model.GetTreeSize());
    const SHandleMaker maker{{size * state.m_fHandleScale},
                             leaf,
                             onParent ? onParent->m_vecPosition : leaf.GetLeafPosition(),
                             onParent ? onParent->m_matFrame : leaf.GetFrame()};

    // Each step of the revision moves on by one set: 0 shows none, 1 placement, 2 orientation, and
    // 3 none again.
    switch (EHandleSet(state.m_nHandleRevision % static_cast<int>(EHandleSet::Count)))
    {
    case EHandleSet::Placement:
        return maker.MakePlacementHandles();
    case EHandleSet::Orientation:
        return maker.MakeOrientationHandles();
    default:
        return {};
    }
}

} // namespace

void CLeafNode::CollectManipulatorHandles(Handles& handles)
{
    // Stays negative if the leaf has no levels or no edits, and BuildManipulatorHandles then
    // returns at once.
    m_iHandleCount = -1;
    if (!m_vLods.empty() && GetEdits())
    {
        CNode::CollectManipulatorHandles(handles);
        // Only the number of handles matters here, 6 for placement or 7 for orientation, so no
        // frame on the parent is needed. The room must exist before BuildManipulatorHandles fills
        // it.
        handles.resize(handles.size() + MakeHandles(*this, std::nullopt).size());
        BuildManipulatorHandles(handles);
    }
}

void CLeafNode::BuildManipulatorHandles(Handles& handles)
{
    if (m_iHandleCount < 0 || !GetEdits())
    {
        return;
    }
    // Handles are matched by position in the list, so both passes must produce them in the same
    // order. The frame is looked up afresh, so the handles follow a parent that has moved.
    for (int offset = 0; SManipulatorHandle & made : MakeHandles(*this, FindFrameOnParent()))
    {
        SManipulatorHandle* const handle = GetHandle(handles, offset++);
        // Fewer handles than expected end the update, and the remaining shapes are dropped.
        if (!handle)
        {
            return;
        }
        ReshapeHandle(*handle, std::move(made));
    }
}
