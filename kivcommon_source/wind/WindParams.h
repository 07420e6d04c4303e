#pragma once

#include <array>

inline constexpr int c_iWindCurveSamples = 10;
inline constexpr int c_iWindBranchLevels = 2;
inline constexpr int c_iWindLeafGroups = 2;

/// A quantity as a function of wind strength, sampled evenly from calm (0) to full strength (1).
using WindCurve = std::array<float, c_iWindCurveSamples>;

/// Interpolates linearly; a strength outside 0 to 1 gives the sample at that end.
float SampleWindCurve(const WindCurve& curve, float strength);

/// The motions that swing at a rate of their own.
enum EWindOscillation
{
    WIND_OSC_GLOBAL,
    WIND_OSC_BRANCH_1,
    WIND_OSC_BRANCH_2,
    WIND_OSC_LEAF_RIPPLE_1,
    WIND_OSC_LEAF_TUMBLE_1,
    WIND_OSC_LEAF_TWITCH_1,
    WIND_OSC_LEAF_RIPPLE_2,
    WIND_OSC_LEAF_TUMBLE_2,
    WIND_OSC_LEAF_TWITCH_2,
    WIND_OSC_FROND_RIPPLE,
    NUM_WIND_OSCILLATIONS
};

/// The counterpart of `WIND_OSC_BRANCH_1` for a level counted from 0.
constexpr EWindOscillation BranchOscillationOf(int level)
{
    return static_cast<EWindOscillation>(WIND_OSC_BRANCH_1 + level);
}

/// The counterpart of one of the first leaf group's oscillations for a group counted from 0.
constexpr EWindOscillation LeafOscillationOf(EWindOscillation ofFirstGroup, int group)
{
    constexpr int stride = WIND_OSC_LEAF_RIPPLE_2 - WIND_OSC_LEAF_RIPPLE_1;
    return static_cast<EWindOscillation>(ofFirstGroup + group * stride);
}

struct SWindBranchLevel
{
    WindCurve distance = {};
    WindCurve directionAdherence = {};
    WindCurve whip = {};
    float turbulence = 0.3f;
    float twitch = 0.75f;
    float twitchFrequencyScale = 0.3f;

    bool operator==(const SWindBranchLevel&) const = default;
};

struct SWindLeafGroup
{
    WindCurve rippleDistance = {};
    WindCurve tumbleFlip = {};  ///< Radians.
    WindCurve tumbleTwist = {}; ///< Radians.
    WindCurve tumbleDirectionAdherence = {};
    WindCurve twitchThrow = {}; ///< Radians.
    float twitchSharpness = 20.0f;
    float rollMaxScale = 1.0f;
    float rollMinScale = 1.0f;
    float rollSpeed = 0.3f;
    float rollSeparation = 0.005f;
    float leewardScalar = 1.0f;

    bool operator==(const SWindLeafGroup&) const = default;
};

/// How a tree answers the wind, as plain numbers. Times are in seconds.
struct SWindParams
{
    float strengthResponse = 5.0f;  ///< How long a change from calm to full strength takes.
    float directionResponse = 2.5f; ///< How long a reversal takes.
    float anchorOffset = 0.0f;
    float anchorDistanceScale = 1.0f;

    /// Phase per second.
    std::array<WindCurve, NUM_WIND_OSCILLATIONS> oscillation = {};

    float globalHeight = 50.0f;
    float globalHeightExponent = 2.0f;
    WindCurve globalDistance = {};
    WindCurve globalDirectionAdherence = {};

    std::array<SWindBranchLevel, c_iWindBranchLevels> branchLevels;
    float rollingMaxScale = 1.0f;
    float rollingMinScale = 1.0f;
    float rollingSpeed = 0.3f;
    float rollingRipple = 5.0f;

    std::array<SWindLeafGroup, c_iWindLeafGroups> leafGroups;

    WindCurve frondRippleDistance = {};
    float frondRippleTile = 10.0f;
    float frondRippleLightingScalar = 1.0f;

    float gustingFrequency = 0.0f;
    float gustingStrengthMin = 0.5f;
    float gustingStrengthMax = 1.0f;
    float gustingDurationMin = 1.0f;
    float gustingDurationMax = 4.0f;
    float gustingRiseScalar = 1.0f;
    float gustingFallScalar = 1.0f;

    bool operator==(const SWindParams&) const = default;
};
