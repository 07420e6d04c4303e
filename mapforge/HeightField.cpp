/*
 * Grows, relaxes and blurs the float grids from which a height map is painted. The caller
 * upsamples the heights of a coarser level, relaxes them against the divergence of the next one,
 * and repeats this down to the finest level, which is then blurred once. Relaxing and blurring
 * wrap around the edges, so the result still tiles.
 */
#include "mapforge/HeightField.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
/// Weights whose exponent is below this are too small to matter.
constexpr float c_fSmallestBlurExponent = -10.0f;

void RelaxRow(CHeightField& heights, const CHeightField& divergence, int y)
{
    float* row = heights.Row(y);
    const float* below = heights.Row(heights.WrapY(y - 2));
    const float* above = heights.Row(heights.WrapY(y + 2));
    const float* bulge = divergence.Row(y);
    for (int x = 0; x < heights.Width(); ++x)
    {
        const float left = row[heights.WrapX(x - 2)];
        const float right = row[heights.WrapX(x + 2)];
        // The neighbours lie two away because the divergence takes its differences across two
        // pixels. Past the first two columns `left` already holds its new value, so the order of
        // the columns is part of the result.
        row[x] = 0.25f * (below[x] + above[x] + left + right + bulge[x]);
    }
}

/// The weights from the centre outward; the whole kernel sums to 1.
std::vector<float> MakeHalfKernel(float sigma, int maxSize)
{
    const float falloff = -1.0f / (2.0f * sigma * sigma);
    const float peakWidth = sigma * std::sqrt(2.0f * std::numbers::pi_v<float>);

    std::vector<float> weights;
    float total = 0.0f;
    for (int i = 0; i < maxSize; ++i)
    {
        const auto distance = static_cast<float>(i);
        const float exponent = distance * (distance * falloff);
        // With a sigma of 1 the exponent is -8 at distance 4 and -12.5 at 5, so five weights
        // remain.
        if (exponent < c_fSmallestBlurExponent)
        {
            break;
        }
        weights.push_back(std::exp(exponent) / peakWidth);
        // Outer weights count twice because `BlurAlong` uses them on both sides of the centre.
        total += i == 0 ? weights.back() : 2.0f * weights.back();
    }

    for (float& weight : weights)
    {
        weight /= total;
    }
    return weights;
}

/// Convolves along the axis (stepX, stepY).
CHeightField BlurAlong(const CHeightField& field, const std::vector<float>& weights, int stepX,
                       int stepY)
{
    // Starts at zero for the sums, and stays apart from `field`, whose rows other threads are
    // still reading.
    CHeightField blurred(field.Width(), field.Height());
    const int reach = static_cast<int>(weights.size()) - 1;
#pragma omp parallel for schedule(static)
    for (int y = 0; y < field.Height(); ++y)
    {
        float* target = blurred.Row(y);
        for (int tap = -reach; tap <= reach; ++tap)
        {
            const float weight = weights[std::abs(tap)];
            const float* source = field.Row(field.WrapY(y + tap * stepY));
            for (int x = 0; x < field.Width(); ++x)
            {
                target[x] += weight * source[field.WrapX(x + tap * stepX)];
            }
        }
    }
    return blurred;
}
} // namespace

CHeightField Upsample(const CHeightField& coarse, int width, int height)
{
    CHeightField fine(width, height);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < height; ++y)
    {
        const float* source = coarse.Row(std::min(y / 2, coarse.Height() - 1));
        float* target = fine.Row(y);
        for (int x = 0; x < width; ++x)
        {
            // Five columns from two: x = 4 would read column 2, so it is held at 1. This also
            // spreads a 1x1 field over a whole level.
            target[x] = source[std::min(x / 2, coarse.Width() - 1)];
        }
    }
    return fine;
}

void RelaxHeights(CHeightField& heights, const CHeightField& divergence, int sweeps)
{
    // A row reads the rows two away. In bands of four rows, the lower pairs therefore read only
    // upper pairs and the other way round, so all bands can do the same pair at once.
    constexpr int bandRows = 4;
    const int bands = heights.Height() / bandRows;
    for (int sweep = 0; sweep < sweeps; ++sweep)
    {
        for (const int pair : {0, 2})
        {
#pragma omp parallel for schedule(static)
            for (int band = 0; band < bands; ++band)
            {
                // Of 8 rows, 0, 1, 4 and 5 go first and read only 2, 3, 6 and 7.
                RelaxRow(heights, divergence, band * bandRows + pair);
                RelaxRow(heights, divergence, band * bandRows + pair + 1);
            }
        }
        // The last one to three rows may read one another, as row 10 of 11 reads row 8, so they go
        // singly and in order.
        for (int y = bands * bandRows; y < heights.Height(); ++y)
        {
            RelaxRow(heights, divergence, y);
        }
    }
}

void GaussianBlur(CHeightField& field, float sigma)
{
    const std::vector<float> weights =
        MakeHalfKernel(sigma, std::min(field.Width(), field.Height()));
    field = BlurAlong(field, weights, 1, 0);
    field = BlurAlong(field, weights, 0, 1);
}
