#include "assets/DirectionSet.h"

#include "math/Directions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{

/// Directions whose squared length lies this close to 1 go into the octree; those that
/// `UnitByReciprocal` makes of a face's normal all do, unless the face is all but a point.
constexpr double c_dUnitTolerance = 1e-5;

/// How far a box's bounds must keep the cosine from the crease's for the box to answer for all
/// its directions. For two directions of the tree, the cosine that `AngleBetween` works out in
/// floats lies within 2e-6 of their exact one, and their lengths keep that within 1e-5 of the
/// cosine that the bounds measure; its arc cosine comes out in degrees to within 1e-4 degrees. An
/// arc cosine moves by at least as much as its argument, so a cosine past the crease's by this
/// margin puts the angle more than 0.005 degrees past the crease, on the side the bounds say.
constexpr double c_dCosineMargin = 1e-4;

/// A set of up to this many is a plain list. A leaf splits when it holds more, unless it lies
/// this deep.
constexpr size_t c_uiLeafSize = 32;
constexpr int c_iDeepest = 16;

/// Holds every direction of unit length, with room for rounding.
constexpr float c_fRootHalfSide = 1.0625f;

bool IsOfUnitLength(const KivVec3& direction)
{
    const double x = direction.x;
    const double y = direction.y;
    const double z = direction.z;
    return std::abs(x * x + y * y + z * z - 1.0) <= c_dUnitTolerance;
}

/// The eighth of a box, about its `center`, that holds `point`: a bit for each axis.
int Octant(const KivVec3& center, const KivVec3& point)
{
    return (point.x >= center.x ? 1 : 0) | (point.y >= center.y ? 2 : 0) |
           (point.z >= center.z ? 4 : 0);
}

} // namespace

void CDirectionSet::Add(const KivVec3& direction)
{
    m_vDirections.push_back(direction);
    if (m_pTree != nullptr)
    {
        AddToTree(static_cast<int>(m_vDirections.size()) - 1);
    }
    else if (m_vDirections.size() > c_uiLeafSize)
    {
        m_pTree = std::make_unique<STree>();
        for (int index = 0; index < static_cast<int>(m_vDirections.size()); ++index)
        {
            AddToTree(index);
        }
    }
}

bool CDirectionSet::AnyFartherThan(const KivVec3& direction, float angle) const
{
    // No two directions lie more than 180 degrees apart, and none lies farther than an angle that
    // is not a number.
    if (!(angle < 180.0f))
    {
        return false;
    }
    if (m_pTree == nullptr || angle < 0.0f || !IsOfUnitLength(direction))
    {
        return std::ranges::any_of(m_vDirections, [&](const KivVec3& other)
                                   { return AngleBetween(direction, other) > angle; });
    }
    return std::ranges::any_of(m_pTree->m_vLoose, [&](int other)
                               { return AngleBetween(direction, m_vDirections[other]) > angle; }) ||
           AnyInTreeFartherThan(direction, angle);
}

void CDirectionSet::AddToTree(int direction)
{
    const KivVec3& point = m_vDirections[direction];
    std::vector<SBox>& boxes = m_pTree->m_vBoxes;
    if (!IsOfUnitLength(point))
    {
        m_pTree->m_vLoose.push_back(direction);
        return;
    }
    if (boxes.empty())
    {
        boxes.push_back({.m_fHalfSide = c_fRootHalfSide});
    }
    int box = 0;
    for (; boxes[box].m_iFirstChild >= 0;
         box = boxes[box].m_iFirstChild + Octant(boxes[box].m_vecCenter, point))
    {
        Hold(boxes[box], direction);
    }
    Hold(boxes[box], direction);
    boxes[box].m_vDirections.push_back(direction);
    Split(box);
}

/// Splits a leaf that holds too many, and so on down.
void CDirectionSet::Split(int box)
{
    std::vector<SBox>& boxes = m_pTree->m_vBoxes;
    if (boxes[box].m_vDirections.size() <= c_uiLeafSize || boxes[box].m_iDepth >= c_iDeepest)
    {
        return;
    }
    const int first = static_cast<int>(boxes.size());
    const KivVec3 center = boxes[box].m_vecCenter;
    const float quarter = 0.5f * boxes[box].m_fHalfSide;
    for (int octant = 0; octant < 8; ++octant)
    {
        const KivVec3 offset((octant & 1) != 0 ? quarter : -quarter,
                             (octant & 2) != 0 ? quarter : -quarter,
                             (octant & 4) != 0 ? quarter : -quarter);
        boxes.push_back({.m_vecCenter = center + offset,
                         .m_fHalfSide = quarter,
                         .m_iDepth = boxes[box].m_iDepth + 1});
    }
    const std::vector<int> directions = std::exchange(boxes[box].m_vDirections, {});
    boxes[box].m_iFirstChild = first;
    for (const int direction : directions)
    {
        SBox& child = boxes[first + Octant(center, m_vDirections[direction])];
        Hold(child, direction);
        child.m_vDirections.push_back(direction);
    }
    for (int octant = 0; octant < 8; ++octant)
    {
        Split(first + octant);
    }
}

/// Counts the direction in the box and widens its bounds to it.
void CDirectionSet::Hold(SBox& box, int direction) const
{
    const KivVec3& point = m_vDirections[direction];
    if (box.m_iCount++ == 0)
    {
        box.m_vecLowest = box.m_vecHighest = point;
        return;
    }
    box.m_vecLowest = {std::min(box.m_vecLowest.x, point.x), std::min(box.m_vecLowest.y, point.y),
                       std::min(box.m_vecLowest.z, point.z)};
    box.m_vecHighest = {std::max(box.m_vecHighest.x, point.x),
                        std::max(box.m_vecHighest.y, point.y),
                        std::max(box.m_vecHighest.z, point.z)};
}

bool CDirectionSet::AnyInTreeFartherThan(const KivVec3& direction, float angle) const
{
    const double crease = std::cos(static_cast<double>(angle) * (std::numbers::pi / 180.0));
    const double within = crease + c_dCosineMargin;
    const double beyond = crease - c_dCosineMargin;
    const double components[3] = {direction.x, direction.y, direction.z};

    const std::vector<SBox>& boxes = m_pTree->m_vBoxes;
    std::vector<int> pending;
    if (!boxes.empty())
    {
        pending.push_back(0);
    }
    while (!pending.empty())
    {
        const SBox& box = boxes[pending.back()];
        pending.pop_back();
        if (box.m_iCount == 0)
        {
            continue;
        }

        // The least and the greatest cosine of the direction with any point of the bounds.
        double least = 0.0;
        double greatest = 0.0;
        const float lowest[3] = {box.m_vecLowest.x, box.m_vecLowest.y, box.m_vecLowest.z};
        const float highest[3] = {box.m_vecHighest.x, box.m_vecHighest.y, box.m_vecHighest.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            const double low = components[axis] * lowest[axis];
            const double high = components[axis] * highest[axis];
            least += std::min(low, high);
            greatest += std::max(low, high);
        }

        if (least >= within)
        {
            continue;
        }
        if (greatest <= beyond)
        {
            return true;
        }
        if (box.m_iFirstChild < 0)
        {
            if (std::ranges::any_of(
                    box.m_vDirections, [&](int other)
                    { return AngleBetween(direction, m_vDirections[other]) > angle; }))
            {
                return true;
            }
            continue;
        }
        for (int child = 0; child < 8; ++child)
        {
            pending.push_back(box.m_iFirstChild + child);
        }
    }
    return false;
}
