// Where a leaf stands, from when on, and where spreading moves it.

#include "branch/GrowthStart.h"
#include "leaf/LeafNode.h"
#include "math/Frames.h"
#include "model/TreeModel.h"
#include "scene/Mesh.h"

using enum SLeafSlot::E;

namespace
{

/// Keeps a leaf at no distance a little clear of the bark.
constexpr float c_fBarkShare = 0.85f;

/// The shaders take the direction of an anchor, which the origin does not have.
constexpr float c_fOffOrigin = 0.0001f;

} // namespace

// Settles the frame before the position: the parent gives origin and axes, PlacementAngle turns
// them, and only then do WeldToParent or PlaceAtDistance read m_matFrame[2] as the outward
// direction. Sink and spread come last, because both start from the placed position.
void CLeafNode::ComputePlacement()
{
    m_bHasSkin = false;
    m_bWelded = false;
    const bool welds = Value(Weld).GetBool();

    SSpineLocation location;
    // Growth overrides m_bValidPosition only when the parent gave a place and growth is active;
    // otherwise the flag stays as it was.
    if (ComputePlacementOnParent(welds ? &location : nullptr) && m_sGrowth.m_bActive)
    {
        const uint32_t frame = GetModel()->GetTimelineData().m_uiGrowthFrame;
        // std::cmp_greater_equal compares the true values, so a negative start counts as reached
        // instead of wrapping to a huge unsigned number. A start size above 0 shows the leaf even
        // before its start.
        m_bValidPosition = std::cmp_greater_equal(frame, m_iGrowthStart) ||
                           Value(GrowthStartSize).GetFloat() > 0.0f;
    }

    if (m_bValidPosition)
    {
        // The parameter counts in half turns: 0.5 passes 90 to RotateX.
        m_matFrame.RotateX(Value(PlacementAngle).GetFloat() * 180.0f);
        m_bWelded = welds && WeldToParent(location);
        if (!m_bWelded)
        {
            PlaceAtDistance();
        }
        // Adhesion may have turned the frame by now, so a welded leaf sinks along the blended
        // axis, not its original one.
        m_vPlacedPosition -= m_matFrame[2] * GetScaledSink();
        m_vLeafPosition = m_bWelded ? m_vPlacedPosition : m_vPlacedPosition + m_vSpreadOffset;
        // The offset is used up here. Kept, it would be added again at the next placement; MoveTo
        // sets a new one when spreading moves the leaf.
        m_vSpreadOffset = {};
    }
    else
    {
        // Left where it last stood, it would go on crowding out the leaves that are shown.
        m_vLods.clear();
        m_vLeafPosition = m_vPlacedPosition = {};
        // With no width or height, UpdateBounds shrinks the box to a point at the origin.
        m_fWidth = m_fHeight = 0.0f;
    }
    UpdateBounds();
}

// Looks for the parent's surface by a ray that starts one Size out along the leaf's axis and runs
// back to the origin. On a miss it returns before changing any member, so the caller can fall back
// on PlaceAtDistance.
bool CLeafNode::WeldToParent(const SSpineLocation& location)
{
    const float size = Value(Size).GetFloat();
    const KivVec3 start = GetOrigin() + m_matFrame[2] * size;
    SSurfaceHit hit;
    if (!GetParentNode()->IntersectRay(
            {{start, (GetOrigin() - start).Normalized()}, size, &location}, hit))
    {
        return false;
    }

    const SSkinVertex& surface = hit.m_sVertex;
    m_vPlacedPosition = surface.m_vPosition;
    m_vOutDirection = {};
    // At 0 the leaf keeps its own axes. Otherwise they are blended with the surface's, and both
    // the surface frame and the result are orthonormalized, since blended axes need not stay
    // perpendicular or of unit length.
    if (const float adhesion = Value(SurfaceAdhesion).GetFloat(); adhesion != 0.0f)
    {
        KivMatrix3 surfaceFrame(surface.m_vTangent, surface.m_vBinormal, surface.m_vNormal);
        surfaceFrame.Orthonormalize();
        m_matFrame = LerpFrame(m_matFrame, surfaceFrame, adhesion);
        m_matFrame.Orthonormalize();
    }
    return true;
}

