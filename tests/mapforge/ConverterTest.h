/*
 * Gives the converter tests a fixture that paints small bitmaps, stores them in a temporary
 * folder, converts them inside the process and reads single pixels back. Names are relative to
 * that folder, and colours are given as red, green, blue and alpha from 0 to 255.
 */
#pragma once

#include "mapforge/Options.h"
#include "mapforge/Run.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>

/// Red, green, blue, alpha.
using Color = std::array<int, 4>;

/// Runs conversions between files of a temporary folder.
class CConverterTest : public testing::Test
{
protected:
    static Bitmap Paint(int width, int height, const std::function<Color(int, int)>& colorAt)
    {
        Bitmap image(FreeImage_Allocate(width, height, 32));
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const Color color = colorAt(x, y);
                // RGBQUAD is filled with blue first, hence the swapped indices. The casts keep
                // only the low byte, so 256 would become 0.
                RGBQUAD quad = {BYTE(color[2]), BYTE(color[1]), BYTE(color[0]), BYTE(color[3])};
                FreeImage_SetPixelColor(image.get(), x, y, &quad);
            }
        }
        return image;
    }

    static Bitmap Fill(const Color& color)
    {
        // Uneven sides, so that swapped ones would show. The default pixel of ReadPixel, 4, 2, is
        // the last one of this size.
        return Paint(5, 3, [&](int, int) { return color; });
    }

    void Store(const std::string& name, const Bitmap& image) const
    {
        const std::string path = m_cFolder.Write(name, "");
        ASSERT_TRUE(
            FreeImage_Save(FreeImage_GetFIFFromFilename(path.c_str()), image.get(), path.c_str()));
    }

    bool Convert(const std::string& source, const std::string& destination,
                 std::vector<std::string> arguments = {}) const
    {
        // The paths go last, so an option that lacks a value could take one of them.
        arguments.push_back(m_cFolder.Path(source));
        arguments.push_back(m_cFolder.Path(destination));
        return ConvertTexture(ParseOptions(arguments));
    }

    /// All -1 when the file is missing.
    Color ReadPixel(const std::string& name, int x = 4, int y = 2) const
    {
        const Bitmap stored = LoadBitmap(m_cFolder.Path(name));
        const Bitmap image(stored ? FreeImage_ConvertTo32Bits(ToTrueColor(stored.get()).get())
                                  : nullptr);
        RGBQUAD quad = {};
        if (!FreeImage_GetPixelColor(image.get(), x, y, &quad))
        {
            return {-1, -1, -1, -1};
        }
        return {quad.rgbRed, quad.rgbGreen, quad.rgbBlue, quad.rgbReserved};
    }

    CTempFolder m_cFolder;
};
