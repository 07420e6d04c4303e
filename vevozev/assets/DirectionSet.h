#pragma once

#include "math/KivVec3.h"

#include <memory>
#include <vector>

/// Directions of which one asks whether any lies more than an angle from another, with the answer
/// that comparing it with each by `AngleBetween` gives, at a cost that does not grow with their
/// number when they are many.
///
/// Past a few dozen, the directions of unit length are also kept in an octree that knows the bounds
/// of those in each box. The cosine of the angle to every direction in a box then lies between two
/// bounds; a box whose bounds leave the crease well to one side answers for all its directions,
/// and only the directions in boxes that straddle it are compared one by one. Directions of
/// other lengths, rare and not bounded so, are always compared one by one.
class CDirectionSet
{
public:
    void Add(const KivVec3& direction);

    /// Whether `AngleBetween` of `direction` and any direction of the set is above `angle`
    /// degrees.
    bool AnyFartherThan(const KivVec3& direction, float angle) const;

private:
    /// A box of the octree: a leaf holds directions, an inner box eight boxes of half its side.
    struct SBox
    {
        KivVec3 m_vecCenter;
        float m_fHalfSide = 0.0f;
        int m_iDepth = 0;
        int m_iFirstChild = -1; ///< Into `m_vBoxes`; -1 for a leaf.
        int m_iCount = 0;       ///< Of the directions in the box and those under it.
        KivVec3 m_vecLowest;    ///< The bounds of those directions, each component on its own.
        KivVec3 m_vecHighest;
        std::vector<int> m_vDirections; ///< Into `m_vDirections`; a leaf's only.
    };

    /// The octree, and the directions it cannot bound.
    struct STree
    {
        std::vector<int> m_vLoose;  ///< Into `m_vDirections`: those not of unit length.
        std::vector<SBox> m_vBoxes; ///< The first is the root; empty until there is a unit one.
    };

    void AddToTree(int direction);
    void Split(int box);
    void Hold(SBox& box, int direction) const;
    bool AnyInTreeFartherThan(const KivVec3& direction, float angle) const;

    std::vector<KivVec3> m_vDirections; ///< In the order they were added.
    std::unique_ptr<STree> m_pTree;     ///< Once there are more directions than a leaf holds.
};
