/*
 * Draws a node's flares at random and works out what one of them adds to the radius at a given
 * place. `BuildFlares` combines the node's values with the generator's curves and takes all its
 * random numbers from one stream started with the node's seed. The order of the draws is therefore
 * part of the result: first angle, spacings, then width, height and length for each flare.
 * `EvaluateAngularInfluence` needs only a finished flare and the two profiles.
 */
#include "nodes/Flare.h"

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "math/Scalar.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

namespace
{
/// The property has no upper limit, but every vertex near the base pays for every flare.
constexpr int c_iMaxFlares = 10000;

/// Ascending shares of a turn.
std::vector<float> DrawSpacings(CRandomStream& random, int count)
{
    std::vector<float> spacings(count);
    for (float& spacing : spacings)
    {
        spacing = random.Next() * 0.9f + 0.1f;
    }
    // Sorted, share i can be blended with the even share i / count without flares trading places.
    std::ranges::sort(spacings);
    return spacings;
}

// A variance of 0.2 and a draw of 0.75 give 0.1. A number is drawn even for a variance of 0, which
// keeps later draws in step.
float DrawWithin(CRandomStream& random, float variance)
{
    return -variance + 2.0f * variance * random.Next();
}

float GetAngularDistance(float first, float second)
{
    // Lifts the smaller angle by one turn, so 0.1 and 6.2 are about 0.18 apart. One turn is enough
    // for angles up to one and a half turns apart.
    if (std::abs(first - second) > c_fPi)
    {
        (second > first ? first : second) += c_fTwoPi;
    }
    return std::abs(first - second);
}
} // namespace

std::vector<SFlare> BuildFlares(const CNode& node, const SFlareSlots& slots)
{
    const int count = std::min(node.Value(slots.m_iNumber).GetIntWithEdit(), c_iMaxFlares);
    if (count <= 0)
    {
        return {};
    }
    const CSplineProperty* width = node.GetGenerator()->GetCurveProperty(slots.m_iWidth);
    const CSplineProperty* height = node.GetGenerator()->GetCurveProperty(slots.m_iHeight);
    const CSplineProperty* length = node.GetGenerator()->GetCurveProperty(slots.m_iLength);
    if (!width || !height || !length)
    {
        KivPrintf("<error>[INTERNAL ERROR - '%s']Failed to retrieve flare dimension properties "
                  "from generator.\n",
                  node.GetName().c_str());
        return {};
    }

    CRandomStream random(static_cast<uint32_t>(node.Value(slots.m_iSeed).GetIntWithEdit()));
    const float firstAngle = random.Range(0.0f, c_fTwoPi);
    const std::vector<float> spacings = DrawSpacings(random, count);

    const float scale = node.GetScale();
    const float balance = node.Value(slots.m_iBalance).GetFloat();
    const float meanWidth = node.Value(slots.m_iWidth).GetEditFloat() + width->GetReal();
    // Only the height grows with the node's scale; width is an angle and length a share of the
    // radius.
    const float meanHeight = scale * node.Value(slots.m_iHeight).GetFloat() +
                             scale * SNodePropertyValue::Limit(height->GetReal());
    const float meanLength = node.Value(slots.m_iLength).GetFloat() + length->GetReal();

    std::vector<SFlare> flares(count);
    for (int i = 0; i < count; ++i)
    {
        SFlare& flare = flares[i];
        // More flares make each one narrower: a width of 0.5 among 4 gives a half-width of an
        // eighth of a turn, at which evenly spaced flares just meet.
        flare.m_fHalfWidth =
            (DrawWithin(random, width->GetVariance()) + meanWidth) * c_fTwoPi / count;
        // Variance can push the height below zero; a reach of 0 marks a flare that adds nothing.
        flare.m_fReach =
            std::max(DrawWithin(random, scale * height->GetVariance()) + meanHeight, 0.0f);
        flare.m_fStrength = DrawWithin(random, length->GetVariance()) + meanLength;

        const float evenSpacing = static_cast<float>(i) / count;
        // A balance of 0 keeps the random shares, and 1 spaces the flares evenly.
        flare.m_fAngle = firstAngle + c_fTwoPi * Lerp(spacings[i], evenSpacing, balance);
        if (flare.m_fAngle > c_fTwoPi)
        {
            flare.m_fAngle -= c_fTwoPi;
        }
    }
    return flares;
}

float EvaluateAngularInfluence(const SFlare& flare, float angle, float distance,
                               const SNodePropertyValue& profileAcross,
                               const SNodePropertyValue& profileAlong, float pinch, float turns)
{
    const float offCenter = GetAngularDistance(angle + c_fTwoPi * turns, flare.m_fAngle);
    // Catches half-widths of zero or less as well, since the distance is never negative, so both
    // divisions below have positive divisors.
    if (offCenter >= flare.m_fHalfWidth || flare.m_fReach == 0.0f)
    {
        return 0.0f;
    }
    const float along = distance / flare.m_fReach;
    if (along >= 1.0f)
    {
        return 0.0f;
    }
    const float across = offCenter / flare.m_fHalfWidth;
    const float weight = profileAcross.GetCurveValue(across) * (1.0f - across);
    // The linear tapers bring the influence to zero at the flare's top whatever the profile says.
    // With both profiles at 1, no pinch, across 0.25, along 0.5 and strength 0.4, the result is
    // 0.15. A pinch above the weight turns the sign.
    return (weight - pinch) * flare.m_fStrength * profileAlong.GetCurveValue(Clamp01(along)) *
           (1.0f - along);
}
