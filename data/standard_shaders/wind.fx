// The sway of the whole tree and of its branches. Exports are moved by common_source/WindMotion.cpp,
// which has the same formulas under the same names: change both, or neither.

#include "wind_options.fx"

// The values of SWindShaderValues::ToArray, by their index.
#define WIND_VALUE(index) SLOT(WIND + (index) / 4)[(index) - (index) / 4 * 4]
#define WIND_VEC3(index) vec3(WIND_VALUE(index), WIND_VALUE(index + 1), WIND_VALUE(index + 2))
#define WIND_VEC4(index) vec4(WIND_VEC3(index), WIND_VALUE(index + 3))

#define u_vWindDirection WIND_VEC3(0)
#define u_fWindStrength WIND_VALUE(3)
#define u_vWindAnchor WIND_VEC3(4)
#define u_fGlobalTime WIND_VALUE(7)
#define u_fGlobalDistance WIND_VALUE(8)
#define u_fInverseHeight WIND_VALUE(9)
#define u_fHeightExponent WIND_VALUE(10)
#define u_fGlobalAdherence WIND_VALUE(11)
#define u_vBranchRolling WIND_VEC4(26)

struct SBranchOptions
{
    bool simple;
    bool directional;
    bool frond;
    bool turbulence;
    bool whip;
    bool rolling;
    bool complex;
};

struct SBranchLevel
{
    float time;
    float reach;
    float turbulence;
    float adherence;
    float twitch;
    float twitchFrequency;
    float whip;
};

#define BRANCH_LEVEL(n) SBranchLevel(WIND_VALUE(12 + 2 * n), WIND_VALUE(13 + 2 * n), WIND_VALUE(16 + 2 * n), WIND_VALUE(17 + 2 * n), WIND_VALUE(20 + 2 * n), WIND_VALUE(21 + 2 * n), WIND_VALUE(24 + n))

// One vertex's part in a level's motion.
struct SBranchSway
{
    float weight;
    float phaseOffset;
    float whipSwing;
};

// A smoothed triangle wave of period 1: -1 at whole numbers, 1 halfway between them.
float Swing(float phase)
{
    float triangle = abs(fract(phase + 0.5) * 2.0 - 1.0);
    return (3.0 - triangle * 2.0) * triangle * triangle * 2.0 - 1.0;
}

vec3 UnpackVector(float code)
{
    return fract(code * vec3(0.01, 1.0, 100.0)) * 2.0 - 1.0;
}

float Sharpen(float swing)
{
    float end = swing < 0.0 ? -1.0 : 1.0;
    return mix(mix(swing, end, abs(swing)), end, abs(swing));
}

// `rolling` is the largest scale, the smallest, the speed, and the waves per unit of length.
float RollingScale(float amount, vec4 rolling, vec3 position, float phase)
{
    float swing = Swing(rolling.z * phase - dot(u_vWindDirection, position) * rolling.w);
    return amount * mix(rolling.y, rolling.x, (swing + 1.0) * 0.5);
}

float TurbulenceScale(SBranchLevel level, float phaseOffset)
{
    float slow = Swing(level.time * 0.1 + phaseOffset);
    float steady = Swing(u_fWindClock * level.turbulence * 0.1 + phaseOffset);
    return 1.0 - steady * slow * slow * steady * level.turbulence;
}

vec3 GlobalWindMotion(vec3 position)
{
    // The lowest quarter of the tree stands still.
    float freeHeight = position.z * u_fInverseHeight - 0.25;
    if (u_fInverseHeight <= 0.0 || freeHeight <= 0.0)
    {
        return position;
    }

    float slow = Swing(u_fGlobalTime * 0.8);
    float sway = (slow * slow + Swing(u_fGlobalTime)) * u_fGlobalDistance;
    float lean = u_fGlobalAdherence / u_fInverseHeight;
    vec3 moved = position;
    moved.xy += u_vWindDirection.xy * ((sway + lean) * pow(freeHeight, u_fHeightExponent));
    return GLOBAL_PRESERVE_SHAPE ? Normalized(moved) * length(position) : moved;
}

float BranchOscillation(SBranchLevel level, SBranchOptions has, SBranchSway sway, vec3 position)
{
    float phase = level.time + sway.phaseOffset;
    float swing = Swing(phase);

    float amount;
    if (has.complex)
    {
        float twitch = Sharpen(Swing(level.twitchFrequency * 0.5 * phase) *
                               Swing(level.time * level.twitchFrequency + sway.phaseOffset));
        amount = twitch * level.twitch * (1.0 - u_fWindStrength) + (1.0 - level.twitch) * swing;
    }
    else
    {
        amount = swing * Swing(level.time * 0.689 + sway.phaseOffset) + swing;
    }

    amount *= level.whip * sway.whipSwing * sway.weight + 1.0;
    return has.rolling ? RollingScale(amount, u_vBranchRolling, position, phase) : amount;
}

float BranchAdherence(SBranchLevel level, SBranchOptions has, SBranchSway sway, vec3 position)
{
    float phase = level.time + sway.phaseOffset;
    float roll = has.rolling ? RollingScale(1.0, u_vBranchRolling, position, phase) : 1.0;
    float calm = has.turbulence ? TurbulenceScale(level, sway.phaseOffset) : 1.0;
    float whip = u_fWindStrength * sway.whipSwing * level.whip;
    float scale = has.directional ? roll * (calm + whip) : roll * calm + whip;
    return scale * sway.weight * level.adherence;
}

// `codes` holds the weight in thousandths with the phase offset behind the point, and a direction.
vec3 BranchLevelMotion(vec3 position, vec2 codes, SBranchLevel level, SBranchOptions has)
{
    if (!has.simple && !has.directional && !has.frond)
    {
        return position;
    }

    float weight = floor(codes.x) / 1000.0;
    float phaseOffset = fract(codes.x) * 100.0;
    float whipSwing = has.whip ? Swing((1.0 - weight) + (level.time + phaseOffset)) : 0.0;
    SBranchSway sway = SBranchSway(weight, phaseOffset, whipSwing);

    float oscillation = BranchOscillation(level, has, sway, position);
    position += UnpackVector(codes.y) * (weight * oscillation * level.reach);
    if (has.simple)
    {
        return position;
    }

    vec3 push = u_vWindDirection * BranchAdherence(level, has, sway, position);
    return position + (has.directional ? push : push * (u_vWindAnchor - position));
}

vec3 BranchWindMotion(vec3 position)
{
    if (!u_bWindOn)
    {
        return position;
    }
    if (GLOBAL_WIND)
    {
        position = GlobalWindMotion(position);
    }

    const SBranchOptions first = SBranchOptions(
        BRANCH_1_SIMPLE, BRANCH_1_DIRECTIONAL, BRANCH_1_DIRECTIONAL_FROND, BRANCH_1_TURBULENCE,
        BRANCH_1_WHIP, BRANCH_1_ROLLING, BRANCH_1_OSC_COMPLEX);
    const SBranchOptions second = SBranchOptions(
        BRANCH_2_SIMPLE, BRANCH_2_DIRECTIONAL, BRANCH_2_DIRECTIONAL_FROND, BRANCH_2_TURBULENCE,
        BRANCH_2_WHIP, BRANCH_2_ROLLING, BRANCH_2_OSC_COMPLEX);
    position = BranchLevelMotion(position, in_vBranchWind.xy, BRANCH_LEVEL(0), first);
    return BranchLevelMotion(position, in_vBranchWind.zw, BRANCH_LEVEL(1), second);
}
