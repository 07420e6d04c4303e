#pragma once

#include <array>

/// The effects that can be switched on. Shaders are compiled for one choice of them.
enum EWindOption
{
    WIND_GLOBAL,
    WIND_GLOBAL_PRESERVE_SHAPE,
    WIND_BRANCH_1_SIMPLE,
    WIND_BRANCH_1_DIRECTIONAL,
    WIND_BRANCH_1_DIRECTIONAL_FROND,
    WIND_BRANCH_1_TURBULENCE,
    WIND_BRANCH_1_WHIP,
    WIND_BRANCH_1_ROLLING,
    WIND_BRANCH_1_OSC_COMPLEX,
    WIND_BRANCH_2_SIMPLE,
    WIND_BRANCH_2_DIRECTIONAL,
    WIND_BRANCH_2_DIRECTIONAL_FROND,
    WIND_BRANCH_2_TURBULENCE,
    WIND_BRANCH_2_WHIP,
    WIND_BRANCH_2_ROLLING,
    WIND_BRANCH_2_OSC_COMPLEX,
    WIND_LEAF_RIPPLE_VERTEX_NORMAL_1,
    WIND_LEAF_RIPPLE_COMPUTED_1,
    WIND_LEAF_TUMBLE_1,
    WIND_LEAF_TWITCH_1,
    WIND_LEAF_ROLL_1,
    WIND_LEAF_OCCLUSION_1,
    WIND_LEAF_RIPPLE_VERTEX_NORMAL_2,
    WIND_LEAF_RIPPLE_COMPUTED_2,
    WIND_LEAF_TUMBLE_2,
    WIND_LEAF_TWITCH_2,
    WIND_LEAF_ROLL_2,
    WIND_LEAF_OCCLUSION_2,
    WIND_FROND_RIPPLE_ONE_SIDED,
    WIND_FROND_RIPPLE_TWO_SIDED,
    WIND_FROND_RIPPLE_ADJUST_LIGHTING,
    NUM_WIND_OPTIONS
};

using WindOptions = std::array<bool, NUM_WIND_OPTIONS>;

/// The counterpart of one of the first branch level's options for a level counted from 0.
constexpr EWindOption BranchOptionOf(EWindOption ofFirstLevel, int level)
{
    constexpr int stride = WIND_BRANCH_2_SIMPLE - WIND_BRANCH_1_SIMPLE;
    return static_cast<EWindOption>(ofFirstLevel + level * stride);
}

/// The counterpart of one of the first leaf group's options for a group counted from 0.
constexpr EWindOption LeafOptionOf(EWindOption ofFirstGroup, int group)
{
    constexpr int stride = WIND_LEAF_TUMBLE_2 - WIND_LEAF_TUMBLE_1;
    return static_cast<EWindOption>(ofFirstGroup + group * stride);
}

struct SWindOptionNames
{
    const char* m_szKey;    ///< In files.
    const char* m_szDefine; ///< In shaders.
};

extern const std::array<SWindOptionNames, NUM_WIND_OPTIONS> c_asWindOptionNames;
