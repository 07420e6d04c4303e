#pragma once

#include <compare>

namespace c4d
{
/// A time in seconds, as a reduced fraction of whole numbers.
class BaseTime
{
public:
    /// Rounds to the millisecond.
    static BaseTime FromSeconds(double seconds);

    /// Rounds both parts to whole numbers; a denominator that rounds to 0 counts as 1.
    static BaseTime FromFraction(double numerator, double denominator);

    double GetNumerator() const { return m_fNumerator; }
    double GetDenominator() const { return m_fDenominator; }

    std::partial_ordering operator<=>(const BaseTime& other) const;
    bool operator==(const BaseTime& other) const { return std::is_eq(*this <=> other); }

private:
    void Reduce();

    double m_fNumerator = 0.0;
    double m_fDenominator = 1.0;
};
} // namespace c4d
