// Growing the spine of a branch along the user's stroke.
//
// The stroke is replayed as a list of turns rather than copied, so that forces, chance and
// obstacles bend a drawn branch just as they bend a generated one.

#include "branch/SpineNode.h"
#include "branch/SpineWalker.h"
#include "model/TreeModel.h"
#include "nodes/HandDrawnPath.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/StrokePolyline.h"

using enum SSpineSlot::E;

namespace
{

constexpr float c_fStraightDegrees = 0.001f;
constexpr float c_fStrokeRollDegrees = 5.0f;

/// The frame that points along `out` and has its right axis across `out` and `inPlane`. Where those
/// two leave that open, it is `previous` turned the shortest way.
KivMatrix3 MakeFrame(const KivVec3& out, const KivVec3& inPlane, const KivMatrix3& previous)
{
    const KivVec3 right = Cross(out, inPlane).Normalized();
    if (right.IsZero())
    {
        return previous * RotationBetween(previous[AXIS_OUT], out);
    }
    return {Cross(right, out).Normalized(), right, out};
}

/// One frame for each point of the path, setting out from the frame on the parent.
std::vector<KivMatrix3> FramePath(const CSpineNode& node, std::span<const KivVec3> path,
                                  KivMatrix3 frame)
{
    const float alignment = node.Value(SpineAlignment).GetFloat();
    const SNodePropertyValue roll = node.Value(SpineRoll);
    const float startRoll = roll.GetCurveValue(0.0f);

    std::vector<KivMatrix3> frames;
    frames.reserve(path.size());
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const KivVec3 direction = (path[i + 1] - path[i]).Normalized();
        if (AngleBetween(frame[AXIS_OUT], direction) >= c_fStraightDegrees)
        {
            const bool isFirst = i == 0;
            const KivVec3 previousUp = frame[AXIS_UP];
            frame = MakeFrame(direction, frame[AXIS_OUT], frame);
            if (!isFirst && AngleBetween(frame[AXIS_UP], previousUp) > 90.0f)
            {
                frame.RotateZ(180.0f);
            }
            if (alignment != 0.0f && AngleBetween(frame[AXIS_UP], c_vecUnitZ) > c_fStraightDegrees)
            {
                AlignUpAxis(frame, isFirst ? c_vecUnitZ : previousUp, isFirst ? alignment : 1.0f);
            }
            const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
            frame.RotateZ((roll.GetCurveValue(t) - startRoll) * c_fStrokeRollDegrees);
        }
        frames.push_back(frame);
    }
    frames.push_back(frame);
    return frames;
}

/// The roll in degrees that takes a frame's up axis to `up`.
float ComputeHandDrawnRollCorrection(const KivMatrix3& frame, const KivVec3& up)
{
    const float degrees = AngleBetween(frame[AXIS_UP], up);
    return Dot(Cross(frame[AXIS_UP], up), frame[AXIS_OUT]) < 0.0f ? -degrees : degrees;
}

/// Points each frame along the step that was really taken, without twisting it.
void ReframeSpine(const CSpineNode& node, std::vector<SGrownPoint>& points)
{
    const CRollAlongSpine roll(node);
    const size_t last = points.size() - 1;
    for (KivVec3& axis : points.front().m_mFrame.m_avecRows)
    {
        axis.Normalize();
    }
    for (size_t i = 1; i < last; ++i)
    {
        const KivMatrix3& previous = points[i - 1].m_mFrame;
        const KivVec3 out = (points[i + 1].m_vPosition - points[i].m_vPosition).Normalized();
        points[i].m_mFrame = MakeFrame(out, previous[AXIS_UP], previous);
        roll.Apply(points[i].m_mFrame, static_cast<float>(i) / static_cast<float>(last));
    }
    points[last].m_mFrame = points[last - 1].m_mFrame;
}

