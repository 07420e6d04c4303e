#include "mapforge/Bitmap.h"

#include "pictures/checks/PictureClaim.h"
#include "math/Saturate.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace
{
BYTE ToByte(float channel)
{
    return SaturateToInt<BYTE>(channel * 255.0f + 0.5f);
}

/// FreeImage would tone-map floats; a texture's values must stay as they are, cut off at 0 and 1.
Bitmap ClampFloatsToBytes(FIBITMAP* image)
{
    const Bitmap floats(FreeImage_ConvertToRGBAF(image));
    if (!floats)
    {
        return nullptr;
    }

    const bool hasAlpha = FreeImage_GetImageType(image) == FIT_RGBAF;
    Bitmap bytes(FreeImage_Allocate(static_cast<int>(FreeImage_GetWidth(image)),
                                    static_cast<int>(FreeImage_GetHeight(image)),
                                    hasAlpha ? 32 : 24));
    if (!bytes)
    {
        return nullptr;
    }
    FreeImage_CloneMetadata(bytes.get(), image);

    const CPixels pixels(bytes.get());
#pragma omp parallel for schedule(static)
    for (int y = 0; y < pixels.Height(); ++y)
    {
        const auto* row = reinterpret_cast<const FIRGBAF*>(FreeImage_GetScanLine(floats.get(), y));
        for (int x = 0; x < pixels.Width(); ++x)
        {
            BYTE* pixel = pixels.At(x, y);
            pixel[FI_RGBA_RED] = ToByte(row[x].red);
            pixel[FI_RGBA_GREEN] = ToByte(row[x].green);
            pixel[FI_RGBA_BLUE] = ToByte(row[x].blue);
            if (hasAlpha)
            {
                pixel[FI_RGBA_ALPHA] = ToByte(row[x].alpha);
            }
        }
    }
    return bytes;
}

Bitmap GreyToTrueColor(const Bitmap& grey)
{
    return Bitmap(FreeImage_ConvertTo24Bits(grey.get()));
}

/// FreeImage reports only through a global callback, on the thread that decodes.
thread_local int t_iDecoderComplaints = 0;

void PrintAndCountMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    ++t_iDecoderComplaints;
    if (format != FIF_UNKNOWN)
    {
        std::printf("%s Format\n", FreeImage_GetFormatFromFIF(format));
    }
    std::printf("%s\n", message);
}

/// Loads with the given flags; null also when FreeImage complains on the way.
Bitmap LoadUncontested(FREE_IMAGE_FORMAT format, const std::string& path, int flags)
{
    static std::once_flag installed;
    std::call_once(installed, [] { FreeImage_SetOutputMessage(PrintAndCountMessage); });
    const int complaintsBefore = t_iDecoderComplaints;
    Bitmap bitmap(FreeImage_Load(format, path.c_str(), flags));
    return t_iDecoderComplaints == complaintsBefore ? std::move(bitmap) : nullptr;
}

/// Why the header's size is refused, by our own reading of it or else by the decoder's.
std::string RefuseClaim(FREE_IMAGE_FORMAT format, const std::string& path)
{
    std::string refusal = CheckPictureFile(path, format == FIF_TARGA);
    if (refusal.empty() && FreeImage_FIFSupportsNoPixels(format))
    {
        // A header that the decoder cannot even read is no picture to decode in full.
        const Bitmap header = LoadUncontested(format, path, FIF_LOAD_NOPIXELS);
        std::error_code ignored;
        refusal = header ? RefusePictureClaim({FreeImage_GetWidth(header.get()),
                                               FreeImage_GetHeight(header.get())},
                                              std::filesystem::file_size(path, ignored))
                         : "its header is damaged";
    }
    return refusal;
}
} // namespace

Bitmap LoadBitmap(const std::string& path, std::string* refusal)
{
    // Only a format without a signature is known by the name alone: the readers of the others
    // trust that the file is theirs, and take a stranger's bytes for sizes.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN && FreeImage_GetFIFFromFilename(path.c_str()) == FIF_TARGA)
    {
        format = FIF_TARGA;
    }
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
    {
        return nullptr;
    }

    // The drawing decoder writes past its buffers when a drawing's pixel records disagree with
    // their bounds, which only a walk through every drawing command could tell beforehand.
    std::string reason =
        format == FIF_PICT ? "its decoder does not read drawings (PICT) safely, so they are refused"
                           : RefuseClaim(format, path);
    Bitmap bitmap = reason.empty() ? LoadUncontested(format, path, 0) : nullptr;
    if (reason.empty() && !bitmap && std::filesystem::exists(path))
    {
        reason = "the decoder found it damaged";
    }
    if (refusal != nullptr)
    {
        *refusal = std::move(reason);
    }
    return bitmap;
}

bool IsTrueColor(FIBITMAP* image)
{
    return FreeImage_GetImageType(image) == FIT_BITMAP && FreeImage_GetBPP(image) >= 24;
}

Bitmap ToTrueColor(FIBITMAP* image)
{
    switch (FreeImage_GetImageType(image))
    {
    case FIT_BITMAP:
        return Bitmap(FreeImage_GetBPP(image) == 32 || FreeImage_IsTransparent(image)
                          ? FreeImage_ConvertTo32Bits(image)
                          : FreeImage_ConvertTo24Bits(image));
    case FIT_RGB16:
        return Bitmap(FreeImage_ConvertTo24Bits(image));
    case FIT_RGBA16:
        return Bitmap(FreeImage_ConvertTo32Bits(image));
    case FIT_FLOAT:
    case FIT_RGBF:
    case FIT_RGBAF:
        return ClampFloatsToBytes(image);
    case FIT_UINT16:
        return GreyToTrueColor(Bitmap(FreeImage_ConvertTo8Bits(image)));
    default:
        // The other types have no agreed white, so their own range is stretched over the bytes.
        return GreyToTrueColor(Bitmap(FreeImage_ConvertToStandardType(image, TRUE)));
    }
}

Bitmap MakeBlackImageLike(FIBITMAP* model)
{
    Bitmap image(FreeImage_Allocate(static_cast<int>(FreeImage_GetWidth(model)),
                                    static_cast<int>(FreeImage_GetHeight(model)), 24));
    FreeImage_CloneMetadata(image.get(), model);
    return image;
}

CPixels::CPixels(FIBITMAP* image)
    : m_pBits(FreeImage_GetBits(image)), m_iWidth(static_cast<int>(FreeImage_GetWidth(image))),
      m_iHeight(static_cast<int>(FreeImage_GetHeight(image))), m_uPitch(FreeImage_GetPitch(image)),
      m_uPixelSize(FreeImage_GetBPP(image) / 8)
{
}

void CPixels::SetGrey(int x, int y, BYTE grey) const
{
    BYTE* pixel = At(x, y);
    pixel[FI_RGBA_RED] = grey;
    pixel[FI_RGBA_GREEN] = grey;
    pixel[FI_RGBA_BLUE] = grey;
}
