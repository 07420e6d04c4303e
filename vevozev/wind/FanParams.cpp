// CFan: from its properties to the numbers and options of the running wind.

#include "core/KivSysApp.h"
#include "math/Scalar.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

using enum SFanSlot::E;

WindCurve CFan::Sample(SFanSlot::E slot, float scale) const
{
    const CSplineProperty& curve = GetCurve(slot);
    WindCurve samples;
    for (int i = 0; i < c_iWindCurveSamples; ++i)
    {
        // Dividing by one less than the count puts the last sample exactly at strength 1. There
        // must be at least two samples, and the cast keeps the division from being done in
        // integers.
        const float strength = static_cast<float>(i) / (c_iWindCurveSamples - 1);
        samples[i] = curve.GetReal() * scale * curve.Evaluate(strength, nullptr, true);
    }
    return samples;
}

// Builds a complete new set of parameters and hands it to the state in one go. The three scalars
// are multiplied in here and in the helpers, so the running wind gets final numbers and doesn't
// need to know about them.
void CFan::ComputeWindParams(CWindState& state) const
{
    const float distance = GetReal(DistanceScalar);
    const float frequency = GetReal(FrequencyScalar);
    const KivBox& tree = m_pModel->GetBoundingBox();

    SWindParams params;
    params.strengthResponse = GetReal(StrengthResponse);
    params.directionResponse = GetReal(DirectionResponse);
    params.anchorOffset = GetReal(AnchorOffset);
    params.anchorDistanceScale = GetReal(AnchorScale);

    // The height is the top of the tree above the ground plane, and 0 for a tree that lies wholly
    // below it. Without a valid box the state's previous height is kept, so it must be read before
    // SetParams replaces it.
    params.globalHeight =
        tree.IsValid() ? std::max(tree.m_vecMax.z, 0.0f) : state.GetParams().globalHeight;
    params.globalHeightExponent = GetReal(GlobalHeightExponent);
    params.globalDistance = Sample(GlobalDistance, distance);
    params.globalDirectionAdherence = Sample(GlobalAdherence, GetReal(AdherenceScalar));
    params.oscillation[WIND_OSC_GLOBAL] = Sample(GlobalFrequency, frequency);

    params.frondRippleDistance = Sample(FrondDistance, distance);
    // The tiling and the lighting scalar are passed on as entered; only distance and frequency
    // follow the scalars.
    params.frondRippleTile = GetReal(FrondTile);
    params.frondRippleLightingScalar = GetReal(FrondLightingScalar);
    params.oscillation[WIND_OSC_FROND_RIPPLE] = Sample(FrondFrequency, frequency);

    ComputeBranchParams(params);
    ComputeLeafParams(params);
    ComputeGustParams(params);

    state.SetParams(params);
    // The wind blows along the fan's own x axis, so rotating the object turns the wind.
    // Normalizing removes any scale in the matrix.
    state.SetDirection(ComputeWorldMatrix().TransformDirection(c_vecUnitX).Normalized());
    state.SetStrength(GetReal(Strength));
}

// Fills the part of the parameters for each branch level, then the rolling numbers, which both
// levels share.
void CFan::ComputeBranchParams(SWindParams& params) const
{
    const float distance = GetReal(DistanceScalar);
    const float frequency = GetReal(FrequencyScalar);

    for (int level = 0; level < c_iWindBranchLevels; ++level)
    {
        // Maps a slot of the first level to the same slot of this level.
        const auto own = [level](SFanSlot::E slot) { return SFanSlot::OfLevel(slot, level); };
        params.oscillation[BranchOscillationOf(level)] = Sample(own(BranchFrequency), frequency);
        // Whip and turbulence don't follow the scalars. Their numbers are passed on even when
        // switched off, because the switches reach the wind as options in GetEffectOptions.
        params.branchLevels[level] = {
            .distance = Sample(own(BranchDistance), distance),
            .directionAdherence = Sample(own(BranchAdherence), GetReal(AdherenceScalar)),
            .whip = Sample(own(BranchWhip), 1.0f),
            .turbulence = GetReal(own(BranchTurbulence)),
            .twitch = GetReal(own(BranchSwayBias)) * distance,
            .twitchFrequencyScale = GetReal(own(BranchSwayFrequency)) * frequency};
    }

    // The scales follow the distance scalar and the speed follows the frequency scalar, while the
    // ripple stays as entered.
    params.rollingMaxScale = GetReal(RollingMaxScale) * distance;
    params.rollingMinScale = GetReal(RollingMinScale) * distance;
    params.rollingSpeed = GetReal(RollingSpeed) * frequency;
    params.rollingRipple = GetReal(RollingRipple);
}

