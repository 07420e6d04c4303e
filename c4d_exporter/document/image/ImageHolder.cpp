/*
 * Stores a preview image either as decoded pixels or as the untouched bytes of an image file.
 * ImageHolder owns at most one of the two and passes row access on to its DrawPort. That finds the
 * bytes of a row with Locate and lets ConvertPixels copy them or change their kind, cut to the
 * shorter side.
 */
#include "c4d_exporter/document/image/ImageHolder.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <new>

namespace c4d
{
namespace
{
constexpr int c_iMaxSize = 128000;

/// With the weights of JPEG's luminance.
uint8_t ToGrey(ByteView rgb)
{
    // The weights add up to 1000, and the 500 rounds to nearest: pure red gives (76245 + 500) /
    // 1000 = 76.
    return static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

void ConvertPixels(ByteView source, PixelKind sourceKind, std::span<uint8_t> target,
                   PixelKind targetKind)
{
    const size_t sourceSize = GetBytesPerPixel(sourceKind);
    const size_t targetSize = GetBytesPerPixel(targetKind);
    // Counting whole pixels on both sides keeps a short line or a short row from being overrun; an
    // empty span moves nothing.
    const size_t count = std::min(source.size() / sourceSize, target.size() / targetSize);
    if (sourceKind == targetKind)
    {
        std::copy_n(source.begin(), count * sourceSize, target.begin());
        return;
    }

    for (size_t index = 0; index < count; ++index)
    {
        const ByteView pixel = source.subspan(index * sourceSize, sourceSize);
        // The kinds differ here, so one side is grey: its value is either computed from three
        // bytes or repeated into three.
        const uint8_t grey = sourceKind == PixelKind::Grey ? pixel[0] : ToGrey(pixel);
        std::ranges::fill(target.subspan(index * targetSize, targetSize), grey);
    }
}
} // namespace

// The pixel store is sized from the clamped members, so they must stay declared before it. The
// product starts with a size_t and is therefore not computed in int.
DrawPort::DrawPort(int width, int height, PixelKind kind)
    : m_iWidth(std::max(width, 1)), m_iHeight(std::max(height, 1)), m_eKind(kind),
      m_vPixels(GetBytesPerPixel(kind) * m_iWidth * m_iHeight)
{
}

std::pair<size_t, size_t> DrawPort::Locate(int x, int y) const
{
    if (x < 0 || x >= m_iWidth || y < 0 || y >= m_iHeight)
    {
        return {0, 0};
    }
    const size_t pixelSize = GetBytesPerPixel(m_eKind);
    // In an RGB store 10 wide, (3, 2) gives offset (20 + 3) * 3 = 69 and length 7 * 3 = 21, the
    // rest of that row only.
    return {(size_t(y) * m_iWidth + x) * pixelSize, (m_iWidth - x) * pixelSize};
}

void DrawPort::GetLine(int x, int y, std::span<uint8_t> line, PixelKind lineKind) const
{
    const auto [offset, length] = Locate(x, y);
    ConvertPixels(ByteView(m_vPixels).subspan(offset, length), m_eKind, line, lineKind);
}

void DrawPort::SetLine(int x, int y, ByteView line, PixelKind lineKind)
{
    const auto [offset, length] = Locate(x, y);
    ConvertPixels(line, lineKind, std::span(m_vPixels).subspan(offset, length), m_eKind);
}

ImageResult ImageHolder::Init(int width, int height, PixelKind kind)
{
    // Freeing first drops old pixels and encoded bytes alike, so each failure below leaves the
    // holder empty.
    Free();
    if (width > c_iMaxSize || height > c_iMaxSize)
    {
        return ImageResult::Unsupported;
    }
    return AnswerWithoutMemory(ImageResult::Failed,
                               [&]
                               {
                                   m_oPixels.emplace(width, height, kind);
                                   return ImageResult::Done;
                               });
}

void ImageHolder::SetEncodedBytes(MemoryBlock bytes)
{
    // Pixels and encoded bytes exclude each other, so the pixels go before the bytes are taken
    // over.
    m_oPixels.reset();
    m_vEncoded = std::move(bytes);
}

void ImageHolder::GetLine(int x, int y, std::span<uint8_t> line, PixelKind lineKind) const
{
    if (m_oPixels)
    {
        m_oPixels->GetLine(x, y, line, lineKind);
    }
}

void ImageHolder::SetLine(int x, int y, ByteView line, PixelKind lineKind)
{
    if (m_oPixels)
    {
        m_oPixels->SetLine(x, y, line, lineKind);
    }
}
} // namespace c4d
