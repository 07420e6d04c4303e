// The points by which the user edits a drawn branch.

#include "branch/SpineNode.h"
#include "model/TreeModel.h"
#include "nodes/HandDrawnPath.h"
#include "nodes/HandDrawnStroke.h"

void CSpineNode::BuildControlPoints()
{
    if (!m_pHandDrawnData || !m_pStroke || IsDeleted())
    {
        return;
    }

    // The path lags behind a stroke that has gained or lost points, and asks again when rebuilt.
    SHandDrawnPath& path = *m_pHandDrawnData;
    SHandDrawnStroke& stroke = *m_pStroke;
    const size_t count = path.m_vControlPoints.size();
    if (count != stroke.m_vTransformedControlPoints.size())
    {
        return;
    }

    CControlPoint::Chain& points = path.m_vControlPointObjects;
    const bool rebuild = points.size() != count;
    if (rebuild)
    {
        if (!points.empty())
        {
            GetModel()->DetachNodeManipulators(this, true);
        }
        points = CControlPoint::MakeChain(*this, static_cast<int>(count));
        if (stroke.m_vControlPointOffsets.size() != count)
        {
            // They were made for other points.
            stroke.m_vControlPointOffsets.assign(count, {});
        }
    }
    stroke.m_vControlPointStyles.resize(count);

    const float drawnScale = stroke.m_fStartSizeScalar;
    const float scale = drawnScale != 0.0f ? GetScale() / drawnScale : GetScale();
    const bool hasPath = !m_vLods.empty() && m_vLods.front().GetTrunk().m_vPath.size() > 1;
    for (size_t i = 0; i < count; ++i)
    {
        const KivVec3 unmoved = stroke.m_vTransformedControlPoints[i] * path.m_mDrawingFrame;
        CControlPoint& point = *points[i];
        point.SetPoints(path.m_vControlPoints[i], GetOrigin() + unmoved * scale);
        point.SetStyle(stroke.m_vControlPointStyles[i]);
        point.SetFrame(path.m_mDrawingFrame.Transposed());
        point.SetDrawOffset(hasPath ? -GetSinkOffset() : KivVec3());
        if (rebuild)
        {
            GetModel()->AddControlPoint(&point);
        }
    }
}

void CSpineNode::UpdateControlPoints()
{
    if (m_pHandDrawnData)
    {
        m_pHandDrawnData->m_vControlPointObjects.clear();
    }
}
