#pragma once

#include "math/KivBezierSpline.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>

/// A curve's values at evenly spaced x.
struct SCurveSamples
{
    static constexpr int c_iCount = 1000;
    using Values = std::array<float, c_iCount>;

    /// Inner samples lie at index / 1000; the two ends are the end points of the curve.
    float GetX(int index) const
    {
        return index == 0
                   ? m_fFirstX
                   : (index == c_iCount - 1 ? m_fLastX : static_cast<float>(index) / c_iCount);
    }

    /// Interpolates at x in [0, 1].
    float ValueAt(float x) const;

    Values m_afValues = {};
    float m_fFirstX = 0.0f;
    float m_fLastX = 1.0f;
    float m_fTotal = 0.0f; ///< Of the positive values.
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
};

/// What the copies of a `KivBezierSpline` share: its points and all that follows from them.
///
/// The samples are made at first use and published whole, so that reading them takes no lock.
class KivCurveShape
{
public:
    /// The shapes that are evaluated exactly, without the samples.
    enum class EKind
    {
        General,
        One,
        Zero,
        Identity,
        OneMinusX,
    };

    explicit KivCurveShape(std::vector<KivBezierControlPoint> points = {});

    /// Only for a shape that nothing else refers to.
    void Append(const KivBezierControlPoint& point);

    const std::vector<KivBezierControlPoint>& GetPoints() const { return m_vPoints; }
    EKind GetKind() const { return m_eKind; }

    KivVector2 EvaluatePoint(float parameter) const;

    const SCurveSamples& GetSamples() const
    {
        const SCurveSamples* samples = m_pPublishedSamples.load(std::memory_order_acquire);
        return samples != nullptr ? *samples : PublishSamples();
    }

    /// The least draws that walk past each sample when picking by area (see `SubtractionWalk.h`);
    /// empty when a value is not finite. Made at first use and published whole, as the samples are.
    const std::vector<float>& GetWalkThresholds() const
    {
        const std::vector<float>* thresholds =
            m_pPublishedThresholds.load(std::memory_order_acquire);
        return thresholds != nullptr ? *thresholds : PublishWalkThresholds();
    }

    /// The cache of position lists. A lookup that misses leaves `positions` alone.
    bool FindDistribution(unsigned count, bool inverted, std::vector<float>& positions) const;
    void StoreDistribution(unsigned count, bool inverted,
                           const std::vector<float>& positions) const;

private:
    const SCurveSamples& PublishSamples() const;
    const std::vector<float>& PublishWalkThresholds() const;
    SCurveSamples Resample() const;

    std::vector<KivBezierControlPoint> m_vPoints;
    EKind m_eKind;
    mutable std::atomic<const SCurveSamples*> m_pPublishedSamples = nullptr;
    mutable std::atomic<const std::vector<float>*> m_pPublishedThresholds = nullptr;

    /// Guards what follows. It has a cache line of its own, or locking would slow down the readers
    /// of the members above.
    alignas(64) mutable std::mutex m_cMutex;
    mutable std::unique_ptr<SCurveSamples> m_pSamples;
    mutable std::unique_ptr<std::vector<float>> m_pThresholds;
    mutable std::map<std::pair<unsigned, bool>, std::vector<float>> m_mDistributionCache;
};

inline float SCurveSamples::ValueAt(float x) const
{
    // The table is read as if it were spaced at 1 / 999, although it is sampled at 1 / 1000. Saved
    // models rely on the slight shift.
    constexpr double c_dSpacing = 0.001001001f;
    const int index = static_cast<int>(static_cast<double>(x) * (c_iCount - 1));
    if (index == c_iCount - 1)
    {
        return m_afValues.back();
    }
    const double fraction = (x - index * c_dSpacing) / c_dSpacing;
    const double below = m_afValues[index];
    return static_cast<float>(below + fraction * (m_afValues[index + 1] - below));
}
