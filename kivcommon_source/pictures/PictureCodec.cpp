#include "pictures/PictureCodec.h"

#include "core/KivPrint.h"
#include "gl/DdsPixels.h"
#include "gl/DdsReader.h"
#include "pictures/FreeImageSource.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <FreeImage.h>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include <unistd.h>

// Only then are the bytes of Qt's 32-bit formats blue, green, red and alpha.
static_assert(std::endian::native == std::endian::little);

namespace
{

constexpr int c_iRowAlignment = 16;

/// Qt's readers allocate up to four 32-bit floats a pixel. Qt refuses to allocate more than its
/// own limit, which is set so that every picture within the pixel limit passes, and a picture
/// whose size Qt cannot tell from the header still stops there.
constexpr uint64_t c_uiWidestPixelBytes = 16;

/// The bytes of a pixel as Qt decodes the common pictures, before they become three or four.
constexpr size_t c_uiDecodedPixelBytes = 4;

void FollowPixelLimit()
{
    static std::mutex lock;
    static uint64_t applied = 0;
    const uint64_t limit = GetPicturePixelLimit();
    const std::scoped_lock guard(lock);
    if (limit != applied)
    {
        const uint64_t megabytes = limit / (uint64_t{1} << 20) * c_uiWidestPixelBytes + 1;
        QImageReader::setAllocationLimit(static_cast<int>(std::min<uint64_t>(megabytes, INT_MAX)));
        applied = limit;
    }
}

/// Empty when the decoder's look at the header finds nothing to refuse.
std::string RefuseProbedSize(uint64_t width, uint64_t height, uint64_t fileBytes)
{
    return RefusePictureClaim({width, height, 0}, fileBytes);
}

std::string RefuseSizeForQt(QImageReader& reader, uint64_t fileBytes)
{
    const QSize claimed = reader.size();
    return claimed.isValid() ? RefuseProbedSize(claimed.width(), claimed.height(), fileBytes)
                             : std::string();
}

/// Turns rows of four bytes a pixel, the top row first, into the pixels' own layout where they
/// lie: rows from the bottom up, and three bytes a pixel for a picture without alpha.
void ToOwnLayout(KivPixels& pixels)
{
    const size_t rowBytes = static_cast<size_t>(pixels.m_iWidth) * c_uiDecodedPixelBytes;
    std::vector<uint8_t> spare(rowBytes);
    for (size_t top = 0, bottom = static_cast<size_t>(pixels.m_iHeight) - 1; top < bottom;
         ++top, --bottom)
    {
        uint8_t* upper = &pixels.m_vBytes[top * rowBytes];
        uint8_t* lower = &pixels.m_vBytes[bottom * rowBytes];
        std::memcpy(spare.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, spare.data(), rowBytes);
    }
    const size_t count = static_cast<size_t>(pixels.m_iWidth) * pixels.m_iHeight;
    if (pixels.m_iChannels == 3)
    {
        // Each pixel moves towards the front, over bytes that have been read already.
        uint8_t* bytes = pixels.m_vBytes.data();
        for (size_t pixel = 0; pixel < count; ++pixel)
        {
            std::memmove(bytes + pixel * 3, bytes + pixel * c_uiDecodedPixelBytes, 3);
        }
    }
    pixels.m_vBytes.resize(count * static_cast<size_t>(pixels.m_iChannels));
}

/// Qt decodes the common pictures into an image of the right size and format that it is handed,
/// so they are decoded straight into the pixels' own bytes and turned there: a large picture is
/// then held once, not twice. Nothing where Qt decodes into an image of its own, which is then
/// in `image`.
std::optional<KivPixels> ReadIntoOwnBytes(QImageReader& reader, QImage& image)
{
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32))
    {
        image = reader.read();
        return std::nullopt;
    }
    KivPixels pixels = {size.width(), size.height(), format == QImage::Format_ARGB32 ? 4 : 3, {}};
    pixels.m_vBytes.resize(static_cast<size_t>(size.width()) * size.height() *
                           c_uiDecodedPixelBytes);
    QImage target(pixels.m_vBytes.data(), size.width(), size.height(),
                  static_cast<qsizetype>(size.width()) * c_uiDecodedPixelBytes, format);
    if (!reader.read(&target))
    {
        return std::nullopt;
    }
    if (target.constBits() != pixels.m_vBytes.data() || target.format() != format ||
        target.size() != size)
    {
        image = std::move(target);
        return std::nullopt;
    }
    target = QImage();
    ToOwnLayout(pixels);
    return pixels;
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

