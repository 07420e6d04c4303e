/*
 * Carries out the shared steps of placing one generator's children on one parent: evaluating
 * properties, turning distribution parameters into positions, appending placements and marking the
 * pruned ones. EvaluateStretch has to come before anything that depends on a position. Children go
 * in through AddChild, and EndGroup or EndStep then turns those added since the last group was
 * closed. Finish goes over the whole list. Sizes, sinks and step rolls have random streams of
 * their own, so they do not disturb the main sequence.
 */
#include "generation/PlacementRun.h"

#include "generation/CascadedCurves.h"
#include "generation/Generator.h"
#include "math/Directions.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

// The streams are seeded from m_uiSeed, so it has to stay declared ahead of them. The main and
// scale streams start from the same number but advance separately. The arithmetic is unsigned, so
// a parent number above the seed wraps around.
CPlacementRun::CPlacementRun(const CGenerator& generator, const CNode& parent,
                             uint32_t parentNumber, std::vector<SChildPlacement>& placements)
    : m_cGenerator(generator), m_cParent(parent), m_vPlacements(placements),
      m_uiGroupStart(placements.size()), m_sParts(parent.GetPartInfo()),
      m_uiSeed(static_cast<uint32_t>(generator.GetShared().m_pGenerationSeed->GetInt())),
      m_cMain(m_uiSeed + parentNumber), m_cScales(m_uiSeed + parentNumber),
      m_cSinks(m_uiSeed - parentNumber), m_cStepRolls(m_uiSeed + 2 * parentNumber)
{
}

int CPlacementRun::ToCount(float number)
{
    return Clamp(SaturateToInt(number), -c_iMaxChildren, c_iMaxChildren);
}

// Dividing by the scale takes the parent's own scaling out: length 6 at scale 2 against a
// reference of 4 gives 0.75. A scale of 0 gives 0, and a reference that is not positive gives 1.
float CPlacementRun::GetLengthRatio() const
{
    const float scale = m_cParent.GetScale();
    if (scale == 0.0f)
    {
        return 0.0f;
    }
    const CGenerator& generator = *m_cParent.GetGenerator();
    const float reference = generator.GetTemplate()->GetReferenceLength(generator);
    return reference > 0.0f ? m_cParent.GetLength() / scale / reference : 1.0f;
}

int CPlacementRun::GetChildCountEdit() const
{
    return Clamp(m_cParent.GetChildCountEdit(), -c_iMaxChildren, c_iMaxChildren);
}

int CPlacementRun::CorrectForFork(int count) const
{
    if (m_sParts.m_iParts < 2)
    {
        return count;
    }
    // With 2 parts that fork at 0.5, half a length is added, so 10 children come to 15.5 with the
    // rounding and are cut to 15.
    const float extraLength = (m_sParts.m_iParts - 1) * (1.0f - m_sParts.m_fForkFraction);
    return ToCount((extraLength + 1.0f) * count + 0.5f);
}

bool CPlacementRun::IsPastFork(float distribution) const
{
    return m_sParts.m_iParts >= 2 && ToPosition(distribution) > m_sParts.m_fForkFraction;
}

// Compares a turn by the same angle in both directions and keeps the one that leaves the frame's
// second axis farther from world up. The result is that turn reversed, plus one and a half turns:
// 90 degrees gives 1.25. Without a child frame, or with the axis already upright, the result is 0.
float CPlacementRun::AlignOffset(float position) const
{
    constexpr float minDegrees = 0.001f;

    SChildFrame onParent;
    const SChildFrameQuery query{.m_fPosition = position,
                                 .m_iNumber = static_cast<int>(m_cParent.GetNumber()),
                                 .m_pGenerator = &m_cGenerator};
    if (!m_cParent.ComputeChildFrame(query, onParent))
    {
        return 0.0f;
    }
    const KivMatrix3& frame = onParent.m_matFrame;
    if (AngleBetween(frame[1], c_vecUnitZ) <= minDegrees)
    {
        return 0.0f;
    }

    const KivVec3 uphill = Cross(Cross(frame[2], c_vecUnitZ), frame[2]).Normalized();
    const float degrees = AngleBetween(frame[1], uphill);
    const auto tiltAfter = [&](float turn)
    {
        KivMatrix3 turned = frame;
        turned.Rotate(c_vecUnitZ, turn);
        return AngleBetween(turned[1], c_vecUnitZ);
    };
    const float downhillTurn = tiltAfter(degrees) > tiltAfter(-degrees) ? degrees : -degrees;
    return 1.0f - downhillTurn / 360.0f + 0.5f;
}

std::vector<float> CPlacementRun::ListFavoredSpots(const CSplineProperty& number, int count,
                                                   float favor) const
{
    constexpr float exponentAtFullFavor = 10.0f;

    std::vector<KivVector2> bends;
    m_cParent.BuildChildProfile(bends);
    float sharpest = 0.0f;
    for (KivVector2& bend : bends)
    {
        // The number's profile weighs each bend, so a sharp bend where the profile is 0 attracts
        // no children.
        bend.y *= number.Evaluate(bend.x, nullptr, true);
        sharpest = std::max(sharpest, bend.y);
    }
    if (sharpest <= 0.0f)
    {
        return {};
    }

    std::vector<KivBezierControlPoint> points;
    points.reserve(bends.size());
    for (const KivVector2& bend : bends)
    {
        points.push_back({.m_vecPosition = {bend.x, bend.y / sharpest}});
    }
    KivBezierSpline density;
    density.SetControlPoints(std::move(points));

    std::vector<float> spots;
    density.BuildWeightedSamples(count, spots, favor * exponentAtFullFavor);
    return spots;
}

