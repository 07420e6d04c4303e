/*
 * Works on rendered pictures in memory and writes them to disk. The pixel functions change a
 * KivImage in place, and the two mask functions read the red of a second picture to set the alpha
 * of the first. WriteImageFile picks an encoding by the path's extension, builds all the bytes in
 * memory and only then hands them to KivAtomicFile. No state is kept between calls, but their
 * order matters: once MakeOpaque has run, StreakColors finds no transparent pixel and does
 * nothing.
 */
#include "tree_window/ScreenshotImage.h"

#include "core/KivAtomicFile.h"
#include "core/KivByteWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

namespace
{

/// Bytes of a pixel, which are in the order blue, green, red, alpha.
constexpr int c_iRed = 2;
constexpr int c_iAlpha = 3;

/// A streak reaches this many pixels from the shape; what lies further takes the mean colour.
constexpr int c_iMaxStreakPasses = 64;

// The image type in the header: true colour, without run-length packing.
constexpr int c_iTargaTrueColor = 2;

/// Of JPEG pictures, from 0 to 100.
constexpr int c_iLossyQuality = 92;

// Sets the alpha of each target pixel from the red of the source pixel at the same place, leaving
// the target's colour alone. One index serves both pictures, so a difference in size or pixel
// format is refused before a byte is changed.
template <typename TCombine>
bool CombineAlpha(KivImage& target, const KivImage& source, TCombine alphaOfRed)
{
    if (target.GetWidth() != source.GetWidth() || target.GetHeight() != source.GetHeight() ||
        target.GetBytesPerPixel() != 4 || source.GetBytesPerPixel() != 4)
    {
        return false;
    }
    uint8_t* pixel = target.GetPixels();
    const uint8_t* mask = source.GetPixels();
    for (size_t i = 0; i < target.GetByteCount(); i += 4)
    {
        pixel[i + c_iAlpha] = alphaOfRed(mask[i + c_iRed]);
    }
    return true;
}

} // namespace

// Needs four bytes a pixel, since the fixed step of 4 finds the alpha bytes by position alone.
void MakeOpaque(KivImage& image)
{
    uint8_t* pixel = image.GetPixels();
    for (size_t i = 0; i < image.GetByteCount(); i += 4)
    {
        pixel[i + c_iAlpha] = 255;
    }
}

// Grows the coloured area by one ring of pixels a pass; a new pixel takes the mean of its coloured
// neighbours left, right, above and below. Any alpha above 0 counts as opaque here, so the half
// transparent pixels of an edge keep their colour and pass it on.
void StreakColors(KivImage& image)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (image.IsEmpty() || image.GetBytesPerPixel() != 4)
    {
        return;
    }
    // Which pixels have a colour of their own or were given one, grown a ring a pass.
    std::vector<uint8_t> coloured(static_cast<size_t>(width) * height);
    std::array<double, 3> sum{};
    size_t opaque = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* pixel = image.GetPixel(x, y);
            if (pixel[c_iAlpha] != 0)
            {
                coloured[static_cast<size_t>(y) * width + x] = 1;
                for (int channel = 0; channel < 3; ++channel)
                {
                    sum[channel] += pixel[channel];
                }
                ++opaque;
            }
        }
    }
    // Without an opaque pixel there is no colour to spread and the mean at the end would divide by
    // zero; with only opaque ones there is nothing to fill.
    if (opaque == 0 || opaque == coloured.size())
    {
        return;
    }

    constexpr std::array<std::array<int, 2>, 4> neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    std::vector<std::pair<int, int>> ring;
    for (int pass = 0; pass < c_iMaxStreakPasses; ++pass)
    {
        ring.clear();
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                if (coloured[static_cast<size_t>(y) * width + x] != 0)
                {
                    continue;
                }
                std::array<int, 3> total{};
                int count = 0;
                for (const auto& [dx, dy] : neighbours)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        coloured[static_cast<size_t>(ny) * width + nx] != 0)
                    {
                        const uint8_t* near = image.GetPixel(nx, ny);
                        for (int channel = 0; channel < 3; ++channel)
                        {
                            total[channel] += near[channel];
                        }
                        ++count;
                    }
                }
                if (count > 0)
                {
                    uint8_t* pixel = image.GetPixel(x, y);
                    for (int channel = 0; channel < 3; ++channel)
                    {
                        // A whole-number mean, rounded down: neighbours of 100 and 103 give 203 /
                        // 2 = 101.
                        pixel[channel] = static_cast<uint8_t>(total[channel] / count);
                    }
                    ring.emplace_back(x, y);
                }
            }
        }
        // No bare pixel touches a coloured one any more, so the picture is full and the mean
        // colour is not needed.
        if (ring.empty())
        {
            return;
        }
        // Marked after the pass, so that a ring takes its colour from the one inside it only.
        for (const auto& [x, y] : ring)
        {
            coloured[static_cast<size_t>(y) * width + x] = 1;
        }
    }
    // Reached once all passes are used up; pixels deep inside a large empty area may still be
    // bare.
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (coloured[static_cast<size_t>(y) * width + x] == 0)
            {
                uint8_t* pixel = image.GetPixel(x, y);
                for (int channel = 0; channel < 3; ++channel)
                {
                    pixel[channel] =
                        static_cast<uint8_t>(sum[channel] / static_cast<double>(opaque));
                }
            }
        }
    }
}

