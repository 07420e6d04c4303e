// What turns a generated branch into a drawn one and back, and what a drawn one tells its
// generator.

#include "branch/SpineNode.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "nodes/HandDrawnPath.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

void CSpineNode::OnHandDrawn(CGenerator& generator) const
{
    // BeginStroke switches perturbance off as an edit on one node; here the generator's own
    // property is changed.
    generator.GetProperty(SpinePerturbance)->SetBool(false);
}

void CSpineNode::DeleteStroke()
{
    CNode::DeleteStroke();
    m_pHandDrawnData.reset();

    // While a document is read or an undo applied, the perturbance and the force flags are left as
    // they are.
    const KivSysApp& app = KivSysApp::Get();
    if (!app.IsReadingDocument() && !app.IsApplyingUndo())
    {
        RefreshPropertyValue(SpinePerturbance);
        SyncForceEnableFlags();
    }
}

void CSpineNode::CopySpineVertices(std::vector<KivVec3>& points) const
{
    // Appends to `points` without clearing it, and reads the skeleton, so no built level of detail
    // is needed.
    std::ranges::transform(m_sSkeleton.m_aSpines[PART_TRUNK].m_vPoints, std::back_inserter(points),
                           &SGrownPoint::m_vPosition);
}

SSpineBase CSpineNode::GetSpineBase() const
{
    const SSpinePart* const trunk = m_vLods.empty() ? nullptr : &m_vLods.front().GetTrunk();
    // Path and skin are tested before their first elements are read below; if either is empty, the
    // caller gets a default base.
    if (!trunk || trunk->m_vPath.empty() || !trunk->m_pBranchSkin ||
        !trunk->m_pBranchSkin->HasVertices())
    {
        return {};
    }

    const SSkinVertex& first = trunk->m_pBranchSkin->GetVertex(0);
    return {.m_vecPosition = first.m_vPosition,
            .m_fTexcoordU = first.m_vTexcoord.x,
            .m_vecUp = trunk->m_vPath.front().m_mFrame[AXIS_UP]};
}

void CSpineNode::FitLengthCurve()
{
    CSplineProperty& length = *GetGenerator()->GetCurveProperty(SpineLength);
    // A stroke can lengthen the curve, but shortens it only for a lone node. With a value of 5, a
    // drawn length of 8 gives 8; a drawn length of 3 leaves 5 if the generator has several nodes.
    if (length.GetValue() < GetLength() || GetGenerator()->GetNodeCount() == 1)
    {
        length.SetValue(GetLength());
        length.SetVariance(0.0f);
        length.SetParentSpline(KivCurvePreset::Max);
        length.SetProfileSpline(KivCurvePreset::Max);
    }
}
