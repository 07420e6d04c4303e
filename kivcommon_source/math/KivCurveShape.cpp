/*
 * Derives from the control points what a curve is read from: a kind for shapes with an exact
 * formula, a table of samples, draw thresholds and cached position lists. The kind is settled at
 * once, the rest on demand. Resample traces the chain through EvaluatePoint and then reads heights
 * off it at even x. Samples and thresholds are built under one mutex and published through atomic
 * pointers, which readers try first without locking.
 */
#include "math/KivCurveShape.h"

#include "math/Scalar.h"
#include "math/SubtractionWalk.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsNear(float a, float b)
{
    return std::abs(a - b) < 0.00001f;
}

/// A handle without horizontal extent counts as lying on any line.
bool HasSlope(const KivVector2& handle, float slope)
{
    // The first test also keeps a zero x from reaching the division.
    return IsNear(handle.x, 0.0f) || IsNear(handle.y / handle.x, slope);
}

KivCurveShape::EKind DetectKind(const std::vector<KivBezierControlPoint>& points)
{
    using enum KivCurveShape::EKind;
    if (points.size() != 2)
    {
        return General;
    }
    const KivVector2 start = points[0].m_vecPosition;
    const KivVector2 end = points[1].m_vecPosition;
    const KivVector2 startHandle = points[0].GetOutHandle();
    const KivVector2 endHandle = points[1].GetInHandle();

    const auto isConstant = [&](float level)
    {
        return IsNear(start.y, level) && IsNear(end.y, level) &&
               (IsNear(startHandle.x, 0.0f) || IsNear(startHandle.y, level)) &&
               (IsNear(endHandle.x, 1.0f) || IsNear(endHandle.y, level));
    };
    // For a ramp from 1 to 0 the slope is -1, which a handle offset of (0.3, -0.3) meets.
    const auto isRamp = [&](float from, float to)
    {
        return IsNear(start.y, from) && IsNear(end.y, to) &&
               HasSlope(startHandle - start, to - from) && HasSlope(end - endHandle, to - from);
    };

    if (isConstant(0.0f))
    {
        return Zero;
    }
    if (isConstant(1.0f))
    {
        return One;
    }
    if (isRamp(0.0f, 1.0f))
    {
        return Identity;
    }
    return isRamp(1.0f, 0.0f) ? OneMinusX : General;
}

/// The first span of the chain from `start` on that holds x; `start` again when none does.
size_t FindSpan(std::span<const KivVector2> chain, size_t start, float x)
{
    // Spans are half-open, so one of zero width never matches. The result stays at most size - 2,
    // which lets the caller read the entry after it.
    for (size_t span = start; span + 1 < chain.size(); ++span)
    {
        if (chain[span].x <= x && x < chain[span + 1].x)
        {
            return span;
        }
    }
    return start;
}

float HeightOnLine(const KivVector2& from, const KivVector2& to, float x)
{
    const float width = to.x - from.x;
    return width != 0.0f ? Lerp(from.y, to.y, (x - from.x) / width) : from.y;
}
} // namespace

KivCurveShape::KivCurveShape(std::vector<KivBezierControlPoint> points)
    : m_vPoints(std::move(points)), m_eKind(DetectKind(m_vPoints))
{
}

void KivCurveShape::Append(const KivBezierControlPoint& point)
{
    m_vPoints.push_back(point);
    m_eKind = DetectKind(m_vPoints);
    // The published pointers are cleared before their tables are freed. No lock is taken, as the
    // shape must have a single owner here.
    m_pPublishedSamples = nullptr;
    m_pSamples.reset();
    m_pPublishedThresholds = nullptr;
    m_pThresholds.reset();
    m_mDistributionCache.clear();
}