/// False when obstacles leave nothing of the branch.
bool GrowHandDrawnSpine(const CSpineNode& node, std::span<const KivVec3> path,
                        std::span<const KivMatrix3> frames, SGrownSpine& spine)
{
    CSpineWalker walker(node, frames.front(), frames.front());
    const size_t last = path.size() - 1;
    for (size_t i = 0; i <= last; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(last);
        walker.ApplyForces(t);
        spine.m_vPoints.push_back(walker.GetTip());
        walker.Disturb(t);
        if (i > 0)
        {
            KivMatrix3 previous = frames[i - 1];
            if (!previous.Invert())
            {
                previous = previous.Transposed();
            }
            KivMatrix3 turn = frames[i] * previous;
            turn.Orthonormalize();
            walker.GetFrame() = turn * walker.GetFrame();
        }

        const float stepLength = i < last ? Distance(path[i], path[i + 1]) : 0.0f;
        const SStepHits hits = walker.Advance(t, stepLength, static_cast<float>(i) * stepLength);
        if (hits.m_bDestroyed)
        {
            return false;
        }
        // The last obstacle that stops the branch is where it ends.
        if (hits.m_bStopped)
        {
            spine.m_fCutT = t;
        }
    }

    // The other frames follow from the first.
    spine.m_vPoints.front().m_mFrame.RotateZ(node.GetStroke()->m_fRollCorrection);
    ReframeSpine(node, spine.m_vPoints);
    return walker.IsKept();
}

/// Lays the stroke out in model space, and returns its length.
float LayOutStroke(const CSpineNode& node, SHandDrawnPath& path)
{
    const SHandDrawnStroke& stroke = *node.GetStroke();
    const float drawnScale = stroke.m_fStartSizeScalar;
    const float scale = drawnScale != 0.0f ? node.GetScale() / drawnScale : node.GetScale();

    path.m_mDrawingFrame = node.GetDrawingFrame() * node.GetFrame();
    path.m_vControlPoints.resize(stroke.m_vTransformedControlPoints.size());
    for (size_t i = 0; i < path.m_vControlPoints.size(); ++i)
    {
        path.m_vControlPoints[i] =
            (stroke.GetEditedPoint(i) * path.m_mDrawingFrame) * scale + node.GetOrigin();
    }

    const std::vector<KivVec3> samples =
        ResampleStrokeFromControlPoints(path.m_vControlPoints, node.GetSpinePointCount());
    return ResamplePolyline(samples, path.m_vPathPoints, c_iKeepPointCount);
}

} // namespace

void CSpineNode::BuildHandDrawnPath()
{
    // A stroke shorter than one segment builds nothing, and the spines keep what they had.
    if (!IsWholeChain(m_pStroke->m_vTransformedControlPoints.size()))
    {
        return;
    }
    if (!m_pHandDrawnData)
    {
        m_pHandDrawnData = std::make_unique<SHandDrawnPath>();
    }
    SHandDrawnPath& path = *m_pHandDrawnData;

    // A drawn branch never forks; where it broke off stays as growing decided it.
    m_sSkeleton.Reset();
    m_sSkeleton.m_fLength = LayOutStroke(*this, path);
    m_sSkeleton.m_fFullLength = m_sSkeleton.m_fLength;
    ComputeSpineRadius();
    ComputeWeldLength();

    // Growth timing may have moved the node's own frame along the parent.
    const std::optional<SChildFrame> onParent = FindFrameOnParent();
    const std::vector<KivMatrix3> frames =
        FramePath(*this, path.m_vPathPoints, onParent ? onParent->m_matFrame : m_matFrame);
    path.m_mFirstFrame = frames.front();
    if (m_pStroke->m_bCursorValid)
    {
        m_pStroke->m_fRollCorrection =
            ComputeHandDrawnRollCorrection(path.m_mFirstFrame, m_pStroke->m_vecCursorDirection);
    }

    if (!GrowHandDrawnSpine(*this, path.m_vPathPoints, frames, m_sSkeleton.m_aSpines[PART_TRUNK]))
    {
        ClearSpines();
    }
    if (IsSelected() || !path.m_vControlPointObjects.empty())
    {
        GetModel()->RequestControlPoints(this);
    }
    m_pStroke->m_bPlaced = true;
}