// Fills the leaf parameters of each group, whether or not leaves are enabled; that switch acts
// through the options.
void CFan::ComputeLeafParams(SWindParams& params) const
{
    // The separation is entered in hundredths of the unit the wind uses: the default 0.005 becomes
    // 0.00005.
    constexpr float separationUnit = 0.01f;
    const float distance = GetReal(DistanceScalar);
    // Joins the distance scalar and the change from degrees to radians in one factor. With a
    // scalar of 1, a flip of 5 gives about 0.087 where the curve is at 1.
    const float angle = ToRadians(distance);

    for (int group = 0; group < c_iWindLeafGroups; ++group)
    {
        const auto own = [group](SFanSlot::E slot) { return SFanSlot::OfGroup(slot, group); };
        // The table names the oscillations of the first group, and LeafOscillationOf finds the
        // matching one for the group at hand.
        for (const auto& [oscillation, slot] : {std::pair(WIND_OSC_LEAF_RIPPLE_1, RippleFrequency),
                                                std::pair(WIND_OSC_LEAF_TUMBLE_1, TumbleFrequency),
                                                std::pair(WIND_OSC_LEAF_TWITCH_1, TwitchFrequency)})
        {
            params.oscillation[LeafOscillationOf(oscillation, group)] =
                Sample(own(slot), GetReal(FrequencyScalar));
        }

        // The roll numbers don't follow the scalars. Dampening is turned into the share that
        // remains: 0 leaves 1, and full dampening of 1 leaves 0.
        params.leafGroups[group] = {.rippleDistance = Sample(own(RippleDistance), distance),
                                    .tumbleFlip = Sample(own(TumbleFlip), angle),
                                    .tumbleTwist = Sample(own(TumbleTwist), angle),
                                    .tumbleDirectionAdherence =
                                        Sample(own(TumbleAdherence), GetReal(AdherenceScalar)),
                                    .twitchThrow = Sample(own(TwitchThrow), angle),
                                    .twitchSharpness = GetReal(own(TwitchSharpness)),
                                    .rollMaxScale = GetReal(own(RollMaxScale)),
                                    .rollMinScale = GetReal(own(RollMinScale)),
                                    .rollSpeed = GetReal(own(RollSpeed)),
                                    .rollSeparation = GetReal(own(RollSeparation)) * separationUnit,
                                    .leewardScalar = 1.0f - GetReal(own(LeewardDampening))};
    }
}

void CFan::ComputeGustParams(SWindParams& params) const
{
    const CSplineProperty& strength = GetCurve(GustStrength);
    const CSplineProperty& duration = GetCurve(GustDuration);

    // Switching gusts off is expressed as a frequency of 0; the other gust numbers are still
    // filled in.
    params.gustingFrequency = IsOn(GustingEnabled) ? GetReal(GustFrequency) : 0.0f;
    params.gustingStrengthMin = strength.GetValue() - strength.GetVariance();
    params.gustingStrengthMax = strength.GetValue() + strength.GetVariance();
    params.gustingDurationMin = duration.GetValue() - duration.GetVariance();
    params.gustingDurationMax = duration.GetValue() + duration.GetVariance();
    params.gustingRiseScalar = GetReal(GustRise);
    params.gustingFallScalar = GetReal(GustFall);
}

