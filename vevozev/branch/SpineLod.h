#pragma once

#include "branch/SpineSkeleton.h"
#include "nodes/BoneRecord.h"
#include "nodes/Skin.h"

class CCap;
class CNode;

/// A part's bones as they are made ahead of the walk that numbers them, and what that walk and the
/// stamping of the vertices after it need.
struct SPartBones
{
    std::vector<SBoneRecord> m_vBones; ///< Not yet numbered; the walk moves them to the part.
    std::vector<size_t> m_vBoneEnds;   ///< The path point at which each bone ends.
    std::vector<float> m_vEnds;        ///< Where along the node that point is.

    /// The children that stand on the part, in order, and the bone that each hangs on.
    struct SChild
    {
        CNode* m_pNode = nullptr;
        int m_iBone = -1; ///< The index in the part's bones; -1 for the part's fallback.
        bool m_bLeaf = false;
        CSkin* m_pLeafSkin = nullptr; ///< See `CNode::GetSkinOnParentBone`.
    };
    std::vector<SChild> m_vChildren;

    bool m_bGetsBones = false;

    // Once numbered, by id
    int m_iStartBone = 0;    ///< The bone that the part hangs on.
    int m_iFallbackBone = 0; ///< The bone of the children that get no bone of the part.
};

/// The trunk or one fork of a branch at one level of detail.
struct SSpinePart
{
    SSpinePart();
    SSpinePart(SSpinePart&&) noexcept;
    SSpinePart& operator=(SSpinePart&&) noexcept;
    ~SSpinePart();

    void ReleaseBranchGeometry();
    void ReleaseFrondGeometry();

    /// Null without a cap.
    CSkin* GetCapSkin() const;

    /// The mesh skin when it has vertices, else the strips, which may be null.
    CSkin* GetFrondGeometry() const
    {
        const bool hasMesh = m_pFrondMeshSkin && m_pFrondMeshSkin->HasVertices();
        return hasMesh ? m_pFrondMeshSkin.get() : m_pFrondSkin.get();
    }

    // The path

    /// Ends at the growing tip. A trunk ends, and its forks begin, with the fork point.
    std::vector<SSpinePoint> m_vPath;
    std::vector<SSpinePoint> m_vFullPath; ///< Fully grown. Empty without growth timing.
    float m_fLength = 0.0f;
    float m_fGrownLength = 0.0f;
    bool m_bBroken = false;   ///< The path ends at its spine's break.
    SSpinePoint m_sGrowthTip; ///< The point that the growing tip is heading for.

    // The stretch of the path that bears fronds; both indices are -1 when there is none.
    int m_iFrondStart = 0;
    int m_iFrondEnd = 0;
    float m_fFrondStartLength = 0.0f;
    float m_fFrondLength = 0.0f;
    float m_fFrondSpan = 0.0f;

    // The geometry; each is null when the part has none.
    std::unique_ptr<CSkin> m_pBranchSkin;
    std::unique_ptr<CCap> m_pCap;
    std::unique_ptr<CSkin> m_pFrondSkin;
    std::unique_ptr<CSkin> m_pFrondMeshSkin;

    std::vector<float> m_vFrondMeshPercent; ///< Where along the path each mesh vertex lies.
    int m_iFrondCount = 0;
    int m_iFrondIndexCount = 0;    ///< Of one frond.
    int m_iFrondShapeSegments = 0; ///< The vertices of one slice.
    int m_iFrondCulledSlices = 0;
    bool m_bFrondMappingFlipped = false;

    std::vector<SBoneRecord> m_vBones;
    SPartBones m_sBonePlan;
};

/// One level of detail of a branch.
struct SSpineLod
{
    bool IsForked() const { return m_vParts.size() == PART_COUNT; }

    SSpinePart& GetTrunk() { return m_vParts[PART_TRUNK]; }
    const SSpinePart& GetTrunk() const { return m_vParts[PART_TRUNK]; }

    /// By `ESpinePart`: the trunk alone, or all three. All levels of a node have the same number.
    std::vector<SSpinePart> m_vParts = std::vector<SSpinePart>(1);

    int m_iWeldSamples = 1; ///< The index of the path point at which the weld zone ends.

    KivVec3 m_vForkDirection; ///< Midway between the two forks.
    KivVec3 m_vForkPoint;
    float m_fForkRadius = 0.0f;

    float m_fFrondHalfWidth = 0.0f;

    bool m_bBranchDropped = false; ///< And with it the caps.
    bool m_bFrondsDropped = false;
    bool m_bWelded = false;
    bool m_bBonesPlanned = false; ///< Until the next walk over the bones takes the plan.
};

/// Where the curves over the levels of detail are read: 0 for the finest level, 1 for the coarsest.
constexpr float GetLevelFraction(size_t level, size_t count)
{
    return count > 1 ? static_cast<float>(level) / static_cast<float>(count - 1) : 0.0f;
}
