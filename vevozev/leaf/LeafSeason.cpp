/*
 * Works out when a leaf changes colour, how large it is and whether it is still on the tree.
 * ComputeSeasonTiming reads the leaf's parameters and the season lights once and keeps the results
 * in an SLeafSeason. GetProgress then answers for single radii from those stored times alone,
 * without going back to the leaf.
 */
#include "leaf/LeafSeason.h"

#include "generation/ForceObject.h"
#include "leaf/LeafNode.h"

using enum SLeafSlot::E;

namespace
{

constexpr float c_fSlopeStep = 0.001f;

// The visibility below which a leaf is gone
constexpr float c_fPopThreshold = 0.5f;
constexpr float c_fScaleThreshold = 0.001f;

/// The strongest season light on the leaf's side of the tree.
float FindExposure(const CLeafNode& leaf)
{
    float exposure = 0.0f;
    for (const SForceProperty& entry : leaf.GetForceProperties())
    {
        if (entry.IsEnabled() && entry.m_pForce->GetForceType() == FT_SEASON_LIGHT)
        {
            const KivVec3 anchor =
                leaf.GetAnatomicalAnchor(1.0f - leaf.Value(SeasonSensitivity).GetFloat());
            const KivVec3 light = leaf.ComputeForce(entry, leaf.GetFrame());
            const float facing = Dot(light.Normalized(), (leaf.GetOrigin() - anchor).Normalized());
            // Maps the cosine to a share: 1 facing the light, 0.5 sideways, 0 turned away.
            exposure = std::max(exposure, (facing + 1.0f) * 0.5f * light.Length());
        }
    }
    return exposure;
}

bool Scales(ELeafSeasonStyle style, bool appearing)
{
    using enum ELeafSeasonStyle;
    return style == Scale || style == (appearing ? ScaleInPopOut : PopInScaleOut);
}

} // namespace

// With start 0.2 and change 0.1, the rim turns from 0.2 to 0.3 and the centre from 0.3 to 0.4. A
// change of 0 would divide by zero, so it becomes a step.
float SLeafSeason::GetProgress(float radius) const
{
    const float elapsed = m_fNow - ((1.0f - radius) * m_fChange + m_fStart);
    if (m_fChange == 0.0f)
    {
        return elapsed > 0.0f ? 1.0f : 0.0f;
    }
    return Clamp01(elapsed / m_fChange);
}

SLeafSeason ComputeSeasonTiming(const CLeafNode& leaf, float now)
{
    const float change = std::abs(leaf.Value(SeasonChangeDuration).GetFloat());
    const float life = std::abs(leaf.Value(SeasonLifeDuration).GetFloat());
    const float unlitStart = SafeRatio(leaf.GetScale() * leaf.Value(SeasonStartDistance).GetFloat(),
                                       leaf.GetBaseDistance());
    // Light brings the start forward: exposure 0.5 with a change of 0.2 takes off 0.1, but never
    // below 0.
    const float start = std::max(unlitStart - FindExposure(leaf) * change, 0.0f);

    const SNodePropertyValue curve = leaf.Value(SeasonVisibility);
    const float time = curve.GetFloat() + now;
    const float visibility = curve.GetCurveValue(time);
    // Compares the curve on both sides of the current time; a flat stretch counts as appearing.
    const bool appearing =
        curve.GetCurveValue(time + c_fSlopeStep) >= curve.GetCurveValue(time - c_fSlopeStep);
    const bool scales = Scales(leaf.GetChoice<ELeafSeasonStyle>(SeasonVisibilityStyle), appearing);

    // A scaling leaf stays until it has almost no size, while a popping one goes at half
    // visibility.
    return {.m_fNow = now,
            .m_fStart = start,
            .m_fChange = change,
            .m_fSizeScale = scales ? visibility : 1.0f,
            .m_bOnTree = visibility >= (scales ? c_fScaleThreshold : c_fPopThreshold) &&
                         now <= start + change + life};
}