float CPlacementRun::Evaluate(const CSplineProperty& property)
{
    return EvaluateForParent(m_cParent, property, &m_cMain);
}

float CPlacementRun::EvaluateStepRoll(const CSplineProperty& property)
{
    return EvaluateForParent(m_cParent, property, &m_cStepRolls);
}

void CPlacementRun::EvaluateStretch()
{
    m_fFirst = Evaluate(*m_cGenerator.GetShared().m_pFirst);
    m_fLast = Evaluate(*m_cGenerator.GetShared().m_pLast);
}

float CPlacementRun::ToPosition(float distribution) const
{
    return Lerp(m_fFirst, m_fLast, distribution);
}

float CPlacementRun::PickSpot(const CSplineProperty& property, float fallback)
{
    return property.PickRandomOnProfile(m_cMain).value_or(fallback);
}

SFan CPlacementRun::EvaluateStepFan(const SFanProperties& properties, int step, int stepCount,
                                    float stepRoll)
{
    // A single step reads the profiles at their end, which also avoids dividing by zero. Of 5
    // steps, the second reads them at 0.25.
    const float fraction = stepCount == 1 ? 1.0f : static_cast<float>(step) / (stepCount - 1);
    const auto profile = [fraction](const CSplineProperty& property)
    { return property.Evaluate(fraction, nullptr, true); };

    SFan fan;
    fan.m_fRoll = Evaluate(properties.m_cRoll) +
                  profile(properties.m_cStepRoll) * (step * stepRoll) + profile(properties.m_cRoll);
    fan.m_fJitter = Evaluate(properties.m_cJitter) * profile(properties.m_cJitter);
    fan.m_fSweep = Evaluate(properties.m_cSweep) * profile(properties.m_cSweep);
    return fan;
}

void CPlacementRun::AddChild(float distribution, float share, const SFan& fan)
{
    const SSharedProperties& shared = m_cGenerator.GetShared();
    // Only the position is clamped; scale, sink and the later pruning read the distribution as it
    // came. With a share of 0.25, a sweep of 0.5 and no jitter, the roll is 0.125 of a turn.
    m_vPlacements.push_back(
        {.m_fPosition = Clamp01(ToPosition(distribution)),
         .m_fDistribution = distribution,
         .m_fRoll = (share + DrawAroundZero(fan.m_fJitter) / 2.0f) * fan.m_fSweep,
         .m_fScale =
             EvaluateAtPositionRandom(m_cParent, *shared.m_pSizeScalar, m_cScales, distribution),
         .m_pGenerator = const_cast<CGenerator*>(&m_cGenerator),
         .m_fSink = EvaluateAtPositionRandom(m_cParent, *shared.m_pSink, m_cSinks, distribution)});
}

std::span<SChildPlacement> CPlacementRun::GetGroup() const
{
    return std::span(m_vPlacements).subspan(m_uiGroupStart);
}

void CPlacementRun::EndGroup(float roll, bool centered)
{
    const std::span<SChildPlacement> group = GetGroup();
    float middle = 0.0f;
    // Taking the minimum and maximum requires at least one element, so an empty group must not get
    // there.
    if (centered && !group.empty())
    {
        const auto [least, most] = std::ranges::minmax(group, {}, &SChildPlacement::m_fRoll);
        middle = (least.m_fRoll + most.m_fRoll) / 2.0f;
    }
    for (SChildPlacement& child : group)
    {
        child.m_fRoll = (child.m_fRoll - middle) + roll;
    }
    m_uiGroupStart = m_vPlacements.size();
}

void CPlacementRun::EndStep(float roll, bool centered, bool pastFork)
{
    // EndGroup moves m_uiGroupStart past the group, so the start and the size are taken before the
    // call.
    const size_t start = m_uiGroupStart;
    const size_t count = GetGroup().size();
    EndGroup(roll, centered);
    if (pastFork)
    {
        // Evenness is that of the place in the whole list, not in the group: a group of 4 starting
        // at 5 has its children at 6 and 8 turned back by a quarter. An empty group does not enter
        // the loop, so its count never divides.
        for (size_t index = start + start % 2; index < m_vPlacements.size(); index += 2)
        {
            m_vPlacements[index].m_fRoll -= 1.0f / count;
        }
    }
}

void CPlacementRun::Finish()
{
    const CSplineProperty& pruning = *m_cGenerator.GetShared().m_pPruning;
    for (SChildPlacement& child : m_vPlacements)
    {
        // The compound assignment calls Draw even for a child that is already pruned, so the main
        // stream advances once per child either way.
        child.m_bPruned |= EvaluateAtPosition(m_cParent, pruning, child.m_fDistribution) < Draw();
    }

    if (IsDegraded())
    {
        const float kept = m_cGenerator.GetModel()->GetDegradationSettings().m_fFrequencyScalar;
        // Degradation draws from a stream seeded by the parent's path hash, which leaves the main
        // stream untouched.
        CRandomStream stream(m_uiSeed + m_cParent.GetPathHash());
        for (SChildPlacement& child : m_vPlacements)
        {
            child.m_bPruned |= kept < stream.Next();
        }
    }
}

bool CPlacementRun::IsDegraded() const
{
    if (!m_cGenerator.GetModel()->GetDegradationSettings().m_bEnabled)
    {
        return false;
    }
    const auto style =
        static_cast<EDegradationStyle>(m_cGenerator.GetShared().m_pDegradationStyle->GetInt());
    return style == EDegradationStyle::Always ||
           (style == EDegradationStyle::Default && m_cGenerator.HasNoVisibleChildren());
}
