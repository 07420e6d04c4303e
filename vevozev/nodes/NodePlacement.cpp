// Where a node stands on its parent, and how large it is.

#include "core/KivPrint.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

void CNode::SetPosition(float position)
{
    m_fAbsoluteStartPercent = position;
}

void CNode::SetDistributionParameter(float parameter)
{
    m_fRelativeStartPercent = parameter;
}

void CNode::SetRoll(float turns)
{
    m_fAngleStartPercent = turns;
}

// Passes the scale on even when the value is unchanged, unlike SetParentScale.
void CNode::SetScale(float scale)
{
    m_fLocalSizeScalar = scale;
    PropagateScale();
}

void CNode::SetParentScale(float scale)
{
    // An unchanged factor ends the walk here, so this node and all below it are not marked dirty
    // for nothing.
    if (scale != m_fInheritedSizeScalar)
    {
        m_fInheritedSizeScalar = scale;
        PropagateScale();
    }
}

// Recurses through SetParentScale: each child whose inherited factor changes marks itself dirty
// and hands its own scale to its children.
void CNode::PropagateScale()
{
    MarkDirty();
    const float scale = GetScale();
    for (const auto& child : m_vChildNodes)
    {
        child->SetParentScale(scale);
    }
}

float CNode::GetScaledSink() const
{
    const double edit = m_pEdits ? m_pEdits->m_pSink->GetReal() : 0.0f;
    // The edit is added before scaling, so it grows with the node: a sink of 0.2 and an edit of
    // 0.1 at scale 2 give 0.6.
    return static_cast<float>((m_fSink + edit) * GetScale());
}

float CNode::GetEditedPosition() const
{
    const float position = m_fAbsoluteStartPercent + GetPositionEdit();
    // Keeps the result within 0 to 1: 0.9 edited by 0.3 gives 1, and 0.1 edited by -0.3 gives 0. A
    // NaN fails the comparison and gives 1.
    return position < 1.0f ? std::max(position, 0.0f) : 1.0f;
}

// Asks the parent for the frame without storing anything in the node, and without the X, Y and Z
// edits that ComputePlacementOnParent adds. The result is empty without a parent, on a parent
// without length, or when the parent refuses.
std::optional<SChildFrame> CNode::FindFrameOnParent(SSpineLocation* location) const
{
    const SChildFrameQuery query{.m_fPosition = GetEditedPosition(),
                                 .m_fRoll = GetEditedRoll(),
                                 .m_iNumber = static_cast<int>(m_uiSeedId),
                                 .m_pGenerator = m_pGenerator,
                                 .m_pLocation = location};
    SChildFrame frame;
    if (m_pParentNode && m_pParentNode->GetLength() > 0.0f &&
        m_pParentNode->ComputeChildFrame(query, frame))
    {
        return frame;
    }
    return std::nullopt;
}

bool CNode::ComputePlacementOnParent(SSpineLocation* location)
{
    // Cleared first, so that each early return below leaves the node marked as not placed.
    m_bValidPosition = false;
    if (!m_pParentNode)
    {
        KivPrintf("<error>Attempting to compute node with no parent\n");
        return false;
    }

    // A parent without length places nothing, and the clamped position stays as it was.
    if (!(m_pParentNode->GetLength() > 0.0f))
    {
        // The negated comparison also stops a length that is NaN.
        return false;
    }
    m_fClampedPosition = GetEditedPosition();

    // A parent that refuses the child may have found its place first, and the node keeps that.
    SChildFrame frame{m_vecPosition, m_matFrame, m_matPathFrame, m_fBaseDistance};
    const bool isPlaced =
        m_pParentNode->ComputeChildFrame({.m_fPosition = m_fClampedPosition,
                                          .m_fRoll = GetEditedRoll(),
                                          .m_iNumber = static_cast<int>(m_uiSeedId),
                                          .m_pGenerator = m_pGenerator,
                                          .m_pLocation = location},
                                         frame);
    m_vecPosition = frame.m_vecPosition;
    m_matFrame = frame.m_matFrame;
    m_matPathFrame = frame.m_matPathFrame;
    m_fBaseDistance = frame.m_fBaseDistance;
    if (!isPlaced)
    {
        return false;
    }

    ComputeGrowthTimes(m_fClampedPosition);

    const SAttachmentRadius radius =
        m_pParentNode->GetAttachmentRadius(m_fClampedPosition, static_cast<int>(m_uiSeedId));
    m_fAttachmentRadius = radius.m_fRadius;
    m_fAttachmentRadius2 = radius.m_fFullRadius;

    if (m_pEdits)
    {
        const KivVec3 offset(m_pEdits->m_pX->GetReal(), m_pEdits->m_pY->GetReal(),
                             m_pEdits->m_pZ->GetReal());
        // The offset is turned by m_matFrame, so the edits move the node along the axes of its new
        // frame. It must follow the copies from `frame`, which would otherwise overwrite the shift
        // or leave it turned by the old frame.
        m_vecPosition += offset * m_matFrame;
    }

    const CTreeModel* model = GetModel();
    const bool isGrowing = model && model->GetTimelineData().m_bGrowth;
    // Read after ComputeGrowthTimes. Without a model or with growth off, a placed node is valid;
    // with growth on, one that never grows is not, though its position and frame are already
    // updated.
    m_bValidPosition = !isGrowing || m_iGrowthStart != c_iNeverGrows;
    return m_bValidPosition;
}
