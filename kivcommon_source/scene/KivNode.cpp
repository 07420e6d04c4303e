/*
 * Updates a node's bounding radius together with its box, and gives the default view vectors and
 * hidden toggle.
 */
#include "scene/KivNode.h"

#include <utility>

void KivNode::SetBoundingBox(const KivBox& box)
{
    if (box != m_boxBounds)
    {
        m_boxBounds = box;
        // Takes the larger reach on each axis: from -3 to 2 counts as 3.
        const KivVec3 farthestCorner = ComponentMax(-box.m_vecMin, box.m_vecMax);
        m_fBoundingRadius = box.IsValid() ? farthestCorner.Length() : 0.0f;
    }
}

void KivNode::GetViewVectors(KivVec3& direction, KivVec3& up) const
{
    direction = c_vecUnitX;
    up = {0.0f, 1.0f, 1.0f};
}

bool KivNode::ToggleHidden()
{
    return std::exchange(m_bHidden, !m_bHidden);
}
