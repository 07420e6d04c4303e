#pragma once

#include "c4d_exporter/document/base/Bytes.h"

#include <optional>

namespace c4d
{
enum class ImageResult
{
    Done = 1,
    CannotOpen = -1,
    Unsupported = -2, ///< Too large for a holder, or neither grey nor RGB.
    Failed = -3,
    CannotWrite = -4,
    TooLargeForFormat = -7,
};

enum class PixelKind
{
    Grey,
    Rgb,
};

constexpr size_t GetBytesPerPixel(PixelKind kind)
{
    return kind == PixelKind::Grey ? 1 : 3;
}

/// A store of pixels, in rows from the top; black when new.
class DrawPort
{
public:
    DrawPort(int width, int height, PixelKind kind);

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    /// Both move the pixels from (x, y) on that fit `line` and the row, converting between the
    /// store's kind and the line's.
    void GetLine(int x, int y, std::span<uint8_t> line, PixelKind lineKind) const;
    void SetLine(int x, int y, ByteView line, PixelKind lineKind);

private:
    /// The offset and length of the row's bytes from (x, y) on; none for a place outside.
    std::pair<size_t, size_t> Locate(int x, int y) const;

    int m_iWidth;
    int m_iHeight;
    PixelKind m_eKind;
    MemoryBlock m_vPixels;
};

/// A preview that travels with a document: pixels, or the bytes of an image file as they were read,
/// or nothing. Copies are deep.
class ImageHolder
{
public:
    /// Sizes below 1 count as 1. A failure leaves the holder empty.
    ImageResult Init(int width, int height, PixelKind kind);
    void SetEncodedBytes(MemoryBlock bytes);
    void Free() { *this = {}; }

    ByteView GetEncodedBytes() const { return m_vEncoded; }

    /// 0 without pixels.
    int GetWidth() const { return m_oPixels ? m_oPixels->GetWidth() : 0; }
    int GetHeight() const { return m_oPixels ? m_oPixels->GetHeight() : 0; }

    /// As those of `DrawPort`; without pixels they do nothing.
    void GetLine(int x, int y, std::span<uint8_t> line, PixelKind lineKind) const;
    void SetLine(int x, int y, ByteView line, PixelKind lineKind);

private:
    std::optional<DrawPort> m_oPixels;
    MemoryBlock m_vEncoded;
};
} // namespace c4d