/// `targa` when only Qt's Targa reader may read the file.
std::optional<KivPixels> ReadWithQt(const CPictureFile& file, const std::string& path, bool targa,
                                    std::string& refusal)
{
    FollowPixelLimit();
    QFile device;
    if (!device.open(file.GetDescriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    {
        return std::nullopt;
    }
    // Qt knows a format by the file's extension first, as it does when it is handed the path.
    QImageReader reader(&device,
                        QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1());
    if (targa)
    {
        reader.setFormat("tga");
        reader.setAutoDetectImageFormat(false);
    }
    refusal = RefuseSizeForQt(reader, file.GetSize());
    if (!refusal.empty())
    {
        return std::nullopt;
    }
    QImage image;
    if (std::optional<KivPixels> pixels = ReadIntoOwnBytes(reader, image))
    {
        return pixels;
    }
    if (image.isNull())
    {
        // Some decoders tell the size only once they read.
        refusal = RefuseSizeForQt(reader, file.GetSize());
        return std::nullopt;
    }
    const int channels = image.hasAlphaChannel() ? 4 : 3;
    image.convertTo(channels == 4 ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    return ToPixels(image, channels, true);
}

using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

/// Null also for a file that ends early, which FreeImage would fill up with whatever it finds, and
/// for one that FreeImage complains of.
Bitmap LoadWholeBitmap(FREE_IMAGE_FORMAT format, const CPictureFile& file, int flags = 0)
{
    ListenToFreeImage();
    const int complaintsBefore = GetFreeImageComplaints();
    FreeImageIO io = FreeImageSourceIo();
    SFreeImageSource source = {file};
    Bitmap bitmap(FreeImage_LoadFromHandle(format, &io, &source, flags), FreeImage_Unload);
    if (source.m_bEndedEarly || GetFreeImageComplaints() != complaintsBefore)
    {
        bitmap.reset();
    }
    return bitmap;
}

/// FreeImage's rows come from the bottom up already.
KivPixels FromBitmap(FIBITMAP* bitmap, int channels)
{
    const auto width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const auto height = static_cast<int>(FreeImage_GetHeight(bitmap));
    KivPixels pixels = {width, height, channels, {}};
    pixels.m_vBytes.resize(static_cast<size_t>(width) * height * channels);
    uint8_t* target = pixels.m_vBytes.data();
    for (int row = 0; row < height; ++row)
    {
        const BYTE* source = FreeImage_GetScanLine(bitmap, row);
        for (int column = 0; column < width; ++column, target += channels)
        {
            std::memcpy(target, source + size_t{4} * column, static_cast<size_t>(channels));
        }
    }
    return pixels;
}

/// A Targa file, which has no signature, is taken as the check took it.
std::optional<KivPixels> ReadWithFreeImage(FREE_IMAGE_FORMAT format, const CPictureFile& file,
                                           std::string& refusal)
{
    // FreeImage's readers trust that the file is of the format that they are handed.
    FreeImageIO io = FreeImageSourceIo();
    SFreeImageSource probe = {file};
    if (format != FIF_TARGA && FreeImage_GetFileTypeFromHandle(&io, &probe, 0) != format)
    {
        return std::nullopt;
    }
    if (FreeImage_FIFSupportsNoPixels(format))
    {
        // A header that the decoder cannot even read is no picture to decode in full.
        const Bitmap header = LoadWholeBitmap(format, file, FIF_LOAD_NOPIXELS);
        refusal = header ? RefuseProbedSize(FreeImage_GetWidth(header.get()),
                                            FreeImage_GetHeight(header.get()), file.GetSize())
                         : std::string("its header is damaged");
        if (!refusal.empty())
        {
            return std::nullopt;
        }
    }
    Bitmap stored = LoadWholeBitmap(format, file);
    if (!stored)
    {
        return std::nullopt;
    }
    const bool hasAlpha =
        FreeImage_GetBPP(stored.get()) % 32 == 0 || FreeImage_IsTransparent(stored.get());
    const Bitmap bitmap(FreeImage_ConvertTo32Bits(stored.get()), FreeImage_Unload);
    stored.reset();
    return bitmap ? std::optional(FromBitmap(bitmap.get(), hasAlpha ? 4 : 3)) : std::nullopt;
}

/// Our own reader keeps every pixel of a level whose size is no multiple of a block.
std::optional<KivPixels> ReadDds(const CPictureFile& file)
{
    const std::optional<SDdsImage> image = KivLoadDDS(file, false);
    return image ? std::optional(DecodeDdsPixels(*image)) : std::nullopt;
}

/// Nothing when the file cannot be read, or when it is refused, which `refusal` then says.
std::optional<KivPixels> ReadPicture(const std::string& path, std::string& refusal)
{
    const std::optional<CPictureFile> file = CPictureFile::Open(path, &refusal);
    if (!file)
    {
        return std::nullopt;
    }
    refusal = CheckPictureFile(*file, path);
    if (!refusal.empty())
    {
        return std::nullopt;
    }

    // Qt reads no DDS, loses the colours under a TIFF's alpha, where a normal map needs them, and
    // reads only the Targa files that end in the footer of the format's second version.
    const bool targa = IsTakenForTarga(*file, path);
    const FREE_IMAGE_FORMAT format = targa ? FIF_TARGA : FreeImage_GetFIFFromFilename(path.c_str());
    std::optional<KivPixels> pixels;
    if (format == FIF_DDS)
    {
        pixels = ReadDds(*file);
    }
    if (!pixels && (format == FIF_DDS || format == FIF_TIFF || targa))
    {
        pixels = ReadWithFreeImage(format, *file, refusal);
    }
    return pixels || !refusal.empty() ? std::move(pixels) : ReadWithQt(*file, path, targa, refusal);
}

} // namespace

std::optional<KivPixels> DecodePicture(const std::string& path, std::string& refusal)
try
{
    refusal.clear();
    return ReadPicture(path, refusal);
}
catch (const std::bad_alloc&)
{
    refusal = "there is not memory enough for it";
    return std::nullopt;
}

std::optional<KivPixels> DecodePicture(const std::string& path, bool widen)
try
{
    std::string refusal;
    std::optional<KivPixels> pixels = DecodePicture(path, refusal);
    if (!refusal.empty())
    {
        KivPrintf("<warning>The picture [%s] is not read: %s.\n", path.c_str(), refusal.c_str());
        return std::nullopt;
    }
    int width = pixels ? pixels->m_iWidth : 0;
    while (widen && pixels && width * pixels->m_iChannels % c_iRowAlignment != 0)
    {
        ++width;
    }
    if (pixels && width != pixels->m_iWidth)
    {
        return ResizePicture(*pixels, width, pixels->m_iHeight);
    }
    return pixels;
}
catch (const std::bad_alloc&)
{
    KivPrintf("<warning>The picture [%s] is not read: there is not memory enough for it.\n",
              path.c_str());
    return std::nullopt;
}

std::string RefusePictureSize(const std::string& path)
{
    std::string refusal;
    const std::optional<CPictureFile> file = CPictureFile::Open(path, &refusal);
    if (!file)
    {
        return refusal;
    }
    refusal = CheckPictureFile(*file, path);
    if (refusal.empty())
    {
        QFile device;
        if (device.open(file->GetDescriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        {
            QImageReader reader(
                &device, QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1());
            refusal = RefuseSizeForQt(reader, file->GetSize());
        }
    }
    return refusal;
}

std::optional<KivPixels> ResizePicture(const KivPixels& pixels, int width, int height)
try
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
catch (const std::bad_alloc&)
{
    return std::nullopt;
}
