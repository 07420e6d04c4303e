#pragma once

#include <memory>
#include <string>

#include <FreeImage.h>

struct SBitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};

/// An owned image. Every function that answers one answers null when it fails.
using Bitmap = std::unique_ptr<FIBITMAP, SBitmapDeleter>;

/// Reads an image, telling its format from the content or else from the name. A header that claims
/// more pixels than the limit allows or than the file holds is refused before anything is
/// allocated, and so is a file that the decoder complains of; `refusal` then says why, and stays
/// empty when the file is simply no image that can be read.
Bitmap LoadBitmap(const std::string& path, std::string* refusal = nullptr);

/// Whether the image has one byte each of red, green, blue and perhaps alpha in every pixel.
bool IsTrueColor(FIBITMAP* image);

/// A true-colour copy of any image: 32 bits when the source can be transparent, else 24.
Bitmap ToTrueColor(FIBITMAP* image);

/// A black 24-bit image with the size and metadata of `model`.
Bitmap MakeBlackImageLike(FIBITMAP* model);

/// Addresses the pixels of a true-colour image. Row 0 is the bottom of the picture.
/// A null image has no pixels.
class CPixels
{
public:
    explicit CPixels(FIBITMAP* image);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    /// The pixel's bytes, to be indexed with `FI_RGBA_RED` and its kin.
    BYTE* At(int x, int y) const { return m_pBits + y * m_uPitch + x * m_uPixelSize; }

    void SetGrey(int x, int y, BYTE grey) const;

private:
    BYTE* m_pBits;
    int m_iWidth;
    int m_iHeight;
    size_t m_uPitch;
    size_t m_uPixelSize;
};
