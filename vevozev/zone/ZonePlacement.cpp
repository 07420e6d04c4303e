// Where a zone lies, and where children stand on its disc.

#include "branch/LodBuild.h"
#include "generation/Generator.h"
#include "nodes/NodeLevel.h"
#include "nodes/SplineProperty.h"
#include "zone/FrameTurns.h"
#include "zone/ZoneNode.h"

using enum SZoneSlot::E;

namespace
{

constexpr float c_fMinRadius = 0.0001f;

/// Keeps the zone clear of a parent whose bark bulges.
constexpr float c_fParentRadiusShare = 0.85f;

constexpr int c_iMinOutlineSegments = 32;
constexpr int c_iMaxOutlineSegments = 4096;

/// A wider disc has a finer outline.
int CountOutlineSegments(float radius)
{
    // The clamp is on the extra segments, so the sum stays from 32 to 4096: radius 5 gives 32 + 50
    // = 82, and radius 500 gives 4096.
    return c_iMinOutlineSegments + std::clamp(SaturateToInt(10.0f * radius), 0,
                                              c_iMaxOutlineSegments - c_iMinOutlineSegments);
}

void UncullDescendants(const CNode& node)
{
    for (const auto& child : node.GetChildNodes())
    {
        child->SetCulled(false);
        UncullDescendants(*child);
    }
}

/// Rolls the frame about its Z axis, by a share of the angle that takes its Y axis highest.
KivMatrix3 RaiseYAxis(const KivMatrix3& frame, float share)
{
    // A quarter turn about Z brings the Y axis into the first row for `AlignUpAxis` and keeps the
    // handedness. The return line is its exact inverse, so the two must change together.
    KivMatrix3 yFirst(frame[1], -frame[0], frame[2]);
    AlignUpAxis(yFirst, c_vecUnitZ, share);
    return {-yFirst[1], yFirst[0], yFirst[2]};
}

float HalfTurnsToDegrees(SNodePropertyValue value)
{
    return LimitTurn(180.0f * value.GetFloat());
}

} // namespace

size_t CZoneNode::WeighChild(const CGenerator& generator, const CNode* /*parent*/) const
{
    // A zone of a mesh holds a copy of one of its levels at each level of detail; a disc, its
    // outline, with the segments of the largest radius at the largest size.
    if (generator.GetProperty(MeshEnabled)->GetBool())
    {
        return WeighVertices(double(generator.CountListedMeshVertices(Meshes)) *
                             double(CountLodLevels(*generator.GetModel())));
    }
    const float radius = generator.GetCurveProperty(Radius)->GetLargestValue() *
                         generator.GetShared().m_pSizeScalar->GetLargestValue();
    // The 2 is for the repeated first rim vertex and the centre, which `BuildOutline` reserves as
    // well.
    return WeighVertices(CountOutlineSegments(radius) + 2.0);
}

void CZoneNode::ComputePlacement()
{
    // Both are reset first, so that a failed placement leaves children no ground from the run
    // before. The surface also points to a skin, and must let go of it before the skins are
    // rebuilt or cleared.
    m_bMeshesPlaced = false;
    m_cSurface.Clear();
    if (ComputePlacementOnParent())
    {
        IsOn(SZoneSlot::PlaceAtOrigin) ? PlaceAtOrigin() : PlaceOffParent();
        IsOn(MeshEnabled) ? BuildMeshes() : BuildOutline();
        UncullDescendants(*this);
    }

    if (!m_bMeshesPlaced)
    {
        m_vSkins.clear();
    }
    SetBoundingBox(ComputeBounds());
}

void CZoneNode::PlaceAtOrigin()
{
    const SNodeEdits* const edits = GetEdits();
    m_vecCenter =
        edits ? KivVec3(edits->m_pX->GetReal(), edits->m_pY->GetReal(), edits->m_pZ->GetReal())
              : KivVec3();
    m_matFrame = {};
}

void CZoneNode::PlaceOffParent()
{
    m_matFrame.RotateX(HalfTurnsToDegrees(Value(Angle)));
    // The distance runs along the Z axis as it stands after the turn by `Angle` alone. `Orient`
    // then turns the zone about its centre, and the sink follows the new Z axis. With `Orient`
    // called earlier, its rotations would also move the centre.
    m_vecCenter = m_vecPosition + m_matFrame[2] * ComputeDistance();
    Orient();
    m_vecCenter -= m_matFrame[2] * GetScaledSink();

    const float radius = std::max(Value(Radius).GetFloat(), c_fMinRadius);
    m_fRadius = radius * GetScale();
    m_fAreaMeasure = 2.0f * c_fPi * radius * radius * GetScale();
}

