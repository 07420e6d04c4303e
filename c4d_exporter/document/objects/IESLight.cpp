/*
 * Loads and stores a table of photometric intensities and answers how bright the light is in a
 * given direction. The table holds one row per horizontal angle, with one value per vertical angle
 * in it. Read fills it and, for records without a total, calls Normalize, which finds the largest
 * value and then averages GetIntensity over random directions. GetIntensity divides by that
 * largest value, so the maximum has to be in place before the sampling starts.
 */
#include "c4d_exporter/document/base/Numbers.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/LightData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace c4d
{
namespace
{
constexpr int32_t c_iSampleSeed = 117641;
constexpr int c_iSampleCount = 65536;

/// Below this, a straight-down direction would meet the pole of the grid exactly.
constexpr double c_fPoleShift = 0.999999;

// Format words, and what each adds
constexpr int32_t c_iFormatWithSingles = 3;
constexpr int32_t c_iFormatWithTexts = 1;
constexpr int32_t c_iFormatWithTotal = 3;

double ToDegrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

/// The interval of `angles` that holds `angle` (relative to `origin`): its two ends, and where
/// between them the angle lies.
struct Interval
{
    size_t m_uLow = 0;
    size_t m_uHigh = 0;
    double m_fAt = 1.0;
};

// Expects at least one angle, in ascending order. An angle equal to an entry belongs to the
// interval that starts there: in {0, 45, 90}, 45 gives the ends 1 and 2 with position 0. No
// interval starts at the last entry, so 90 also gives 1 and 2, but with position 1.
Interval FindInterval(const std::vector<double>& angles, double angle, double origin)
{
    Interval interval;
    const size_t count = angles.size();
    size_t high = 1;
    while (high < count && !(angle < angles[high] - origin))
    {
        ++high;
    }
    if (high >= count)
    {
        high = count > 1 ? count - 1 : 0;
    }
    interval.m_uHigh = high;
    interval.m_uLow = high > 0 ? high - 1 : 0;
    const double width = angles[interval.m_uHigh] - angles[interval.m_uLow];
    // With a single angle both ends are index 0 and the width is 0; position 1 avoids the
    // division.
    interval.m_fAt = width > 0.0 ? (angle - (angles[interval.m_uLow] - origin)) / width : 1.0;
    return interval;
}
} // namespace

// Equals what Normalize finds for an intensity of 1 in all directions.
IESLight::IESLight() : m_fTotal(4.0 * std::numbers::pi) {}

bool IESLight::Write(HyperFile& file) const
{
    file.WriteValues(c_iFormat, m_iValueA, m_iValueB, m_fMaximum);
    // Both counts come before the values, because Read sizes its arrays from them.
    file.WriteCount(m_vVertical.size());
    file.WriteCount(m_vHorizontal.size());
    for (const auto* values : {&m_vVertical, &m_vHorizontal, &m_vCandela})
    {
        for (const double value : *values)
        {
            file.WriteFloat(value);
        }
    }
    file.WriteValues(m_aTexts, m_iKind, m_cVector, m_fTotal);
    return file.IsGood();
}

bool IESLight::Read(HyperFile& file)
{
    int32_t format = 0;
    file.ReadValues(format, m_iValueA, m_iValueB);
    const bool singles = format > c_iFormatWithSingles;
    const auto readNumber = [&](double& value)
    { return singles ? file.ReadFloat(value) : file.ReadFloat64(value); };
    readNumber(m_fMaximum);

    // Each angle and value takes a code and at least four bytes.
    size_t vertical = 0;
    size_t horizontal = 0;
    // Dividing instead of multiplying keeps the check from overflowing: with 1000 bytes left and
    // 10 horizontal angles, at most 1000 / 5 / 10 = 20 vertical ones pass.
    if (!file.ReadCount(vertical, 5) || !file.ReadCount(horizontal, 5) ||
        !file.Require(horizontal == 0 ||
                      vertical <= static_cast<size_t>(file.GetBytesLeft()) / 5 / horizontal))
    {
        return false;
    }
    const auto allocate = [&]
    {
        m_vVertical.assign(vertical, 0.0);
        m_vHorizontal.assign(horizontal, 0.0);
        m_vCandela.assign(vertical * horizontal, 0.0);
        return true;
    };
    if (!AnswerWithoutMemory(false, allocate))
    {
        m_vVertical.clear();
        m_vHorizontal.clear();
        m_vCandela.clear();
        return false;
    }
    for (auto* values : {&m_vVertical, &m_vHorizontal, &m_vCandela})
    {
        for (double& value : *values)
        {
            readNumber(value);
        }
    }
    if (format > c_iFormatWithTexts)
    {
        file.ReadValues(m_aTexts, m_iKind, m_cVector);
    }
    // The values have to be read by now, since Normalize samples them; it also replaces the
    // maximum read above.
    if (format < c_iFormatWithTotal)
    {
        Normalize();
    }
    else
    {
        file.ReadFloat(m_fTotal);
    }
    // Only a table without memory fails the record; a failed value leaves its error in the file.
    return true;
}

double IESLight::GetIntensity(const Vector& direction) const
{
    const size_t verticalCount = m_vVertical.size();
    const size_t horizontalCount = m_vHorizontal.size();
    if (verticalCount == 0 || horizontalCount == 0)
    {
        return 0.0;
    }

    // Vertical angles count from straight down: z = -1 gives a cosine of 0.999999, about 0.08
    // degrees, and z = 1 gives about 179.92.
    const double cosine = -c_fPoleShift * direction.z;
    const double vertical = cosine >= 1.0    ? 0.0
                            : cosine <= -1.0 ? 180.0
                                             : ToDegrees(std::acos(cosine));
    // Measured from y towards x, so x alone gives 90. Straight up and down have no horizontal
    // angle and take 90 as well.
    double horizontal = direction.x == 0.0 && direction.y == 0.0
                            ? 90.0
                            : ToDegrees(std::atan2(direction.x, direction.y));
    if (horizontal < 0.0)
    {
        horizontal += 360.0;
    }
    if (vertical < m_vVertical.front() || vertical > m_vVertical.back())
    {
        return 0.0;
    }

    // Photometric data covers only the part of the circle that its symmetry needs.
    const double first = m_vHorizontal.front();
    const double span = m_vHorizontal.back() - first;
    if (span < 45.0)
    {
        horizontal = 0.0;
    }
    else if (span < 135.0)
    {
        // A quarter of the circle is mirrored into the rest: 120 becomes 60, 200 becomes 20 and
        // 300 becomes 60.
        if (horizontal > 90.0)
        {
            horizontal = horizontal <= 180.0   ? 180.0 - horizontal
                         : horizontal <= 270.0 ? horizontal - 180.0
                                               : 360.0 - horizontal;
        }
    }
    else if (span < 225.0)
    {
        // Half a circle is mirrored once: with a first angle of 0, 270 becomes 90.
        horizontal = std::abs(horizontal - first);
        if (horizontal > 180.0)
        {
            horizontal = 360.0 - horizontal;
        }
    }

    const Interval down = FindInterval(m_vVertical, vertical, 0.0);
    const Interval around = FindInterval(m_vHorizontal, horizontal, first);

    // Cubic interpolation along one row. The slope at either end comes from the entries around it,
    // scaled to the interval's width, so neighbouring intervals join without a kink and the curve
    // meets the table values at t = 0 and t = 1. At the table's edges the missing neighbour is
    // replaced by the end itself.
    const auto plane = [&](size_t row)
    {
        const double* const values = &m_vCandela[row * verticalCount];
        const size_t low = down.m_uLow;
        const size_t high = down.m_uHigh;
        const size_t before = low > 0 ? low - 1 : 0;
        const size_t after = std::min(high + 1, verticalCount - 1);
        const double width = m_vVertical[high] - m_vVertical[low];
        const auto tangent = [&](size_t from, size_t to)
        {
            const double span = m_vVertical[to] - m_vVertical[from];
            return span > 0.0 ? (values[to] - values[from]) / span * width : 0.0;
        };
        const double start = values[low];
        const double rise = values[high] - start;
        const double m0 = tangent(before, high);
        const double m1 = tangent(low, after);
        const double t = down.m_fAt;
        return start + m0 * t + (3.0 * rise - 2.0 * m0 - m1) * t * t +
               (m0 + m1 - 2.0 * rise) * t * t * t;
    };

    double intensity =
        plane(around.m_uLow) * (1.0 - around.m_fAt) + plane(around.m_uHigh) * around.m_fAt;
    // The largest table value becomes 1; between entries the cubic can still pass above it.
    if (m_fMaximum > 0.0)
    {
        intensity /= m_fMaximum;
    }
    // A direction that is not finite has no intensity; NaN must not reach the caller.
    return intensity > 0.0 ? intensity : 0.0;
}

void IESLight::Normalize()
{
    m_fMaximum = 0.0;
    for (const double value : m_vCandela)
    {
        m_fMaximum = std::max(m_fMaximum, value);
    }

    RandomGenerator random;
    random.Init(c_iSampleSeed);
    double sum = 0.0;
    for (int accepted = 0; accepted < c_iSampleCount;)
    {
        const double r1 = random.Next();
        const double r2 = random.Next();
        const double r3 = random.Next();
        // Points outside the unit ball would crowd the corners of the cube.
        if (r1 * r1 + r2 * r2 + r3 * r3 > 1.0)
        {
            continue;
        }
        // Divided by the length, not scaled by its reciprocal: the total is written, to the bit.
        const Vector point{r3, r2, r1};
        const double length = Length(point);
        // A point at the very centre has no direction; it is sampled as the zero vector to avoid
        // dividing by 0.
        sum += GetIntensity(length == 0.0 ? Vector{} : point / length);
        ++accepted;
    }
    // The mean intensity times the 4 pi of the full sphere: a mean of 0.5 gives about 6.283.
    m_fTotal = sum * 4.0 * std::numbers::pi / c_iSampleCount;
}
} // namespace c4d