// Reads the properties only and changes nothing, so the result can be compared with the options
// already in use.
WindOptions CFan::GetEffectOptions() const
{
    // Starts with every option off, so one that isn't assigned below stays off.
    WindOptions options = {};
    options[WIND_GLOBAL] = IsOn(GlobalEnabled);
    options[WIND_GLOBAL_PRESERVE_SHAPE] = IsOn(GlobalPreserveShape);

    for (int level = 0; level < c_iWindBranchLevels; ++level)
    {
        const auto own = [level](SFanSlot::E slot) { return SFanSlot::OfLevel(slot, level); };
        // The options are named for the first level, and BranchOptionOf shifts them to the level
        // at hand.
        const auto set = [&](EWindOption option, bool on)
        { options[BranchOptionOf(option, level)] = on; };

        // At most one of the three style options is on, and none for a disabled level. For
        // rolling, level 0 matches ROLLING_LEVEL_1 and level 1 the value after it, so the values
        // for the two levels must stay next to each other.
        const int style = GetInt(own(BranchStyle));
        set(WIND_BRANCH_1_SIMPLE, style == BRANCH_WIND_SIMPLE);
        set(WIND_BRANCH_1_DIRECTIONAL, style == BRANCH_WIND_DIRECTIONAL);
        set(WIND_BRANCH_1_DIRECTIONAL_FROND, style == BRANCH_WIND_PALM_FROND);
        set(WIND_BRANCH_1_TURBULENCE, GetCurve(own(BranchTurbulence)).IsSwitchedOn());
        set(WIND_BRANCH_1_WHIP, GetCurve(own(BranchWhip)).IsSwitchedOn());
        set(WIND_BRANCH_1_OSC_COMPLEX, GetInt(own(BranchOscillation)) == OSCILLATION_SWAYING);
        set(WIND_BRANCH_1_ROLLING,
            GetInt(Rolling) == ROLLING_LEVEL_1 + level || GetInt(Rolling) == ROLLING_BOTH);
    }

    for (int group = 0; group < c_iWindLeafGroups; ++group)
    {
        const auto own = [group](SFanSlot::E slot) { return SFanSlot::OfGroup(slot, group); };
        // Switching leaves off clears all options of both groups, while the properties keep their
        // values for when leaves come back.
        const auto set = [&](EWindOption option, bool on)
        { options[LeafOptionOf(option, group)] = on && IsOn(LeavesEnabled); };

        const int ripple = GetInt(own(RippleStyle));
        set(WIND_LEAF_RIPPLE_VERTEX_NORMAL_1, ripple == LEAF_RIPPLE_VERTEX_NORMAL);
        set(WIND_LEAF_RIPPLE_COMPUTED_1, ripple == LEAF_RIPPLE_COMPUTED);
        set(WIND_LEAF_TUMBLE_1, IsOn(own(TumbleEnabled)));
        set(WIND_LEAF_TWITCH_1, IsOn(own(TwitchEnabled)));
        set(WIND_LEAF_ROLL_1, IsOn(own(RollEnabled)));
        set(WIND_LEAF_OCCLUSION_1, IsOn(own(OcclusionEnabled)));
    }

    options[WIND_FROND_RIPPLE_ONE_SIDED] = GetInt(FrondStyle) == FROND_RIPPLE_ONE_SIDED;
    options[WIND_FROND_RIPPLE_TWO_SIDED] = GetInt(FrondStyle) == FROND_RIPPLE_TWO_SIDED;
    options[WIND_FROND_RIPPLE_ADJUST_LIGHTING] = IsOn(FrondAdjustLighting);
    return options;
}

// The state always gets the new options; the notify flag only decides whether the model and the
// view are told of a change.
void CFan::ComputeEffectOptions(CWindState& state, bool notify) const
{
    const WindOptions options = GetEffectOptions();
    // Must be compared before the state is overwritten, or no change would ever be seen.
    const bool changed = options != state.GetEffectOptions();
    state.SetEffectOptions(options);

    if (notify && changed)
    {
        // The options decide what the shaders are compiled with, so a change needs new shaders and
        // batches and then a redraw. Skipping this for equal options avoids that work.
        m_pModel->GetDrawState().m_bReloadShaders = true;
        m_pModel->RequestBatchRebuild();
        KivSysApp::Get().RequestRedraw();
    }
}
