// The root as a shape: the ring, and the disc that it offers its children.

#include "nodes/StartNode.h"

#include "branch/LodBuild.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "math/KivPlane.h"
#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"

namespace
{

// Also the count for a ring of radius 0, so dividing by the number of segments is always possible.
constexpr int c_iMinRingSegments = 32;
/// The ring's rim and centre are one skin, so an absurd radius stops at what a skin may hold
/// rather than exhausting memory.
constexpr int c_iMaxExtraRingSegments = c_iMaxSkinVertices - 2 - c_iMinRingSegments;
constexpr float c_fRingSegmentsPerUnit = 10.0f;

} // namespace

CStartNode::CStartNode() : CNode(GetStartClass()) {}

// A radius of 5 gives 32 + 50 = 82 segments, and a negative one gives 32. The product is saturated
// before the clamp because converting a float beyond the range of int is undefined.
int CStartNode::CountRingSegments(float radius)
{
    return c_iMinRingSegments +
           Clamp(SaturateToInt(c_fRingSegmentsPerUnit * radius), 0, c_iMaxExtraRingSegments);
}

// A quarter turn gives (0, radius, -Sink): a positive Sink puts the ring below the origin.
KivVec3 CStartNode::GetRimPoint(float turns) const
{
    const float angle = turns * c_fTwoPi;
    return {std::cos(angle) * m_fRadius, std::sin(angle) * m_fRadius, -Value(Sink).GetFloat()};
}

void CStartNode::ComputePlacement()
{
    m_bValidPosition = true;
    m_iGrowthStart = 0;
    // Has to come first, since the number of segments and `GetRimPoint` both depend on it.
    m_fRadius = Value(Radius).GetFloat() * GetScale();

    const int segments = CountRingSegments(m_fRadius);
    // Vertices 0 to `segments` are the rim, the last of them a full turn on from the first, and
    // the centre follows. With 82 segments the centre is vertex 83 of 84.
    const int center = segments + 1;
    // A Roll of 1 is half a turn, here as in `ComputeChildFrame` and `HitTestSpine`; the three
    // must agree.
    const float startTurns = Value(Roll).GetFloat() * 0.5f;

    m_cRingSkin.ReserveVertices(segments + 2);
    for (int i = 0; i <= center; ++i)
    {
        SSkinVertex& vertex = m_cRingSkin.GetVertex(i);
        const float turns = startTurns + static_cast<float>(i) / static_cast<float>(segments);
        vertex.m_vPosition =
            i == center ? KivVec3{0.0f, 0.0f, -Value(Sink).GetFloat()} : GetRimPoint(turns);
        vertex.m_vBranchBlendTexcoord.z = 1.0f;
    }

    // Two indices for each segment of the rim and two for the spoke: 166 for 82 segments.
    m_cRingSkin.ReserveIndices(2 * segments + 2);
    const std::span<int> lines = m_cRingSkin.GetIndices();
    for (int i = 0; i < segments; ++i)
    {
        lines[2 * i] = i;
        lines[2 * i + 1] = i + 1;
    }
    lines[2 * segments] = center;
    lines[2 * segments + 1] = 0;
}

// Read from the generator, so without the tree's scale that `m_fRadius` includes.
float CStartNode::GetReferenceLength(const CGenerator& generator) const
{
    return generator.GetProperty(Radius)->GetReal();
}

// The position is a fraction of the radius and the roll is in turns from the spoke. With a Roll of
// 0.5, a radius of 4, a position of 0.5 and a roll of 0.25, the angle is 90 + 90 = 180 degrees,
// the place is (-2, 0, -Sink) and the frame is turned by 270 degrees.
bool CStartNode::ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const
{
    const float ringAngle = Value(Roll).GetFloat() * c_fPi;
    const float angle = query.m_fRoll * c_fTwoPi + ringAngle;

    frame = {};
    frame.m_vecPosition = {std::cos(angle) * m_fRadius * query.m_fPosition,
                           std::sin(angle) * m_fRadius * query.m_fPosition,
                           -Value(Sink).GetFloat()};
    frame.m_matFrame.Rotate(c_vecUnitZ, ToDegrees(ringAngle) + query.m_fRoll * 360.0f + 90.0f);
    frame.m_matPathFrame = frame.m_matFrame;
    return true;
}