// Puts the leaf on its outward axis at the bark clearance plus a scaled distance. With a clearance
// of 0.2, a scale of 2, limits of 1 and 3 and a share of 0.5, that is 0.2 + 2 * 2 = 4.2.
void CLeafNode::PlaceAtDistance()
{
    const float along = GetDistributionParameter();
    const SNodePropertyValue max = Value(MaxDistance);
    const SNodePropertyValue min = Value(MinDistance);
    const float nearest = min.GetFloat() * min.GetCurveValue(along);
    // The curve shapes only the own part of the maximum; the edit is added afterwards and so keeps
    // its full size wherever the leaf sits.
    const float farthest = SNodePropertyValue::Limit(max.GetCurveValue(along) * max.GetOwnFloat() +
                                                     max.GetEditFloat());
    // A negative base with a fractional exponent would make std::pow return NaN, hence the floor
    // at 0. A share of 0.5 with exponent 2 becomes 0.25, nearer to the minimum.
    const float share = SNodePropertyValue::Limit(std::pow(
        std::max(Value(DistanceShare).GetFloat(), 0.0f), Value(DistanceExponent).GetFloat()));

    const float clearance = std::max(m_fAttachmentRadius, 0.0f) / c_fBarkShare;
    // If the maximum falls below the minimum, both ends become the minimum and the share has no
    // effect.
    const float distance =
        clearance + GetScale() * Lerp(nearest, std::max(farthest, nearest), share);
    m_vOutDirection = m_matFrame[2];
    m_vPlacedPosition = GetOrigin() + m_vOutDirection * distance;
}

// Resets the growth state, so without growth nothing of an earlier run remains in it.
// ComputePlacement later compares m_iGrowthStart with the current growth frame.
void CLeafNode::ComputeGrowthTimes(float position)
{
    const STimelineData& timeline = GetModel()->GetTimelineData();
    m_sGrowth = {.m_bActive = timeline.m_bGrowth};
    m_fClampedPosition = position;
    if (!m_sGrowth.m_bActive)
    {
        return;
    }

    const SGrowthTiming timing{.m_eSync = GetChoice<EGrowthSync>(GrowthSyncWith),
                               .m_fStartShare = Value(GrowthStartPercent).GetFloat(),
                               .m_fOffset = Value(GrowthOffset).GetFloat(),
                               .m_fRate =
                                   Value(GrowthSpeedScale).GetFloat() * timeline.m_fBranchRate};
    m_iGrowthStart = FindGrowthStart(*GetParentNode(), timing, position);
    // The subtraction is unsigned and is done only for a start already passed: start 40 at frame
    // 100 gives 60 frames.
    if (std::cmp_less(m_iGrowthStart, timeline.m_uiGrowthFrame))
    {
        m_sGrowth.m_uiFrames = timeline.m_uiGrowthFrame - m_iGrowthStart;
    }
    if (timing.m_eSync != EGrowthSync::InPlace)
    {
        m_fClampedPosition = GetParentNode()->GetGrowthValue(
            position, GetEditedRoll(), 1.0f, m_vecPosition, m_matFrame, m_sGrowth.m_vMotion);
    }
}

