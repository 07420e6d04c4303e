#include "math/SubtractionWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

float StepUp(float value)
{
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

float StepDown(float value)
{
    return std::nextafter(value, -std::numeric_limits<float>::infinity());
}

/// The least remainder from which subtracting `weight` leaves at least `floor`. Rounding makes the
/// plain sum one or two steps off at times; the subtraction itself decides.
float LeastBefore(float floor, float weight)
{
    float remainder = floor + weight;
    while (remainder - weight < floor)
    {
        remainder = StepUp(remainder);
    }
    for (float lower = StepDown(remainder); lower - weight >= floor; lower = StepDown(remainder))
    {
        remainder = lower;
    }
    return remainder;
}

} // namespace

std::vector<float> BuildWalkThresholds(std::span<const float> weights)
{
    std::vector<float> thresholds(weights.size());
    float highest = -std::numeric_limits<float>::infinity();
    for (size_t index = 0; index < weights.size(); ++index)
    {
        // The walk goes past a weight when what is left exceeds it; back through the weights before
        // it, that takes a draw of at least this.
        float least = StepUp(weights[index]);
        for (size_t before = index; before-- > 0;)
        {
            least = LeastBefore(least, weights[before]);
        }
        highest = std::max(highest, least);
        thresholds[index] = highest;
    }
    return thresholds;
}

int FindWalkStop(std::span<const float> thresholds, float draw)
{
    return static_cast<int>(std::ranges::upper_bound(thresholds, draw) - thresholds.begin());
}