// The root adds no bone of its own: its children continue from the record that it was handed.
void CStartNode::CollectBones(SBoneWalk& walk, SBoneRecord& parent)
{
    for (const std::unique_ptr<CNode>& child : GetChildNodes())
    {
        child->CollectBones(walk, parent);
    }
}

KivPlane CStartNode::GetDrawingPlane() const
{
    // The ring lies at z = -Sink, that is z + Sink = 0, hence the positive sign.
    return {c_vecUnitZ, Value(Sink).GetFloat()};
}

bool CStartNode::IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const
{
    // Filled apart from `hit`, so that a miss leaves the caller's earlier result alone.
    SSurfaceHit found;
    if (!GetDrawingPlane().IntersectRay(query.m_cRay, found.m_sVertex.m_vPosition,
                                        found.m_fDistance))
    {
        return false;
    }
    hit = found;
    return true;
}

std::optional<SSpineHit> CStartNode::HitTestSpine(const KivVec3& point, const SViewRecord&) const
{
    const float distance = Distance(point, KivVec3{0.0f, 0.0f, -Value(Sink).GetFloat()});
    // Written as a negated comparison so that a NaN distance is refused too. Past this test the
    // radius is above 0, so the division below is sound and the position stays below 1.
    if ((GetModel()->GetDrawFlags() & DRAW_ZONES) == 0 || !(distance < m_fRadius))
    {
        return std::nullopt;
    }

    // Undoes the turn that `ComputeChildFrame` adds. With a Roll of 0.5 and an unturned frame, a
    // point at 180 degrees lies at 90 degrees from the spoke, a roll of 0.25. Rolls come out
    // between -0.5 and 0.5.
    KivMatrix3 toRing = m_matFrame;
    toRing.RotateZ(Value(Roll).GetFloat() * 180.0f);
    toRing.Invert();
    const KivVec3 local = point * toRing;
    return SSpineHit{.m_fPosition = distance / m_fRadius,
                     .m_fRoll = std::atan2(local.y, local.x) / c_fTwoPi};
}

bool CStartNode::ShowsRing() const
{
    return !IsPruned() && !IsDeleted() && IsShown() && m_fRadius != 0.0f;
}

void CStartNode::AddRing(SImmediateBufferSet& buffers) const
{
    const float alpha = GetMarkerAlpha();
    const int segments = CountRingSegments(m_fRadius);
    const auto corner = [&](int i)
    { return GetRimPoint(static_cast<float>(i) / static_cast<float>(segments)); };

    // The last line ends at corner `segments`, a full turn on, which closes the ring.
    for (int i = 0; i < segments; ++i)
    {
        buffers.AddMarkerLine(corner(i), corner(i + 1), alpha);
    }
    buffers.AddMarkerPoint(corner(0), alpha);
}

void CStartNode::CollectHintGeometry(const SGeometryRequest& request)
{
    if (SImmediateBufferSet* const buffers = ShowsRing() ? ChooseBuffers(request) : nullptr)
    {
        AddRing(*buffers);
    }
    // Runs whether or not the ring was drawn, so a hidden ring does not cut short what the base
    // class collects.
    CNode::CollectHintGeometry(request);
}

void CStartNode::CollectNodeMarkers(const SMarkerRequest& request)
{
    const bool wanted =
        !request.m_bMainBranchesOnly && (IsHighlighted() || request.m_bUnselectedToo);
    if (wanted && request.m_pStillBuffers && ShowsRing() &&
        !KivSysApp::Get().IsRenderingScreenshot())
    {
        AddRing(*request.m_pStillBuffers);
    }
    CNode::CollectNodeMarkers(request);
}

void CStartNode::CollectPickGeometry(const SBatchRequest& request)
{
    if (ShowsRing() && (!request.m_bSelectedOnly || IsHighlighted()))
    {
        // Picking uses the lines that `ComputePlacement` built, with the spoke, rather than the
        // marker lines of `AddRing`. The batch gets the address of the node's own skin.
        GetModel()->AddToRenderBatch({.m_ePass = ERenderPass::Outlines,
                                      .m_iLod = request.m_iLod,
                                      .m_iThread = request.m_iThread,
                                      .m_pSkin = &m_cRingSkin});
    }
}
