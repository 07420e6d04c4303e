/*
 * Looks up wind curves: with ten samples, strength 0.5 falls at position 4.5, midway between
 * samples 4 and 5.
 */
#include "wind/WindParams.h"

#include "math/Scalar.h"

float SampleWindCurve(const WindCurve& curve, float strength)
{
    constexpr int last = c_iWindCurveSamples - 1;
    const float position = Clamp01(strength) * last;
    const int below = static_cast<int>(position);
    // Full strength has no sample above it to blend with.
    if (below == last)
    {
        return curve[last];
    }
    return Lerp(curve[below], curve[below + 1], position - static_cast<float>(below));
}
