/*
 * Builds a repeatable noise tile on first use and keeps it for the rest of the run. Four octaves
 * of random lattices are added to a mid level, the first sixteen pixels are then bent to fixed
 * levels, and the result is rounded and shifted to centre on zero. Seed, octave order and the
 * sequence of draws all shape the result.
 */
#include "assets/DisplacementNoise.h"

#include "math/Scalar.h"

#include <algorithm>
#include <array>
#include <random>

namespace
{

constexpr int c_iSize = 64;
constexpr std::array<float, 16> c_afFirstLevels = {128, 126, 119, 105, 89, 87, 92, 93,
                                                   88,  80,  71,  65,  56, 48, 47, 53};

struct SOctave
{
    int m_iCellSize;
    float m_fAmplitude; ///< In levels.
};

constexpr SOctave c_asOctaves[] = {{16, 58.0f}, {8, 42.0f}, {4, 29.0f}, {2, 9.0f}};

float SmoothStep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

void AddOctave(std::vector<float>& levels, const SOctave& octave, std::minstd_rand& random)
{
    // The engine's numbers are the same everywhere; those of the standard distributions are not.
    const int cells = c_iSize / octave.m_iCellSize;
    std::vector<float> knots(cells * cells);
    // Each knot is from -1 to 1 in steps of 0.001, so the amplitude is the furthest an octave can
    // move a level.
    std::ranges::generate(knots,
                          [&] { return static_cast<float>(random() % 2001) / 1000.0f - 1.0f; });
    const SFloatImage lattice = {std::make_shared<const std::vector<float>>(knots), cells, cells};

    const auto eased = [&](int pixel)
    {
        // The surface is level at each knot, which would show if the octaves had theirs in line.
        const auto cell = std::div(pixel + octave.m_iCellSize / 3, octave.m_iCellSize);
        // For pixel 20 and cells of 16, 20 + 5 gives cell 1 with remainder 9, eased from 0.5625 to
        // 0.593: 1.593 / 4 = 0.398. Pixel 63 gives 1.039, past the lattice's edge.
        return (cell.quot + SmoothStep(static_cast<float>(cell.rem) / octave.m_iCellSize)) / cells;
    };
    for (int i = 0; i < std::ssize(levels); ++i)
    {
        levels[i] +=
            octave.m_fAmplitude * SampleBilinear(lattice, eased(i % c_iSize), eased(i / c_iSize));
    }
}

/// Bends the surface through `c_afFirstLevels`, by less and less further from them.
void PinFirstLevels(std::vector<float>& levels)
{
    constexpr int reach = 12;
    constexpr int last = c_afFirstLevels.size() - 1;
    // The gaps are measured against this copy, since the loop changes row 0 itself: from there on
    // they would come out as zero.
    const std::vector<float> firstRow(levels.begin(), levels.begin() + c_iSize);
    const auto fade = [](int distance)
    { return SmoothStep(1.0f - static_cast<float>(std::abs(distance)) / reach); };

    for (int y = -reach; y <= reach; ++y)
    {
        for (int x = -reach; x <= last + reach; ++x)
        {
            const int nearest = std::clamp(x, 0, last);
            const float gap = c_afFirstLevels[nearest] - firstRow[nearest];
            levels[(y + c_iSize) % c_iSize * c_iSize + (x + c_iSize) % c_iSize] +=
                gap * fade(x - nearest) * fade(y);
        }
    }
}

SFloatImage MakeNoise()
{
    std::vector<float> levels(c_iSize * c_iSize, 128.0f);
    std::minstd_rand random(7);
    for (const SOctave& octave : c_asOctaves)
    {
        AddOctave(levels, octave, random);
    }
    PinFirstLevels(levels);

    for (float& level : levels)
    {
        // Pinning comes before this rounding, so the pinned pixels land on their whole levels.
        level = Clamp(std::round(level), 0.0f, 255.0f) / 255.0f - 0.5f;
    }
    return {std::make_shared<const std::vector<float>>(std::move(levels)), c_iSize, c_iSize};
}

} // namespace

const SFloatImage& GetDisplacementNoise()
{
    static const SFloatImage noise = MakeNoise();
    return noise;
}
