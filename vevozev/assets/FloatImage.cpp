#include "assets/FloatImage.h"

#include "gl/KivImage.h"
#include "math/Saturate.h"
#include "math/Scalar.h"

#include <new>
#include <numbers>

namespace
{

constexpr float c_fSmallestSmoothedSide = 16.0f;

/// Weights below e to this power are left out of the blur.
constexpr float c_fLeastExponent = -10.0f;

/// Most of the smoothing comes from shrinking, which leaves the blur few pixels to work on.
void ScaleForSmoothing(KivImage& picture, float smooth)
{
    const auto side = static_cast<float>(std::min(picture.GetWidth(), picture.GetHeight()));
    const double amount = static_cast<float>(smooth * 0.1);
    const auto target =
        static_cast<float>(std::trunc(amount * (c_fSmallestSmoothedSide - side) + side));
    const float scale = std::max(Square(target / side), c_fSmallestSmoothedSide / side);
    const auto scaled = [scale](int size)
    { return SaturateToInt(static_cast<double>(size) * scale + 0.5); };
    picture.Resize(scaled(picture.GetWidth()), scaled(picture.GetHeight()));
}

float ReadChannel(const uint8_t* pixel, bool hasAlpha, int channel)
{
    const auto level = [pixel](int byte) { return pixel[byte] / 255.0f; };
    switch (channel)
    {
    case CHANNEL_GREYSCALE:
        return (level(2) + level(1) + level(0)) / 3.0f;
    case CHANNEL_RED:
        return level(2);
    case CHANNEL_GREEN:
        return level(1);
    case CHANNEL_BLUE:
        return level(0);
    case CHANNEL_ALPHA:
        return hasAlpha ? level(3) : 0.5f;
    default:
        return 0.0f;
    }
}

std::vector<float> ExtractChannel(const KivImage& picture, int channel)
{
    const size_t stride = picture.GetBytesPerPixel();
    const uint8_t* pixels = picture.GetPixels();
    std::vector<float> values(picture.GetByteCount() / stride);
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = ReadChannel(pixels + i * stride, picture.HasAlpha(), channel);
    }
    return values;
}

/// The middle weight and those to one side of it, normalised so that the middle one and twice
/// the others add up to 1. Each weight is rounded to single precision as it is summed, so the
/// weights come out alike wherever the map is built.
std::vector<float> MakeGaussianKernel(float sigma, int maxSize)
{
    const auto coefficient = static_cast<float>(-1.0 / (2.0 * static_cast<double>(sigma) * sigma));
    const float norm = 1.0f / (static_cast<float>(std::sqrt(2.0 * std::numbers::pi)) * sigma);
    std::vector<float> weights;
    float sum = 0.0f;
    for (int i = 0; i < maxSize; ++i)
    {
        const float exponent = static_cast<float>(i) * (static_cast<float>(i) * coefficient);
        if (exponent < c_fLeastExponent)
        {
            break;
        }
        const float weight = std::exp(exponent) * norm;
        weights.push_back(weight);
        sum += weight;
        if (i >= 1)
        {
            sum += weight;
        }
    }
    for (float& weight : weights)
    {
        weight /= sum;
    }
    return weights;
}

/// For an index less than one size outside.
int WrapOnce(int index, int size)
{
    return index < 0 ? index + size : (index >= size ? index - size : index);
}

/// Blurs along (stepX, stepY), which is one of the two axes.
std::vector<float> BlurAlong(const std::vector<float>& source, int width, int height,
                             const std::vector<float>& kernel, int stepX, int stepY)
{
    const int reach = static_cast<int>(kernel.size()) - 1;
    std::vector<float> result(source.size());
#pragma omp parallel for
    for (int y = 0; y < height; ++y)
    {
        float* to = &result[static_cast<size_t>(y) * width];
        for (int offset = -reach; offset <= reach; ++offset)
        {
            const float weight = kernel[std::abs(offset)];
            const float* from =
                &source[static_cast<size_t>(WrapOnce(y + offset * stepY, height)) * width];
            for (int x = 0; x < width; ++x)
            {
                to[x] += weight * from[WrapOnce(x + offset * stepX, width)];
            }
        }
    }
    return result;
}

/// The two values that a coordinate lies between, and how far it is from the first.
struct SNeighbours
{
    size_t m_uiFirst;
    size_t m_uiSecond;
    float m_fBlend;
};

SNeighbours FindNeighbours(float coordinate, int size)
{
    const float fraction = std::isfinite(coordinate) ? coordinate - std::floor(coordinate) : 0.0f;
    const float position = fraction * static_cast<float>(size);
    const auto whole = static_cast<int>(position);

    // The fraction of a tiny negative number rounds to 1.
    const int first = WrapOnce(whole, size);
    return {static_cast<size_t>(first), static_cast<size_t>(WrapOnce(first + 1, size)),
            position - static_cast<float>(whole)};
}

} // namespace

bool LoadMapImage(SFloatImage& image, const std::string& fileName, int channel, float smooth)
try
{
    image = {};
    KivImage picture;
    if (fileName.empty() || !picture.Load(fileName))
    {
        return false;
    }

    smooth = Clamp(smooth, 0.0f, c_fMaxMapSmoothing);
    if (smooth > 0.0f)
    {
        ScaleForSmoothing(picture, smooth);
    }
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    if (width < 2 || height < 2)
    {
        return false;
    }

    std::vector<float> values = ExtractChannel(picture, channel);
    if (smooth > 0.0f)
    {
        const std::vector<float> kernel = MakeGaussianKernel(smooth, std::min(width, height));
        values = BlurAlong(values, width, height, kernel, 1, 0);
        values = BlurAlong(values, width, height, kernel, 0, 1);
    }
    image = {std::make_shared<const std::vector<float>>(std::move(values)), width, height};
    return true;
}
catch (const std::bad_alloc&)
{
    // The map may be built on a compute thread, which no exception may leave. As for a file that
    // cannot be read, the map is left without an image and nothing is said of it here.
    image = {};
    return false;
}

float SampleBilinear(const SFloatImage& image, float u, float v)
{
    const SNeighbours columns = FindNeighbours(u, image.width);
    const SNeighbours rows = FindNeighbours(v, image.height);
    const auto sampleRow = [&](size_t row)
    {
        const float* values = image.values->data() + row * image.width;
        return Lerp(values[columns.m_uiFirst], values[columns.m_uiSecond], columns.m_fBlend);
    };
    return Lerp(sampleRow(rows.m_uiFirst), sampleRow(rows.m_uiSecond), rows.m_fBlend);
}
