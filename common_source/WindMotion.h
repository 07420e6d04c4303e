#pragma once

#include "common_source/Geometry.h"
#include "wind/WindOptions.h"
#include "wind/WindShaderValues.h"

/// Where the wind of one instant blows a vertex. It only reads, so threads can share one.
///
/// The viewport's wind shaders use the same formulas: a change here belongs there too.
class CWindMotion
{
public:
    CWindMotion(const SWindShaderValues& values, const WindOptions& options, float time,
                const KivVec3& upAxis, const KivVec3& axisSigns);

    /// `leafGroup` counts from 0 and matters for leaves only.
    KivVec3 Move(const SRawVertex& vertex, EGeometryType type, int leafGroup) const;

private:
    /// A vertex's share in the motion of one branch level.
    struct SBranchSway
    {
        int m_iLevel;
        float m_fWeight; ///< 0 where the branch is attached, 1 at its tip.
        float m_fPhaseOffset;
        float m_fWhipSwing; ///< The swing as it arrives along the branch; 0 without whip.
    };

    KivVec3 BranchWindMotion(KivVec3 position, const SRawVertex& vertex) const;
    KivVec3 GlobalWindMotion(const KivVec3& position) const;
    KivVec3 BranchLevelMotion(KivVec3 position, const SRawVertex& vertex, int level) const;
    float BranchOscillation(const SBranchSway& sway, const KivVec3& position) const;
    float BranchAdherence(const SBranchSway& sway, const KivVec3& position, bool rollsFirst) const;

    KivVec3 FrondRipple(const SRawVertex& vertex) const;

    KivVec3 LeafWindMotion(const SRawVertex& vertex, int group) const;
    KivVec3 LeafTumble(const KivVec3& position, const SRawVertex& vertex, int group,
                       float amount) const;

    float RollingScale(float amount, const SWindShaderValues::SRolling& rolling,
                       const KivVec3& position, float phase) const;

    /// These take the option of the first level or group.
    bool LevelHas(int level, EWindOption option) const;
    bool GroupHas(int group, EWindOption option) const;

    SWindShaderValues m_sValues;
    WindOptions m_abOptions;
    float m_fTime;
    KivVec3 m_vecUp;
    KivVec3 m_vecAcrossUp; ///< 1 for the horizontal axes, 0 for the vertical one.
    KivVec3 m_vecAxisSigns;
};
