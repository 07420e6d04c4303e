// The control points that edit a drawn node's stroke, for any kind of node that is drawn.

#include "model/TreeModel.h"
#include "nodes/HandDrawnPath.h"
#include "nodes/HandDrawnStroke.h"
#include "nodes/Node.h"

void SyncControlPoints(CNode& node, SHandDrawnStroke& stroke, SHandDrawnPath& path,
                       const KivVec3& drawOffset)
{
    // The path lags behind a stroke that has gained or lost points, and asks again when rebuilt.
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
            node.GetModel()->DetachNodeManipulators(&node, true);
        }
        points = CControlPoint::MakeChain(node, static_cast<int>(count));
        if (stroke.m_vControlPointOffsets.size() != count)
        {
            // They were made for other points.
            stroke.m_vControlPointOffsets.assign(count, {});
        }
    }
    stroke.m_vControlPointStyles.resize(count);

    const float drawnScale = stroke.m_fStartSizeScalar;
    const float scale = drawnScale != 0.0f ? node.GetScale() / drawnScale : node.GetScale();
    for (size_t i = 0; i < count; ++i)
    {
        const KivVec3 unmoved = stroke.m_vTransformedControlPoints[i] * path.m_mDrawingFrame;
        CControlPoint& point = *points[i];
        point.SetPoints(path.m_vControlPoints[i], node.GetOrigin() + unmoved * scale);
        point.SetStyle(stroke.m_vControlPointStyles[i]);
        point.SetFrame(path.m_mDrawingFrame.Transposed());
        point.SetDrawOffset(drawOffset);
        if (rebuild)
        {
            node.GetModel()->AddControlPoint(&point);
        }
    }
}
