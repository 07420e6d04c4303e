// The stroke of a hand-drawn node, from the first drawn point to the editing of its control points.

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/Node.h"

namespace
{

/// The generators of this level grow on the ground, and their strokes start upright.
constexpr int c_iTrunkLevel = 1;

} // namespace

void CNode::BeginStroke(const SStrokeStart& start)
{
    // A stroke that already exists is kept whole, and the new start is ignored.
    if (m_pStroke)
    {
        return;
    }

    m_pStroke = std::make_unique<SHandDrawnStroke>();
    m_pStroke->SetStart(start.m_vecPosition, GetDrawingFrame() * start.m_matFrame);
    m_pStroke->m_fControlPointScalar = start.m_fSpacing;
    // Kept as the reference size for MoveControlPoint, which divides the node's later scale by it.
    m_pStroke->m_fStartSizeScalar = m_pParentNode ? m_pParentNode->GetScale() : 1.0f;
}

void CNode::SetStrokeCursor(const KivVec3& position, float value, const KivVec3& direction)
{
    if (m_pStroke)
    {
        m_pStroke->m_vecCursorPosition = position;
        m_pStroke->m_fCursorValue = value;
        m_pStroke->m_vecCursorDirection = direction;
        m_pStroke->m_bCursorValid = true;
    }
}

void CNode::UpdateStroke(std::span<const KivVec3> points, float spacing, EControlPointStyle style)
{
    if (!m_pStroke)
    {
        return;
    }

    const float smoothing = GetStrokeSmoothing();
    // FinishStroke multiplies the stored spacing by the smoothing again. With smoothing 0.5 a
    // spacing of 3 is stored as 6, and 0.5 * 6 gives back 3; a smoothing changed in between
    // therefore changes the fit. Zero smoothing stores the spacing undivided.
    m_pStroke->m_fControlPointScalar = smoothing != 0.0f ? spacing * (1.0f / smoothing) : spacing;
    m_pStroke->m_vDrawnPoints.assign(points.begin(), points.end());
    FitStroke(m_pStroke->m_fControlPointScalar, style);
}

// The stroke must exist; both callers check for it first.
void CNode::FitStroke(float spacing, EControlPointStyle style)
{
    m_pStroke->Fit({.m_fSpacing = spacing,
                    .m_eStyle = style,
                    .m_bVerticalStart = m_pGenerator->GetLevel() == c_iTrunkLevel});
    MarkDirty();
}

void CNode::FinishStroke()
{
    if (!m_pStroke || m_pStroke->m_vDrawnPoints.empty() || !m_pStroke->m_bPlaced)
    {
        return;
    }

    DetachControlPoints();
    // A clean stroke is fitted again from the points as drawn. A dirty one first has those points
    // rebuilt from its control points, and if that fails there is no fit and the node is not
    // marked dirty.
    if (!m_pStroke->m_bDirty || RedrawStrokeFromControlPoints())
    {
        FitStroke(GetStrokeSmoothing() * m_pStroke->m_fControlPointScalar, GetStrokeResolution());
    }
}

/// Makes the drawn points, and the start, those of the curve as the user has edited it.
bool CNode::RedrawStrokeFromControlPoints()
{
    SHandDrawnStroke& stroke = *m_pStroke;
    // Without a whole segment there is no curve to take them from (deleting neighbouring anchors
    // can leave one point or two); the stroke waits as it was, still dirty.
    if (WholeChainLength(stroke.m_vTransformedControlPoints.size()) == 0)
    {
        return false;
    }

    // Without a parent this keeps its default position and frame.
    SChildFrame start;
    if (m_pParentNode)
    {
        m_pParentNode->ComputeChildFrame({.m_fPosition = m_fAbsoluteStartPercent,
                                          .m_fRoll = m_fAngleStartPercent,
                                          .m_pGenerator = m_pGenerator},
                                         start);
    }

    const KivMatrix3 toModel = GetDrawingFrame() * m_matFrame;
    std::vector<KivVec3> chain(stroke.m_vTransformedControlPoints.size());
    for (size_t i = 0; i < chain.size(); ++i)
    {
        // Turned into model space first, then moved to where the node now starts on its parent.
        chain[i] = start.m_vecPosition + stroke.GetEditedPoint(i) * toModel;
    }

    // The number of drawn points stays as it was, but a lone point becomes two.
    const int count = std::max(static_cast<int>(stroke.m_vDrawnPoints.size()), 2);
    stroke.m_vDrawnPoints = ResampleStrokeFromControlPoints(chain, count);
    // The new drawn points already contain the user's offsets, so keeping these would apply them
    // twice. They may go only after the chain above has been read.
    stroke.m_vControlPointOffsets.clear();
    stroke.SetStart(start.m_vecPosition, GetDrawingFrame() * start.m_matFrame);
    stroke.m_bDirty = false;
    return true;
}

void CNode::MarkStrokeDirty()
{
    if (m_pStroke)
    {
        m_pStroke->m_bDirty = true;
    }
}

void CNode::DeleteStroke()
{
    if (m_pStroke)
    {
        DetachControlPoints();
        m_pStroke.reset();
    }
    if (m_pEdits)
    {
        // Done even when there was no stroke. HasOwnState counts refused forces, so leaving them
        // off would keep the node in the saved document.
        m_pEdits->m_pAllowForces->SetBool(true);
    }
}

void CNode::DetachControlPoints()
{
    if (CTreeModel* model = GetModel())
    {
        model->DetachNodeManipulators(this, true);
    }
}

// With 7 control points, 0 to 6 pass and -1 and 7 do not. Without a stroke no index passes.
bool CNode::IsControlPoint(int index) const
{
    return m_pStroke && index >= 0 && index < std::ssize(m_pStroke->m_vTransformedControlPoints);
}

void CNode::MoveControlPoint(int index, const KivVec3& offset)
{
    if (!IsControlPoint(index))
    {
        return;
    }

    const float startScale = m_pStroke->m_fStartSizeScalar;
    // The offset is stored at the size the stroke was begun at. Begun at scale 2 and now at 3,
    // growth is 1.5, and an offset of 3 is stored as 2. Zero growth stores no offset.
    const float growth = startScale != 0.0f ? GetScale() / startScale : GetScale();

    // The list is empty after a redraw, so it needs an entry for each control point before it is
    // indexed.
    m_pStroke->m_vControlPointOffsets.resize(m_pStroke->m_vTransformedControlPoints.size());
    m_pStroke->m_vControlPointOffsets[index] = offset * (growth != 0.0f ? 1.0f / growth : 0.0f);
}

void CNode::SetControlPointStyle(int index, EControlPointStyle style)
{
    if (IsControlPoint(index))
    {
        m_pStroke->m_vControlPointStyles[index] = style;
    }
}

void CNode::InsertControlPoints(int anchorIndex)
{
    if (m_pStroke)
    {
        DetachControlPoints();
        m_pStroke->InsertAfterAnchor(anchorIndex);
        KivSysApp::Get().SelectionChanged();
        MarkDirty();
    }
}

void CNode::MarkControlPointForDeletion(int anchorIndex)
{
    // This only marks; the points stay until DeleteMarkedControlPoints.
    if (m_pStroke && !m_pStroke->MarkAnchorForDeletion(anchorIndex))
    {
        KivPrintf("<warning> The last two control points cannot be deleted (delete the node "
                  "instead).\n");
    }
}

void CNode::DeleteMarkedControlPoints()
{
    if (m_pStroke)
    {
        DetachControlPoints();
        m_pStroke->DeleteMarkedAnchors();
        MarkDirty();
    }
}
