/*
 * Decodes a Targa picture into a `KivImage` whose rows run from the bottom up. The header is
 * checked first, then the amount of data against the pixel count; after that the image is
 * allocated, filled and turned the right way round. `LoadTarga` reads the front of the file to
 * learn how much the pixels can take, reads that much and passes it to `DecodeTarga`. A step that
 * fails gives nothing, not a partly filled image.
 */
#include "gl/TargaReader.h"

#include "core/KivLittleEndian.h"
#include "gl/PixelRows.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t c_uiHeaderSize = 18;
constexpr uint8_t c_uiRunFlag = 0x80;
constexpr size_t c_uiMaxPacketPixels = 128;

struct STargaHeader
{
    size_t m_uiDataOffset = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    size_t m_uiStoredPixelBytes = 0; ///< 1 for grey.
    bool m_bRunLength = false;
    bool m_bRightToLeft = false;
    bool m_bTopToBottom = false;

    size_t GetPixelCount() const { return static_cast<size_t>(m_iWidth) * m_iHeight; }
};

std::optional<STargaHeader> ReadHeader(std::string_view file)
{
    enum EImageType
    {
        TrueColor = 2,
        Grey = 3,
        RunLengthTrueColor = 10,
        RunLengthGrey = 11,
    };

    if (file.size() < c_uiHeaderSize)
    {
        return std::nullopt;
    }
    const auto byteAt = [file](size_t offset) { return ReadLittleEndian<uint8_t>(file, offset); };
    const bool hasColorMap = byteAt(1) != 0;
    const int type = byteAt(2);
    const int descriptor = byteAt(17);
    // An identification text of the length in byte 0 may stand between the header and the pixels.
    const STargaHeader header = {.m_uiDataOffset = c_uiHeaderSize + byteAt(0),
                                 .m_iWidth = ReadLittleEndian<uint16_t>(file, 12),
                                 .m_iHeight = ReadLittleEndian<uint16_t>(file, 14),
                                 .m_uiStoredPixelBytes = byteAt(16) / 8u,
                                 .m_bRunLength =
                                     type == RunLengthTrueColor || type == RunLengthGrey,
                                 .m_bRightToLeft = (descriptor & 0x10) != 0,
                                 .m_bTopToBottom = (descriptor & 0x20) != 0};

    // 16 bit colour gives 2 here and is refused, while grey has to give 1.
    const size_t pixelBytes = header.m_uiStoredPixelBytes;
    const bool isColor =
        (type == TrueColor || type == RunLengthTrueColor) && (pixelBytes == 3 || pixelBytes == 4);
    const bool isGrey = (type == Grey || type == RunLengthGrey) && pixelBytes == 1;
    if (hasColorMap || !(isColor || isGrey) || header.GetPixelCount() == 0 ||
        header.GetPixelCount() > GetPicturePixelLimit() || header.m_uiDataOffset > file.size())
    {
        return std::nullopt;
    }
    return header;
}

/// The most pixels that so many bytes can describe.
size_t PixelCapacity(const STargaHeader& header, size_t dataBytes)
{
    // A run packet takes a count byte and one stored pixel for up to 128 pixels. Ten bytes of 32
    // bit data hold two such packets, so at most 256 pixels.
    return header.m_bRunLength ? dataBytes / (1 + header.m_uiStoredPixelBytes) * c_uiMaxPacketPixels
                               : dataBytes / header.m_uiStoredPixelBytes;
}

/// Appends stored pixels, grey ones as three equal bytes, and answers the new end.
uint8_t* CopyPixels(const STargaHeader& header, std::string_view stored, uint8_t* target)
{
    if (header.m_uiStoredPixelBytes > 1)
    {
        std::memcpy(target, stored.data(), stored.size());
        return target + stored.size();
    }
    for (const char grey : stored)
    {
        target = std::fill_n(target, 3, static_cast<uint8_t>(grey));
    }
    return target;
}

