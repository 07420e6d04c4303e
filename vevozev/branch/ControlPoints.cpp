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
    const bool hasPath = !m_vLods.empty() && m_vLods.front().GetTrunk().m_vPath.size() > 1;
    // Negated because children have the sink subtracted from their positions. Without a usable
    // path the points are not shifted.
    SyncControlPoints(*this, *m_pStroke, *m_pHandDrawnData, hasPath ? -GetSinkOffset() : KivVec3());
}

void CSpineNode::UpdateControlPoints()
{
    // This only empties the list; `BuildControlPoints` is what fills it.
    if (m_pHandDrawnData)
    {
        m_pHandDrawnData->m_vControlPointObjects.clear();
    }
}
