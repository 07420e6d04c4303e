#pragma once

// The wind source's properties by number, and the choices that they offer.

#include "wind/WindParams.h"

/// In display order. The properties of a branch level or a leaf group are named for the first;
/// `OfLevel` and `OfGroup` give those of either.
struct SFanSlot
{
    enum E : int
    {
        Import,
        Export,
        Copy,
        Paste,
        Reset,
        ResetWeights,
        Style,
        Wizard,

        Enabled,
        Strength,
        StrengthResponse,
        DirectionResponse,
        AnchorOffset,
        AnchorScale,
        DistanceScalar,
        FrequencyScalar,
        AdherenceScalar,

        GlobalEnabled,
        GlobalPreserveShape,
        GlobalHeightExponent,
        GlobalDistance,
        GlobalFrequency,
        GlobalAdherence,

        BranchStyle,
        BranchDistance,
        BranchFrequency,
        BranchWhip,
        BranchAdherence,
        BranchTurbulence,
        BranchOscillation,
        BranchSwayBias,
        BranchSwayFrequency,
        SecondLevel,

        Rolling = SecondLevel + (SecondLevel - BranchStyle),
        RollingMaxScale,
        RollingMinScale,
        RollingSpeed,
        RollingRipple,

        LeavesEnabled,
        ShownLeafGroup,

        RippleStyle,
        RippleDistance,
        RippleFrequency,
        TumbleEnabled,
        TumbleFlip,
        TumbleTwist,
        TumbleFrequency,
        TumbleAdherence,
        TwitchEnabled,
        TwitchThrow,
        TwitchFrequency,
        TwitchSharpness,
        RollEnabled,
        RollMaxScale,
        RollMinScale,
        RollSpeed,
        RollSeparation,
        OcclusionEnabled,
        LeewardDampening,
        SecondGroup,

        FrondStyle = SecondGroup + (SecondGroup - RippleStyle),
        FrondDistance,
        FrondFrequency,
        FrondTile,
        FrondAdjustLighting,
        FrondLightingScalar,

        GustingEnabled,
        GustFrequency,
        GustStrength,
        GustDuration,
        GustRise,
        GustFall,

        Count
    };

    /// Levels and groups count from 0. Slots that belong to none are returned as they are.
    static constexpr E OfLevel(E slot, int level)
    {
        return Shifted(slot, BranchStyle, SecondLevel, level);
    }

    static constexpr E OfGroup(E slot, int group)
    {
        return Shifted(slot, RippleStyle, SecondGroup, group);
    }

    /// 1 for the slots of the second level and of the second group, else 0.
    static constexpr int GetInstance(E slot)
    {
        return (slot >= SecondLevel && slot < Rolling) ||
               (slot >= SecondGroup && slot < FrondStyle);
    }

    /// The counterpart in the first level or group.
    static constexpr E GetFirst(E slot)
    {
        const int stride = slot < Rolling ? SecondLevel - BranchStyle : SecondGroup - RippleStyle;
        return static_cast<E>(slot - GetInstance(slot) * stride);
    }

private:
    static constexpr E Shifted(E slot, E first, E second, int instance)
    {
        return slot >= first && slot < second ? static_cast<E>(slot + instance * (second - first))
                                              : slot;
    }
};

// Documents store all the numbers below.

/// One bit each, so that a mask can name several.
enum EWindStyle : int
{
    STYLE_NO_WIND = 1,
    STYLE_STANDARD = 2,
    STYLE_HERO = 4,
    STYLE_PALM = 8,
    STYLE_CUSTOM = 16,

    // Found in documents, but not offered
    STYLE_GLOBAL_ONLY = 32,
    STYLE_GLOBAL_AND_LEAVES = 64,
    STYLE_LIKE_STANDARD = 128,
    STYLE_LIKE_HERO = 256
};

enum EBranchWindStyle : int
{
    BRANCH_WIND_DISABLED,
    BRANCH_WIND_SIMPLE,
    BRANCH_WIND_DIRECTIONAL,
    BRANCH_WIND_PALM_FROND
};

enum EBranchOscillation : int
{
    OSCILLATION_BASIC,
    OSCILLATION_SWAYING
};

enum EBranchRolling : int
{
    ROLLING_NONE,
    ROLLING_LEVEL_1,
    ROLLING_LEVEL_2,
    ROLLING_BOTH
};

enum ELeafRipple : int
{
    LEAF_RIPPLE_NONE,
    LEAF_RIPPLE_VERTEX_NORMAL,
    LEAF_RIPPLE_COMPUTED
};

enum EFrondRipple : int
{
    FROND_RIPPLE_NONE,
    FROND_RIPPLE_ONE_SIDED,
    FROND_RIPPLE_TWO_SIDED
};

/// The choice of `ShownLeafGroup` that follows the groups themselves.
inline constexpr int c_iBothLeafGroups = c_iWindLeafGroups;
