/*
 * Computes bark pictures from seeded value noise, with no random state, so a run gives the same
 * pixels each time. Each sampler maps a position (u, v) to a height and a colour by mixing
 * Turbulence with, for two of them, the cells of FindPlate. MakeBark calls the sampler for each
 * pixel, keeps the heights, and derives the normal map from their differences in a second pass.
 * The tiling rests on whole cell counts and on Wrap at the lattice: a pattern that did not repeat
 * over a distance of 1 in u and v would show a seam.
 */
#include "tools/tree_texture_maker/Maps.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int c_iSize = 512;

/// How many lattice cells of a pattern span the picture; it repeats beyond.
struct SCells
{
    // Both counts must be at least 1, since Wrap divides by them.
    int m_iAcross;
    int m_iAlong;
};

struct SBarkSample
{
    float m_fHeight; ///< About 0 to 1.
    KivVec3 m_vecColor;
};

// C++ keeps the sign of the dividend in %, so the period is added and reduced again: -1 with a
// period of 512 gives -1, then 511. A plain % would index before the start of the heights.
int Wrap(int value, int period)
{
    return (value % period + period) % period;
}

/// A fixed number in [0, 1) for each lattice point.
float LatticeValue(int x, int y, SCells cells, uint32_t seed)
{
    // The coordinates are wrapped before they are hashed, so column 13 of 13 gets the value of
    // column 0 and the pattern closes on itself.
    uint32_t hash =
        seed * 7919u + Wrap(x, cells.m_iAcross) * 104729u + Wrap(y, cells.m_iAlong) * 1299709u;
    for (int round = 0; round < 3; ++round)
    {
        hash = (hash ^ (hash >> 15)) * 2654435761u;
    }
    // Dropping 8 bits leaves 24, which a float holds exactly, so the quotient cannot round up to
    // 1.
    return static_cast<float>(hash >> 8) / (1 << 24);
}

