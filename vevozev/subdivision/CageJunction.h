#pragma once

#include "math/KivMatrix3.h"
#include "subdivision/CageQuad.h"

#include <vector>

/// What a subdivision child asks of its parent's cage, and what it gets back: the parent cuts a
/// hole where the child leaves its surface and hands over the hole's rim.
struct SCageJunction
{
    // Asked
    KivVec3 m_vAnchor;   ///< On the parent's spine; moved onto its cage.
    KivMatrix3 m_mFrame; ///< The child's; the Right row points to where it leaves.
    float m_fRadius = 0.0f;
    float m_fUpperSpread = 0.0f;
    float m_fLowerSpread = 0.0f;

    // Answered
    float m_fAngle = 0.0f;   ///< Degrees from the parent's ring direction to the first rim vertex.
    float m_fUPeriod = 1.0f; ///< Of the parent's base u around the branch.
    std::vector<SCageVertex> m_vHole; ///< The rim of the hole, in order around it.
};