bool ExpandPackets(const STargaHeader& header, std::string_view data, uint8_t* target)
{
    for (size_t missing = header.GetPixelCount(); missing > 0;)
    {
        if (data.empty())
        {
            return false;
        }
        const auto packet = static_cast<uint8_t>(data.front());
        // 0x83 stands for one stored pixel shown four times, 0x02 for three stored pixels. Cutting
        // the count to `missing` keeps `target` inside the image.
        const bool isRun = (packet & c_uiRunFlag) != 0;
        // A packet that runs past the last pixel stops at it.
        const size_t count = std::min<size_t>((packet & ~c_uiRunFlag) + 1u, missing);
        const size_t storedBytes = (isRun ? 1 : count) * header.m_uiStoredPixelBytes;
        if (data.size() < 1 + storedBytes)
        {
            return false;
        }
        for (size_t copy = 0; copy < (isRun ? count : 1); ++copy)
        {
            target = CopyPixels(header, data.substr(1, storedBytes), target);
        }
        data.remove_prefix(1 + storedBytes);
        missing -= count;
    }
    return true;
}

void Orient(const STargaHeader& header, KivImage& image)
{
    const size_t pixelBytes = image.GetBytesPerPixel();
    const size_t rowBytes = pixelBytes * image.GetWidth();
    if (header.m_bRightToLeft)
    {
        for (int row = 0; row < image.GetHeight(); ++row)
        {
            // Each pixel counts as a row here, so that pixels change places but their colour bytes
            // keep their order.
            ReverseRows({image.GetPixel(0, row), rowBytes}, pixelBytes);
        }
    }
    if (header.m_bTopToBottom)
    {
        ReverseRows({image.GetPixels(), image.GetByteCount()}, rowBytes);
    }
}
} // namespace

std::optional<KivImage> DecodeTarga(std::string_view file)
{
    const std::optional<STargaHeader> header = ReadHeader(file);
    if (!header)
    {
        return std::nullopt;
    }
    const std::string_view data = file.substr(header->m_uiDataOffset);
    // Checked before the allocation, so that a short file with a large size in its header does not
    // make a large image.
    if (PixelCapacity(*header, data.size()) < header->GetPixelCount())
    {
        return std::nullopt;
    }

    KivImage image;
    image.Allocate(header->m_iWidth, header->m_iHeight, header->m_uiStoredPixelBytes == 4 ? 4 : 3);
    if (!header->m_bRunLength)
    {
        // Bytes after the last pixel, such as a footer, are left out; copying them would run past
        // the image.
        CopyPixels(*header, data.substr(0, header->GetPixelCount() * header->m_uiStoredPixelBytes),
                   image.GetPixels());
    }
    else if (!ExpandPackets(*header, data, image.GetPixels()))
    {
        return std::nullopt;
    }
    Orient(*header, image);
    return image;
}

std::optional<KivImage> LoadTarga(const CPictureFile& file)
{
    constexpr size_t c_uiMostIdentification = 255;
    // `ReadHeader` refuses data that ends before the pixels start. The front therefore has to
    // cover the longest identification text: 18 + 255 = 273 bytes.
    const std::optional<std::string> head = file.Read(0, c_uiHeaderSize + c_uiMostIdentification);
    const std::optional<STargaHeader> header = head ? ReadHeader(*head) : std::nullopt;
    if (!header)
    {
        return std::nullopt;
    }
    // At worst every pixel comes in a packet of its own.
    const size_t pixelBytes = header->m_uiStoredPixelBytes + (header->m_bRunLength ? 1 : 0);
    // For 100 by 100 run-length coded pixels of 24 bits this asks for 40,000 bytes beyond the data
    // offset, 4 for each pixel.
    const std::optional<std::string> bytes =
        file.Read(0, header->m_uiDataOffset + header->GetPixelCount() * pixelBytes);
    return bytes ? DecodeTarga(*bytes) : std::nullopt;
}