bool CombineTransmissionMask(KivImage& specular, const KivImage& transmission, double scalar)
{
    return CombineAlpha(specular, transmission,
                        [scalar](uint8_t red)
                        {
                            // With a scalar of 1, a red of 40 gives 200, and a red of 60 gives
                            // 300, held at 255. The clamp must come before the cast, as a double
                            // out of a byte's range has no defined conversion.
                            const double alpha = 5.0 * scalar * red;
                            return static_cast<uint8_t>(std::clamp(alpha, 0.0, 255.0));
                        });
}

bool CombineShotMask(KivImage& specular, const KivImage& mask)
{
    // A red of 5 gives 250, the largest product, so it still fits a byte.
    return CombineAlpha(specular, mask,
                        [](uint8_t red) { return red < 6 ? static_cast<uint8_t>(red * 50) : 255; });
}

// Blends each channel between its flat value and its own: at an intensity of 0.5, a red of 200
// becomes 128 + 72 x 0.5 = 164. Intensities outside 0 to 1 are clamped, so normals cannot be
// exaggerated.
void ScaleNormalIntensity(KivImage& image, float intensity)
{
    const float keep = std::clamp(intensity, 0.0f, 1.0f);
    // The flat normal, (0, 0, 1), as a normal map stores it.
    constexpr std::array<float, 3> flat{255.0f, 128.0f, 128.0f};
    uint8_t* pixel = image.GetPixels();
    for (size_t i = 0; i < image.GetByteCount(); i += static_cast<size_t>(image.GetBytesPerPixel()))
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            const float value = flat[channel] + (pixel[i + channel] - flat[channel]) * keep;
            // The added 0.5 makes the cast round to the nearest; the clamp holds a full blue, then
            // 255.5, at 255.
            pixel[i + channel] = static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
        }
    }
}

// Targa also stores blue first and, with this origin, the bottom row first, so the pixels go out
// in their order in memory. The header has 16 bits for each side, which limits a picture to 65535
// pixels across or up.
std::string EncodeTargaImage(const KivImage& image, bool withAlpha)
{
    const int bytes = withAlpha ? 4 : 3;
    KivByteWriter file;
    file.Write<uint8_t>(0); // no identification
    file.Write<uint8_t>(0); // no colour map
    file.Write<uint8_t>(c_iTargaTrueColor);
    // The colour map's description (5 bytes) and the picture's x and y origin (4 bytes), all zero.
    file.WriteArray(std::array<uint8_t, 9>{});
    file.Write<uint16_t>(image.GetWidth());
    file.Write<uint16_t>(image.GetHeight());
    file.Write<uint8_t>(bytes * 8);
    // Bottom left origin; the low bits count the alpha bits.
    file.Write<uint8_t>(withAlpha ? 8 : 0);
    const uint8_t* pixel = image.GetPixels();
    for (size_t i = 0; i < image.GetByteCount(); i += static_cast<size_t>(image.GetBytesPerPixel()))
    {
        // Without alpha, the first three bytes of a pixel are written and the fourth is stepped
        // over.
        file.WriteBytes(pixel + i, bytes);
    }
    return file.Take();
}

QImage ToQImage(const KivImage& image)
{
    // Blue, green, red, alpha in memory is what Qt calls ARGB32 on a little-endian machine.
    QImage picture(image.GetPixels(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 4,
                   QImage::Format_ARGB32);
    // The QImage above only borrows the pixels of `image`; the flip to top row first also gives
    // the result pixels of its own.
    return picture.mirrored();
}

bool WriteImageFile(const std::string& path, const KivImage& image, bool withAlpha,
                    std::string& error)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    std::string bytes;
    if (suffix == "tga")
    {
        bytes = EncodeTargaImage(image, withAlpha);
    }
    else
    {
        QImage picture = ToQImage(image);
        if (!withAlpha)
        {
            // Drops the alpha without blending, so the colours stored under transparent pixels
            // become visible.
            picture = picture.convertToFormat(QImage::Format_RGB32);
        }
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, suffix.toLatin1());
        writer.setQuality(c_iLossyQuality);
        if (!writer.write(picture))
        {
            error = "The image '" + path +
                    "' cannot be written: " + writer.errorString().toStdString() + ".";
            return false;
        }
        bytes.assign(encoded.constData(), static_cast<size_t>(encoded.size()));
    }
    // Reached only with the complete bytes in hand, so a failed encoding leaves a file already at
    // the path as it was.
    KivAtomicFile file(path);
    file.Write(bytes);
    if (!file.Commit())
    {
        error = "The image '" + path + "' cannot be written: " + file.GetError() + ".";
        return false;
    }
    return true;
}
