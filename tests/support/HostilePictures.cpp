/*
 * Builds small picture files in memory whose headers promise more than the bytes behind them hold,
 * for trying out image readers. The helpers write single fields, chunks and boxes; the functions
 * above them in rank put one format together each, and HostilePictures pairs the results with file
 * names. Lengths and checksums of the chunks are worked out properly, so that a reader gets past
 * them and meets the claimed size.
 */
#include "tests/support/HostilePictures.h"

#include "tests/support/PictureBytes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace
{
constexpr size_t c_uiKilobyte = 1024;

std::string Png(uint32_t side, const std::string& lastChunk)
{
    std::string header;
    AppendBig(header, side);
    AppendBig(header, side);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit colour with alpha
    // The first row's filter byte and nothing more.
    std::string emptyRows(16, '\0');
    // compress takes the room in the buffer through this variable and answers the bytes used.
    // Without the resize below, the unused zeros would end up in the chunk.
    uLongf compressedSize = emptyRows.size();
    const Bytef filter = 0;
    compress(reinterpret_cast<Bytef*>(emptyRows.data()), &compressedSize, &filter, 1);
    emptyRows.resize(compressedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", emptyRows) + lastChunk;
}

std::string DxtDds()
{
    std::string bytes(c_uiKilobyte, '\0');
    bytes.replace(0, 4, "DDS ");
    PutLittle(bytes, 4, 124, 4);
    PutLittle(bytes, 8, 0x21007, 4); // caps, height, width, pixel format, level count
    PutLittle(bytes, 12, 65536, 4);
    PutLittle(bytes, 16, 65536, 4);
    // Halving 65536 down to 1 makes 17 levels.
    PutLittle(bytes, 28, 17, 4);
    PutLittle(bytes, 76, 32, 4);
    PutLittle(bytes, 80, 0x4, 4); // a four-character code follows
    bytes.replace(84, 4, "DXT1");
    PutLittle(bytes, 108, 0x401008, 4);
    return bytes;
}

std::string UnbackedBmp()
{
    constexpr uint64_t c_uiWidth = 32768;
    constexpr uint64_t c_uiHeight = 16384;
    // The product is exactly 2^31, one more than a signed 32-bit number holds; with the 54 header
    // bytes it still fits the unsigned field.
    constexpr uint64_t c_uiPixelBytes = c_uiWidth * c_uiHeight * 4;
    std::string bytes(c_uiKilobyte, '\0');
    bytes.replace(0, 2, "BM");
    PutLittle(bytes, 2, 54 + c_uiPixelBytes, 4);
    PutLittle(bytes, 10, 54, 4);
    PutLittle(bytes, 14, 40, 4);
    PutLittle(bytes, 18, c_uiWidth, 4);
    PutLittle(bytes, 22, c_uiHeight, 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, 32, 2);
    PutLittle(bytes, 34, c_uiPixelBytes, 4);
    return bytes;
}

std::string OverrunningTarga()
{
    std::string bytes(18, '\0');
    bytes[2] = 10; // run-length true colour
    PutLittle(bytes, 12, 4, 2);
    PutLittle(bytes, 14, 4, 2);
    // Three bytes of colour follow each packet's count. In that count the high bit marks a run and
    // the rest is its length less one: 0x8e gives 14 + 1 and 0x89 gives 9 + 1, so the second run
    // goes 9 pixels too far.
    bytes[16] = 24;
    // A run of 15 pixels, then one of 10, for 16 pixels in all.
    return bytes + std::string("\x8e\x01\x02\x03\x89\x04\x05\x06", 8);
}
// Keeps the low 16 bits, high byte first: 0x0102 gives 01 02, and anything above is dropped.
std::string Big16(uint32_t value)
{
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string Big32(uint32_t value)
{
    std::string bytes;
    AppendBig(bytes, value);
    return bytes;
}

// The length counts itself and the type, so an empty box says 8. That holds for types of four
// characters. Boxes can be nested by passing one as the content of another.
std::string Box(const std::string& type, const std::string& content)
{
    return Big32(static_cast<uint32_t>(content.size() + 8)) + type + content;
}

/// `header`, and `filler` again and again after it up to `size` bytes.
std::string PadTo(std::string header, size_t size, std::string_view filler)
{
    // The last piece is cut to fit: a header of 21 bytes padded to 100 gets exactly 79 more. A
    // header that is already long enough stays whole, and an empty filler would never let the loop
    // end.
    while (header.size() < size)
    {
        header += filler.substr(0, size - header.size());
    }
    return header;
}
} // namespace

std::string InterchangeBitmap(uint16_t width, uint16_t height, const SInterchangeCoding& coding)
{
    const std::string header = Big16(width) + Big16(height) + std::string(4, '\0') +
                               static_cast<char>(coding.m_uiPlanes) + '\0' +
                               static_cast<char>(coding.m_uiCompression) + '\0' + Big16(0) +
                               "\x01\x01" + Big16(width) + Big16(height);
    // A body of odd length gets one more zero byte, which its own length leaves out but the outer
    // one includes: 3 bytes are announced as 3 and stored as 4.
    const std::string chunks = std::string(coding.m_bPlanar ? "ILBM" : "PBM ") + "BMHD" +
                               Big32(static_cast<uint32_t>(header.size())) + header + "BODY" +
                               Big32(static_cast<uint32_t>(coding.m_uiBodyBytes)) +
                               std::string(coding.m_uiBodyBytes, '\0') +
                               std::string(coding.m_uiBodyBytes % 2, '\0');
    return "FORM" + Big32(static_cast<uint32_t>(chunks.size())) + chunks;
}

std::string Animation(uint32_t width, uint32_t height)
{
    // The frame stays at 16 x 16 whatever size is asked for, so the large numbers appear first in
    // the picture's own header.
    const std::string frame = Big32(16) + Big32(16) + Big32(1) + std::string(12, '\0') + Big32(1);
    const std::string picture = Big32(width) + Big32(height) + std::string("\x08\x06\0\0\0", 5);
    return std::string("\x8AMNG\r\n\x1A\n", 8) + PngChunk("MHDR", frame) +
           PngChunk("IHDR", picture) + PngChunk("IEND", "") + PngChunk("MEND", "");
}

std::string WaveletStream(uint32_t width, uint32_t height, uint16_t channels)
{
    // The size is given twice, for the picture and for its tile, so a single tile covers
    // everything.
    std::string size = Big16(0) + Big32(width) + Big32(height) + Big32(0) + Big32(0) +
                       Big32(width) + Big32(height) + Big32(0) + Big32(0) + Big16(channels);
    for (uint16_t channel = 0; channel < channels; ++channel)
    {
        size += std::string("\x07\x01\x01", 3);
    }
    const std::string coding =
        std::string("\xFF\x52", 2) + Big16(12) + std::string("\0\0\0\x01\0\x05\x04\x04\0\0", 10);
    const std::string quantization = std::string("\xFF\x5C", 2) + Big16(4) + "\x40\x40";
    const std::string tile = std::string("\xFF\x90", 2) + Big16(10) + Big16(0) + Big32(0) +
                             std::string("\0\x01", 2) + "\xFF\x93" + std::string(32, '\0');
    // The segment length counts its own two bytes but not the marker: three channels make 36 + 9 +
    // 2 = 47.
    return std::string("\xFF\x4F\xFF\x51", 4) + Big16(static_cast<uint32_t>(size.size() + 2)) +
           size + coding + quantization + tile + "\xFF\xD9";
}

std::string WaveletFile(uint32_t width, uint32_t height, uint16_t channels)
{
    // Height comes before width here, the other way round than in the code stream.
    const std::string header =
        Big32(height) + Big32(width) + Big16(channels) + std::string("\x07\x07\0\0", 4);
    return Box("jP  ", "\r\n\x87\n") + Box("ftyp", "jp2 " + Big32(0) + "jp2 ") +
           Box("jp2h", Box("ihdr", header)) + Box("jp2c", WaveletStream(width, height, channels));
}

std::string Drawing(uint16_t width, uint16_t height)
{
    // The frame lists its top left corner and then its bottom right one, vertical values first, so
    // height precedes width.
    const std::string frame = Big16(0) + Big16(0) + Big16(height) + Big16(width);
    // The version, then the header: its version, 72 dots an inch both ways, the frame again.
    const std::string header =
        std::string("\x0C\0\xFF\xFE\0\0", 6) + Big32(0x480000) + Big32(0x480000) + frame + Big32(0);
    return std::string(512, '\0') + Big16(0) + frame + std::string("\0\x11\x02\xFF", 4) + header +
           std::string("\0\xFF", 2);
}

std::string PlainTargaHeader(int width, int height, size_t fileBytes)
{
    // The header needs 18 bytes, so a smaller `fileBytes` still gives a whole one. Width and
    // height have two bytes each, which makes 65535 the largest side that can be stated.
    std::string bytes(std::max<size_t>(fileBytes, 18), '\0');
    bytes[2] = 2; // plain true colour
    PutLittle(bytes, 12, static_cast<uint64_t>(width), 2);
    PutLittle(bytes, 14, static_cast<uint64_t>(height), 2);
    bytes[16] = 32;
    bytes[17] = 8;
    return bytes;
}

std::vector<SHostilePicture> HostilePictures()
{
    // 46341 is the smallest side whose square, 2147488281, is beyond a signed 32-bit number.
    return {
        {"huge.tga", PlainTargaHeader(65535, 65535, c_uiKilobyte)},
        {"huge.dds", DxtDds()},
        {"unbacked.bmp", UnbackedBmp()},
        {"huge.png", Png(46341, PngChunk("IEND", ""))},
        // A text of 1.6 GB, by the length of its chunk.
        {"lying.png", Png(4, std::string("\x61\x73\x64\x25tEXtdate", 12))},
        {"overrun.tga", OverrunningTarga()},
        {"huge.iff", InterchangeBitmap(65535, 65535, {24, 0, 64, true})},
        {"huge.mng", Animation(46341, 46341)},
        {"short.xbm", "#define a_width 64\n#define a_height 64\nstatic char a_bits[] = {\n"
                      "0x00, 0x00 };\n"},
        {"heavy.j2k", WaveletStream(16000, 16000, 3)},
        {"huge.jp2", WaveletFile(65535, 65535, 3)},
        {"huge.pgm", PadTo("P5\n16384 16384\n65535\n", 100, std::string(1, '\0'))},
        {"huge.ppm", PadTo("P3\n# text\n8192 8192\n255\n", c_uiKilobyte, " 0")},
    };
}
