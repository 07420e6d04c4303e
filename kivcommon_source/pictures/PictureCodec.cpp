#include "pictures/PictureCodec.h"

#include "core/KivPrint.h"
#include "pictures/checks/PictureClaim.h"

#include <FreeImage.h>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

// Only then are the bytes of Qt's 32-bit formats blue, green, red and alpha.
static_assert(std::endian::native == std::endian::little);

namespace
{

constexpr int c_iRowAlignment = 16;

/// Qt refuses to allocate more than its limit, which is set to what the pixel limit allows, so
/// that a picture whose size Qt cannot tell from the header still stops there.
constexpr uint64_t c_uiBytesPerPixel = 4;

void FollowPixelLimit()
{
    static std::mutex lock;
    static uint64_t applied = 0;
    const uint64_t limit = GetPicturePixelLimit();
    const std::scoped_lock guard(lock);
    if (limit != applied)
    {
        const uint64_t megabytes = limit * c_uiBytesPerPixel / (uint64_t{1} << 20) + 1;
        QImageReader::setAllocationLimit(static_cast<int>(std::min<uint64_t>(megabytes, INT_MAX)));
        applied = limit;
    }
}

/// Empty when the decoder's look at the header finds nothing to refuse.
std::string RefuseProbedSize(uint64_t width, uint64_t height, const std::string& path)
{
    std::error_code ignored;
    const uintmax_t fileBytes = std::filesystem::file_size(path, ignored);
    return RefusePictureClaim({width, height, 0}, fileBytes);
}

std::string RefuseSizeForQt(QImageReader& reader, const std::string& path)
{
    const QSize claimed = reader.size();
    return claimed.isValid() ? RefuseProbedSize(claimed.width(), claimed.height(), path)
                             : std::string();
}

QImage ReadWithQt(const std::string& path, std::string& refusal)
{
    FollowPixelLimit();
    QImageReader reader(QString::fromStdString(path));
    refusal = RefuseSizeForQt(reader, path);
    return refusal.empty() ? reader.read() : QImage();
}

/// What FreeImage complains of on this thread; it reports only through a global callback.
thread_local int t_iFreeImageComplaints = 0;

void InstallComplaintCounter()
{
    static std::once_flag installed;
    std::call_once(installed,
                   [] {
                       FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char*)
                                                  { ++t_iFreeImageComplaints; });
                   });
}

using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

/// Null also for a file that ends early, which FreeImage would fill up with whatever it finds, and
/// for one that FreeImage complains of.
Bitmap LoadWholeBitmap(FREE_IMAGE_FORMAT format, const std::string& path, int flags = 0)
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

    InstallComplaintCounter();
    const int complaintsBefore = t_iFreeImageComplaints;
    SSource source = {std::ifstream(path, std::ios::binary)};
    Bitmap bitmap(source.m_cFile ? FreeImage_LoadFromHandle(format, &io, &source, flags) : nullptr,
                  FreeImage_Unload);
    if (source.m_bEndedEarly || t_iFreeImageComplaints != complaintsBefore)
    {
        bitmap.reset();
    }
    return bitmap;
}

QImage ReadWithFreeImage(FREE_IMAGE_FORMAT format, const std::string& path, std::string& refusal)
{
    // FreeImage's readers trust that the file is of the format that they are handed.
    if (FreeImage_GetFileType(path.c_str(), 0) != format)
    {
        return {};
    }
    if (FreeImage_FIFSupportsNoPixels(format))
    {
        // A header that the decoder cannot even read is no picture to decode in full.
        const Bitmap header = LoadWholeBitmap(format, path, FIF_LOAD_NOPIXELS);
        refusal = header ? RefuseProbedSize(FreeImage_GetWidth(header.get()),
                                            FreeImage_GetHeight(header.get()), path)
                         : std::string("its header is damaged");
        if (!refusal.empty())
        {
            return {};
        }
    }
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

/// A null image when the file cannot be read, or when its size is refused, which `refusal` says.
QImage ReadPicture(const std::string& path, std::string& refusal)
{
    refusal = CheckPictureFile(path);
    if (!refusal.empty())
    {
        return {};
    }

    // Qt reads no DDS, and loses the colours under a TIFF's alpha, where a normal map needs them.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    const QImage image = format == FIF_DDS || format == FIF_TIFF
                             ? ReadWithFreeImage(format, path, refusal)
                             : QImage();
    return image.isNull() && refusal.empty() ? ReadWithQt(path, refusal) : image;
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
    std::string refusal;
    QImage image = ReadPicture(path, refusal);
    if (!refusal.empty())
    {
        KivPrintf("<warning>The picture [%s] is not read: %s.\n", path.c_str(), refusal.c_str());
        return std::nullopt;
    }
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

std::string RefusePictureSize(const std::string& path)
{
    std::string refusal = CheckPictureFile(path);
    if (refusal.empty())
    {
        QImageReader reader(QString::fromStdString(path));
        refusal = RefuseSizeForQt(reader, path);
    }
    return refusal;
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
