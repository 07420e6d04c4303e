/*
 * Implements a flat strip as a node: placement finds its length, geometry turns position, frame
 * and length into one quad, and children are set along its axis. Geometry and child frames both
 * use the length that placement stored, so placement has to come first. Counters record how often
 * each of the two computes ran. When the node has a hand-drawn stroke, its control points are
 * built from that stroke.
 */
#include "tests/vevozev/support/StickNode.h"

#include "model/TreeModel.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/ImmediateBufferSet.h"

namespace
{

const CNodeClass& StickClass()
{
    // Built on the first call and shared by all sticks afterwards. Each record names its slot
    // explicitly, and the order here differs from the enum's, where Length comes before Width.
    static const CNodeClass kind({
        .m_strTypeName = "Stick",
        .m_pfnCreate = MakeNode<CStickNode>,
        .m_vSeedNames = {"Random Seeds:Stick"},
        .m_vRecords =
            {
                {.m_iSlot = SStickSlot::Width,
                 .m_strName = "Stick:Width",
                 .m_vDefault = 1.0f,
                 .m_fMax = FLT_MAX,
                 .m_bParentCurve = true,
                 .m_bNodeCurve = true,
                 .m_bRecomputeGeometry = true},
                {.m_iSlot = SStickSlot::Length,
                 .m_strName = "Stick:Length",
                 .m_vDefault = 10.0f,
                 .m_fMax = FLT_MAX,
                 .m_iSeed = 0,
                 .m_bParentCurve = true,
                 .m_bRecomputeNode = true},
                {.m_iSlot = SStickSlot::Style,
                 .m_strName = "Stick:Style",
                 .m_eKind = KPT_INTEGER,
                 .m_vChoices = {"A", "B", "C"},
                 .m_vDefault = 2},
                {.m_iSlot = SStickSlot::Bent,
                 .m_strName = "Stick:Bent",
                 .m_eKind = KPT_BOOLEAN,
                 .m_vDefault = true},
                {.m_iSlot = SStickSlot::Spread,
                 .m_strName = "Stick:Spread",
                 .m_vDefault = 0.5f,
                 .m_vDefaultVariance = 0.25f,
                 .m_bParentCurve = true,
                 .m_bVarianceApart = true},
                {.m_iSlot = SStickSlot::Materials,
                 .m_strName = "Stick:Materials",
                 .m_eKind = KPT_INTEGER,
                 .m_iSeed = 0,
                 .m_bMaterialChoice = true,
                 .m_bMultiProperty = true,
                 .m_bGeometryColumn = true,
                 .m_bOfferSimpleLeaf = true,
                 .m_iLinkedProperty = SStickSlot::Displacement},
                {.m_iSlot = SStickSlot::Displacement,
                 .m_strName = "Stick:Displacement",
                 .m_eKind = KPT_INTEGER,
                 .m_vDefault = c_iNoiseDisplacement,
                 .m_bDisplacementChoice = true},
                {.m_iSlot = SStickSlot::Button,
                 .m_strName = "Stick:Button",
                 .m_eKind = KPT_BOOLEAN,
                 .m_bCommand = true},
            },
    });
    return kind;
}

} // namespace

CStickNode::CStickNode() : CNode(StickClass()) {}

void CStickNode::ComputePlacement()
{
    ++m_iPlacements;
    const bool isPlaced = ComputePlacementOnParent();
    // A stick without a place gets length zero, so that no length from an earlier compute lingers.
    // When placed, a value of 10 at scale 0.5 gives 5.
    m_fLength = isPlaced ? Value(SStickSlot::Length).GetFloat() * GetScale() : 0.0f;
    // A stick need not have a stroke. One that does is told whether its node found a place.
    if (m_pStroke)
    {
        m_pStroke->m_bPlaced = isPlaced;
    }
}

void CStickNode::ComputeGeometry()
{
    ++m_iBuilds;
    // Half the width goes to either side of the axis: at width 1 the edges lie 0.5 from it.
    const KivVec3 side = m_matFrame[0] * (0.5f * Value(SStickSlot::Width).GetFloat());
    const KivVec3 tip = m_vecPosition + m_matFrame[2] * m_fLength;

    KivBox bounds;
    m_cSkin.ReserveVertices(4);
    // The corners run around the outline, along the base and back along the tip. Swapping the last
    // two would make the quad cross itself.
    for (int i = 0; const KivVec3& corner :
                    {m_vecPosition - side, m_vecPosition + side, tip + side, tip - side})
    {
        m_cSkin.GetVertex(i++).m_vPosition = corner;
        bounds.Extend(corner);
    }
    m_cSkin.SetQuads(std::array{0, 1, 2, 3}, false);
    SetBoundingBox(bounds);
    m_bHasSkin = true;
}

bool CStickNode::ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const
{
    // The position is a fraction of the length, so 0.25 on a stick of length 10 puts the child 2.5
    // from the base.
    frame.m_vecPosition = m_vecPosition + m_matFrame[2] * (query.m_fPosition * m_fLength);
    frame.m_matFrame = m_matFrame;
    // The roll is a fraction of a full turn: 0.25 becomes 90 degrees. It has to come before the
    // tilt, as the two rotations give a different frame in the other order.
    frame.m_matFrame.RotateZ(query.m_fRoll * 360.0f);
    frame.m_matFrame.RotateX(90.0f);
    return true;
}

void CStickNode::CollectBranchGeometry(const SGeometryRequest& request)
{
    // Only a placed and shown stick with buffers for this request adds its own surface. The base
    // class is called in every case, after the stick's own part.
    if (SImmediateBufferSet* buffers = ChooseBuffers(request); buffers && IsPlaced() && IsShown())
    {
        m_cSkin.FillBatch(&buffers->m_cSurfaces);
    }
    CNode::CollectBranchGeometry(request);
}

// Needs a stroke, since it is read without a test for null.
void CStickNode::BuildControlPoints()
{
    const std::vector<KivVec3>& points = m_pStroke->m_vTransformedControlPoints;
    // The chain is made once and then reused, so a repeated call only moves and restyles the
    // points. UpdateControlPoints empties it, which makes the next call build a new chain with the
    // stroke's current number of points. The loop below relies on the chain having an entry for
    // each of them.
    if (m_vControlPoints.empty())
    {
        m_vControlPoints = CControlPoint::MakeChain(*this, static_cast<int>(points.size()));
        for (const auto& point : m_vControlPoints)
        {
            // The model is handed plain pointers; the chain in this node holds the points
            // themselves.
            GetModel()->AddControlPoint(point.get());
        }
    }
    for (size_t i = 0; i < points.size(); ++i)
    {
        m_vControlPoints[i]->SetPoints(m_pStroke->GetEditedPoint(i), points[i]);
        m_vControlPoints[i]->SetStyle(m_pStroke->m_vControlPointStyles[i]);
    }
}
