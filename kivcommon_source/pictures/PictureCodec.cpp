#include "pictures/PictureCodec.h"

#include <FreeImage.h>
#include <QImage>
#include <QImageReader>

#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

// Only then are the bytes of Qt's 32-bit formats blue, green, red and alpha.
static_assert(std::endian::native == std::endian::little);

namespace
{

constexpr int c_iRowAlignment = 16;

/// Qt's own limit would refuse a texture of 8192 pixels a side. This one admits twice that.
constexpr int c_iAllocationLimitMb = 1100;

QImage ReadWithQt(const std::string& path)
{
    static std::once_flag limitRaised;
    std::call_once(limitRaised, [] { QImageReader::setAllocationLimit(c_iAllocationLimitMb); });
    return QImageReader(QString::fromStdString(path)).read();
}

using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

/// Null also for a file that ends early, which FreeImage would fill up with whatever it finds.
Bitmap LoadWholeBitmap(FREE_IMAGE_FORMAT format, const std::string& path)
{
    struct SSource
    {
        std::ifstream m_cFile;
        bool m_bEndedEarly = false;
    };
    FreeImageIO io = {};
    io.read_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        auto& [file, endedEarly] = *static_cast<SSource*>(handle);
        endedEarly |= !file.read(static_cast<char*>(buffer), std::streamsize{size} * count);
        return endedEarly ? 0u : count;
    };
    io.seek_proc = [](fi_handle handle, long offset, int origin)
    {
        const auto base = origin == SEEK_SET ? std::ios::beg
                                             : (origin == SEEK_END ? std::ios::end : std::ios::cur);
        return static_cast<SSource*>(handle)->m_cFile.seekg(offset, base) ? 0 : -1;
    };
    io.tell_proc = [](fi_handle handle)
    { return static_cast<long>(static_cast<SSource*>(handle)->m_cFile.tellg()); };

    SSource source = {std::ifstream(path, std::ios::binary)};
    Bitmap bitmap(source.m_cFile ? FreeImage_LoadFromHandle(format, &io, &source) : nullptr,
                  FreeImage_Unload);
    if (source.m_bEndedEarly)
    {
        bitmap.reset();
    }
    return bitmap;
}

QImage ReadWithFreeImage(FREE_IMAGE_FORMAT format, const std::string& path)
{
    const Bitmap stored = LoadWholeBitmap(format, path);
    const Bitmap bitmap(FreeImage_ConvertTo32Bits(stored.get()), FreeImage_Unload);
    if (!bitmap)
    {
        return {};
    }
    const bool hasAlpha =
        FreeImage_GetBPP(stored.get()) % 32 == 0 || FreeImage_IsTransparent(stored.get());
    const QImage bottomUp(FreeImage_GetBits(bitmap.get()),
                          static_cast<int>(FreeImage_GetWidth(bitmap.get())),
                          static_cast<int>(FreeImage_GetHeight(bitmap.get())),
                          hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return bottomUp.copy().mirrored();
}

QImage ReadPicture(const std::string& path)
{
    // Qt reads no DDS, and loses the colours under a TIFF's alpha, where a normal map needs them.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    const QImage image =
        format == FIF_DDS || format == FIF_TIFF ? ReadWithFreeImage(format, path) : QImage();
    return image.isNull() ? ReadWithQt(path) : image;
}

/// `flip` turns the rows over.
std::optional<KivPixels> ToPixels(const QImage& image, int channels, bool flip)
{
    if (image.isNull())
    {
        return std::nullopt;
    }
    KivPixels pixels = {image.width(), image.height(), channels, {}};
    const size_t rowSize = static_cast<size_t>(image.width()) * channels;
    pixels.m_vBytes.resize(rowSize * image.height());
    for (int row = 0; row < image.height(); ++row)
    {
        std::memcpy(&pixels.m_vBytes[row * rowSize],
                    image.constScanLine(flip ? image.height() - 1 - row : row), rowSize);
    }
    return pixels;
}

} // namespace

std::optional<KivPixels> DecodePicture(const std::string& path, bool widen)
{
    QImage image = ReadPicture(path);
    const int channels = image.hasAlphaChannel() ? 4 : 3;
    image.convertTo(channels == 4 ? QImage::Format_ARGB32 : QImage::Format_BGR888);

    std::optional<KivPixels> pixels = ToPixels(image, channels, true);
    int width = image.width();
    while (widen && width * channels % c_iRowAlignment != 0)
    {
        ++width;
    }
    if (pixels && width != image.width())
    {
        return ResizePicture(*pixels, width, image.height());
    }
    return pixels;
}

std::optional<KivPixels> ResizePicture(const KivPixels& pixels, int width, int height)
{
    const int channels = pixels.m_iChannels;
    if ((channels != 3 && channels != 4) || width <= 0 || height <= 0)
    {
        return std::nullopt;
    }

    // Qt multiplies by alpha before it filters, unless it is told that this has been done.
    const QImage::Format format =
        channels == 4 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888;
    const QImage source(pixels.m_vBytes.data(), pixels.m_iWidth, pixels.m_iHeight,
                        qsizetype{pixels.m_iWidth} * channels, format);
    const QImage scaled =
        source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ToPixels(scaled.convertToFormat(format), channels, false);
}
