/*
 * Fills a picture from a file, by rescaling or with zeros. Targa files are tried with the reader
 * here first, and what it does not yield goes to the application, whose results replace the pixels
 * only if `Adopt` finds bytes in them.
 */
#include "gl/KivImage.h"

#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "core/KivText.h"
#include "gl/TargaReader.h"
#include "pictures/checks/PictureFile.h"

#include <algorithm>
#include <new>

void KivImage::Allocate(int width, int height, int bytesPerPixel)
{
    // The assignment also empties the byte vector, so `resize` zeroes every byte. The offset of
    // the row after the last is the total size: 24 for 4 × 2 pixels of 3 bytes.
    m_cPixels = {.m_iWidth = std::max(width, 0),
                 .m_iHeight = std::max(height, 0),
                 .m_iChannels = std::max(bytesPerPixel, 0)};
    m_cPixels.m_vBytes.resize(OffsetOf(0, GetHeight()));
}

bool KivImage::Load(const std::string& path, bool widenRows)
{
    if (EqualsNoCase(ExtensionOfPath(path), "tga"))
    {
        // The application's decoder says why a file that is no picture of ours is refused.
        const std::optional<CPictureFile> file = CPictureFile::Open(path);
        // Decoding into a separate image keeps the old picture when memory runs out, a case that
        // returns without asking the application.
        std::optional<KivImage> image;
        try
        {
            image = file ? LoadTarga(*file) : std::nullopt;
        }
        catch (const std::bad_alloc&)
        {
            KivPrintf("<warning>The picture [%s] is not read: there is not memory enough for "
                      "it.\n",
                      path.c_str());
            return false;
        }
        if (image)
        {
            *this = std::move(*image);
            return true;
        }
    }
    return Adopt(KivSysApp::Get().LoadImage(path, widenRows));
}

bool KivImage::Resize(int width, int height)
{
    return !IsEmpty() && Adopt(KivSysApp::Get().ResizeImage(m_cPixels, width, height));
}

bool KivImage::Adopt(std::optional<KivPixels> pixels)
{
    if (!pixels || pixels->m_vBytes.empty())
    {
        return false;
    }
    m_cPixels = std::move(*pixels);
    return true;
}

std::string KivImage::GetFileFilter()
{
    return "Images (*.tga *.png *.tif *.tiff *.bmp *.jpg *.jpeg *.gif);;"
           "Targa (*.tga);;PNG (*.png);;TIFF (*.tif *.tiff);;Bitmap (*.bmp);;"
           "JPEG (*.jpg *.jpeg);;Compuserve GIF (*.gif);;All (*.*);;";
}
