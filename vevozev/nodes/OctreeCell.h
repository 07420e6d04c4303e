#pragma once

#include "math/KivBox.h"

#include <utility>
#include <vector>

/// Zero for a point inside the box.
constexpr float DistanceSquared(const KivVec3& point, const KivBox& box)
{
    return DistanceSquared(point, ComponentMin(ComponentMax(point, box.m_vecMin), box.m_vecMax));
}

/// A cell of an octree: either a leaf that holds items, or the parent of eight cells.
///
/// An item is held by every leaf that it touches, in the order of insertion. A leaf splits when it
/// holds more than `Capacity` items, unless it is at the deepest level already.
template <typename TItem, size_t Capacity>
class COctreeCell
{
public:
    static constexpr int c_iMaxDepth = 3;

    explicit COctreeCell(const KivBox& box, int depth = 0) : m_boxBounds(box), m_iDepth(depth) {}

    const KivBox& GetBox() const { return m_boxBounds; }
    const std::vector<TItem>& GetItems() const { return m_vItems; }

    /// `touches(item, box)` says whether an item belongs into a box.
    template <typename TTouches>
    void Insert(const TItem& item, const TTouches& touches)
    {
        if (!touches(item, m_boxBounds))
        {
            return;
        }
        for (COctreeCell& child : m_vChildren)
        {
            child.Insert(item, touches);
        }
        if (m_vChildren.empty())
        {
            m_vItems.push_back(item);
        }
        if (m_vItems.size() > Capacity && m_iDepth < c_iMaxDepth)
        {
            CreateChildren();
            for (const TItem& held : std::exchange(m_vItems, {}))
            {
                Insert(held, touches);
            }
        }
    }

    /// Calls `visit(cell)`, depth first, for this cell and for the children of every cell for
    /// which it answers true.
    template <typename TVisit>
    void Walk(const TVisit& visit) const
    {
        if (visit(*this))
        {
            for (const COctreeCell& child : m_vChildren)
            {
                child.Walk(visit);
            }
        }
    }

private:
    /// Bits 2, 1 and 0 of a child's index say that it is the upper one in x, y and z.
    void CreateChildren()
    {
        const KivVec3 center = m_boxBounds.GetCenter();
        m_vChildren.reserve(KivBox::c_iCornerCount);
        for (int octant = 0; octant < KivBox::c_iCornerCount; ++octant)
        {
            KivBox box = m_boxBounds;
            for (int axis = 0; axis < 3; ++axis)
            {
                const bool isUpper = (octant & (4 >> axis)) != 0;
                (isUpper ? box.m_vecMin : box.m_vecMax)[axis] = center[axis];
            }
            m_vChildren.emplace_back(box, m_iDepth + 1);
        }
    }

    KivBox m_boxBounds;
    int m_iDepth;
    std::vector<COctreeCell> m_vChildren;
    std::vector<TItem> m_vItems;
};
