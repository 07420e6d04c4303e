/*
 * Holds a time as a fraction of two doubles, with the sign in the numerator and a positive
 * denominator. Both factories round their input and end in Reduce, which limits the size of the
 * parts and divides out their common divisor; comparison cross-multiplies the parts, so it needs
 * no division.
 */
#include "c4d_exporter/document/base/BaseTime.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/base/Numbers.h"

#include <utility>

namespace c4d
{
namespace
{
constexpr double c_fMaxSeconds = 1e15;
constexpr double c_fMaxMagnitude = 1e18;

/// `fmod` is exact, so for whole numbers this is the integers' greatest common divisor.
double CommonDivisor(double a, double b)
{
    double rest = std::fmod(a, b);
    // Whole numbers leave whole rests, so a rest below 0.5 means zero. For 40 and 1000 one pass
    // swaps the two, leaves a rest of 0 and gives 40.
    while (rest >= 0.5)
    {
        a = std::exchange(b, rest);
        rest = std::fmod(a, b);
    }
    return b;
}
} // namespace

BaseTime BaseTime::FromSeconds(double seconds)
{
    const double clamped = FiniteOrZero(std::clamp(seconds, -c_fMaxSeconds, c_fMaxSeconds));
    BaseTime time;
    // 0.04 seconds becomes 40/1000 here and 1/25 after Reduce.
    time.m_fNumerator = std::floor(clamped * 1000.0 + 0.5);
    time.m_fDenominator = 1000.0;
    time.Reduce();
    return time;
}

BaseTime BaseTime::FromFraction(double numerator, double denominator)
{
    BaseTime time;
    time.m_fNumerator = std::floor(std::abs(FiniteOrZero(numerator)) + 0.5);
    time.m_fDenominator = std::floor(std::abs(FiniteOrZero(denominator)) + 0.5);
    if (time.m_fDenominator < 1.0)
    {
        ReportLibraryError();
        time.m_fDenominator = 1.0;
    }
    // The parts were rounded without their signs, so one negative part makes the time negative and
    // two cancel out.
    if ((numerator < 0.0) != (denominator < 0.0))
    {
        time.m_fNumerator = -time.m_fNumerator;
    }
    time.Reduce();
    return time;
}

std::partial_ordering BaseTime::operator<=>(const BaseTime& other) const
{
    return std::floor(m_fNumerator * other.m_fDenominator) <=>
           std::floor(other.m_fNumerator * m_fDenominator);
}

void BaseTime::Reduce()
{
    if (m_fNumerator == 0.0)
    {
        *this = {};
        return;
    }

    const double scale = c_fMaxMagnitude / std::max(std::abs(m_fNumerator), m_fDenominator);
    if (scale < 1.0)
    {
        m_fNumerator *= scale;
        m_fDenominator = std::max(m_fDenominator * scale, 1.0);
    }

    const double divisor = CommonDivisor(std::abs(m_fNumerator), m_fDenominator);
    m_fNumerator /= divisor;
    m_fDenominator /= divisor;
}
} // namespace c4d