float CZoneNode::ComputeDistance() const
{
    const float along = GetDistributionParameter();
    const SNodePropertyValue limit = Value(MaxDistance);
    const float nearest = Value(MinDistance).GetFloat() * Value(MinDistance).GetCurveValue(along);
    // The curve scales only the own value, and the edit is added afterwards: own 10, curve 0.5 and
    // edit 2 give 7, not 6.
    const float farthest = SNodePropertyValue::Limit(
        limit.GetCurveValue(along) * limit.GetOwnFloat() + limit.GetEditFloat());

    // A negative number has no fractional power, and that of 0 may be infinite.
    const float base = std::max(Value(DistanceShare).GetFloat(), 0.0f);
    const float share =
        SNodePropertyValue::Limit(std::pow(base, Value(DistanceExponent).GetFloat()));

    // A farthest distance below the nearest counts as equal to it. Nearest 2, farthest 10, share
    // 0.25 and exponent 0.5 give 2 + 8 * 0.5 = 6.
    const float distance = nearest + std::max(farthest - nearest, 0.0f) * share;
    // The parent's radius is added after the scaling, so a small zone still clears a thick parent:
    // radius 0.85 adds 1.
    return SNodePropertyValue::Limit(distance * GetScale()) +
           std::max(m_fAttachmentRadius, 0.0f) / c_fParentRadiusShare;
}

void CZoneNode::Orient()
{
    // Turns about different axes do not commute, so another order would give another pose. The
    // pulls toward the world's Z axis come first, and the three rotations start from their result.
    m_matFrame = RaiseYAxis(m_matFrame, Value(Alignment).GetFloat());
    m_matFrame = TiltToward(m_matFrame, c_vecUnitZ, Value(Hang).GetFloat());
    m_matFrame.RotateX(HalfTurnsToDegrees(Value(OutRotation)));
    m_matFrame.RotateZ(HalfTurnsToDegrees(Value(UpRotation)));
    m_matFrame.RotateY(HalfTurnsToDegrees(Value(RightRotation)));
}

void CZoneNode::BuildOutline()
{
    const int segments = CountOutlineSegments(m_fRadius);
    // The rim takes the indices from 0 to `segments`, its last vertex on top of its first, so the
    // loop closes without wrapping an index. The centre comes after them.
    const int center = segments + 1;

    m_cOutline.ReserveVertices(segments + 2);
    for (int index = 0; index <= segments; ++index)
    {
        const float angle = 2.0f * c_fPi * index / segments;
        const KivVec3 outward = KivVec3(std::cos(angle), std::sin(angle), 0.0f) * m_matFrame;
        m_cOutline.GetVertex(index).m_vPosition = m_vecCenter + outward * m_fRadius;
    }
    m_cOutline.GetVertex(center).m_vPosition = m_vecCenter;
    for (SSkinVertex& vertex : m_cOutline.GetVertices())
    {
        vertex.m_vBranchBlendTexcoord.z = 1.0f;
    }

    m_cOutline.ReserveIndices(2 * segments + 2);
    const std::span<int> ends = m_cOutline.GetIndices();
    for (int segment = 0; segment < segments; ++segment)
    {
        ends[2 * segment] = segment;
        ends[2 * segment + 1] = segment + 1;
    }
    ends[2 * segments] = center;
}

KivBox CZoneNode::ComputeBounds() const
{
    KivBox box;
    if (const CSkin* const skin = FindSkin(0))
    {
        skin->ExpandBounds(box);
    }
    else if (m_bValidPosition)
    {
        const KivVec3 reach(m_fRadius, m_fRadius, m_fRadius);
        box = {m_vecCenter - reach, m_vecCenter + reach};
    }
    return box;
}

bool CZoneNode::ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const
{
    if (!m_bValidPosition)
    {
        return false;
    }
    if (m_bMeshesPlaced && query.m_bOnSurface)
    {
        return PlaceOnSurface(query, frame);
    }

    frame.m_matFrame = m_matFrame;
    frame.m_matFrame.RotateZ(LimitTurn(360.0f * query.m_fRoll));
    frame.m_matPathFrame = frame.m_matFrame;
    // The roll picks the direction within the disc, and the position is a share of the radius: on
    // radius 4, roll 0.25 and position 0.5 put the child 2 units from the centre, a quarter turn
    // round.
    frame.m_vecPosition = m_vecCenter + frame.m_matFrame[0] * (m_fRadius * query.m_fPosition);
    frame.m_fBaseDistance = m_fBaseDistance;
    return true;
}

SInheritedWind CZoneNode::GetParentDirectionAt(float /*position*/, int /*number*/) const
{
    // All of the zone sways with the one spot that it is attached to.
    return CNode::GetParentDirectionAt(GetEditedPosition(), static_cast<int>(GetNumber()));
}

void CZoneNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    // The zone adds no bone: its children get the same parent record that it was given.
    Recurse(&CNode::CollectBones, walk, parent);
}
