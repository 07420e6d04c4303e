/*
 * Turns wind settings, a strength and the running phases into the plain numbers that drive the
 * motion. AdvanceWindPhases is the step that carries state from frame to frame, in an array the
 * caller owns; EvaluateWind then samples the curves at the given strength and reads those phases
 * without changing them. ToArray flattens the result for upload. Phases should be advanced before
 * evaluating, or the values show the previous frame's motion.
 */
#include "wind/WindShaderValues.h"

#include "wind/WindSettings.h"

namespace
{
// Applied to the branch ripple only; a leaf group's separation is passed on unscaled. A setting of
// 5 reaches the shader values as 0.5.
constexpr float c_fRollingRippleScale = 0.1f;
constexpr float c_fTwitchSharpnessScale = 10.0f;

SWindShaderValues::SBranchLevel EvaluateBranchLevel(const SWindSettings& settings, int index,
                                                    const WindPhases& phases, float strength)
{
    const SWindBranchLevel& level = settings.branchLevels[index];

    // Directional motion pushes by a length; the frond style by a share of the way to the anchor.
    const bool isLength = settings.effectOptions[BranchOptionOf(WIND_BRANCH_1_DIRECTIONAL, index)];
    // With a sampled adherence of 0.25 and a longest level 1 length of 8, the directional style
    // gives 2 units of length, the other style a plain 0.25.
    const float adherenceScale = isLength ? settings.maxLevel1Length : 1.0f;
    return {
        .m_fTime = phases[BranchOscillationOf(index)],
        .m_fDistance = SampleWindCurve(level.distance, strength),
        .m_fTurbulence = level.turbulence,
        .m_fAdherence = SampleWindCurve(level.directionAdherence, strength) * adherenceScale,
        .m_fTwitch = level.twitch,
        .m_fTwitchFrequency = level.twitchFrequencyScale,
        .m_fWhip = SampleWindCurve(level.whip, strength),
    };
}

SWindShaderValues::SLeafGroup EvaluateLeafGroup(const SWindParams& params, int index,
                                                const WindPhases& phases, float strength)
{
    const SWindLeafGroup& group = params.leafGroups[index];

    // Rarer twitches are sharper, so that each stays brief.
    const EWindOscillation twitch = LeafOscillationOf(WIND_OSC_LEAF_TWITCH_1, index);
    // The twitch curve is sampled here as a rate, while the twitch time below comes from the phase
    // that this same rate has built up.
    const float twitchRate = SampleWindCurve(params.oscillation[twitch], strength);
    // With a group sharpness of 0.5, a rate of 2 gives 1 / 2 * 0.5 * 10 = 2.5, and a rate of 0.5
    // gives 10. A rate of 0 would divide by zero, so it yields 0.
    const float sharpness =
        twitchRate == 0.0f ? 0.0f
                           : 1.0f / twitchRate * group.twitchSharpness * c_fTwitchSharpnessScale;
    return {
        .m_fRippleTime = phases[LeafOscillationOf(WIND_OSC_LEAF_RIPPLE_1, index)],
        .m_fRippleDistance = SampleWindCurve(group.rippleDistance, strength),
        .m_fTumbleTime = phases[LeafOscillationOf(WIND_OSC_LEAF_TUMBLE_1, index)],
        .m_fFlip = SampleWindCurve(group.tumbleFlip, strength),
        .m_fTwist = SampleWindCurve(group.tumbleTwist, strength),
        .m_fAdherence = SampleWindCurve(group.tumbleDirectionAdherence, strength),
        .m_fTwitchThrow = SampleWindCurve(group.twitchThrow, strength),
        .m_fTwitchSharpness = sharpness,
        .m_fTwitchTime = phases[twitch],
        .m_sRolling = {group.rollMaxScale, group.rollMinScale, group.rollSpeed,
                       group.rollSeparation},
        .m_fLeewardScalar = group.leewardScalar,
    };
}
} // namespace

