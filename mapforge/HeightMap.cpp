#include "mapforge/HeightMap.h"

#include "mapforge/Convert.h"
#include "mapforge/HeightField.h"
#include "mapforge/OutputNames.h"
#include "math/Saturate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
/// The pyramid ends at the first level that is this narrow or low.
constexpr unsigned c_uCoarsestSize = 16;

constexpr int c_iCoarsestSweeps = 256;
constexpr int c_iFewestSweeps = 64;
constexpr float c_fBlurSigma = 1.0f;

/// Heights further than this many standard deviations from the mean become black or white.
constexpr float c_fVisibleDeviations = 3.0f;

float DecodeComponent(BYTE byte)
{
    return static_cast<float>(byte) / 127.5f - 1.0f;
}

BYTE EncodeComponent(float component)
{
    return SaturateToInt<BYTE>((component + 1.0f) * 127.5f);
}

/// With pixels twice as wide, the same surface rises twice as much from one to the next.
void DoubleSlopes(const CPixels& normals)
{
#pragma omp parallel for schedule(static)
    for (int y = 0; y < normals.Height(); ++y)
    {
        for (int x = 0; x < normals.Width(); ++x)
        {
            BYTE* pixel = normals.At(x, y);
            const float right = DecodeComponent(pixel[FI_RGBA_RED]);
            const float up = DecodeComponent(pixel[FI_RGBA_GREEN]);
            const float out = DecodeComponent(pixel[FI_RGBA_BLUE]) * 0.5f;

            // No byte decodes to exactly 0, so neither is the length.
            const float length = std::sqrt(right * right + up * up + out * out);
            pixel[FI_RGBA_RED] = EncodeComponent(right / length);
            pixel[FI_RGBA_GREEN] = EncodeComponent(up / length);
            pixel[FI_RGBA_BLUE] = EncodeComponent(out / length);
        }
    }
}

/// The normal map in true colour, then halved again and again. Empty when memory runs out.
std::vector<Bitmap> BuildPyramid(FIBITMAP* normals)
{
    std::vector<Bitmap> levels;
    levels.push_back(ToTrueColor(normals));
    while (FIBITMAP* finer = levels.back().get())
    {
        const unsigned width = FreeImage_GetWidth(finer);
        const unsigned height = FreeImage_GetHeight(finer);
        if (width <= c_uCoarsestSize || height <= c_uCoarsestSize)
        {
            return levels;
        }
        levels.emplace_back(FreeImage_Rescale(finer, static_cast<int>(width / 2),
                                              static_cast<int>(height / 2), FILTER_BOX));
        DoubleSlopes(CPixels(levels.back().get()));
    }
    return {};
}

/// How much the normals around each pixel lean away from it: positive on a crest.
CHeightField ComputeDivergence(const CPixels& normals)
{
    CHeightField divergence(normals.Width(), normals.Height());
    const auto component = [&](int x, int y, int channel)
    { return DecodeComponent(normals.At(divergence.WrapX(x), divergence.WrapY(y))[channel]); };

#pragma omp parallel for schedule(static)
    for (int y = 0; y < normals.Height(); ++y)
    {
        float* row = divergence.Row(y);
        for (int x = 0; x < normals.Width(); ++x)
        {
            row[x] = component(x, y + 1, FI_RGBA_GREEN) - component(x, y - 1, FI_RGBA_GREEN) -
                     component(x - 1, y, FI_RGBA_RED) + component(x + 1, y, FI_RGBA_RED);
        }
    }
    return divergence;
}

/// Solves from coarse to fine: large shapes settle on the small levels, where sweeps are cheap.
CHeightField IntegrateNormals(std::vector<Bitmap> levels)
{
    CHeightField heights(1, 1);
    int sweeps = c_iCoarsestSweeps;
    for (; !levels.empty(); levels.pop_back())
    {
        const CPixels normals(levels.back().get());
        heights = Upsample(heights, normals.Width(), normals.Height());
        RelaxHeights(heights, ComputeDivergence(normals), sweeps);
        sweeps = std::max(sweeps / 2, c_iFewestSweeps);
    }
    return heights;
}

struct SHeightRange
{
    float m_fBlack;
    float m_fWhite;
};

SHeightRange FindVisibleRange(const std::vector<float>& heights)
{
    const auto count = static_cast<float>(heights.size());
    const float mean = std::accumulate(heights.begin(), heights.end(), 0.0f) / count;

    float squares = 0.0f;
    for (const float height : heights)
    {
        squares += (height - mean) * (height - mean);
    }
    const float spread = c_fVisibleDeviations * std::sqrt(squares / std::max(count - 1.0f, 1.0f));

    const auto [lowest, highest] = std::ranges::minmax(heights);
    return {std::max(lowest, mean - spread), std::min(highest, mean + spread)};
}

/// A level surface leaves the pixels as they are.
void PaintHeights(const CHeightField& heights, const CPixels& pixels)
{
    const SHeightRange range = FindVisibleRange(heights.Values());
    if (range.m_fBlack >= range.m_fWhite)
    {
        return;
    }

    const float scale = 1.0f / (range.m_fWhite - range.m_fBlack);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < pixels.Height(); ++y)
    {
        const float* row = heights.Row(y);
        for (int x = 0; x < pixels.Width(); ++x)
        {
            pixels.SetGrey(x, y, SaturateToInt<BYTE>((row[x] - range.m_fBlack) * scale * 255.0f));
        }
    }
}
} // namespace

bool CreateHeightMap(FIBITMAP* normals, const std::string& destination)
{
    // Normals are read from bytes; a map of 16-bit or float samples gets no height map.
    if (FreeImage_GetImageType(normals) != FIT_BITMAP)
    {
        return false;
    }

    Bitmap image;
    if (std::vector<Bitmap> levels = BuildPyramid(normals); !levels.empty())
    {
        CHeightField heights = IntegrateNormals(std::move(levels));
        GaussianBlur(heights, c_fBlurSigma);
        image = MakeBlackImageLike(normals);
        PaintHeights(heights, CPixels(image.get()));
    }
    return ConvertAndSave(image, MakeHeightMapPath(destination));
}
