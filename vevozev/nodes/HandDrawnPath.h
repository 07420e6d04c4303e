#pragma once

#include "nodes/ControlPoint.h"

/// A hand-drawn node's stroke as it now lies in the model, and the objects that edit it.
struct SHandDrawnPath
{
    std::vector<KivVec3> m_vControlPoints; ///< In model space, with the user's offsets.
    std::vector<KivVec3> m_vPathPoints;    ///< Evenly spaced along the curve.
    KivMatrix3 m_mFirstFrame;
    KivMatrix3 m_mDrawingFrame; ///< From the stroke's own frame to model space.

    CControlPoint::Chain m_vControlPointObjects; ///< For the GUI thread only.
};

class CNode;
struct SHandDrawnStroke;

/// Brings the objects that edit a stroke's control points in line with the path, making them when
/// their number changed. `drawOffset` moves them where they are drawn. On the GUI thread only.
void SyncControlPoints(CNode& node, SHandDrawnStroke& stroke, SHandDrawnPath& path,
                       const KivVec3& drawOffset);
