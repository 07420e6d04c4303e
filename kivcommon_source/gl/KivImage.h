#pragma once

#include "core/KivPixels.h"

#include <optional>
#include <string>

/// A decoded picture. Rows run from the bottom up without gaps; a pixel is blue, green, red and,
/// with four bytes, alpha. Nothing here needs OpenGL.
class KivImage
{
public:
    /// Replaces the picture by one whose bytes are all 0.
    void Allocate(int width, int height, int bytesPerPixel);

    /// Reads a Targa file itself and leaves the rest to the application, which with `widenRows`
    /// stretches the picture until a row is a multiple of 16 bytes. On failure nothing changes.
    bool Load(const std::string& path, bool widenRows = false);

    /// Rescales smoothly, through the application. On failure nothing changes.
    bool Resize(int width, int height);

    int GetWidth() const { return m_cPixels.m_iWidth; }
    int GetHeight() const { return m_cPixels.m_iHeight; }
    int GetBytesPerPixel() const { return m_cPixels.m_iChannels; }
    bool HasAlpha() const { return m_cPixels.m_iChannels == 4; }
    bool IsEmpty() const { return m_cPixels.m_vBytes.empty(); }

    /// Null when the image is empty.
    uint8_t* GetPixels() { return IsEmpty() ? nullptr : m_cPixels.m_vBytes.data(); }
    const uint8_t* GetPixels() const { return IsEmpty() ? nullptr : m_cPixels.m_vBytes.data(); }
    size_t GetByteCount() const { return m_cPixels.m_vBytes.size(); }

    /// The first byte of a pixel; y counts from the bottom.
    uint8_t* GetPixel(int x, int y) { return m_cPixels.m_vBytes.data() + OffsetOf(x, y); }
    const uint8_t* GetPixel(int x, int y) const
    {
        return m_cPixels.m_vBytes.data() + OffsetOf(x, y);
    }

    /// The formats that `Load` reads, for a file dialog.
    static std::string GetFileFilter();

private:
    bool Adopt(std::optional<KivPixels> pixels);

    size_t OffsetOf(int x, int y) const
    {
        return (static_cast<size_t>(y) * m_cPixels.m_iWidth + x) * m_cPixels.m_iChannels;
    }

    KivPixels m_cPixels;
};