// Finds the point that lies the given fraction of the way from the leaf back to the base, measured
// along the branches. With a base distance of 8 and a fraction of 0.25 the target is 6, and the
// walk goes up to the first ancestor that reaches beyond its own base to that distance.
KivVec3 CLeafNode::GetAnatomicalAnchor(float fraction) const
{
    // Written as a negation so that NaN is turned away along with zero and negative distances.
    if (!(m_fBaseDistance > 0.0f))
    {
        return {};
    }

    const float target = m_fBaseDistance - m_fBaseDistance * Clamp(fraction, 0.01f, 0.99f);
    KivVec3 anchor;
    float grown = 1.0f;
    for (const CNode* ancestor = GetParentNode(); ancestor; ancestor = ancestor->GetParentNode())
    {
        if (ancestor->GetParentNode())
        {
            // A fallback: if no ancestor yields a frame, the origin of the topmost one below the
            // root remains.
            anchor = ancestor->GetOrigin();
        }
        // Includes the ancestor that holds the anchor. Two at 0.5 give 0.25, which puts the
        // growing anchor a quarter of the way from the trunk's origin.
        grown *= ancestor->GetGrowthFraction();

        const float beyondBase = target - ancestor->GetBaseDistance();
        const SChildFrameQuery query{.m_fPosition = SafeRatio(beyondBase, ancestor->GetLength()),
                                     .m_iNumber = static_cast<int>(GetNumber()),
                                     .m_pGenerator = GetGenerator()};
        SChildFrame frame;
        if (query.m_fPosition > 0.0f && ancestor->ComputeChildFrame(query, frame))
        {
            anchor = frame.m_vecPosition;
            break;
        }
    }
    if (!m_sGrowth.m_bActive)
    {
        return anchor;
    }

    // Stops at the node directly under the root, which is the leaf itself if it grows there.
    const CNode* trunk = this;
    while (trunk->GetParentNode()->GetParentNode())
    {
        trunk = trunk->GetParentNode();
    }
    return LerpVec3(trunk->GetOrigin(), anchor, grown);
}

SLeafSphere CLeafNode::GetAnchorPoint(bool unspread) const
{
    return {unspread ? m_vPlacedPosition : m_vLeafPosition, m_fWidth / 3.0f};
}

// Welded, edited and spread-ignoring leaves keep their place whatever position is passed.
void CLeafNode::UpdateCullState(const KivVec3& position)
{
    if (!m_bWelded && !Value(IgnoreSpread).GetBool() && !IsEdited())
    {
        MoveTo(position == KivVec3() ? c_vecUnitZ * c_fOffOrigin : position);
    }
}

void CLeafNode::ResetCollisionOffset()
{
    if (!Value(IgnoreSpread).GetBool() && !IsEdited())
    {
        MoveTo(m_vPlacedPosition);
    }
}

void CLeafNode::MoveTo(const KivVec3& position)
{
    // Stored even if the leaf does not move, so that the next ComputePlacement can apply it to the
    // newly placed position.
    m_vSpreadOffset = position - m_vPlacedPosition;
    // The exchange returns the old position; if it equals the new one, anchors and bounds need no
    // update.
    if (std::exchange(m_vLeafPosition, position) == position)
    {
        return;
    }
    for (LodSkin& skin : m_vLods)
    {
        if (skin)
        {
            skin->SetAnchor(position, !m_bCameraFacing);
        }
    }
    UpdateBounds();
}

// The box is a cube around the leaf's position and takes no account of its frame. Without a usable
// mesh the reach stays 0.
void CLeafNode::UpdateBounds()
{
    float reach = 0.0f;
    if (GetMeshAsset() == c_iNoAsset)
    {
        // Half the card's diagonal: 3 by 4 gives 2.5.
        reach = 0.5f * std::sqrt(Square(m_fWidth) + Square(m_fHeight));
    }
    else if (const SMesh* const mesh = FindMesh();
             mesh && mesh->Lods[0].Extents.IsValid() && !mesh->Lods[0].Vertices.empty())
    {
        const KivBox& box = mesh->Lods[0].Extents;
        reach =
            std::max(m_fWidth, m_fHeight) * std::max(box.m_vecMin.Length(), box.m_vecMax.Length());
    }

    const KivVec3 half = KivVec3(1.0f, 1.0f, 1.0f) * std::max(reach, 0.0f);
    SetBoundingBox({m_vLeafPosition - half, m_vLeafPosition + half});
}
