// A subdivision branch's side of drawing by hand: its spine follows the stroke, and the stroke's
// control points are its handles.

#include "branch/PathPicking.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "math/Directions.h"
#include "model/TreeModel.h"
#include "nodes/HandDrawnPath.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/SplineProperty.h"
#include "nodes/StrokePolyline.h"
#include "subdivision/SubDivNode.h"

using enum SSubDivSlot::E;

namespace
{

/// A node's edit of a switch offers "Generated", "True" and "False".
constexpr int c_iEditFalse = 2;

/// The frame of the next step of a drawn path: it turns from `running` about the axis that carries
/// the running Out onto `out`, which becomes its Right. A step that keeps the direction keeps the
/// frame.
KivMatrix3 FrameAlong(const KivVec3& out, const KivMatrix3& running)
{
    if (AngleBetween(running[2], out) < 0.001f)
    {
        return running;
    }
    KivVec3 right = Cross(out, running[2]).Normalized();
    if (right == KivVec3{})
    {
        // A step straight back has no axis to turn about; it turns about the running Right.
        right = running[1];
    }
    return {Cross(right, out).Normalized(), right, out};
}

} // namespace

CSubDivNode::~CSubDivNode()
{
    if (m_pDrawnPath && !m_pDrawnPath->m_vControlPointObjects.empty() && GetModel())
    {
        GetModel()->DetachNodeManipulators(this, true);
    }
}

KivMatrix3 CSubDivNode::GetDrawingFrame() const
{
    KivMatrix3 frame;
    frame.Rotate({-1.0f, 0.0f, 0.0f}, GetStartAngle());
    frame.RotateY(Value(Roll).GetFloat() * -180.0f);
    return frame;
}

std::optional<SSpineHit> CSubDivNode::HitTestSpine(const KivVec3& point,
                                                   const SViewRecord& view) const
{
    // Children stand on the segment spine, so a stroke starts there too.
    const SPathProximity nearest = FindNearestOnPath(m_vSegments, point);
    SChildFrame onSpine;
    if (nearest.m_fPercent < 0.0f ||
        !ComputeChildFrame({.m_fPosition = nearest.m_fPercent}, onSpine))
    {
        return std::nullopt;
    }
    const std::optional<float> roll = FindPointedRoll(onSpine, point, view);
    if (!roll)
    {
        return std::nullopt;
    }
    return SSpineHit{.m_fPosition = nearest.m_fPercent, .m_fRoll = *roll, .m_iPart = 0};
}

void CSubDivNode::OnHandDrawn(CGenerator& generator) const
{
    generator.GetProperty(PerturbanceEnabled)->SetBool(false);
}

void CSubDivNode::BeginStroke(const SStrokeStart& start)
{
    // The branch is to lie where the user draws it.
    if (!start.m_bKeepOverrides)
    {
        SetNodePropertyInt(c_iEditFalse, PerturbanceEnabled);
        ClearAllowForcesEdit();
    }
    // The stroke is taken in the drawing frame, and the spine follows it in the frame without the
    // roll, so the roll must be none now: the generator's, this node's own edit of it, and the
    // value that the generator handed to this node, which follows the generator only at its next
    // update.
    if (CSplineProperty* roll = GetGenerator()->GetCurveProperty(Roll))
    {
        roll->SetValue(0.0f);
    }
    if (CSplineProperty* roll = Value(Roll).GetCurveEdit())
    {
        roll->SetValue(0.0f);
    }
    SetPropertyFloat(Roll, 0.0f);
    if (const SNodeEdits* edits = GetEdits())
    {
        edits->m_pRotation->SetReal(0.0);
        edits->m_pPosition->SetReal(0.0);
    }
    CNode::BeginStroke(start);
}

void CSubDivNode::DeleteStroke()
{
    CNode::DeleteStroke();
    m_pDrawnPath.reset();

    const KivSysApp& app = KivSysApp::Get();
    if (!app.IsReadingDocument() && !app.IsApplyingUndo())
    {
        RefreshPropertyValue(PerturbanceEnabled);
        SyncForceEnableFlags();
    }
}

SSpineBase CSubDivNode::GetSpineBase() const
{
    if (!m_cBranchSkin.HasVertices() || m_vSegments.empty())
    {
        return {};
    }
    const SSkinVertex& first = m_cBranchSkin.GetVertex(0);
    return {.m_vecPosition = first.m_vPosition,
            .m_fTexcoordU = first.m_vTexcoord.x,
            .m_vecUp = m_vSegments.front().m_mFrame[0]};
}

float CSubDivNode::GetHandDrawnScalar() const
{
    return Value(NewCurveFit).GetFloat();
}

EControlPointStyle CSubDivNode::GetHandDrawnStyle() const
{
    return static_cast<EControlPointStyle>(Value(NewControlPointStyle).GetInt());
}