std::array<float, SWindShaderValues::c_iCount> SWindShaderValues::ToArray() const
{
    // The appends below add up to exactly c_iCount: 12 global values, 18 for the branches, 14 for
    // each of two leaf groups and 4 for the fronds, 62 in all. The copy does not check bounds, so
    // a value added here needs a larger count as well.
    std::array<float, c_iCount> values = {};
    // The lambda owns the write position and moves it with each call, so the order of the calls is
    // the layout of the array.
    auto append = [next = values.begin()](std::initializer_list<float> some) mutable
    { next = std::ranges::copy(some, next).out; };
    // Captures append by reference. A copy would advance its own position, and the next direct
    // append would overwrite the rolling values.
    const auto appendRolling = [&](const SRolling& rolling) {
        append({rolling.m_fMaxScale, rolling.m_fMinScale, rolling.m_fSpeed, rolling.m_fRipple});
    };

    append({m_vecDirection.x, m_vecDirection.y, m_vecDirection.z, m_fStrength});
    append({m_vecAnchor.x, m_vecAnchor.y, m_vecAnchor.z});
    append({m_fGlobalTime, m_fGlobalDistance, m_fInverseHeight, m_fHeightExponent});
    append({m_fGlobalAdherence});

    // The two levels are interleaved by kind of value instead of being written one after the
    // other, unlike the leaf groups below.
    const auto& [first, second] = m_asBranchLevels;
    append({first.m_fTime, first.m_fDistance, second.m_fTime, second.m_fDistance});
    append({first.m_fTurbulence, first.m_fAdherence, second.m_fTurbulence, second.m_fAdherence});
    append({first.m_fTwitch, first.m_fTwitchFrequency});
    append({second.m_fTwitch, second.m_fTwitchFrequency});
    append({first.m_fWhip, second.m_fWhip});
    appendRolling(m_sBranchRolling);

    for (const SLeafGroup& group : m_asLeafGroups)
    {
        append({group.m_fRippleTime, group.m_fRippleDistance});
        append({group.m_fTumbleTime, group.m_fFlip, group.m_fTwist, group.m_fAdherence});
        append({group.m_fTwitchThrow, group.m_fTwitchSharpness, group.m_fTwitchTime});
        appendRolling(group.m_sRolling);
        append({group.m_fLeewardScalar});
    }

    append({m_fFrondTime, m_fFrondDistance, m_fFrondTile, m_fFrondLighting});
    return values;
}

// Adds rate times time to each phase instead of computing it from the absolute time, so a change
// of strength alters the speed without making the motion jump. A rate of 0.5 over 0.02 seconds
// adds 0.01. Negative seconds run the phases backward.
void AdvanceWindPhases(WindPhases& phases, const SWindParams& params, float strength, float seconds)
{
    for (size_t i = 0; i < phases.size(); ++i)
    {
        phases[i] += SampleWindCurve(params.oscillation[i], strength) * seconds;
    }
}

KivVec3 ComputeWindAnchor(const SWindSettings& settings, const KivVec3& direction,
                          const KivVec3& upAxis)
{
    // The offset tilts the direction upward before normalizing, so it changes the angle but not
    // the distance. Direction (1, 0, 0) with offset 1 gives about (0.71, 0, 0.71); with a distance
    // scale of 2 and a length of 5, the anchor lies 10 units from the foot of the tree.
    const KivVec3 toAnchor = (direction + upAxis * settings.anchorOffset).Normalized();
    return settings.windAnchor +
           toAnchor * (settings.anchorDistanceScale * settings.maxLevel1Length);
}

// Pairs the strength and direction with phases that the caller has already advanced. A height of
// 20 becomes an inverse of 0.05, while 0 falls back to 1 to avoid a division by zero.
SWindShaderValues EvaluateWind(const SWindSettings& settings, const WindPhases& phases,
                               float strength, const KivVec3& direction)
{
    return {
        .m_vecDirection = direction,
        .m_fStrength = strength,
        .m_vecAnchor = ComputeWindAnchor(settings, direction),
        .m_fGlobalTime = phases[WIND_OSC_GLOBAL],
        .m_fGlobalDistance = SampleWindCurve(settings.globalDistance, strength),
        .m_fInverseHeight = settings.globalHeight != 0.0f ? 1.0f / settings.globalHeight : 1.0f,
        .m_fHeightExponent = settings.globalHeightExponent,
        .m_fGlobalAdherence = SampleWindCurve(settings.globalDirectionAdherence, strength),
        .m_asBranchLevels = {EvaluateBranchLevel(settings, 0, phases, strength),
                             EvaluateBranchLevel(settings, 1, phases, strength)},
        .m_sBranchRolling = {settings.rollingMaxScale, settings.rollingMinScale,
                             settings.rollingSpeed, settings.rollingRipple * c_fRollingRippleScale},
        .m_asLeafGroups = {EvaluateLeafGroup(settings, 0, phases, strength),
                           EvaluateLeafGroup(settings, 1, phases, strength)},
        .m_fFrondTime = phases[WIND_OSC_FROND_RIPPLE],
        .m_fFrondDistance = SampleWindCurve(settings.frondRippleDistance, strength),
        .m_fFrondTile = settings.frondRippleTile,
        .m_fFrondLighting = settings.frondRippleLightingScalar,
    };
}
