// A curve read as a density: random picks and evenly weighted positions.
//
// The walks subtract sample by sample in single precision. Running sums with a binary search would
// round differently and so move the branches of saved models; a pick from one curve searches a
// table of the draws at which that walk passes each sample instead.

#include "math/KivBezierSpline.h"

#include "math/KivCurveShape.h"
#include "math/RandomStream.h"
#include "math/SubtractionWalk.h"

namespace
{
constexpr int c_iSampleCount = SCurveSamples::c_iCount;

/// Keeps a stretch without area from being skipped altogether.
constexpr float c_fMinSampleWeight = 0.01f;

/// Places a position wherever the weights have added up to another `count`-th of `total`.
template <typename TWeightAt>
void SplitByWeight(const SCurveSamples& samples, TWeightAt weightAt, float total, unsigned count,
                   std::vector<float>& positions)
{
    positions.assign(1, 0.0f);
    if (total > 0.0f && count > 1)
    {
        positions.reserve(std::min<size_t>(count, c_iSampleCount) + 2);
        const float share = total / static_cast<float>(count);
        float remaining = share;
        for (int index = 0; index < c_iSampleCount; ++index)
        {
            remaining -= std::max(c_fMinSampleWeight, weightAt(index));
            if (remaining < 0.0f)
            {
                positions.push_back(samples.GetX(index));
                remaining += share;
            }
        }
    }
    if (positions.back() < 1.0f)
    {
        positions.push_back(1.0f);
    }
}
} // namespace

float KivBezierSpline::GetTotal() const
{
    return m_pShape->GetSamples().m_fTotal;
}

std::optional<float> KivBezierSpline::PickRandom(CRandomStream& stream,
                                                 const KivBezierSpline* other) const
{
    const SCurveSamples& samples = m_pShape->GetSamples();
    const SCurveSamples* added = other != nullptr ? &other->m_pShape->GetSamples() : nullptr;
    const float total = samples.m_fTotal + (added != nullptr ? added->m_fTotal : 0.0f);
    if (!(total > 0.0f))
    {
        return std::nullopt;
    }

    const float draw = total * stream.Next();
    if (added == nullptr && !m_pShape->GetWalkThresholds().empty())
    {
        const int index = FindWalkStop(m_pShape->GetWalkThresholds(), draw);
        return index < c_iSampleCount ? std::optional(samples.GetX(index)) : std::nullopt;
    }

    // A pair of curves belongs to one hand-edited node, so its table is not worth making.
    float remaining = draw;
    for (int index = 0; index < c_iSampleCount; ++index)
    {
        const float weight =
            samples.m_afValues[index] + (added != nullptr ? added->m_afValues[index] : 0.0f);
        if (remaining - weight <= 0.0f)
        {
            return samples.GetX(index);
        }
        remaining -= weight;
    }
    return std::nullopt;
}

void KivBezierSpline::GetDistribution(unsigned count, std::vector<float>& positions,
                                      const KivBezierSpline* other, bool inverted) const
{
    const SCurveSamples& samples = m_pShape->GetSamples();
    const SCurveSamples::Values& values = samples.m_afValues;
    if (other != nullptr)
    {
        // A pair of curves belongs to one hand-edited node, so its list is not worth keeping.
        const SCurveSamples& added = other->m_pShape->GetSamples();
        const auto sumAt = [&](int index) { return values[index] + added.m_afValues[index]; };
        SplitByWeight(samples, sumAt, samples.m_fTotal + added.m_fTotal, count, positions);
    }
    else if (!m_pShape->FindDistribution(count, inverted, positions))
    {
        const auto weightAt = [&](int index)
        { return inverted ? 1.0f - values[index] : values[index]; };
        const float total = inverted ? c_iSampleCount - samples.m_fTotal : samples.m_fTotal;
        SplitByWeight(samples, weightAt, total, count, positions);
        m_pShape->StoreDistribution(count, inverted, positions);
    }
}

void KivBezierSpline::BuildWeightedSamples(unsigned count, std::vector<float>& positions,
                                           float exponent) const
{
    const SCurveSamples& samples = m_pShape->GetSamples();
    SCurveSamples::Values weights = samples.m_afValues;
    float total = 0.0f;
    for (float& weight : weights)
    {
        weight = std::pow(std::max(0.0f, weight), exponent);
        total += weight;
    }
    SplitByWeight(
        samples, [&](int index) { return weights[index]; }, total, count, positions);
}
