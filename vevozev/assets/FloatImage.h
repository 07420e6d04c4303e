#pragma once

#include <memory>
#include <string>
#include <vector>

/// One channel of a picture, in rows from the bottom up. Copies share the values, which never
/// change once they are loaded.
struct SFloatImage
{
    bool IsEmpty() const { return values == nullptr; }

    std::shared_ptr<const std::vector<float>> values;
    int width = 0;
    int height = 0;
};

/// Documents store these numbers.
enum EMapChannel : int
{
    CHANNEL_GREYSCALE,
    CHANNEL_RED,
    CHANNEL_GREEN,
    CHANNEL_BLUE,
    CHANNEL_ALPHA ///< 0.5 throughout in a picture that has none.
};

inline constexpr float c_fMaxMapSmoothing = 10.0f;

/// Replaces `image` by a channel of the file, from 0 to 1, blurred as a tile. The stronger the
/// smoothing, the smaller the image. A file that cannot be read, or is less than two pixels wide or
/// high, leaves it empty. Nothing is printed.
bool LoadMapImage(SFloatImage& image, const std::string& fileName, int channel, float smooth);

/// The image, which must not be empty, repeats in both directions. (0, 0) is its first value.
float SampleBilinear(const SFloatImage& image, float u, float v);
