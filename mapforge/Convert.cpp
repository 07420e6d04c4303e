#include "mapforge/Convert.h"

#include "core/KivAtomicFile.h"
#include "core/KivPaths.h"
#include "mapforge/OutputNames.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
/// The colour bytes of a pixel, in the order of the mix colour's bytes.
constexpr std::array c_aiColorChannels = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE};

/// Always answers false, for the caller to hand on.
bool ReportUnwritten(const std::string& path, const std::string& reason)
{
    std::fprintf(stderr, "MapForge: cannot write \"%s\": %s\n", path.c_str(), reason.c_str());
    return false;
}

unsigned Brightest(const BYTE* pixel)
{
    return std::max({pixel[FI_RGBA_RED], pixel[FI_RGBA_GREEN], pixel[FI_RGBA_BLUE]});
}

/// Tints a pixel, then gives it back half of the brightness that the tint took or added.
void MixColor(BYTE* pixel, uint32_t color, float weight)
{
    const unsigned brightnessBefore = Brightest(pixel);
    for (const int channel : c_aiColorChannels)
    {
        const auto tint = static_cast<float>(color & 0xFF);
        const auto own = static_cast<float>(pixel[channel]);
        pixel[channel] = static_cast<BYTE>(tint * weight + own * (1.0f - weight));
        color >>= 8;
    }

    const unsigned brightnessAfter = Brightest(pixel);
    if (brightnessAfter == 0)
    {
        return;
    }
    const unsigned halfway = (brightnessBefore + brightnessAfter) / 2;
    for (const int channel : c_aiColorChannels)
    {
        pixel[channel] = static_cast<BYTE>(pixel[channel] * halfway / brightnessAfter);
    }
}

bool ChangePixels(Bitmap& image, const SPixelChanges& changes)
{
    const bool mixes = changes.m_fMixWeight > 0.0f;
    if (!mixes && !changes.m_bFlipGreen)
    {
        return true;
    }
    if (!IsTrueColor(image.get()))
    {
        Bitmap converted = ToTrueColor(image.get());
        if (!converted)
        {
            return false;
        }
        image = std::move(converted);
    }

    const CPixels pixels(image.get());
    const float weight = std::min(changes.m_fMixWeight, 1.0f);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < pixels.Height(); ++y)
    {
        for (int x = 0; x < pixels.Width(); ++x)
        {
            BYTE* pixel = pixels.At(x, y);
            if (changes.m_bFlipGreen)
            {
                pixel[FI_RGBA_GREEN] = 255 - pixel[FI_RGBA_GREEN];
            }
            if (mixes)
            {
                MixColor(pixel, changes.m_uMixColor, weight);
            }
        }
    }
    return true;
}

bool FormatHolds(FREE_IMAGE_FORMAT format, FIBITMAP* image)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
    if (!FreeImage_FIFSupportsExportType(format, type))
    {
        return false;
    }
    if (format == FIF_EXR)
    {
        return true;
    }

    const auto depth = static_cast<int>(FreeImage_GetBPP(image));
    if (format == FIF_JPEG && depth == 32)
    {
        // FreeImage offers 32 bits too, but means CMYK by that and fails on anything else.
        return false;
    }
    // The depths are those of byte pixels, so samples of 16 bits go out as a 24-bit copy.
    return FreeImage_FIFSupportsExportBPP(format, depth);
}

/// A copy that the format can store: floats for EXR, else 24 bits.
Bitmap FitToFormat(FREE_IMAGE_FORMAT format, FIBITMAP* image)
{
    if (format == FIF_EXR)
    {
        return Bitmap(HasAlpha(image) ? FreeImage_ConvertToRGBAF(image)
                                      : FreeImage_ConvertToRGBF(image));
    }

    Bitmap fitted(FreeImage_ConvertTo24Bits(image));
    if (!fitted)
    {
        // Grey and float samples, which FreeImage does not turn into 24 bits at once.
        fitted = ToTrueColor(image);
        if (fitted && !FormatHolds(format, fitted.get()))
        {
            fitted.reset(FreeImage_ConvertTo24Bits(fitted.get()));
        }
    }
    return fitted;
}

/// Encodes in memory first, since FreeImage neither checks its writes nor cleans up after them.
bool Save(FREE_IMAGE_FORMAT format, FIBITMAP* image, const std::string& path)
{
    const std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> memory(
        FreeImage_OpenMemory(), &FreeImage_CloseMemory);
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (image == nullptr || !FormatHolds(format, image) ||
        !FreeImage_SaveToMemory(format, image, memory.get(), 0) ||
        !FreeImage_AcquireMemory(memory.get(), &bytes, &size))
    {
        return ReportUnwritten(path, "the image cannot be stored in this format");
    }

    KivAtomicFile file(path);
    file.Write(bytes, size);
    return file.Commit() || ReportUnwritten(path, file.GetError());
}

/// A 32-bit copy, or nothing when all of the image is opaque.
Bitmap CopyIfTransparent(FIBITMAP* image)
{
    Bitmap copy = FreeImage_IsTransparent(image) ? ToTrueColor(image) : nullptr;
    return copy && FreeImage_GetColorType(copy.get()) == FIC_RGBALPHA ? std::move(copy) : nullptr;
}
} // namespace

bool ConvertAndSave(Bitmap& image, const std::string& path, const SPixelChanges& changes)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format))
    {
        return ReportUnwritten(path, "the extension names no format that can be written");
    }
    if (!image || !ChangePixels(image, changes))
    {
        return ReportUnwritten(path, "the pixels cannot be converted");
    }

    if (FormatHolds(format, image.get()))
    {
        return Save(format, image.get(), path);
    }
    return Save(format, FitToFormat(format, image.get()).get(), path);
}

bool HasAlpha(FIBITMAP* image)
{
    return CopyIfTransparent(image) != nullptr;
}

bool SeparateAlpha(FIBITMAP* image, const std::string& destination, bool invert)
{
    const Bitmap colors = CopyIfTransparent(image);
    if (!colors)
    {
        return false;
    }

    Bitmap grey = MakeBlackImageLike(image);
    const CPixels source(colors.get());
    const CPixels target(grey.get());
    for (int y = 0; y < target.Height(); ++y)
    {
        for (int x = 0; x < target.Width(); ++x)
        {
            const BYTE alpha = source.At(x, y)[FI_RGBA_ALPHA];
            target.SetGrey(x, y, invert ? 255 - alpha : alpha);
        }
    }

    return ConvertAndSave(grey, MakeAlphaImagePath(destination));
}
