#include "mapforge/Bitmap.h"

#include "math/Saturate.h"
#include "pictures/FreeImageSource.h"
#include "pictures/PictureCodec.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <cstdio>
#include <cstring>
#include <new>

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

void PrintMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    if (format != FIF_UNKNOWN)
    {
        std::printf("%s Format\n", FreeImage_GetFormatFromFIF(format));
    }
    std::printf("%s\n", message);
}

/// Loads with the given flags; null also when FreeImage complains on the way or meets the end of
/// the file.
Bitmap LoadUncontested(FREE_IMAGE_FORMAT format, const CPictureFile& file, int flags)
{
    ListenToFreeImage(PrintMessage);
    const int complaintsBefore = GetFreeImageComplaints();
    FreeImageIO io = FreeImageSourceIo();
    SFreeImageSource source = {file};
    Bitmap bitmap(FreeImage_LoadFromHandle(format, &io, &source, flags));
    const bool endedEarly = source.m_bEndedEarly && format != FIF_JPEG;
    return GetFreeImageComplaints() == complaintsBefore && !endedEarly ? std::move(bitmap)
                                                                       : nullptr;
}

/// Why the header's size is refused, by our own reading of it or else by the decoder's. A header
/// that FreeImage cannot read leaves `readable` false.
std::string RefuseClaim(FREE_IMAGE_FORMAT format, const CPictureFile& file, const std::string& path,
                        bool& readable)
{
    readable = true;
    std::string refusal = CheckPictureFile(file, path, format == FIF_TARGA);
    if (refusal.empty() && FreeImage_FIFSupportsNoPixels(format))
    {
        const Bitmap header = LoadUncontested(format, file, FIF_LOAD_NOPIXELS);
        readable = header != nullptr;
        refusal = header ? RefusePictureClaim({FreeImage_GetWidth(header.get()),
                                               FreeImage_GetHeight(header.get())},
                                              file.GetSize())
                         : std::string();
    }
    return refusal;
}

/// A picture of the modeler's own decoder, whose rows come from the bottom up as FreeImage's do.
Bitmap FromPixels(const KivPixels& pixels)
{
    const int bits = pixels.m_iChannels * 8;
    Bitmap bitmap(FreeImage_Allocate(pixels.m_iWidth, pixels.m_iHeight, bits, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    const size_t rowBytes = static_cast<size_t>(pixels.m_iWidth) * pixels.m_iChannels;
    for (int row = 0; bitmap && row < pixels.m_iHeight; ++row)
    {
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), row), &pixels.m_vBytes[row * rowBytes],
                    rowBytes);
    }
    return bitmap;
}

Bitmap LoadOpened(const std::string& path, std::string& refusal)
{
    const std::optional<CPictureFile> file = CPictureFile::Open(path, &refusal);
    if (!file)
    {
        return nullptr;
    }
    // Only a format without a signature is known by the name alone: the readers of the others
    // trust that the file is theirs, and take a stranger's bytes for sizes.
    FreeImageIO io = FreeImageSourceIo();
    SFreeImageSource probe = {*file};
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, &probe, 0);
    if (format == FIF_UNKNOWN && FreeImage_GetFIFFromFilename(path.c_str()) == FIF_TARGA)
    {
        format = FIF_TARGA;
    }
    if (format != FIF_UNKNOWN && !FreeImage_FIFSupportsReading(format))
    {
        return nullptr;
    }
    // The drawing decoder writes past its buffers when a drawing's pixel records disagree with
    // their bounds, which only a walk through every drawing command could tell beforehand.
    if (format == FIF_PICT)
    {
        refusal = "its decoder does not read drawings (PICT) safely, so they are refused";
        return nullptr;
    }

    // FreeImage cuts a DDS level down to whole blocks, and refuses some pictures that the
    // modeler's decoder reads; those are read as the modeler reads them.
    if (format != FIF_DDS && format != FIF_UNKNOWN)
    {
        bool readable = true;
        refusal = RefuseClaim(format, *file, path, readable);
        Bitmap bitmap = refusal.empty() && readable ? LoadUncontested(format, *file, 0) : nullptr;
        if (bitmap || !refusal.empty())
        {
            return bitmap;
        }
    }
    const std::optional<KivPixels> pixels = DecodePicture(path, refusal);
    if (!pixels && refusal.empty() && format != FIF_UNKNOWN)
    {
        refusal = "the decoder found it damaged";
    }
    return pixels ? FromPixels(*pixels) : nullptr;
}
} // namespace

Bitmap LoadBitmap(const std::string& path, std::string* refusal)
{
    std::string reason;
    Bitmap bitmap;
    try
    {
        bitmap = LoadOpened(path, reason);
    }
    catch (const std::bad_alloc&)
    {
        reason = "there is not memory enough for it";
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