KivVector2 KivCurveShape::EvaluatePoint(float parameter) const
{
    if (m_vPoints.size() < 2)
    {
        return {};
    }
    const size_t segmentCount = m_vPoints.size() - 1;
    // With three points, parameter 0.75 gives 1.5: segment 1 at its local parameter 0.5. Parameter
    // 1 gives 2, past the last segment, and so returns the end point itself.
    const float along = static_cast<float>(segmentCount) * Clamp01(parameter);
    const auto segment = static_cast<size_t>(along);
    if (segment >= segmentCount)
    {
        return m_vPoints.back().m_vecPosition;
    }
    const KivBezierControlPoint& from = m_vPoints[segment];
    const KivBezierControlPoint& to = m_vPoints[segment + 1];
    const std::array polygon = {from.m_vecPosition, from.GetOutHandle(), to.GetInHandle(),
                                to.m_vecPosition};
    return KivBezierSpline::EvaluateSegment(polygon, along - static_cast<float>(segment));
}

const SCurveSamples& KivCurveShape::PublishSamples() const
{
    const std::lock_guard lock(m_cMutex);
    // Another thread may have built the table while this one waited for the lock.
    if (!m_pSamples)
    {
        m_pSamples = std::make_unique<SCurveSamples>(Resample());
        // The release pairs with the acquire in GetSamples: whoever sees the pointer also sees a
        // filled table.
        m_pPublishedSamples.store(m_pSamples.get(), std::memory_order_release);
    }
    return *m_pSamples;
}

const std::vector<float>& KivCurveShape::PublishWalkThresholds() const
{
    // Fetched before locking, because GetSamples may take the same mutex, which is not recursive.
    const SCurveSamples& samples = GetSamples();
    const std::lock_guard lock(m_cMutex);
    if (!m_pThresholds)
    {
        const bool finite = std::ranges::all_of(samples.m_afValues,
                                                [](float value) { return std::isfinite(value); });
        // An empty table is stored too, so the check runs once; PickRandom then subtracts sample
        // by sample.
        m_pThresholds = std::make_unique<std::vector<float>>(
            finite ? BuildWalkThresholds(samples.m_afValues) : std::vector<float>());
        m_pPublishedThresholds.store(m_pThresholds.get(), std::memory_order_release);
    }
    return *m_pThresholds;
}

SCurveSamples KivCurveShape::Resample() const
{
    constexpr int c_iCount = SCurveSamples::c_iCount;
    SCurveSamples samples;
    if (m_vPoints.size() < 2)
    {
        return samples;
    }

    // Even steps of the parameter are uneven in x, so the chain is traced first.
    std::array<KivVector2, c_iCount> chain;
    for (int step = 0; step < c_iCount; ++step)
    {
        chain[step] = EvaluatePoint(static_cast<float>(step) / c_iCount);
    }

    SCurveSamples::Values& values = samples.m_afValues;
    size_t span = 0;
    for (int index = 1; index < c_iCount - 1; ++index)
    {
        const float x = samples.GetX(index);
        // Since x grows, each search resumes at the last span. The trace ends at parameter 0.999,
        // so x may lie beyond it; the span then stays and its line is extended.
        span = FindSpan(chain, span, x);
        values[index] = HeightOnLine(chain[span], chain[span + 1], x);
    }
    samples.m_fFirstX = m_vPoints.front().m_vecPosition.x;
    samples.m_fLastX = m_vPoints.back().m_vecPosition.x;
    values.front() = m_vPoints.front().m_vecPosition.y;
    values.back() = m_vPoints.back().m_vecPosition.y;

    samples.m_fMin = std::ranges::min(values);
    samples.m_fMax = std::ranges::max(values);
    for (const float value : values)
    {
        samples.m_fTotal += std::max(0.0f, value);
    }
    return samples;
}

bool KivCurveShape::FindDistribution(unsigned count, bool inverted,
                                     std::vector<float>& positions) const
{
    const std::lock_guard lock(m_cMutex);
    const auto found = m_mDistributionCache.find({count, inverted});
    if (found == m_mDistributionCache.end())
    {
        return false;
    }
    // Copied under the lock, since another thread may be inserting.
    positions = found->second;
    return true;
}

void KivCurveShape::StoreDistribution(unsigned count, bool inverted,
                                      const std::vector<float>& positions) const
{
    // The presets live as long as the program, so their caches need a bound.
    if (count <= SCurveSamples::c_iCount)
    {
        const std::lock_guard lock(m_cMutex);
        // Two threads may both miss and compute the same list; the first one stored stays.
        m_mDistributionCache.try_emplace({count, inverted}, positions);
    }
}