float CSubDivNode::GetStrokeSmoothing() const
{
    return std::max(Value(ResampleCurveFit).GetFloat(), 0.0f);
}

EControlPointStyle CSubDivNode::GetStrokeResolution() const
{
    return static_cast<EControlPointStyle>(Value(ResampleControlPointStyle).GetInt());
}

void CSubDivNode::CopySpineVertices(std::vector<KivVec3>& points) const
{
    points.reserve(points.size() + m_vSpinePoints.size());
    for (const SSpinePoint& point : m_vSpinePoints)
    {
        points.push_back(point.m_vPosition);
    }
}

void CSubDivNode::BuildControlPoints()
{
    if (m_pDrawnPath && m_pStroke && !IsDeleted())
    {
        SyncControlPoints(*this, *m_pStroke, *m_pDrawnPath, {});
    }
}

void CSubDivNode::UpdateControlPoints()
{
    if (m_pDrawnPath)
    {
        m_pDrawnPath->m_vControlPointObjects.clear();
    }
}

KivMatrix3 CSubDivNode::FindParentChildFrame() const
{
    const CNode* const parent = GetParentNode();
    SChildFrame onParent;
    if (!parent || !parent->ComputeChildFrame({.m_fPosition = GetPosition(),
                                               .m_fRoll = GetRoll(),
                                               .m_iNumber = static_cast<int>(GetNumber()),
                                               .m_pGenerator = GetGenerator()},
                                              onParent))
    {
        return {};
    }
    return onParent.m_matFrame;
}

void CSubDivNode::BuildDrawnPath()
{
    // Only whole segments of the chain count: a stroke that is still being drawn, or one loaded
    // from elsewhere, may end part way through one.
    SHandDrawnStroke& stroke = *m_pStroke;
    if (stroke.m_vTransformedControlPoints.size() < 2)
    {
        // A single point says nothing yet of where the branch goes; it stays as it was.
        return;
    }
    const size_t whole = WholeChainLength(stroke.m_vTransformedControlPoints.size());
    if (whole == 0)
    {
        m_bValidPosition = false;
        return;
    }
    if (!m_pDrawnPath)
    {
        m_pDrawnPath = std::make_unique<SHandDrawnPath>();
    }
    SHandDrawnPath& path = *m_pDrawnPath;

    const float drawnScale = stroke.m_fStartSizeScalar;
    const float scale = drawnScale != 0.0f ? GetScale() / drawnScale : GetScale();
    // The stroke is laid out in the frame of the start angle alone: "Spine:Roll" turns the bark
    // about the drawn path and leaves the path where it was drawn.
    KivMatrix3 startFrame;
    startFrame.Rotate({-1.0f, 0.0f, 0.0f}, GetStartAngle());
    path.m_mDrawingFrame = startFrame * m_matFrame;
    path.m_vControlPoints.resize(whole);
    for (size_t i = 0; i < whole; ++i)
    {
        path.m_vControlPoints[i] =
            (stroke.GetEditedPoint(i) * path.m_mDrawingFrame) * scale + m_vecPosition;
    }
    const int count = std::max(2, Value(Accuracy).GetIntWithEdit());
    const std::vector<KivVec3> samples =
        ResampleStrokeFromControlPoints(path.m_vControlPoints, count);
    m_fSpineLength = ResamplePolyline(samples, path.m_vPathPoints, c_iKeepPointCount);
    m_fBaseRadius = ComputeBaseRadius();
    if (path.m_vPathPoints.size() < 2)
    {
        m_bValidPosition = false;
        return;
    }

    // The frames start from the parent's frame at the node's place on it, and each follows the
    // bend of its step. A bend that reverses its side would flip the Up axis, so such a frame is
    // turned half a turn about its Out to stay on the side of the one before.
    const std::vector<KivVec3>& points = path.m_vPathPoints;
    std::vector<KivMatrix3> frames(points.size());
    KivMatrix3 frame = FindParentChildFrame();
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        KivMatrix3 next = FrameAlong((points[i + 1] - points[i]).Normalized(), frame);
        if (i > 0 && AngleBetween(next[0], frames[i - 1][0]) > 90.0f)
        {
            next.RotateZ(180.0f);
        }
        frames[i] = frame = next;
    }
    frames.back() = frames[frames.size() - 2];
    path.m_mFirstFrame = frames.front();
    std::vector<KivMatrix3> turns(frames.size());
    for (size_t i = 1; i < frames.size(); ++i)
    {
        KivMatrix3 back = frames[i - 1];
        back.Invert();
        turns[i] = frames[i] * back;
        turns[i].Orthonormalize();
    }
    GrowDrawnSpine(turns);
    stroke.m_bPlaced = true;
    if (IsSelected() || !path.m_vControlPointObjects.empty())
    {
        GetModel()->RequestControlPoints(this);
    }
}
