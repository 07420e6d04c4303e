#pragma once

#include "nodes/SpinePoint.h"

#include <array>
#include <vector>

/// The pieces of a branch. One that does not fork is all trunk.
enum ESpinePart : int
{
    PART_TRUNK,
    PART_LEFT,
    PART_RIGHT,
    PART_COUNT
};

/// A child's attachment radius, as a share of its parent's ring radius.
inline constexpr float c_fAttachmentShare = 0.85f;

/// Lengths and radii are held below this, so that products of them stay finite.
inline constexpr float c_fMaxSpineSize = 1.0e8f;

/// Stands for a fraction along a spine where there is none.
inline constexpr float c_fNoFraction = -1.0f;

/// One centre line, in even steps from the base of the branch to a tip.
struct SGrownSpine
{
    std::vector<SGrownPoint> m_vPoints; ///< A fork begins with copies of the trunk's points.
    float m_fCutT = c_fNoFraction;      ///< Where an obstacle stopped it.
    float m_fBreakT = c_fNoFraction;    ///< Where it broke off.
    bool m_bBroken = false;
};

/// What growing a branch decides, and every level of detail is built from.
struct SSpineSkeleton
{
    bool IsEmpty() const { return m_aSpines[PART_TRUNK].m_vPoints.empty(); }

    /// Before growing anew. The spines keep their memory.
    void Reset()
    {
        for (SGrownSpine& spine : m_aSpines)
        {
            spine.m_vPoints.clear();
            spine.m_fCutT = c_fNoFraction;
        }
        m_bBifurcated = false;
        m_iForkIndex = -1;
        m_fForkT = 0.0f;
    }

    /// The forks are only of use while `m_bBifurcated`.
    std::array<SGrownSpine, PART_COUNT> m_aSpines;

    float m_fFullLength = 0.0f; ///< From the parent's axis, and as if nothing had broken off.
    float m_fLength = 0.0f;     ///< What children and generators go by.

    /// Before growth timing thins it. Geometry goes by `CSpineNode::GetRadius`.
    float m_fPlacedRadius = 0.0f;
    float m_fBaseRadius = 0.0f; ///< Measured against the fully grown parent.

    bool m_bWeldZone = false;
    float m_fWeldLength = 0.0f;

    /// A path may yet lose its forks, so geometry goes by `SSpineLod::IsForked`.
    bool m_bBifurcated = false;
    int m_iForkIndex = -1; ///< Among the trunk's points.
    float m_fForkT = 0.0f;

    // Cosines, not below 0, between the first steps beyond the fork
    float m_fForkCosine = 0.0f; ///< Left and right.
    float m_fForkAngleA = 0.0f; ///< Trunk and left.
    float m_fForkAngleB = 0.0f; ///< Trunk and right.

    // Random additions to "Bifurcation:Radius scale"
    float m_fLeftRadiusScale = 0.0f;
    float m_fRightRadiusScale = 0.0f;
};
