#pragma once

#include "math/KivBezierSpline.h"

/// The curves with which the defaults and the presets make a motion depend on the wind's strength.
enum class EWindShape
{
    Unchanged,

    LinearGrowth,
    LinearDecay,
    ExpGrowth,
    EarlyPeak, ///< Strong wind bends more than it shakes.
    LateRise,

    SwayDistance,
    SwayFrequency,
    Adherence,
    Whip,

    PalmDistance,
    PalmFrequency,
    PalmLeafletDistance,
    PalmLeafletFrequency,
    FrondRippleFrequency,
    LeafletRipple,

    LeafDistance,
    LeafFrequency,

    GrassDistance,
    GrassRippleFrequency,
    GrassTumble,

    FruitTumbleFrequency,
    FruitAdherence,
    FruitTwitchFrequency,

    StiffBase ///< Along a branch: a wind weight that spares its first quarter.
};

KivBezierSpline MakeWindShape(EWindShape shape);