// Eases from 0 to 1 with a flat start and end; from and to must differ. Between 0 and 0.2, a value
// of 0.05 gives t = 0.25 and a result of about 0.16.
float SmoothStep(float from, float to, float value)
{
    const float t = Clamp01((value - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// Blends the four lattice values around the point, first along two rows, then between them. The
// eased weights hide the lattice lines, which straight blending would show as creases.
float Noise(float u, float v, SCells cells, uint32_t seed)
{
    const float x = u * cells.m_iAcross;
    const float y = v * cells.m_iAlong;
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    const auto row = [&](int line)
    {
        return Lerp(LatticeValue(left, line, cells, seed),
                    LatticeValue(left + 1, line, cells, seed), SmoothStep(left, left + 1, x));
    };
    return Lerp(row(top), row(top + 1), SmoothStep(top, top + 1, y));
}

/// Four octaves of noise around 0, within about ±0.5.
float Turbulence(float u, float v, SCells cells, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.55f;
    for (int octave = 0; octave < 4; ++octave, weight *= 0.6f)
    {
        // Doubling whole counts keeps them whole, so the finer octaves tile too: 6 cells become
        // 12, 24 and 48. The octaves use four seeds in a row, so callers keep their seeds at least
        // that far apart.
        const SCells finer = {cells.m_iAcross << octave, cells.m_iAlong << octave};
        sum += weight * (Noise(u, v, finer, seed + octave) - 0.5f);
    }
    return sum;
}

struct SPlate
{
    float m_fEdgeDistance; ///< 0 in the crack between two plates.
    float m_fShade;        ///< 0 to 1, the same all over one plate.
};

/// Divides the picture into plates around scattered points.
SPlate FindPlate(float u, float v, SCells cells, uint32_t seed)
{
    const float x = u * cells.m_iAcross;
    const float y = v * cells.m_iAlong;
    // Larger than any distance met below: a point lies less than 3 cells away on either axis, so
    // under 4.3 in all.
    float nearest = 9.0f;
    float second = 9.0f;
    float shade = 0.0f;
    for (int neighbour = 0; neighbour < 25; ++neighbour)
    {
        // The index runs over a 5 by 5 block around the point's own cell; 7 stands for column
        // offset 0 and row offset -1.
        const int column = static_cast<int>(std::floor(x)) + neighbour % 5 - 2;
        const int row = static_cast<int>(std::floor(y)) + neighbour / 5 - 2;
        // The position uses the unwrapped cell while the hash wraps it, so distances stay
        // continuous across the picture's edge. They are measured in cells, which is why {13, 3}
        // gives plates about 39 pixels wide and 171 tall.
        const float distance = std::hypot(column + LatticeValue(column, row, cells, seed) - x,
                                          row + LatticeValue(column, row, cells, seed + 1) - y);
        // Must run before nearest changes. With 0.4 and 0.7 stored, a distance of 0.3 moves 0.4
        // into second; a distance of 0.5 replaces the 0.7 directly.
        second = std::min(second, std::max(nearest, distance));
        if (distance < nearest)
        {
            nearest = distance;
            shade = LatticeValue(column, row, cells, seed + 2);
        }
    }
    return {second - nearest, shade};
}

/// Long ridges between deep furrows, with patches of lichen.
SBarkSample SampleOak(float u, float v)
{
    // Shifting the lookup by noise bends the straight plate borders. The shift itself repeats with
    // the picture, so the tiling holds.
    const float sway = 0.06f * Turbulence(u, v, {6, 6}, 10);
    const SPlate ridge = FindPlate(u + sway, v + sway, {13, 3}, 23);
    const SPlate scale = FindPlate(u + sway, v + sway, {18, 22}, 30);
    const float grain = Turbulence(u, v, {48, 20}, 40);
    // The ridge factor multiplies the scales, so they fade out in the furrows. The bracket peaks
    // at 0.75 + 0.15 + 0.1 = 1; the grain is added afterwards and can push the height slightly
    // outside 0 to 1.
    const float height = SmoothStep(-0.05f, 0.55f, ridge.m_fEdgeDistance) *
                             (0.75f + 0.15f * SmoothStep(0.0f, 0.2f, scale.m_fEdgeDistance) +
                              0.1f * scale.m_fShade) +
                         0.25f * grain;

    const KivVec3 wood = LerpVec3({0.17f, 0.13f, 0.10f}, {0.50f, 0.44f, 0.36f}, height);
    // The clamped height keeps lichen out of the furrows.
    const float lichen = SmoothStep(0.05f, 0.3f, Turbulence(u, v, {4, 4}, 50)) * Clamp01(height);
    return {height, LerpVec3(wood, {0.47f, 0.52f, 0.39f}, 0.6f * lichen) *
                        (0.92f + 0.16f * ridge.m_fShade + 0.4f * grain)};
}

/// Flat, flaking plates in rust and grey.
SBarkSample SamplePine(float u, float v)
{
    const float sway = 0.05f * Turbulence(u, v, {8, 8}, 60);
    const SPlate plate = FindPlate(u + sway, v + 1.5f * sway, {8, 4}, 70);
    const SPlate flake = FindPlate(u + sway, v - sway, {24, 16}, 80);
    const float grain = Turbulence(u, v, {40, 32}, 90);
    // Reaches 1 at a fifth of a cell from the crack, so the rest of the plate stays level.
    const float top = SmoothStep(0.0f, 0.2f, plate.m_fEdgeDistance);

    const KivVec3 surface = LerpVec3({0.50f, 0.31f, 0.20f}, {0.46f, 0.39f, 0.34f},
                                     0.5f * (plate.m_fShade + flake.m_fShade));
    return {top * (0.6f + 0.18f * flake.m_fShade) + 0.15f * grain,
            LerpVec3({0.14f, 0.10f, 0.08f}, surface, top) *
                (0.88f + 0.2f * flake.m_fShade + 0.5f * grain)};
}

/// The rings that fallen fronds leave, crossed by fibres.
SBarkSample SamplePalm(float u, float v)
{
    constexpr int ringCount = 9;
    // A whole number of rings makes the phase at v = 1 equal to that at v = 0.
    const float rings = v * ringCount + 0.55f * Turbulence(u, v, {3, 6}, 100);
    const float phase = rings - std::floor(rings);
    // Steep rise, slow fall, then a quick drop at the end of the ring. Without the last factor
    // about 0.07 would remain at phase 1 and jump to 0 where the next ring starts.
    const float step = SmoothStep(0.0f, 0.14f, phase) * (1.0f - SmoothStep(0.2f, 1.15f, phase)) *
                       (1.0f - SmoothStep(0.9f, 1.0f, phase));
    const float fibres = Turbulence(u, v, {64, 9}, 110);

    const KivVec3 wood = LerpVec3({0.33f, 0.27f, 0.21f}, {0.60f, 0.54f, 0.44f}, step);
    return {0.7f * step + 0.25f * fibres,
            wood * (1.0f + 0.6f * fibres + 0.35f * Turbulence(u, v, {3, 3}, 120))};
}

SMaps MakeBark(SBarkSample (*sample)(float, float))
{
    constexpr float reliefInPixels = 7.0f;

    SMaps maps = {QImage(c_iSize, c_iSize, QImage::Format_RGB32),
                  QImage(c_iSize, c_iSize, QImage::Format_RGB32)};
    std::vector<float> heights;
    for (int y = 0; y < c_iSize; ++y)
    {
        for (int x = 0; x < c_iSize; ++x)
        {
            // Coordinates stop at 511/512, because 1.0 would repeat the first column or row.
            const SBarkSample bark =
                sample(static_cast<float>(x) / c_iSize, static_cast<float>(y) / c_iSize);
            maps.m_cColor.setPixelColor(x, y, ToColor(bark.m_vecColor));
            heights.push_back(bark.m_fHeight * reliefInPixels);
        }
    }

    // The wrapped lookup lets border pixels take their slope from the opposite edge, so the normal
    // map tiles as well.
    const auto height = [&](int x, int y)
    { return heights[Wrap(y, c_iSize) * c_iSize + Wrap(x, c_iSize)]; };
    for (int y = 0; y < c_iSize; ++y)
    {
        for (int x = 0; x < c_iSize; ++x)
        {
            // Half the difference across two pixels is the slope per pixel. Heights of 2 on the
            // left and 4 on the right give -1, a surface leaning 45 degrees to the left. The
            // vertical pair is reversed because y grows downward. This needs the row below, hence
            // the second pass.
            maps.m_cNormal.setPixelColor(
                x, y,
                ToNormalColor(0.5f * (height(x - 1, y) - height(x + 1, y)),
                              0.5f * (height(x, y + 1) - height(x, y - 1))));
        }
    }
    return maps;
}
} // namespace

SMaps MakeOakBark()
{
    return MakeBark(SampleOak);
}

SMaps MakePineBark()
{
    return MakeBark(SamplePine);
}

SMaps MakePalmBark()
{
    return MakeBark(SamplePalm);
}
