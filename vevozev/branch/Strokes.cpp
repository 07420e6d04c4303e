// A branch's side of drawing by hand.

#include "branch/SpineNode.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

namespace
{
/// A node's edit of a switch offers "Generated", "True" and "False".
constexpr int c_iEditFalse = 2;
} // namespace

KivMatrix3 CSpineNode::GetDrawingFrame() const
{
    KivMatrix3 frame;
    frame.RotateX(Value(SpineStartAngle).GetFloat() * -180.0f);
    frame.RotateY(Value(SpineRoll).GetFloat() * -180.0f);
    return frame;
}

void CSpineNode::BeginStroke(const SStrokeStart& start)
{
    // The branch is to lie where the user draws it.
    if (!start.m_bKeepOverrides)
    {
        SetNodePropertyInt(c_iEditFalse, SpinePerturbance);
        ClearAllowForcesEdit();
    }
    if (const SNodeEdits* edits = GetEdits())
    {
        Value(SpineRoll).GetCurveEdit()->SetValue(0.0f);
        edits->m_pRotation->SetReal(0.0);
        edits->m_pPosition->SetReal(0.0);
    }
    CNode::BeginStroke(start);
}

float CSpineNode::GetHandDrawnScalar() const
{
    return Value(NewStrokeCurveFit).GetFloat();
}

EControlPointStyle CSpineNode::GetHandDrawnStyle() const
{
    return GetChoice<EControlPointStyle>(NewStrokePointStyle);
}

float CSpineNode::GetStrokeSmoothing() const
{
    return std::max(Value(ResampleCurveFitScalar).GetFloat(), 0.0f);
}

EControlPointStyle CSpineNode::GetStrokeResolution() const
{
    return GetChoice<EControlPointStyle>(ResamplePointStyle);
}
