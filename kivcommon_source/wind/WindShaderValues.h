#pragma once

#include "math/KivVec3.h"
#include "wind/WindParams.h"

struct SWindSettings;

/// How far each oscillation has come; 1 is a full swing.
using WindPhases = std::array<float, NUM_WIND_OSCILLATIONS>;

/// The wind at one instant, with every curve sampled: what moves the vertices, in the viewport's
/// shaders and in the exporters alike. A new one is the wind switched off.
struct SWindShaderValues
{
    struct SBranchLevel
    {
        float m_fTime = 0.0f;
        float m_fDistance = 0.0f;
        float m_fTurbulence = 0.0f;
        float m_fAdherence = 0.0f;
        float m_fTwitch = 0.0f;
        float m_fTwitchFrequency = 0.0f;
        float m_fWhip = 0.0f;
    };

    /// Waves of stronger and weaker motion that travel downwind through the tree.
    struct SRolling
    {
        float m_fMaxScale = 1.0f;
        float m_fMinScale = 1.0f;
        float m_fSpeed = 1.0f;
        float m_fRipple = 1.0f; ///< Waves per unit of length.
    };

    struct SLeafGroup
    {
        float m_fRippleTime = 0.0f;
        float m_fRippleDistance = 0.0f;
        float m_fTumbleTime = 0.0f;
        float m_fFlip = 0.0f;
        float m_fTwist = 0.0f;
        float m_fAdherence = 0.0f;
        float m_fTwitchThrow = 0.0f;
        float m_fTwitchSharpness = 0.0f;
        float m_fTwitchTime = 0.0f;
        SRolling m_sRolling;
        float m_fLeewardScalar = 1.0f;
    };

    KivVec3 m_vecDirection = c_vecUnitX;
    float m_fStrength = 0.0f; ///< Gust included.
    KivVec3 m_vecAnchor;      ///< The point downwind that palm fronds are drawn to.

    float m_fGlobalTime = 0.0f;
    float m_fGlobalDistance = 0.0f;
    float m_fInverseHeight = 1.0f; ///< Also 1 for a height of 0.
    float m_fHeightExponent = 1.0f;
    float m_fGlobalAdherence = 0.0f;

    std::array<SBranchLevel, c_iWindBranchLevels> m_asBranchLevels;
    SRolling m_sBranchRolling;
    std::array<SLeafGroup, c_iWindLeafGroups> m_asLeafGroups;

    float m_fFrondTime = 0.0f;
    float m_fFrondDistance = 0.0f;
    float m_fFrondTile = 0.0f;
    float m_fFrondLighting = 1.0f;

    static constexpr int c_iCount = 62;

    /// The values in the order in which the shaders' uniforms take them.
    std::array<float, c_iCount> ToArray() const;
};

/// Lets every oscillation run for `seconds` at the rate it has in a wind of this strength.
void AdvanceWindPhases(WindPhases& phases, const SWindParams& params, float strength,
                       float seconds);

KivVec3 ComputeWindAnchor(const SWindSettings& settings, const KivVec3& direction,
                          const KivVec3& upAxis = c_vecUnitZ);

SWindShaderValues EvaluateWind(const SWindSettings& settings, const WindPhases& phases,
                               float strength, const KivVec3& direction);
